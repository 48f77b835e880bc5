// The application shell: the first state, hiding to the tray and coming back, the two ways out.
#include <gtest/gtest.h>

#include "BdAdminRun.h"
#include "ModeCombo.h"

using namespace e2e;

namespace {

// The program's whole exit (its windows, COM, the tray icon) under Wine on a busy machine, with
// other lanes' programs beside it, has been seen to take past the driver's 5 s.
constexpr DWORD kExitMs = 20000;

// The program is started as the fixture is built, so each test begins with a fresh one and no
// state passes between tests.
class Shell : public ::testing::Test {
protected:
    BdAdminRun run;
};

// Nothing is clicked here: the values are what the program shows by itself. The four operation
// buttons are disabled because no base is chosen yet, while choosing a base or an archive folder
// is already possible.
TEST_F(Shell, FirstStateRightAfterStart) {
    Screenshot(L"main-window");
    EXPECT_FALSE(Visible(run.Auth()));
    EXPECT_EQ(run.TextOf(ids::PathToBD), L"");
    EXPECT_EQ(run.TextOf(ids::PathToArh), L"");
    EXPECT_EQ(run.TextOf(ids::RzMemo1), L"");
    EXPECT_EQ(run.TextOf(ids::RzLabel1), L"Конфигурация:");
    EXPECT_EQ(run.TextOf(ids::RzLabel2), L"Неизвестно");
    EXPECT_EQ(run.TextOf(ids::RzLabel3), L"Версия конфигурации:");
    EXPECT_EQ(run.TextOf(ids::RzLabel4), L"Неизвестно");

    struct Expected { int id; const wchar_t* text; bool enabled; } controls[] = {
        {ids::SelectPath, L"Выбрать БД", true},
        {ids::bArhTo, L"Архивировать в...", true},
        {ids::bBlock, L"Заблокировать", false},
        {ids::bArh, L"Архивация", false},
        {ids::bDeBlock, L"Разблокировать", false},
        {ids::bLaunch, L"Запустить БД", false},
        {ids::RzComboBox1, L"Режим платформы", true},
        {ids::RzBitBtn1, L"", true},
        {ids::RzBitBtn2, L"", true},
        {ids::RzBitBtn3, L"", true},
        {ids::RzBitBtn4, L"", true},
    };
    // The control id goes into each message, since the loop would otherwise not tell which row of
    // the table failed.
    for (const auto& c : controls) {
        HWND control = run.Get(c.id);
        EXPECT_EQ(Text(control), c.text) << "control " << c.id;
        EXPECT_EQ(Enabled(control), c.enabled) << "control " << c.id;
        EXPECT_TRUE(Visible(control)) << "control " << c.id;
    }

    EXPECT_EQ(ComboItems(run.Get(ids::RzComboBox1)),
              (std::vector<std::wstring>{L"Режим платформы", L"Режим конфигуратора"}));
    EXPECT_EQ(ComboSelection(run.Get(ids::RzComboBox1)), 0);

    // The four picture buttons have no caption, so they are told apart by image index; two of them
    // share index 4.
    struct Picture { int id; int index; } pictures[] = {
        {ids::RzBitBtn3, 0}, {ids::RzBitBtn1, 4}, {ids::RzBitBtn2, 4}, {ids::RzBitBtn4, 6}};
    for (const auto& p : pictures) EXPECT_EQ(ImageIndex(run.Get(p.id)), p.index) << "control " << p.id;

    ListViewContent grid = ReadListView(run.Get(ids::StringGrid1));
    EXPECT_EQ(grid.header, (std::vector<std::wstring>{L"Пользователь", L"Интерфейс", L"Время подключения"}));
    // The empty grid is one row of three blank cells, not zero rows.
    EXPECT_EQ(grid.rows, (std::vector<std::vector<std::wstring>>{{L"", L"", L""}}));
}

// One way a launcher can ask for the window, with the state expected once the program is up; both
// flags false means a normal window.
struct ShowCase {
    const char* name;
    int show;
    bool maximized, minimized;
};

// GoogleTest finds this by the argument's type and prints the case name in place of the struct's
// raw bytes.
void PrintTo(const ShowCase& c, std::ostream* out) { *out << c.name; }


class LauncherShowState : public ::testing::TestWithParam<ShowCase> {};

// The show value goes in through the launch options, and the window may take it up after it first
// appears, so the state is polled and not read once.
TEST_P(LauncherShowState, IsAppliedAfterStart) {
    LaunchOptions options;
    options.showWindow = GetParam().show;
    BdAdminRun run(options);
    EXPECT_TRUE(WaitUntil([&] {
        // IsZoomed and IsIconic return any nonzero value for yes, so they are turned into bool
        // before they are compared with the flags.
        return (::IsZoomed(run.Main()) != FALSE) == GetParam().maximized &&
               (::IsIconic(run.Main()) != FALSE) == GetParam().minimized;
    })) << "zoomed " << ::IsZoomed(run.Main()) << ", iconic " << ::IsIconic(run.Main());
}

// The two minimized requests differ: SW_SHOWMINNOACTIVE must leave the window iconic, while
// SW_SHOWMINIMIZED is expected to end in a normal window.
INSTANTIATE_TEST_SUITE_P(Shows, LauncherShowState,
                         ::testing::Values(ShowCase{"Maximized", SW_SHOWMAXIMIZED, true, false},
                                           ShowCase{"MinimizedNoActive", SW_SHOWMINNOACTIVE, false, true},
                                           ShowCase{"Minimized", SW_SHOWMINIMIZED, false, false},
                                           ShowCase{"Normal", SW_SHOWNORMAL, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The values index the name tables in WaysName, so a new or moved enumerator needs the same change
// there.
enum class CloseWay { SysCommand, CloseMessage, AltF4 };
enum class RestoreWay { TrayDoubleClick, TrayMenu };

// The two message ways are posted, not sent, so the test does not block while the program handles
// them; callers wait for the window to hide.
void Close(const BdAdminRun& run, CloseWay way) {
    switch (way) {
    case CloseWay::SysCommand: ::PostMessageW(run.Main(), WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case CloseWay::CloseMessage: ::PostMessageW(run.Main(), WM_CLOSE, 0, 0); break;
    case CloseWay::AltF4: PressAltKey(run.Main(), VK_F4, 0); break;
    }
}

// Returns once the tray input is given, without waiting for the window; callers follow it with
// WaitMainVisible(true).
void Restore(const BdAdminRun& run, RestoreWay way) {
    switch (way) {
    case RestoreWay::TrayDoubleClick: TrayMouse(run.Main(), WM_LBUTTONDBLCLK); break;
    case RestoreWay::TrayMenu: {
        TrayMouse(run.Main(), WM_RBUTTONDOWN);
        ChooseMenuItem(WaitPopupMenu(run.Pid()), 1); // "Развернуть"
        break;
    }
    }
}

// Builds names such as "AltF4_TrayMenu". GoogleTest takes letters, digits and underscores in them,
// and they must be unique within the suite.
std::string WaysName(const ::testing::TestParamInfo<std::tuple<CloseWay, RestoreWay>>& info) {
    const char* close[] = {"SysCommand", "CloseMessage", "AltF4"};
    const char* restore[] = {"TrayDoubleClick", "TrayMenu"};
    return std::string(close[static_cast<int>(std::get<0>(info.param))]) + "_" +
           restore[static_cast<int>(std::get<1>(info.param))];
}

class HideAndRestore : public ::testing::TestWithParam<std::tuple<CloseWay, RestoreWay>> {
protected:
    BdAdminRun run;
};

TEST_P(HideAndRestore, CloseHidesTheWindowAndTheTrayBringsItBackUnchanged) {
    auto [closeWay, restoreWay] = GetParam();
    // Moves the combo off its starting item; left at the default, a window built anew on restore
    // would look the same as one kept.
    ChooseConfiguratorMode(run); // something the user changed, to see it again afterwards
    Close(run, closeWay);
    ASSERT_TRUE(run.WaitMainVisible(false));
    // The window is gone but the process must go on: closing hides, and the exit commands end the
    // program.
    EXPECT_TRUE(run.Program().Alive());

    Restore(run, restoreWay);
    ASSERT_TRUE(run.WaitMainVisible(true));
    EXPECT_TRUE(BdAdminRun::IsMainWindow()(run.Main()));
    EXPECT_EQ(run.TextOf(ids::RzComboBox1), L"Режим конфигуратора");
    EXPECT_EQ(run.TextOf(ids::PathToBD), L"");
    EXPECT_EQ(run.TextOf(ids::RzLabel2), L"Неизвестно");
    EXPECT_FALSE(run.IsEnabled(ids::bLaunch));
    EXPECT_TRUE(run.Program().Alive());
}

// Three ways to close times two ways to restore gives six tests.
INSTANTIATE_TEST_SUITE_P(Ways, HideAndRestore,
                         ::testing::Combine(::testing::Values(CloseWay::SysCommand, CloseWay::CloseMessage,
                                                              CloseWay::AltF4),
                                            ::testing::Values(RestoreWay::TrayDoubleClick, RestoreWay::TrayMenu)),
                         WaysName);

TEST_F(Shell, ExitFromTheMainMenuEndsTheProgram) {
    OpenMenuBar(run.Main());
    PressKey(run.Main(), VK_DOWN); // opens "Меню" with "Выход" highlighted
    // Return goes to the popup that has opened, not to the main window that opened it.
    MenuKey(WaitPopupMenu(run.Pid()), VK_RETURN);
    EXPECT_EQ(run.Program().WaitExit(kExitMs), std::optional<DWORD>(0));
}

// Shell already brings in testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class TrayExit : public Shell, public ::testing::WithParamInterface<bool> {};

TEST_P(TrayExit, ExitFromTheTrayMenuEndsTheProgram) {
    // True hides the window first, so the tray exit is tried from both states.
    if (GetParam()) {
        Close(run, CloseWay::SysCommand);
        ASSERT_TRUE(run.WaitMainVisible(false));
    }
    TrayMouse(run.Main(), WM_RBUTTONDOWN);
    ChooseMenuItem(WaitPopupMenu(run.Pid()), 2); // "Выход"
    // The exit code must be 0; an empty result is unequal to it and fails too.
    EXPECT_EQ(run.Program().WaitExit(kExitMs), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(Window, TrayExit, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Hidden" : "Shown"; });

TEST_F(Shell, SettingsInTheTrayMenuCannotBeChosen) {
    Close(run, CloseWay::SysCommand);
    ASSERT_TRUE(run.WaitMainVisible(false));
    TrayMouse(run.Main(), WM_RBUTTONDOWN);
    HWND menu = WaitPopupMenu(run.Pid());
    // Enter on the grey "Настройки" leaves the menu open: the keys after it still reach
    // the menu and choose "Выход" two lines down.
    MenuKey(menu, VK_DOWN);
    // Had this Enter chosen the item, the menu would have closed, the keys below would choose
    // nothing and the wait for the exit would fail.
    MenuKey(menu, VK_RETURN);
    MenuKey(menu, VK_DOWN);
    MenuKey(menu, VK_DOWN);
    MenuKey(menu, VK_RETURN);
    EXPECT_EQ(run.Program().WaitExit(kExitMs), std::optional<DWORD>(0));
}

} // namespace
