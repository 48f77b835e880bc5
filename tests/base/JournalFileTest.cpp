/*
 * Checks the append-only journal: how it shares its file, when it moves a full file aside, and
 * which files it refuses. Each journal object lives in a block of its own, so its handle is closed
 * before the bytes are read back or the next journal opens the same path. Size is judged on
 * opening, against an optional limit, and AsideNote then tells whether the older records were
 * moved or had to stay.
 */
#include <gtest/gtest.h>

#include "Paths.h"
#include "base/JournalFile.h"
#include "base/UnlinkedFile.h"
#include "base/Error.h"
#include "base/Handle.h"

namespace {

base::UniqueFile Hold(const std::wstring& path, DWORD access, DWORD share) {
    // OPEN_ALWAYS creates the file when it is missing, so a viewer can be there before the first
    // journal.
    return base::UniqueFile(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_ALWAYS, 0, nullptr));
}

} // namespace

TEST(JournalFile, AViewerHoldingItOpenDoesNotKeepTheJournalOut) {
    e2e::TempFolder folder{L"bdclient Журнал"};
    const std::wstring path = folder / L"bdadmin81-backup.log";
    {
        // As a viewer that follows the file holds it: reading and writing, sharing both.
        base::UniqueFile viewer = Hold(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(viewer);
        JournalFile journal(path);
        journal.Append(L"строка");
    }
    // The viewer had already created the file, but empty, and an empty file still gets the BOM
    // ahead of its first line.
    EXPECT_EQ(e2e::ReadFileBytes(path), "\xEF\xBB\xBF" "строка\r\n");
    // One that shares no writing does keep it out, and says so in the system's words.
    base::UniqueFile exclusive = Hold(path, GENERIC_READ, FILE_SHARE_READ);
    try {
        JournalFile journal(path);
        FAIL() << "opened";
    } catch (const base::SystemError& e) {
        EXPECT_EQ(e.Code(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_NE(e.Message().find(path), std::wstring::npos);
    }
}

TEST(JournalFile, AFullJournalIsMovedAsideReplacingTheOlderPart) {
    e2e::TempFolder folder{L"bdclient Журнал"};
    const std::wstring path = folder / L"bdadmin81-backup.log";
    e2e::WriteFileUtf8(path + L".1", "позапрошлое");
    e2e::WriteFileUtf8(path, std::string(100, 'x'));
    {
        // 100 bytes against a limit of 101, so the file stays. The append then adds three bytes,
        // "y" and CRLF, and the 103 bytes make the next opening move it.
        JournalFile below(path, 101);
        EXPECT_TRUE(below.AsideNote().empty());
        below.Append(L"y");
    }
    EXPECT_EQ(e2e::ReadFileBytes(path + L".1"), "позапрошлое") << "below the limit nothing moves";
    {
        JournalFile full(path, 101);
        EXPECT_NE(full.AsideNote().find(L"прежние записи перенесены в " + path + L".1"), std::wstring::npos);
        full.Append(L"новая");
    }
    // The previous ".1" content is gone: one older part is kept, not a series. The moved file has
    // no BOM because the journal adds none to a file that already has content.
    EXPECT_EQ(e2e::ReadFileBytes(path + L".1"), std::string(100, 'x') + "y\r\n");
    EXPECT_EQ(e2e::ReadFileBytes(path), "\xEF\xBB\xBF" "новая\r\n");

    // Held open by a viewer that does not share its removal, the full file stays and takes the lines.
    base::UniqueFile viewer = Hold(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    {
        // The file holds 15 bytes, the BOM, ten for the word and CRLF, so a limit of 4 asks for a
        // move that the viewer's share mode prevents.
        JournalFile kept(path, 4);
        EXPECT_NE(kept.AsideNote().find(L"не перенесён"), std::wstring::npos);
        kept.Append(L"ещё");
    }
    viewer.reset();
    EXPECT_EQ(e2e::ReadFileBytes(path), "\xEF\xBB\xBF" "новая\r\nещё\r\n");
}

TEST(JournalFile, AHardLinkPlantedAsTheJournalOrItsOlderPartIsNeverWrittenThrough) {
    e2e::TempFolder folder{L"bdclient Журнал"};
    const std::wstring path = folder / L"bdadmin81-backup.log";
    const std::wstring outside = folder / L"чужой.cmd";
    e2e::WriteFileUtf8(outside, "@echo чужой");
    ASSERT_TRUE(::CreateHardLinkW(path.c_str(), outside.c_str(), nullptr));
    EXPECT_THROW(JournalFile journal(path), ForeignFile);
    // The foreign file is longer than 4 bytes, so this opening would otherwise be due for a move.
    EXPECT_THROW(JournalFile journal(path, 4), ForeignFile) << "a full one is not moved aside either";
    // Both names lead to the same data, so a write through either would show in both.
    EXPECT_EQ(e2e::ReadFileBytes(outside), "@echo чужой");
    EXPECT_EQ(e2e::ReadFileBytes(path), "@echo чужой");

    // The older part's name taken by a link: the full journal stays and takes the lines.
    ASSERT_TRUE(::DeleteFileW(path.c_str()));
    ASSERT_TRUE(::CreateHardLinkW((path + L".1").c_str(), outside.c_str(), nullptr));
    e2e::WriteFileUtf8(path, std::string(10, 'x'));
    {
        JournalFile full(path, 4);
        // Failing to move the file aside is a note, not an error: the journal goes on past its
        // limit so that no line is lost.
        EXPECT_NE(full.AsideNote().find(L"не перенесён"), std::wstring::npos);
        full.Append(L"y");
    }
    EXPECT_EQ(e2e::ReadFileBytes(path), std::string(10, 'x') + "y\r\n");
    EXPECT_EQ(e2e::ReadFileBytes(outside), "@echo чужой");
}
