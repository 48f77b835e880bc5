#pragma once
// The main window and the program-wide session values.
#include <memory>
#include <string>

#include "base/Com.h"
#include "ui/Components.h"
#include "ui/Controls.h"

class TForm1 : public ui::Form {
public:
    TForm1();
    ~TForm1() override;

    // Operations other parts use.
    void ShowAndBringToFront();
    void Restore();
    // The journal and the sessions grid as they stand, for a host that measures them.
    ui::Memo& JournalMemo() { return *RzMemo1; }
    ui::StringGrid& SessionsGrid() { return *StringGrid1; }

    // Handlers: those of the buttons that run an operation live beside this file, one file a group.
    void FormCreate();
    void N5Click();
    void N1Click();
    void N3Click();
    void SelectPathClick();
    void bArhToClick();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    void RzComboBox1Change();
    void bBlockClick();
    void bDeBlockClick();
    void bArhClick();
    void bLaunchClick();
    void RzBitBtn3Click();
    void RzBitBtn4Click();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // Only the window's own handlers and the few that show what happens touch its controls: the
    // report side of the operations, the journal and the alert, the authorization's availability
    // rules.
    friend class WindowReport;
    friend void AddJournal(const std::wstring& message);
    friend void ShowAlert(const std::wstring& text);
    friend void Authorize();
    friend void UpdateLaunchMode();

    // Tab page and decorations.
    std::unique_ptr<ui::PageControl> RzPageControl1;
    ui::TabSheet* TabSheet1 = nullptr;
    std::unique_ptr<ui::PictureBackground> RzBackground1;
    std::unique_ptr<ui::Separator> RzSeparator1;
    std::unique_ptr<ui::GradientBackground> RzBackground2;

    // Controls of the tab page, in tab order.
    std::unique_ptr<ui::TextButton> SelectPath;
    std::unique_ptr<ui::Edit> PathToBD;
    std::unique_ptr<ui::TextButton> bBlock;
    std::unique_ptr<ui::TextButton> bArh;
    std::unique_ptr<ui::TextButton> bDeBlock;
    std::unique_ptr<ui::Edit> PathToArh;
    std::unique_ptr<ui::TextButton> bArhTo;
    std::unique_ptr<ui::TextButton> bLaunch;
    std::unique_ptr<ui::ComboBox> RzComboBox1;
    std::unique_ptr<ui::ImageButton> RzBitBtn1;
    std::unique_ptr<ui::ImageButton> RzBitBtn2;
    std::unique_ptr<ui::Memo> RzMemo1;
    std::unique_ptr<ui::GroupBox> RzGroupBox1;
    std::unique_ptr<ui::StringGrid> StringGrid1;
    std::unique_ptr<ui::ImageButton> RzBitBtn4;
    std::unique_ptr<ui::Label> RzLabel1;
    std::unique_ptr<ui::Label> RzLabel2;
    std::unique_ptr<ui::Label> RzLabel3;
    std::unique_ptr<ui::Label> RzLabel4;
    std::unique_ptr<ui::ImageButton> RzBitBtn3;

    // Components.
    std::unique_ptr<ui::ImageList> ImageList1;
    std::unique_ptr<ui::Menu> MainMenu1;
    std::unique_ptr<ui::Menu> PopupMenu1;
    std::unique_ptr<ui::TrayIcon> StTrayIcon1;
    std::unique_ptr<ui::AlertWindow> AdvAlertWindow1;
    std::unique_ptr<ui::FolderDialog> RzSelectFolderDialog1;

    void CreateControls();
    void CreateMenus();
    void AddTrayIcon();
    void OnTrayRightButton();

    std::unique_ptr<ui::Picture> stripPicture_;
    ui::UniqueIcon icon_;
    ui::UniqueIcon smallIcon_;
};

extern TForm1* Form1;

// Session values, living for the whole run; none is saved.
extern std::wstring BDFolder;
extern std::wstring ArhFolder;
extern std::wstring UsrName;
extern std::wstring UsrPwd;
extern std::wstring LaunchMode;
extern base::Variant Connection; // VT_EMPTY at start, the connection object, or VT_NULL
extern bool IsConnected;

// Application title: caption of the main window, the taskbar entry and the message boxes.
inline constexpr wchar_t kAppTitle[] = L"Управление БД 1С8.1";
