#include "Unit1.h"

#include "ControlIds.h"
#include "DateTimeText.h"
#include "Pictures.h"
#include "res/ResourceIds.h"
#include "ui/Application.h"
#include "ui/Error.h"

TForm1* Form1 = nullptr;

std::wstring BDFolder;
std::wstring ArhFolder;
std::wstring UsrName;
std::wstring UsrPwd;
std::wstring LaunchMode;
ui::Variant Connection;
bool IsConnected = false;

namespace {

const COLORREF kWindowColor = ui::Rgb(0xFCFCDA);
const COLORREF kPageColor = ui::Rgb(0xFFDB01);
const COLORREF kButtonColor = ui::Rgb(0xFFF101);
const COLORREF kSeparatorColor = ui::Rgb(0xFFFF80);
const COLORREF kGradientFrom = ui::Rgb(0xFFDB01);
const COLORREF kGradientTo = ui::Rgb(0xFAA11F);
const COLORREF kEditColor = RGB(255, 255, 255);

constexpr int kPictureRedLamp = 0;
constexpr int kPictureGlass = 4;
constexpr int kPictureRefresh = 6;

} // namespace

TForm1::TForm1() {
    Form1 = this;
    icon_.reset(static_cast<HICON>(::LoadImageW(ui::App().Instance(), MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON,
                                                ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), 0)));
    smallIcon_.reset(static_cast<HICON>(::LoadImageW(ui::App().Instance(), MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON,
                                                     ::GetSystemMetrics(SM_CXSMICON),
                                                     ::GetSystemMetrics(SM_CYSMICON), 0)));
    CreateMenus();
    SetColor(kWindowColor);
    // Fixed single border with the system menu and the minimise and maximise boxes.
    CreateForm(kAppTitle, 662, 494, 378, 184,
               WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN,
               WS_EX_CONTROLPARENT | WS_EX_APPWINDOW, MainMenu1->Handle());
    MainMenu1->ReleaseToWindow();
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
    ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));

    CreateControls();
    AdvAlertWindow1 = std::make_unique<ui::AlertWindow>();
    RzSelectFolderDialog1 = std::make_unique<ui::FolderDialog>();
    AddTrayIcon();
    FormCreate();
    Show();
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::CreateMenus() {
    MainMenu1 = std::make_unique<ui::Menu>(ui::Menu::Bar({
        {0, L"Меню", true, nullptr, {{ids::N5, L"Выход", true, [this] { N5Click(); }, {}}}},
    }));
    PopupMenu1 = std::make_unique<ui::Menu>(ui::Menu::Popup({
        {ids::N2, L"Настройки", false, nullptr, {}},
        {ids::N3, L"Развернуть", true, [this] { N3Click(); }, {}},
        {ids::N1, L"Выход", true, [this] { N1Click(); }, {}},
    }));
}

void TForm1::CreateControls() {
    ImageList1 = std::make_unique<ui::ImageList>(MakeImageList());
    stripPicture_ = std::make_unique<ui::Picture>(ui::Picture::FromJpegResource(IDR_STRIP));

    RzPageControl1 = std::make_unique<ui::PageControl>(*this, ui::Bounds{0, 0, 665, 497}, ids::PageControl,
                                                       L"Управление БД", 19, ids::TabSheet, kPageColor,
                                                       kWindowColor);
    TabSheet1 = &RzPageControl1->Sheet();
    ui::Container& page = *TabSheet1;

    RzBackground1 = std::make_unique<ui::PictureBackground>(page, ui::Bounds{0, 0, 105, 473}, *stripPicture_,
                                                            kPageColor);
    RzSeparator1 = std::make_unique<ui::Separator>(page, ui::Bounds{104, 0, 9, 473}, kSeparatorColor, true);
    RzBackground2 = std::make_unique<ui::GradientBackground>(page, ui::Bounds{112, 0, 865, 473}, kGradientFrom,
                                                             kGradientTo, false);

    const ui::Edit::Options readOnly{true, 0, kEditColor};
    SelectPath = std::make_unique<ui::TextButton>(page, ui::Bounds{512, 8, 97, 25}, ids::SelectPath, L"Выбрать БД",
                                                  kButtonColor);
    SelectPath->SetHandPointer(true);
    SelectPath->onClick = [this] { SelectPathClick(); };
    PathToBD = std::make_unique<ui::Edit>(page, ui::Bounds{128, 8, 337, 21}, ids::PathToBD, readOnly);
    bBlock = std::make_unique<ui::TextButton>(page, ui::Bounds{272, 360, 121, 25}, ids::bBlock, L"Заблокировать",
                                              kButtonColor);
    bBlock->onClick = [this] { bBlockClick(); };
    bArh = std::make_unique<ui::TextButton>(page, ui::Bounds{400, 360, 121, 25}, ids::bArh, L"Архивация",
                                            kButtonColor);
    bArh->onClick = [this] { bArhClick(); };
    bDeBlock = std::make_unique<ui::TextButton>(page, ui::Bounds{528, 360, 121, 25}, ids::bDeBlock,
                                                L"Разблокировать", kButtonColor);
    bDeBlock->onClick = [this] { bDeBlockClick(); };
    PathToArh = std::make_unique<ui::Edit>(page, ui::Bounds{128, 296, 345, 21}, ids::PathToArh, readOnly);
    bArhTo = std::make_unique<ui::TextButton>(page, ui::Bounds{520, 296, 129, 25}, ids::bArhTo,
                                              L"Архивировать в...", kButtonColor);
    bArhTo->onClick = [this] { bArhToClick(); };
    bLaunch = std::make_unique<ui::TextButton>(page, ui::Bounds{480, 328, 169, 25}, ids::bLaunch, L"Запустить БД",
                                               kButtonColor);
    bLaunch->onClick = [this] { bLaunchClick(); };
    RzComboBox1 = std::make_unique<ui::ComboBox>(page, ui::Bounds{128, 328, 345, 21}, ids::RzComboBox1,
                                                 std::vector<std::wstring>{L"Режим платформы", L"Режим конфигуратора"},
                                                 0, kEditColor);
    RzComboBox1->onChange = [this] { RzComboBox1Change(); };
    RzBitBtn1 = std::make_unique<ui::ImageButton>(page, ui::Bounds{472, 8, 33, 25}, ids::RzBitBtn1, *ImageList1,
                                                  kPictureGlass, kButtonColor, ids::GetImageIndex);
    RzBitBtn1->onClick = [this] { RzBitBtn1Click(); };
    RzBitBtn2 = std::make_unique<ui::ImageButton>(page, ui::Bounds{480, 296, 33, 25}, ids::RzBitBtn2, *ImageList1,
                                                  kPictureGlass, kButtonColor, ids::GetImageIndex);
    RzBitBtn2->onClick = [this] { RzBitBtn2Click(); };
    RzMemo1 = std::make_unique<ui::Memo>(page, ui::Bounds{120, 392, 534, 76}, ids::RzMemo1, kWindowColor);

    RzGroupBox1 = std::make_unique<ui::GroupBox>(page, ui::Bounds{128, 40, 521, 249}, ids::RzGroupBox1,
                                                 L"Информация о БД", kPageColor);
    ui::Container& box = *RzGroupBox1;
    StringGrid1 = std::make_unique<ui::StringGrid>(box, ui::Bounds{0, 80, 521, 169}, ids::StringGrid1, 3, 2, 171, 20,
                                                   kWindowColor, kPageColor);
    RzBitBtn4 = std::make_unique<ui::ImageButton>(box, ui::Bounds{480, 48, 33, 25}, ids::RzBitBtn4, *ImageList1,
                                                  kPictureRefresh, kButtonColor, ids::GetImageIndex);
    RzBitBtn4->onClick = [this] { RzBitBtn4Click(); };
    RzLabel1 = std::make_unique<ui::Label>(box, 47, 24, ids::RzLabel1, L"Конфигурация:", kPageColor);
    RzLabel2 = std::make_unique<ui::Label>(box, 128, 24, ids::RzLabel2, L"Неизвестно", kPageColor);
    RzLabel3 = std::make_unique<ui::Label>(box, 8, 40, ids::RzLabel3, L"Версия конфигурации:", kPageColor);
    RzLabel4 = std::make_unique<ui::Label>(box, 128, 40, ids::RzLabel4, L"Неизвестно", kPageColor);

    RzBitBtn3 = std::make_unique<ui::ImageButton>(page, ui::Bounds{616, 8, 33, 25}, ids::RzBitBtn3, *ImageList1,
                                                  kPictureRedLamp, kButtonColor, ids::GetImageIndex);
    RzBitBtn3->onClick = [this] { RzBitBtn3Click(); };

    bBlock->SetEnabled(false);
    bArh->SetEnabled(false);
    bDeBlock->SetEnabled(false);
    bLaunch->SetEnabled(false);
}

void TForm1::AddTrayIcon() {
    StTrayIcon1 = std::make_unique<ui::TrayIcon>(Handle(), ids::TrayCallback, ids::TrayIconId, icon_.get(), L"1");
    StTrayIcon1->onDoubleClick = [this] { Restore(); };
    StTrayIcon1->onRightButton = [this] { OnTrayRightButton(); };
    if (!StTrayIcon1->Add()) throw ui::Exception(L"Error adding tray icon");
}

void TForm1::FormCreate() {
    IsConnected = false;
    StringGrid1->SetCell(0, 0, L"Пользователь");
    StringGrid1->SetCell(1, 0, L"Интерфейс");
    StringGrid1->SetCell(2, 0, L"Время подключения");
}

void TForm1::ShowAndBringToFront() {
    Show();
    ::SetForegroundWindow(Handle());
}

void TForm1::Restore() {
    if (::IsIconic(Handle())) ::ShowWindow(Handle(), SW_RESTORE);
    ShowAndBringToFront();
}

void TForm1::OnTrayRightButton() {
    ::SetForegroundWindow(Handle());
    ui::App().ProcessMessages();
    POINT at;
    ::GetCursorPos(&at);
    PopupMenu1->Track(Handle(), at);
}

void TForm1::N5Click() { ui::App().Terminate(); }
void TForm1::N1Click() { ui::App().Terminate(); }
void TForm1::N3Click() { ShowAndBringToFront(); }

LRESULT TForm1::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    static const UINT taskbarCreated = ui::TrayIcon::TaskbarCreatedMessage();
    if (msg == taskbarCreated && taskbarCreated != 0) {
        StTrayIcon1->AddIfMissing();
        return 0;
    }
    switch (msg) {
    case ids::TrayCallback:
        StTrayIcon1->HandleCallback(wp, lp);
        return 0;
    case WM_CLOSE:
        // The tray icon takes over the close command: the program goes on with only its icon.
        StTrayIcon1->AddIfMissing();
        Hide();
        return 0;
    case WM_SETTINGCHANGE:
        ReloadFormatSettings();
        break;
    case WM_COMMAND:
        if (lp == 0 && HIWORD(wp) == 0) {
            int id = LOWORD(wp);
            if (MainMenu1->Dispatch(id) || PopupMenu1->Dispatch(id)) return 0;
        }
        break;
    default: break;
    }
    return Form::HandleMessage(msg, wp, lp);
}
