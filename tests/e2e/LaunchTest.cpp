// Opening the infobase in the client: the window stays hidden for as long as the client is open.
#include <gtest/gtest.h>

#include "ClientRoad.h"
#include "JournalWait.h"
#include "ModeCombo.h"
#include "ScreenWatch.h"

using namespace e2e;

namespace {

struct LaunchCase {
    const char* name;
    bool configurator; // the mode combo box moved to "Режим конфигуратора"
    bool locked;
    const wchar_t* mode;
};

void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

class Launch : public ::testing::TestWithParam<LaunchCase> {
protected:
    ClientRoad road;
    // Bound to road.run, so road must be declared before it.
    BdAdminRun& run = road.run;
};

TEST_P(Launch, WindowStaysHiddenUntilTheClientIsClosed) {
    const LaunchCase& c = GetParam();
    const std::wstring base = road.NewBase(c.locked);
    road.OpenBase(base, c.locked);
    // Taken before the mode change and the launch, to be compared once the client has closed.
    const Availability before = ReadAvailability(run);
    if (c.configurator) ChooseConfiguratorMode(run);

    // Watching starts before the click; started later, it could miss the hiding that the timing
    // checks below count from.
    ScreenWatch watch(run.Main(), FindAlertWindow(run.Pid()));
    Click(run.Get(ids::bLaunch));
    // The run is still open here, so only its started entry can give the pid whose window is to be
    // closed.
    const StartedRun started = road.WaitStartedRun();
    HWND client = WaitTopWindow(started.pid, AllOf({ClassIs(L"BdStandinClient"), IsShown()}), 8000,
                                "the stand-in client's window");
    // The user works in the client a while; the program stays out of sight.
    EXPECT_FALSE(WaitUntil([&] { return Visible(run.Main()); }, 300));
    // Read before the message is posted, so a window that returns because of the closing cannot
    // carry an earlier time.
    const std::uint64_t closing = NowMs();
    ::PostMessageW(client, WM_CLOSE, 0, 0);
    const RecordedRun launch = road.WaitFinishedRuns(1).at(0);
    ASSERT_TRUE(JournalBecomes(run, {std::wstring(L" Запуск БД в режиме ") + c.mode}));

    // ConfigLocked expects config, /UC joined with kCode, /F, base, /N, kUser, /P, kPassword;
    // EnterpriseUnlocked has no /UC. Order counts too.
    std::vector<std::wstring> expected{c.mode};
    if (c.locked) expected.push_back(std::wstring(L"/UC") + kCode);
    for (const std::wstring& a : {std::wstring(L"/F"), base, std::wstring(L"/N"), std::wstring(kUser),
                                  std::wstring(L"/P"), std::wstring(kPassword)})
        expected.push_back(a);
    EXPECT_EQ(launch.args, expected);
    ExpectClientRunRule(launch);

    const auto hidden = watch.MainFirstSeen(false);
    ASSERT_TRUE(hidden);
    // Times are in milliseconds: hidden at 10000, the client may start at 12000 at the earliest.
    EXPECT_GE(launch.start, *hidden + 2000);
    // Searched from the hiding on, since the window was also visible before the click.
    const auto back = watch.MainFirstSeen(true, *hidden);
    ASSERT_TRUE(back) << "the window did not come back";
    EXPECT_GE(*back, closing);
    EXPECT_GE(*back, launch.end);
    EXPECT_TRUE(watch.AlertsShown().empty());
    EXPECT_EQ(ShownAlert(run.Pid()), L"");
    EXPECT_TRUE(Becomes(run, before));
}

INSTANTIATE_TEST_SUITE_P(Modes, Launch,
                         ::testing::Values(LaunchCase{"EnterpriseUnlocked", false, false, L"enterprise"},
                                           LaunchCase{"ConfigLocked", true, true, L"config"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
