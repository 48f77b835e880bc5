#include "Unit1.h"

#include "Pictures.h"
#include "res/ResourceIds.h"
#include "base/DateTimeText.h"
#include "look/ControlIds.h"
#include "look/Palette.h"
#include "ui/Application.h"
#include "base/Error.h"

// Set by the constructor and cleared by the destructor, so code that goes through it needs a live
// form.
TForm1* Form1 = nullptr;

// SelectPathClick sets this before it looks for the base, so it may name a folder without one.
std::wstring BDFolder;
std::wstring ArhFolder;
// The login of the last authorization, read again by CurrentLogin for each operation.
std::wstring UsrName;
std::wstring UsrPwd;
// UpdateLaunchMode fills this at the end of Authorize and on each change of the combo box.
std::wstring LaunchMode;
// To be used only while IsConnected is true; RzBitBtn3Click sets the flag from IsConnection after
// a connection attempt.
base::Variant Connection;
bool IsConnected = false;

namespace {

// The program's look on the kinds of controls it has many of.
ui::TextButton::Options Styled(ui::TextButton::Options o) {
    // The shared look is written over the options passed in, so a colour given at the call would
    // be lost. The other overloads work the same way.
    o.color = palette::Button;
    o.textColor = palette::ButtonText;
    return o;
}

ui::ImageButton::Options Styled(ui::ImageButton::Options o) {
    o.color = palette::Button;
    o.indexQuery = ids::GetImageIndex;
    return o;
}

ui::Label::Options Styled(ui::Label::Options o) {
    o.background = palette::Page;
    return o;
}

// Positions in the list from MakeImageList. Each is a coloured picture, with its grey twin at the
// next index.
constexpr int kPictureRedLamp = 0;
constexpr int kPictureGlass = 4;
constexpr int kPictureRefresh = 6;

} // namespace

TForm1::TForm1() {
    // Set first, so that code called while the window is being built can already reach the form.
    Form1 = this;
    // LoadImageW without LR_SHARED returns an icon the program must destroy, so owning members
    // keep both. Each size is loaded separately, and icon_ serves the tray as well.
    icon_.reset(static_cast<HICON>(::LoadImageW(ui::App().Instance(), MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON,
                                                ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), 0)));
    smallIcon_.reset(static_cast<HICON>(::LoadImageW(ui::App().Instance(), MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON,
                                                     ::GetSystemMetrics(SM_CXSMICON),
                                                     ::GetSystemMetrics(SM_CYSMICON), 0)));
    // Has to come before CreateForm, which takes the menu bar's handle.
    CreateMenus();
    SetColor(palette::Window);
    // Fixed single border with the system menu and the minimise and maximise boxes.
    CreateForm({.caption = kAppTitle,
                .clientWidth = 662,
                .clientHeight = 494,
                .left = 378,
                .top = 184,
                .style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN,
                .exStyle = WS_EX_CONTROLPARENT | WS_EX_APPWINDOW,
                .menu = MainMenu1->Handle()});
    // Windows destroys a menu attached to a window together with that window, so from here on the
    // handle must not be destroyed a second time.
    MainMenu1->ReleaseToWindow();
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
    ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));

    CreateControls();
    AdvAlertWindow1 = std::make_unique<ui::AlertWindow>(ui::AlertWindow::Options{
        .bodyTop = palette::AlertBodyTop,
        .bodyBottom = palette::AlertBodyBottom,
        .frame = palette::AlertFrame,
        .stripTop = palette::AlertStripTop,
        .stripBottom = palette::AlertFrame,
    });
    RzSelectFolderDialog1 = std::make_unique<ui::FolderDialog>();
    AddTrayIcon();
    // Writes into StringGrid1, so it has to follow CreateControls.
    FormCreate();
    Show();
}

TForm1::~TForm1() {
    // The test leaves the pointer alone when another form has set it since.
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::CreateMenus() {
    // The ids given here are what WM_COMMAND carries; HandleMessage passes them to Dispatch. The
    // lambdas capture this, so the menus must not outlive the form.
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
    using namespace ui;
    // The list and the strip picture are made before the controls whose options refer to them.
    ImageList1 = std::make_unique<ImageList>(MakeImageList());
    stripPicture_ = std::make_unique<Picture>(Picture::FromJpegResource(IDR_STRIP));
    // At 665 by 497 in a client area of 662 by 494, the right and bottom edges lie 3 pixels
    // outside the window and are clipped.
    RzPageControl1 = std::make_unique<PageControl>(*this, PageControl::Options{.bounds = {0, 0, 665, 497},
                                                                                .id = ids::PageControl,
                                                                                .tabCaption = L"Управление БД",
                                                                                .tabHeight = 19,
                                                                                .sheetId = ids::TabSheet,
                                                                                .sheetColor = palette::Page,
                                                                                .rowColor = palette::Window});
    // Points at the sheet inside RzPageControl1, so it is valid only as long as that control.
    TabSheet1 = &RzPageControl1->Sheet();
    Container& page = *TabSheet1;

    RzBackground1 = std::make_unique<PictureBackground>(
        page,
        PictureBackground::Options{.bounds = {0, 0, 105, 473}, .picture = *stripPicture_, .color = palette::Page});
    RzSeparator1 = std::make_unique<Separator>(
        page, Separator::Options{.bounds = {104, 0, 9, 473}, .color = palette::Separator, .vertical = true});
    // The bounds reach x = 112 + 865 = 977, past the 662-pixel client width, so just the left part
    // of the gradient shows.
    RzBackground2 = std::make_unique<GradientBackground>(
        page, GradientBackground::Options{.bounds = {112, 0, 865, 473}, .from = palette::GradientFrom,
                                          .to = palette::GradientTo, .vertical = false});

    SelectPath = std::make_unique<TextButton>(page, Styled({.bounds = {512, 8, 97, 25},
                                                            .id = ids::SelectPath,
                                                            .caption = L"Выбрать БД",
                                                            .handPointer = true}));
    SelectPath->onClick = [this] { SelectPathClick(); };
    // Read-only: SelectPathClick puts the dialog's path here and copies it to BDFolder.
    PathToBD = std::make_unique<Edit>(
        page,
        Edit::Options{.bounds = {128, 8, 337, 21}, .id = ids::PathToBD, .readOnly = true, .color = palette::Edit});
    bBlock = std::make_unique<TextButton>(
        page, Styled({.bounds = {272, 360, 121, 25}, .id = ids::bBlock, .caption = L"Заблокировать"}));
    bBlock->onClick = [this] { bBlockClick(); };
    bArh = std::make_unique<TextButton>(
        page, Styled({.bounds = {400, 360, 121, 25}, .id = ids::bArh, .caption = L"Архивация"}));
    bArh->onClick = [this] { bArhClick(); };
    bDeBlock = std::make_unique<TextButton>(
        page, Styled({.bounds = {528, 360, 121, 25}, .id = ids::bDeBlock, .caption = L"Разблокировать"}));
    bDeBlock->onClick = [this] { bDeBlockClick(); };
    // Read-only too. Authorize checks whether this is empty before it enables bArh.
    PathToArh = std::make_unique<Edit>(
        page,
        Edit::Options{.bounds = {128, 296, 345, 21}, .id = ids::PathToArh, .readOnly = true, .color = palette::Edit});
    bArhTo = std::make_unique<TextButton>(
        page, Styled({.bounds = {520, 296, 129, 25}, .id = ids::bArhTo, .caption = L"Архивировать в..."}));
    bArhTo->onClick = [this] { bArhToClick(); };
    bLaunch = std::make_unique<TextButton>(
        page, Styled({.bounds = {480, 328, 169, 25}, .id = ids::bLaunch, .caption = L"Запустить БД"}));
    bLaunch->onClick = [this] { bLaunchClick(); };
    // UpdateLaunchMode goes by position: index 0 gives "enterprise" and any other "config", so the
    // order of the items matters.
    RzComboBox1 = std::make_unique<ComboBox>(
        page, ComboBox::Options{.bounds = {128, 328, 345, 21},
                                .id = ids::RzComboBox1,
                                .items = {L"Режим платформы", L"Режим конфигуратора"},
                                .selected = 0,
                                .color = palette::Edit});
    RzComboBox1->onChange = [this] { RzComboBox1Change(); };
    RzBitBtn1 = std::make_unique<ImageButton>(
        page,
        Styled({.bounds = {472, 8, 33, 25}, .id = ids::RzBitBtn1, .images = *ImageList1, .index = kPictureGlass}));
    RzBitBtn1->onClick = [this] { RzBitBtn1Click(); };
    RzBitBtn2 = std::make_unique<ImageButton>(
        page,
        Styled({.bounds = {480, 296, 33, 25}, .id = ids::RzBitBtn2, .images = *ImageList1, .index = kPictureGlass}));
    RzBitBtn2->onClick = [this] { RzBitBtn2Click(); };
    RzMemo1 = std::make_unique<Memo>(page, Memo::Options{.bounds = {120, 392, 534, 76},
                                                         .id = ids::RzMemo1,
                                                         .color = palette::Window,
                                                         .frame = palette::MemoFrame,
                                                         .hotLight = palette::MemoHotLight,
                                                         .hotShadow = palette::MemoHotShadow,
                                                         .hotInnerLight = palette::MemoHotInnerLight,
                                                         .hotInnerShadow = palette::MemoHotInnerShadow});

    // Controls in the box are placed relative to it: the grid starts at y = 80 and is 169 high,
    // which ends exactly at the box's height of 249.
    RzGroupBox1 = std::make_unique<GroupBox>(page, GroupBox::Options{.bounds = {128, 40, 521, 249},
                                                                     .id = ids::RzGroupBox1,
                                                                     .caption = L"Информация о БД",
                                                                     .color = palette::Page});
    Container& box = *RzGroupBox1;
    // Row 0 takes the headings from FormCreate. Three columns of 171 make 513 of the 521 pixels.
    StringGrid1 = std::make_unique<StringGrid>(box, StringGrid::Options{.bounds = {0, 80, 521, 169},
                                                                        .id = ids::StringGrid1,
                                                                        .cols = 3,
                                                                        .rows = 2,
                                                                        .colWidth = 171,
                                                                        .rowHeight = 20,
                                                                        .cellColor = palette::Window,
                                                                        .fixedColor = palette::Page});
    RzBitBtn4 = std::make_unique<ImageButton>(
        box,
        Styled({.bounds = {480, 48, 33, 25}, .id = ids::RzBitBtn4, .images = *ImageList1, .index = kPictureRefresh}));
    RzBitBtn4->onClick = [this] { RzBitBtn4Click(); };
    RzLabel1 = std::make_unique<Label>(box, Styled({.at = {47, 24}, .id = ids::RzLabel1, .caption = L"Конфигурация:"}));
    RzLabel2 = std::make_unique<Label>(box, Styled({.at = {128, 24}, .id = ids::RzLabel2, .caption = L"Неизвестно"}));
    RzLabel3 =
        std::make_unique<Label>(box, Styled({.at = {8, 40}, .id = ids::RzLabel3, .caption = L"Версия конфигурации:"}));
    RzLabel4 = std::make_unique<Label>(box, Styled({.at = {128, 40}, .id = ids::RzLabel4, .caption = L"Неизвестно"}));

    // The red lamp matches the unconnected state that FormCreate sets.
    RzBitBtn3 = std::make_unique<ImageButton>(
        page,
        Styled({.bounds = {616, 8, 33, 25}, .id = ids::RzBitBtn3, .images = *ImageList1, .index = kPictureRedLamp}));
    RzBitBtn3->onClick = [this] { RzBitBtn3Click(); };

    // Until a base is opened there is nothing to act on. Authorize enables the launch and lock
    // buttons, while bArh waits for both paths: Authorize checks the archive path and bArhToClick
    // the base path, so either order of choosing works.
    bBlock->SetEnabled(false);
    bArh->SetEnabled(false);
    bDeBlock->SetEnabled(false);
    bLaunch->SetEnabled(false);
}

void TForm1::AddTrayIcon() {
    StTrayIcon1 = std::make_unique<ui::TrayIcon>(ui::TrayIcon::Options{
        .owner = Handle(),
        .callbackMessage = ids::TrayCallback,
        .id = ids::TrayIconId,
        .icon = icon_.get(),
        .tip = L"1",
    });
    StTrayIcon1->onDoubleClick = [this] { Restore(); };
    StTrayIcon1->onRightButton = [this] { OnTrayRightButton(); };
    // A closed window is reached again through this icon, so a failure to add it raises an
    // exception out of the constructor.
    if (!StTrayIcon1->Add()) throw base::Exception(L"Error adding tray icon");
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
    // SW_RESTORE would also bring a maximised window back to normal size, so it is sent just to a
    // minimised one.
    if (::IsIconic(Handle())) ::ShowWindow(Handle(), SW_RESTORE);
    ShowAndBringToFront();
}

// Unless its owner is the foreground window, a popup menu does not close when the user clicks
// elsewhere. Pending messages are handled before the menu opens, so the activation is dealt with
// first.
void TForm1::OnTrayRightButton() {
    ::SetForegroundWindow(Handle());
    ui::App().ProcessMessages();
    POINT at;
    ::GetCursorPos(&at);
    PopupMenu1->Track(Handle(), at);
}

// Both exit items end the program, unlike WM_CLOSE, which hides the window.
void TForm1::N5Click() { ui::App().Terminate(); }
void TForm1::N1Click() { ui::App().Terminate(); }
void TForm1::N3Click() { ShowAndBringToFront(); }

LRESULT TForm1::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // This message number is known only at run time, so it cannot be a case label and is compared
    // before the switch.
    static const UINT taskbarCreated = ui::TrayIcon::TaskbarCreatedMessage();
    // Explorer broadcasts this when it creates the taskbar anew, and icons added earlier are then
    // gone. Zero is excluded because it would match WM_NULL.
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
        // Returning here skips the default handling of WM_CLOSE, which would destroy the window.
        return 0;
    case WM_SETTINGCHANGE:
        ReloadFormatSettings();
        // The base class gets this message as well.
        break;
    case WM_COMMAND:
        // lp holds the control's handle in a control notification and is 0 for menus and
        // accelerators; the high word is 0 for a menu and 1 for an accelerator. Only menu commands
        // pass.
        if (lp == 0 && HIWORD(wp) == 0) {
            int id = LOWORD(wp);
            // An id that neither menu handles goes on to the base class.
            if (MainMenu1->Dispatch(id) || PopupMenu1->Dispatch(id)) return 0;
        }
        break;
    default: break;
    }
    return Form::HandleMessage(msg, wp, lp);
}
