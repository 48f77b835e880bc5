// The driver against a window of our own, whose log line tells what it received.
#include <gtest/gtest.h>

#include "Driver.h"
#include "ProbeIds.h"
#include "base/Text.h"

using namespace e2e;

namespace {

std::wstring ProbeExe() { return WindowsPathOfUnix(E2E_PROBE_UNIX); }

// Gives each test a freshly started probe program and its shown window. The program is destroyed
// with the fixture, which kills it, so log events and selections do not carry over from one test
// to the next.
class Probe : public ::testing::Test {
protected:
    void Start(const LaunchOptions& options = {}) {
        // Program has no default constructor and cannot be copied, so it is built in place once
        // the options are known.
        program.emplace(ProbeExe(), options);
        window = WaitTopWindow(program->Pid(), AllOf({TitleIs(probe::kTitle), IsShown()}), kDefaultTimeoutMs,
                               "probe window");
    }
    void SetUp() override { Start(); }

    HWND Get(int id) const { return Control(window, id); }
    std::wstring Log() const { return Text(Get(probe::kLog)); }
    // Waits until the log line ends with the event.
    bool LogEndsWith(const std::wstring& event) const {
        // The event may be logged some time after the action, so the log is polled. The length is
        // checked first because the subtraction would wrap on a shorter log: for "ini=none|click"
        // and "|click" the comparison starts at 14 - 6 = 8.
        return WaitUntil([&] {
            std::wstring log = Log();
            return log.size() >= event.size() && log.compare(log.size() - event.size(), event.size(), event) == 0;
        });
    }

    std::optional<Program> program;
    HWND window = nullptr;
};

// Does not use the fixture, since it needs its own options and must look at the disk after the
// program object is gone.
TEST(ProbeStart, PassesEnvironmentAndIniAndCleansUp) {
    std::wstring folder;
    {
        LaunchOptions options;
        options.environment = {{L"E2E_PROBE", L"значение 1"}};
        options.ini = "[Client]\r\nClientExe=C:\\x\r\n";
        Program program(ProbeExe(), options);
        HWND window = WaitTopWindow(program.Pid(), AllOf({TitleIs(probe::kTitle), IsShown()}));
        // The probe reports the variable's value and the first line of the ini, which shows that
        // both reached it, Cyrillic text included.
        EXPECT_EQ(Text(Control(window, probe::kLog)), L"env=значение 1|ini=[Client]");
        EXPECT_TRUE(program.Alive());
        // Copied into the outer string, because Folder() returns a reference into the object that
        // ends with this block.
        folder = program.Folder();
        EXPECT_TRUE(PathExists(program.ExePath()));
    }
    // Killed on destruction, its scratch folder removed.
    EXPECT_FALSE(PathExists(folder));
}

TEST_F(Probe, FindsControlsAndReadsTheirState) {
    EXPECT_EQ(Text(Get(probe::kButton)), L"Нажать");
    EXPECT_TRUE(Enabled(Get(probe::kButton)));
    EXPECT_FALSE(Enabled(Get(probe::kDisabledButton)));
    EXPECT_FALSE(Visible(Get(probe::kHiddenButton)));
    // The same missing ID is asked for twice: FindControl reports it as nullptr, Control as an
    // exception.
    EXPECT_EQ(FindControl(window, 9999), nullptr);
    EXPECT_THROW(Control(window, 9999), DriverError);
    EXPECT_EQ(SendChecked(window, probe::kImageQuery), 7);
}

TEST_F(Probe, ClicksOnlyWhatAUserCouldClick) {
    Click(Get(probe::kButton));
    EXPECT_TRUE(LogEndsWith(L"|click"));
    // Click must refuse with an exception here; a silent click would let other tests pass on
    // controls that a user cannot reach.
    EXPECT_THROW(Click(Get(probe::kDisabledButton)), DriverError);
    EXPECT_THROW(Click(Get(probe::kHiddenButton)), DriverError);
}

TEST_F(Probe, TypesAndPressesKeys) {
    HWND edit = Get(probe::kEdit);
    SetText(edit, L"Путь с пробелом");
    EXPECT_EQ(Text(edit), L"Путь с пробелом");
    // Emptied first, so that the comparison below sees just the typed characters.
    SetText(edit, L"");
    TypeChars(edit, L"Юзер 2");
    // Typed characters are waited for, while the text set above is read back at once.
    EXPECT_TRUE(WaitUntil([&] { return Text(edit) == L"Юзер 2"; }));
    PressKey(window, VK_RETURN);
    EXPECT_TRUE(LogEndsWith(L"|key 13"));
}

TEST_F(Probe, ReadsAListViewAcrossProcesses) {
    ListViewContent list = ReadListView(Get(probe::kList));
    EXPECT_EQ(list.header, (std::vector<std::wstring>{L"Пользователь", L"Интерфейс", L"Время"}));
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0], (std::vector<std::wstring>{L"Иванов", L"Конфигуратор", L"10:00"}));
    // Empty cells must come back as empty strings in their place, so that later columns do not
    // shift.
    EXPECT_EQ(list.rows[1], (std::vector<std::wstring>{L"", L"Тонкий клиент", L""}));
}

TEST_F(Probe, ReadsAndWorksAComboBox) {
    HWND combo = Get(probe::kCombo);
    EXPECT_EQ(ComboItems(combo), (std::vector<std::wstring>{L"Первый", L"Второй"}));
    EXPECT_EQ(ComboSelection(combo), 0);
    // Moves the selection from item 0 to item 1. The log is awaited before the selection is read,
    // so the probe has handled the key by then.
    PressKey(ComboEdit(combo), VK_DOWN);
    EXPECT_TRUE(LogEndsWith(L"|combo select"));
    EXPECT_EQ(ComboSelection(combo), 1);
    EXPECT_EQ(Text(combo), L"Второй");
    TypeChars(ComboEdit(combo), L"x");
    EXPECT_TRUE(LogEndsWith(L"|combo edit"));
}

TEST_F(Probe, AnswersAModalMessageBox) {
    // Click has to return while the modal box is still open, or nothing could answer it; the probe
    // logs "box closed" once it has been answered.
    Click(Get(probe::kBoxButton));
    HWND box = WaitDialog(program->Pid(), L"Проба");
    EXPECT_EQ(MessageBoxText(box), L"Текст сообщения");
    PressDialogButton(box, IDOK);
    EXPECT_TRUE(LogEndsWith(L"|box closed"));
}

// Three rounds with the dialog: a nested folder, its parent, and a cancel. Each waits for its log
// event before the button is clicked again, so that no two dialogs overlap.
TEST_F(Probe, ChoosesAFolderInTheItemDialog) {
    TempFolder base(L"Папка с пробелом");
    MakeFolder(base / L"Вложенная");
    Click(Get(probe::kFolderButton));
    ChooseFolder(WaitDialog(program->Pid(), L"Выбор папки"), base / L"Вложенная");
    EXPECT_TRUE(LogEndsWith(L"|folder=" + (base / L"Вложенная")));

    Click(Get(probe::kFolderButton));
    ChooseFolder(WaitDialog(program->Pid(), L"Выбор папки"), base.Path());
    EXPECT_TRUE(LogEndsWith(L"|folder=" + base.Path()));
    Click(Get(probe::kFolderButton));
    CancelDialog(WaitDialog(program->Pid(), L"Выбор папки"));
    EXPECT_TRUE(LogEndsWith(L"|folder cancelled"));
}

TEST_F(Probe, HidesOnCloseAndComesBackThroughTheTray) {
    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The close command was posted, not sent, so its effect must be awaited. The window is hidden
    // while the process lives on, which the next check confirms.
    EXPECT_TRUE(WaitUntil([&] { return !Visible(window); }));
    EXPECT_TRUE(program->Alive());
    TrayMouse(window, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(WaitUntil([&] { return Visible(window); }));
    EXPECT_TRUE(LogEndsWith(L"|closed|restored"));
}

TEST_F(Probe, ChoosesPopupMenuItemsByKeys) {
    TrayMouse(window, WM_RBUTTONDOWN);
    HWND menu = WaitPopupMenu(program->Pid());
    std::vector<MenuEntry> entries = PopupMenuEntries(menu);
    // An empty list means that the entries cannot be read from another process here. Their texts
    // and states are then skipped, but choosing an entry is still tested below.
    if (!entries.empty()) {
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].text, L"Серый");
        EXPECT_TRUE(entries[0].grayed);
        EXPECT_FALSE(entries[1].grayed);
    } else {
        std::cout << "menu items cannot be read across processes here\n";
    }
    ChooseMenuItem(menu, 2);
    EXPECT_TRUE(WaitNoPopupMenu(program->Pid()));
    EXPECT_TRUE(LogEndsWith(L"|menu two"));
}

TEST_F(Probe, GreyMenuItemCannotBeChosen) {
    TrayMouse(window, WM_RBUTTONDOWN);
    HWND menu = WaitPopupMenu(program->Pid());
    // Entry 0 is the grey one. The attempt must leave no event, and Escape then closes whatever is
    // still open of the menu.
    ChooseMenuItem(menu, 0);
    MenuKey(menu, VK_ESCAPE);
    EXPECT_TRUE(WaitNoPopupMenu(program->Pid()));
    Click(Get(probe::kButton)); // a marker: everything before it has been handled
    // The click must follow the start text directly; an event from the grey item would stand
    // between "ini=none" and "|click" and fail the comparison.
    EXPECT_TRUE(LogEndsWith(L"ini=none|click"));
}

TEST_F(Probe, MenuBarByKeysEndsTheProgramWithItsExitCode) {
    OpenMenuBar(window);
    PressKey(window, VK_DOWN);
    HWND menu = WaitPopupMenu(program->Pid());
    MenuKey(menu, VK_RETURN);
    // WaitExit gives an empty optional on a timeout, so this fails both for a program still
    // running and for a wrong exit code.
    EXPECT_EQ(program->WaitExit(), std::optional<DWORD>(probe::kExitCode));
}

TEST_F(Probe, SavesAScreenshot) {
    TempFolder folder;
    SaveScreenshot(folder / L"screen.bmp");
    std::string bmp = ReadFileBytes(folder / L"screen.bmp");
    // The two headers take 14 + 40 = 54 bytes, so a larger file holds pixel data as well.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // The scratch folder goes away with the test; this variable names a path where a copy of the
    // picture is kept, replacing an existing file.
    if (const char* keep = std::getenv("E2E_SCREENSHOT")) {
        ::CopyFileW((folder / L"screen.bmp").c_str(), base::Utf8ToWide(keep).c_str(), FALSE);
    }
}

} // namespace
