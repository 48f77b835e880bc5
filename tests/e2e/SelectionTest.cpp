// Choosing the infobase and archive folders, the authorization window, and what becomes available.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <memory>

#include "Availability.h"
#include "BdAdminRun.h"
#include "Infobase.h"
#include "base/Handle.h"

using namespace e2e;

namespace {

// The shell allocates the returned path and leaves freeing it to the caller, hence the owning
// wrapper. A failed call gives an empty string, which then fails the comparison in the test.
std::wstring DesktopPath() {
    base::UniqueCoTaskString path;
    HRESULT hr = ::SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, path.put());
    return SUCCEEDED(hr) && path ? std::wstring(path.get()) : std::wstring();
}

// Each test gets a fixture of its own and with it a new run, so a folder remembered in one test
// cannot decide another.
class Selection : public ::testing::Test {
protected:
    BdAdminRun run;
};

TEST_F(Selection, RoadOfADumpUpToTheArchiveFolder) {
    const std::wstring base = NewInfobase(run);
    const std::wstring archive = run.NewFolder(L"Архивы БД");
    run.ChooseFolderWith(ids::SelectPath, base, L"folder-dialog");
    ASSERT_TRUE(run.WaitAuthVisible(true));
    Screenshot(L"authorization");
    EXPECT_EQ(Text(run.GetAuth(ids::UserName)), L"");
    EXPECT_EQ(Text(run.GetAuth(ids::Pswrd)), L"");
    EXPECT_EQ(Text(run.GetAuth(ids::bConfimUsPwd)), L"Продолжить");
    EXPECT_FALSE(Enabled(run.Main())); // modal
    run.Authorize(L"Администратор", L"пароль 1");
    EXPECT_TRUE(Becomes(run, kUnlocked));
    Screenshot(L"authorized");
    EXPECT_EQ(run.TextOf(ids::PathToBD), base);
    EXPECT_TRUE(Enabled(run.Main()));

    run.ChooseFolderWith(ids::bArhTo, archive);
    // The last value stands for bArh. It comes on here because the authorized base and the archive
    // folder are now both known.
    EXPECT_TRUE(Becomes(run, {true, true, false, true}));
    EXPECT_EQ(run.TextOf(ids::PathToArh), archive);
    EXPECT_EQ(run.TextOf(ids::PathToBD), base);
    EXPECT_EQ(run.TextOf(ids::RzMemo1), L""); // choosing and authorizing write no journal line
}

struct Recognition {
    const char* name;
    Entry infobase;
    Entry lockMarker;
    Availability expected;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Recognition. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Recognition& c, std::ostream* out) { *out << c.name; }


// Selection already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base and make the fixture ambiguous.
class Recognise : public Selection, public ::testing::WithParamInterface<Recognition> {};

// Only the names in the folder decide the outcome: a file and a folder of the same name must be
// recognised alike, for the infobase and for the lock marker. Empty user name and password are
// accepted too.
TEST_P(Recognise, InfobaseAndLockMarkerByName) {
    const std::wstring base = NewInfobase(run, GetParam().infobase, GetParam().lockMarker);
    run.ChooseFolderWith(ids::SelectPath, base);
    run.Authorize(L"", L"");
    EXPECT_TRUE(Becomes(run, GetParam().expected));
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Entries, Recognise,
                         ::testing::Values(Recognition{"InfobaseFile", Entry::File, Entry::None, kUnlocked},
                                           Recognition{"InfobaseFolder", Entry::Folder, Entry::None, kUnlocked},
                                           Recognition{"LockFile", Entry::File, Entry::File, kLocked},
                                           Recognition{"LockFolder", Entry::File, Entry::Folder, kLocked}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter picks the folder: true takes the root of drive C, false a new empty folder.
class NotFound : public Selection, public ::testing::WithParamInterface<bool> {};

TEST_P(NotFound, FolderWithoutInfobaseGetsTheMessageAndNothingElse) {
    const std::wstring empty = run.NewFolder(L"Пустая папка");
    // A drive's root keeps its separator.
    const std::wstring folder = GetParam() ? std::wstring(L"C:\\") : empty;
    // The root case relies on the test machine having no infobase directly in C:\, otherwise the
    // message would not come.
    run.ChooseFolderWith(ids::SelectPath, folder);
    EXPECT_EQ(run.AcceptBox(), kNotFound);
    EXPECT_EQ(run.TextOf(ids::PathToBD), folder);
    EXPECT_FALSE(Visible(run.Auth()));
    EXPECT_TRUE(Becomes(run, kNothing));
}

INSTANTIATE_TEST_SUITE_P(Folders, NotFound, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DriveRoot" : "EmptyFolder"; });

// The base is set up with a lock marker, so the state that has to survive the failed choice is
// kLocked.
TEST_F(Selection, FailedChoiceAfterAuthorizationDisablesNothing) {
    const std::wstring base = NewInfobase(run, Entry::File, Entry::File);
    const std::wstring empty = run.NewFolder(L"Пустая папка");
    run.ChooseFolderWith(ids::SelectPath, base);
    run.Authorize(L"u", L"p");
    ASSERT_TRUE(Becomes(run, kLocked));
    run.ChooseFolderWith(ids::SelectPath, empty);
    EXPECT_EQ(run.AcceptBox(), kNotFound);
    // The path field already shows the rejected folder while the buttons keep the state of the
    // base authorized before. The two are checked apart because they no longer belong together.
    EXPECT_EQ(run.TextOf(ids::PathToBD), empty);
    EXPECT_TRUE(Becomes(run, kLocked));
}

TEST_F(Selection, CancelBeforeAnyConfirmationTestsTheDesktop) {
    run.CancelFolderWith(ids::SelectPath);
    EXPECT_EQ(run.AcceptBox(), kNotFound);
    // With nothing confirmed yet, a cancelled dialog still yields a folder to test, the desktop.
    // The expected message needs a desktop without an infobase on it.
    EXPECT_EQ(run.TextOf(ids::PathToBD), DesktopPath());
    EXPECT_TRUE(Becomes(run, kNothing));
}

TEST_F(Selection, CancelAfterConfirmationReappliesTheFolderAndKeepsTheTypedTexts) {
    const std::wstring base = NewInfobase(run);
    run.ChooseFolderWith(ids::SelectPath, base);
    // The space and the quotes are there to show that both texts come back exactly as typed.
    run.Authorize(L"Пользователь 2", L"секрет \"1\"");
    ASSERT_TRUE(Becomes(run, kUnlocked));

    // The same folder again: the authorization window opens with what was typed the time before.
    run.CancelFolderWith(ids::SelectPath);
    ASSERT_TRUE(run.WaitAuthVisible(true));
    EXPECT_EQ(Text(run.GetAuth(ids::UserName)), L"Пользователь 2");
    EXPECT_EQ(Text(run.GetAuth(ids::Pswrd)), L"секрет \"1\"");
    // Confirmed without typing anything, so the state below rests on the texts that were kept.
    Click(run.GetAuth(ids::bConfimUsPwd));
    ASSERT_TRUE(run.WaitAuthVisible(false));
    EXPECT_EQ(run.TextOf(ids::PathToBD), base);
    EXPECT_TRUE(Becomes(run, kUnlocked));

    // The remembered folder is shared: cancelling the archive choice makes it the archive folder.
    run.CancelFolderWith(ids::bArhTo);
    EXPECT_TRUE(Becomes(run, {true, true, false, true}));
    EXPECT_EQ(run.TextOf(ids::PathToArh), base);
}

TEST_F(Selection, CancelAfterAnArchiveChoiceTestsTheArchiveFolder) {
    const std::wstring archive = run.NewFolder(L"Архивы БД");
    run.ChooseFolderWith(ids::bArhTo, archive);
    EXPECT_TRUE(Becomes(run, kNothing)); // no infobase folder yet: bArh stays off
    run.CancelFolderWith(ids::SelectPath);
    EXPECT_EQ(run.AcceptBox(), kNotFound);
    EXPECT_EQ(run.TextOf(ids::PathToBD), archive);
    // PathToBD holds text now, so a new archive choice enables bArh without any authorization.
    run.ChooseFolderWith(ids::bArhTo, archive);
    EXPECT_TRUE(Becomes(run, {false, false, false, true}));
}

// The reverse order of the dump road: the archive folder comes first, so here it is the
// authorization that turns bArh on. The empty password does not prevent it.
TEST_F(Selection, AuthorizationWithAnArchiveFolderEnablesArchive) {
    const std::wstring base = NewInfobase(run);
    const std::wstring archive = run.NewFolder(L"Архивы БД");
    run.ChooseFolderWith(ids::bArhTo, archive);
    run.ChooseFolderWith(ids::SelectPath, base);
    run.Authorize(L"u", L"");
    EXPECT_TRUE(Becomes(run, {true, true, false, true}));
}

enum class Confirm { Button, Enter, EnterAfterTheFocusPassedTheButton, CloseBox };

// The enumerator's value is the index into the array, so both lists must keep the same order and
// length: Confirm::Enter is 1 and gives "Enter". A new enumerator needs its name at the same
// position.
std::string ConfirmName(const ::testing::TestParamInfo<Confirm>& info) {
    const char* names[] = {"Button", "Enter", "EnterAfterTheFocusPassedTheButton", "CloseBox"};
    return names[static_cast<int>(info.param)];
}

class ConfirmWays : public Selection, public ::testing::WithParamInterface<Confirm> {};

// Only the user name is filled in; the password stays as the window opened with it. Whatever the
// way out, the window must close, the base must count as authorized and the main window must stay
// visible.
TEST_P(ConfirmWays, EveryWayOutOfTheAuthorizationWindowAuthorizes) {
    const std::wstring base = NewInfobase(run);
    run.ChooseFolderWith(ids::SelectPath, base);
    ASSERT_TRUE(run.WaitAuthVisible(true));
    SetText(run.GetAuth(ids::UserName), L"Бухгалтер");
    switch (GetParam()) {
    case Confirm::Button: Click(run.GetAuth(ids::bConfimUsPwd)); break;
    case Confirm::Enter: PressKey(run.GetAuth(ids::UserName), VK_RETURN); break;
    case Confirm::EnterAfterTheFocusPassedTheButton: {
        // User name, password, "Продолжить", and round to the user name again.
        for (int id : {ids::UserName, ids::Pswrd, ids::bConfimUsPwd}) {
            // The program moves the focus in its own time, so each Tab waits until the expected
            // control has it. A key sent too early would go to the wrong control and the round
            // would lose step.
            ASSERT_TRUE(WaitUntil([&] { return FocusOf(run.Auth()) == run.GetAuth(id); })) << "focus not on " << id;
            PressKey(run.GetAuth(id), VK_TAB);
        }
        ASSERT_TRUE(WaitUntil([&] { return FocusOf(run.Auth()) == run.GetAuth(ids::UserName); }));
        // Enter is pressed in the same field as in the plain Enter case, but after the button has
        // had the focus and lost it again.
        PressKey(run.GetAuth(ids::UserName), VK_RETURN);
        break;
    }
    // SC_CLOSE is the command the title bar's close box gives. It is posted, not sent, so the test
    // goes on at once and does not wait for the program to handle it.
    case Confirm::CloseBox: ::PostMessageW(run.Auth(), WM_SYSCOMMAND, SC_CLOSE, 0); break;
    }
    ASSERT_TRUE(run.WaitAuthVisible(false));
    EXPECT_TRUE(Becomes(run, kUnlocked));
    EXPECT_TRUE(Visible(run.Main()));
}

INSTANTIATE_TEST_SUITE_P(Ways, ConfirmWays,
                         ::testing::Values(Confirm::Button, Confirm::Enter, Confirm::EnterAfterTheFocusPassedTheButton,
                                           Confirm::CloseBox),
                         ConfirmName);

TEST_F(Selection, FolderGoneDuringTheAuthorizationLeavesNeitherLockButton) {
    // The base's own folder is the program's current directory and cannot go; its parent can move.
    const std::wstring parent = run.NewFolder(L"Базы");
    const std::wstring base = parent + L"\\База";
    MakeFolder(base);
    // An empty file is enough, since the infobase is recognised by its name.
    WriteFileUtf8(base + L"\\1Cv8.1CD", "");
    run.ChooseFolderWith(ids::SelectPath, base);
    ASSERT_TRUE(run.WaitAuthVisible(true));
    // Renamed while the authorization window is open: the folder was found when it was chosen, but
    // its path no longer exists when the button is clicked.
    ASSERT_TRUE(::MoveFileW(parent.c_str(), (parent + L" перенесена").c_str())) << ::GetLastError();
    Click(run.GetAuth(ids::bConfimUsPwd));
    EXPECT_EQ(run.AcceptBox(), L"Invalid filename.");
    // Only the first value is left on. The error box had to be accepted first, and the program
    // must still reach a settled state after it.
    EXPECT_TRUE(Becomes(run, {true, false, false, false}));
    ::MoveFileW((parent + L" перенесена").c_str(), parent.c_str());
}

} // namespace
