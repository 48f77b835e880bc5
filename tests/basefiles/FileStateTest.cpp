#include <gtest/gtest.h>

#include <filesystem>

#include "Paths.h"
#include "basefiles/ClientPath.h"
#include "base/FileState.h"
#include "base/Error.h"
#include "base/Handle.h"

namespace {

FILETIME Shifted(FILETIME t, LONGLONG seconds) {
    ULARGE_INTEGER u{{t.dwLowDateTime, t.dwHighDateTime}};
    u.QuadPart += static_cast<ULONGLONG>(seconds * 10000000);
    return {u.LowPart, u.HighPart};
}

void SetWriteTime(const std::wstring& file, FILETIME t) {
    base::UniqueFile h(::CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(h);
    ASSERT_TRUE(::SetFileTime(h.get(), nullptr, nullptr, &t));
}

FILETIME Now() {
    FILETIME t;
    ::GetSystemTimeAsFileTime(&t);
    return t;
}

} // namespace

// Whatever the clock of the machine that keeps the file: a share's server may lag by hours.
TEST(FileState, WrittenIsTheFileChangingNotItsTimeAgainstOurClock) {
    e2e::TempFolder dir{L"bdclient тест"};
    const std::wstring file = dir / L"log.txt";
    const FileState missing = StateOf(file);
    EXPECT_FALSE(missing.exists);

    e2e::WriteFileUtf8(file, "old");
    SetWriteTime(file, Shifted(Now(), -3600));
    const FileState old = StateOf(file);
    EXPECT_TRUE(old.exists);
    EXPECT_EQ(old.size, 3u);
    EXPECT_TRUE(WrittenBetween(missing, old)) << "written in the run, though an hour before our clock";
    EXPECT_FALSE(WrittenBetween(old, StateOf(file))) << "left as it was";

    e2e::WriteFileUtf8(file, "new text");
    SetWriteTime(file, Shifted(Now(), -7200));
    EXPECT_TRUE(WrittenBetween(old, StateOf(file))) << "other size, older time";

    e2e::WriteFileUtf8(file, "new tex!");
    const FileState same = StateOf(file);
    SetWriteTime(file, Shifted(same.written, 2));
    EXPECT_TRUE(WrittenBetween(same, StateOf(file))) << "same size, other time";

    std::filesystem::remove(std::filesystem::path(file));
    EXPECT_FALSE(WrittenBetween(old, StateOf(file))) << "gone";
    std::filesystem::create_directory(std::filesystem::path(file));
    EXPECT_FALSE(StateOf(file).exists) << "a folder is no file";
}

TEST(FileState, AsideNameKeepsTheDateAndAddsTheWriteTime) {
    const SYSTEMTIME t{2026, 12, 2, 22, 5, 27, 13, 999};
    EXPECT_EQ(AsideName(L"E:\\Архив\\22.12.2026.dt", t), L"E:\\Архив\\22.12.2026 05-27-13.dt");
    EXPECT_EQ(AsideName(L"E:\\Архив\\22.12.2026.dt", t, 2), L"E:\\Архив\\22.12.2026 05-27-13 (2).dt");
    EXPECT_EQ(AsideName(L"C:\\22 дек 2026.dt", SYSTEMTIME{2026, 12, 2, 22, 23, 0, 0, 0}),
              L"C:\\22 дек 2026 23-00-00.dt");
}

TEST(FileState, MoveDumpAsideKeepsEveryEarlierDump) {
    e2e::TempFolder dir{L"bdclient тест"};
    const std::wstring dump = dir / L"22.12.2026.dt";
    EXPECT_FALSE(MoveDumpAside(dump)) << "nothing to move";

    SYSTEMTIME local{2026, 12, 2, 22, 5, 27, 13, 0}, utc{};
    ASSERT_TRUE(::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
    FILETIME written{};
    ASSERT_TRUE(::SystemTimeToFileTime(&utc, &written));
    for (const char* content : {"morning", "noon", "evening"}) {
        e2e::WriteFileUtf8(dump, content);
        SetWriteTime(dump, written);
        ASSERT_TRUE(MoveDumpAside(dump));
    }
    EXPECT_FALSE(StateOf(dump).exists);
    EXPECT_EQ(e2e::ReadFileBytes(dir / L"22.12.2026 05-27-13.dt"), "morning");
    EXPECT_EQ(e2e::ReadFileBytes(dir / L"22.12.2026 05-27-13 (2).dt"), "noon");
    EXPECT_EQ(e2e::ReadFileBytes(dir / L"22.12.2026 05-27-13 (3).dt"), "evening");
}

TEST(FileState, MoveDumpAsideThatCannotMoveIsAnErrorWithTheReason) {
    e2e::TempFolder dir{L"bdclient тест"};
    const std::wstring dump = dir / L"22.12.2026.dt";
    e2e::WriteFileUtf8(dump, "dump");
    // Open without delete sharing: the file cannot be renamed while this handle lives.
    base::UniqueFile held(::CreateFileW(dump.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    try {
        MoveDumpAside(dump);
        ADD_FAILURE() << "no error";
    } catch (const base::Exception& e) {
        EXPECT_EQ(e.Message().rfind(L"Не удалось сохранить прежний файл выгрузки " + dump + L": ", 0), 0u);
    }
    held.reset();
    EXPECT_EQ(e2e::ReadFileBytes(dump), "dump");
}
