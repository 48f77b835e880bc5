// A client that cannot be started is reported, and the operation goes no further.
#include <gtest/gtest.h>

#include "ClientRoad.h"
#include "Journal.h"
#include "base/Error.h"
#include "ui/Application.h"
#include "base/Text.h"

using namespace e2e;

namespace {

// One operation: its button, the state the base and the archive must be in first, and the texts
// expected in the journal and the alert.
struct StartCase {
    const char* name;
    int button;
    bool locked;
    bool archive;
    const wchar_t* startLine;
    const wchar_t* alert; // the one left shown: it says the operation was not done
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class MissingClient : public ::testing::TestWithParam<StartCase> {
protected:
    ClientRoad road{kMissingClient};
    BdAdminRun& run = road.run;
};

TEST_P(MissingClient, IsReportedAndNothingAfterItRuns) {
    const StartCase& c = GetParam();
    road.OpenBase(road.NewBase(c.locked), c.locked);
    if (c.archive) road.ChooseNewArchive();
    // Taken after the base and the archive are set, as the state the buttons must return to once
    // the start has failed.
    const Availability before = ReadAvailability(run);

    Click(run.Get(c.button));
    // Waits without pressing OK, so the main window is checked while the box is still open;
    // AcceptBox then finds the box again and closes it.
    run.WaitBox();
    EXPECT_TRUE(Visible(run.Main())) << "the window comes back before the box";
    const std::wstring box = run.AcceptBox();
    const std::vector<std::wstring> journal = JournalMessages(run);

    // Stops the test on another count, since the lines below index both entries.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0], c.startLine);
    const std::wstring head = std::wstring(L" Не удалось запустить клиент 1С:Предприятия \"") + kMissingClient + L"\": ";
    // The client's folder is missing as well as the file, and either system error is accepted for
    // it.
    EXPECT_TRUE(journal[1] == head + base::SystemErrorText(ERROR_PATH_NOT_FOUND) ||
                journal[1] == head + base::SystemErrorText(ERROR_FILE_NOT_FOUND))
        << base::WideToUtf8(journal[1]);
    EXPECT_EQ(box, ui::ErrorBoxText(journal[1].substr(1)));
    EXPECT_EQ(ShownAlert(run.Pid()), c.alert);
    EXPECT_TRUE(Becomes(run, before));
    EXPECT_TRUE(road.Record().started.empty());
}

// Unlock needs a locked base and Dump a chosen archive; Launch expects no alert, which ShownAlert
// reports as an empty text.
INSTANTIATE_TEST_SUITE_P(
    Operations, MissingClient,
    ::testing::Values(
        StartCase{"Lock", ids::bBlock, false, false, L" Начало выполнения блокировки БД...",
                  L"Блокировка БД не выполнена"},
        StartCase{"Unlock", ids::bDeBlock, true, false, L" Начало выполнения разблокировки БД...",
                  L"Разблокировка БД не выполнена"},
        StartCase{"Dump", ids::bArh, false, true, L" Начало выполнения архивирования БД...",
                  L"Архивирование базы данных не выполнено"},
        StartCase{"Launch", ids::bLaunch, false, false, L" Запуск БД в режиме enterprise", L""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, LongerThanTheSystemTakesIsReportedAndNothingStarts) {
    ClientRoad road;
    BdAdminRun& run = road.run;
    const std::wstring base = road.NewBase();
    run.ChooseFolderWith(ids::SelectPath, base);
    // Two texts of 16400 characters make 32800, over the limit of 32767 by themselves, whatever
    // else the command line holds. OpenBase would type kUser, so its steps are done singly here.
    run.Authorize(std::wstring(16400, L'u'), std::wstring(16400, L'p'));
    ASSERT_TRUE(Becomes(run, kUnlocked));
    Click(run.Get(ids::bBlock));
    const std::wstring reason = L"Не удалось запустить клиент 1С:Предприятия \"" + StandinClientExe() +
                                L"\": командная строка длиннее 32767 знаков";
    // The box ends with a full stop; the journal line has none, but starts with a blank.
    EXPECT_EQ(run.AcceptBox(), reason + L".");
    EXPECT_EQ(JournalMessages(run), (std::vector<std::wstring>{L" Начало выполнения блокировки БД...", L" " + reason}));
    EXPECT_EQ(ShownAlert(run.Pid()), L"Блокировка БД не выполнена");
    EXPECT_TRUE(Becomes(run, kUnlocked));
    EXPECT_TRUE(road.Record().started.empty()) << "no client got a cut command line";
}

} // namespace
