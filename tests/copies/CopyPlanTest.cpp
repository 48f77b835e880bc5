// Which copies a destination gets and which leave it follows the two ledgers alone; the share is
// connected for the run with its own credentials and disconnected after.
#include <gtest/gtest.h>

#include "copies/CopyChoice.h"
#include "base/Error.h"
#include "copies/ShareConnection.h"

namespace {

LedgerEntry Entry(const wchar_t* name, int day, const wchar_t* sha = L"a") {
    FILETIME made{};
    made.dwHighDateTime = 30000000 + day;
    return {name, 10, sha, made};
}

std::vector<std::wstring> Names(const std::vector<LedgerEntry>& entries) {
    std::vector<std::wstring> names;
    for (const LedgerEntry& e : entries) names.push_back(e.name);
    return names;
}

class RecordingConnector final : public ShareConnector {
public:
    DWORD Connect(const std::wstring& share, const std::wstring& user, const std::wstring& password) override {
        calls.push_back(L"connect " + share + L" " + user + L" " + password);
        return answer;
    }
    void Disconnect(const std::wstring& share) override { calls.push_back(L"disconnect " + share); }
    DWORD answer = NO_ERROR;
    std::vector<std::wstring> calls;
};

} // namespace

TEST(CopyChoice, MissingDumpsNewestFirstThenTonightsWithinKeep) {
    const std::vector<LedgerEntry> dumps{Entry(L"1.dt", 1), Entry(L"3.dt", 3), Entry(L"2.dt", 2), Entry(L"4.dt", 4),
                                         Entry(L"5.dt", 5)};
    struct Case {
        const char* name;
        std::vector<LedgerEntry> copies;
        unsigned keep;
        std::vector<std::wstring> make;
    };
    const Case cases[] = {
        {"nothing there, keep all", {}, 0, {L"4.dt", L"3.dt", L"2.dt", L"1.dt", L"5.dt"}},
        {"nothing there, keep 3", {}, 3, {L"4.dt", L"3.dt", L"5.dt"}},
        {"one there", {Entry(L"3.dt", 3)}, 3, {L"4.dt", L"5.dt"}},
        {"same name, other bytes", {Entry(L"4.dt", 4, L"b")}, 2, {L"4.dt", L"5.dt"}},
        {"keep 1: tonight's alone", {}, 1, {L"5.dt"}},
        {"all there", {Entry(L"4.dt", 4), Entry(L"5.dt", 5)}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Names(CopiesToMake(dumps, c.copies, c.keep, L"5.dt")), c.make);
    }
}

TEST(ShareSession, ConnectsTheShareOfTheTargetForItsLifeOnlyWithAUser) {
    RecordingConnector connector;
    {
        ShareSession session(connector, L"\\\\nas\\1c\\Копии", L"backup", L"секрет");
        EXPECT_EQ(connector.calls, (std::vector<std::wstring>{L"connect \\\\nas\\1c backup секрет"}));
    }
    EXPECT_EQ(connector.calls.back(), L"disconnect \\\\nas\\1c");
    connector.calls.clear();
    { ShareSession local(connector, L"F:\\Копии", L"backup", L"секрет"); }
    { ShareSession noUser(connector, L"\\\\nas\\1c", L"", L""); }
    EXPECT_TRUE(connector.calls.empty());
}

TEST(ShareSession, RefusalGivesTheSystemsReasonAndNeverThePassword) {
    RecordingConnector connector;
    connector.answer = ERROR_LOGON_FAILURE;
    try {
        ShareSession session(connector, L"\\\\nas\\1c", L"backup", L"секрет");
        FAIL() << "connected";
    } catch (const base::SystemError& e) {
        EXPECT_EQ(e.Code(), static_cast<DWORD>(ERROR_LOGON_FAILURE));
        EXPECT_NE(e.Message().find(L"\\\\nas\\1c"), std::wstring::npos);
        EXPECT_EQ(e.Message().find(L"секрет"), std::wstring::npos);
    }
    EXPECT_EQ(connector.calls.size(), 1u) << "disconnected what never connected";
}

TEST(ShareSession, ShareOfAPath) {
    EXPECT_EQ(ShareOf(L"\\\\nas\\1c\\a\\b"), L"\\\\nas\\1c");
    EXPECT_EQ(ShareOf(L"\\\\nas\\1c"), L"\\\\nas\\1c");
    EXPECT_EQ(ShareOf(L"F:\\Копии"), L"");
    EXPECT_EQ(ShareOf(L"\\\\?\\F:\\Копии"), L"");
}
