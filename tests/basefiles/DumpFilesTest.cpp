#include <gtest/gtest.h>

#include "Paths.h"
#include "basefiles/ClientPath.h"
#include "basefiles/DumpFiles.h"
#include "base/Handle.h"

namespace {

FormatSettings Format(const wchar_t* picture) {
    FormatSettings f;
    f.shortDate = picture;
    return f;
}

std::vector<std::wstring> NamesOf(const std::vector<OwnDump>& dumps) {
    std::vector<std::wstring> names;
    for (const auto& d : dumps) names.push_back(e2e::FileNameOf(d.path));
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(DumpFiles, OnlyTheToolsOwnNamingInTheUsersDateFormat) {
    e2e::TempFolder dir{L"bdclient выгрузки"};
    for (const wchar_t* name : {L"22.12.2026.dt", L"22.12.2026 05-27-13.dt", L"22.12.2026 05-27-13 (2).dt",
                                L"01.02.2025.DT", L"31.02.2026.dt", L"2.12.2026.dt", L"22.12.2026 копия.dt",
                                L"выгрузка.dt", L"22.12.2026 25-00-00.dt", L"22.12.2026 (2).dt", L"22.12.2026.txt",
                                L"12-22-2026.dt", L"22.12.2026 (выгружается).dt",
                                L"22.12.2026 05-27-13 (не завершена).dt", L"22.12.2026 05-27-13 (не завершена, 2).dt"})
        e2e::WriteFileUtf8(dir / name, "x");
    e2e::MakeFolder(dir / L"21.12.2026.dt");
    EXPECT_EQ(NamesOf(OwnDumps(dir.Path(), Format(L"dd.MM.yyyy"))),
              (std::vector<std::wstring>{L"01.02.2025.DT", L"22.12.2026 05-27-13 (2).dt", L"22.12.2026 05-27-13.dt",
                                         L"22.12.2026.dt"}));
    // Another format: separators a file name cannot hold became "-".
    EXPECT_EQ(NamesOf(OwnDumps(dir.Path(), Format(L"MM/dd/yyyy"))), (std::vector<std::wstring>{L"12-22-2026.dt"}));
    EXPECT_TRUE(OwnDumps(dir.Path(), Format(L"dd MMMM yyyy")).empty()) << "month names cannot be read back";
}

TEST(DumpFiles, KeepsTheCurrentAndTheNewestOthers) {
    const auto dump = [](const wchar_t* path, WORD y, WORD m, WORD d, int second = 86400, int attempt = 0) {
        OwnDump o;
        o.path = path;
        o.day = SYSTEMTIME{y, m, 0, d, 0, 0, 0, 0};
        o.secondOfDay = second;
        o.attempt = attempt;
        return o;
    };
    const std::vector<OwnDump> dumps{
        dump(L"20", 2026, 12, 20),          dump(L"22", 2026, 12, 22),
        dump(L"22 morning", 2026, 12, 22, 19633), dump(L"22 morning 2", 2026, 12, 22, 19633, 2),
        dump(L"21", 2026, 12, 21),          dump(L"2099", 2099, 1, 1), // dated ahead: the newest, so kept
    };
    // The day's dated dump is its last; of those kept aside, the later number is the later one.
    EXPECT_EQ(DumpsBeyond(dumps, 3, L"22"), (std::vector<std::wstring>{L"22 morning", L"21", L"20"}));
    EXPECT_EQ(DumpsBeyond(dumps, 4, L"22"), (std::vector<std::wstring>{L"21", L"20"}));
    EXPECT_EQ(DumpsBeyond(dumps, 1, L"22").size(), 5u) << "the current one alone stays";
    EXPECT_TRUE(DumpsBeyond(dumps, 6, L"22").empty());
}

// A dump that did not come off, or one a run is still writing, never counts as a dump: Keep would
// otherwise remove a good dump for it.
TEST(DumpFiles, UnfinishedDumpsAreRenamedSoThatNoRuleTakesThemForDumps) {
    e2e::TempFolder dir{L"bdclient выгрузки"};
    const std::wstring dump = dir / L"22.12.2026.dt";
    const std::wstring working = WorkingDumpName(dump);
    EXPECT_EQ(working, dir / L"22.12.2026 (выгружается).dt");
    e2e::WriteFileUtf8(working, "первая");
    e2e::WriteFileUtf8(dir / L"другой файл.txt", "x");
    EXPECT_EQ(WorkingDumpsIn(dir.Path()), (std::vector<std::wstring>{working}));

    const std::wstring first = MoveUnfinishedDump(working);
    EXPECT_EQ(first.rfind(dir / L"22.12.2026 ", 0), 0u);
    EXPECT_EQ(first.substr(first.size() - 18), L" (не завершена).dt");
    EXPECT_EQ(e2e::ReadFileBytes(first), "первая");
    // Written in the same second: a number, never a file replaced.
    e2e::WriteFileUtf8(dump, "вторая");
    WIN32_FILE_ATTRIBUTE_DATA firstData{};
    ASSERT_TRUE(::GetFileAttributesExW(first.c_str(), GetFileExInfoStandard, &firstData));
    {
        base::UniqueFile file(
            ::CreateFileW(dump.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file && ::SetFileTime(file.get(), nullptr, nullptr, &firstData.ftLastWriteTime));
    }
    const std::wstring second = MoveUnfinishedDump(dump);
    EXPECT_EQ(second, first.substr(0, first.size() - 4) + L", 2).dt");
    EXPECT_EQ(e2e::ReadFileBytes(first), "первая");
    EXPECT_EQ(e2e::ReadFileBytes(second), "вторая");
    EXPECT_TRUE(WorkingDumpsIn(dir.Path()).empty());
    EXPECT_TRUE(OwnDumps(dir.Path(), Format(L"dd.MM.yyyy")).empty());
}
