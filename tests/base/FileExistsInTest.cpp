/*
 * Checks a lookup that makes the given folder the process's current directory and then looks there
 * for a name or wildcard pattern. The change outlives the call, so the tests assert on the current
 * directory as well as on the result. That directory is shared by the whole process, and the
 * fixture therefore moves out of its scratch folder after each test. A folder that cannot be
 * entered is reported as InOutError carrying the Windows code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Paths.h"
#include "base/FileExistsIn.h"
#include "base/Error.h"

namespace fs = std::filesystem;

namespace {

// Drops a final backslash except from a drive root: "C:\" has three characters and is returned
// whole.
std::wstring CurrentDirectory() {
    wchar_t buf[MAX_PATH];
    DWORD n = ::GetCurrentDirectoryW(MAX_PATH, buf);
    std::wstring s(buf, n);
    if (s.size() > 3 && s.back() == L'\\') s.pop_back();
    return s;
}

class FileExistsInTest : public ::testing::Test {
protected:
    // Out of the folder first: a current directory cannot be removed.
    void TearDown() override { ::SetCurrentDirectoryW(e2e::FolderOf(scratch_.Path()).c_str()); }
    fs::path Folder(const std::wstring& name) {
        fs::path p = root_ / name;
        fs::create_directories(p);
        return p;
    }
    // The temporary stream closes at the end of its own statement, so the content is on disk
    // before a read-only attribute can get in the way.
    static void File(const fs::path& p, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
        std::ofstream(p) << "x";
        ::SetFileAttributesW(p.c_str(), attributes);
    }
    // Must stay declared before root_, which is initialised from its path.
    e2e::TempFolder scratch_{L"Инфобаза с пробелами"};
    fs::path root_{scratch_.Path()};
};

} // namespace

TEST_F(FileExistsInTest, FindsAnEntryOfThatNameWhateverItsAttributes) {
    struct Case { const wchar_t* folder; DWORD attributes; bool asFolder; } cases[] = {
        {L"plain", FILE_ATTRIBUTE_NORMAL, false},
        {L"hidden", FILE_ATTRIBUTE_HIDDEN, false},
        {L"system", FILE_ATTRIBUTE_SYSTEM, false},
        {L"readonly", FILE_ATTRIBUTE_READONLY, false},
        {L"all", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY, false},
        {L"subfolder", 0, true},
    };
    for (const auto& c : cases) {
        fs::path folder = Folder(c.folder);
        // A subfolder of the wanted name counts as found too, so a true result does not promise a
        // file.
        if (c.asFolder) fs::create_directory(folder / L"1Cv8.1CD");
        else File(folder / L"1Cv8.1CD", c.attributes);
        EXPECT_TRUE(FileExistsIn(folder.wstring(), L"1Cv8.1CD")) << c.folder;
        EXPECT_FALSE(FileExistsIn(folder.wstring(), L"1Cv8.CDN")) << c.folder;
    }
}

TEST_F(FileExistsInTest, MatchesWildcardsAndLeavesTheFolderCurrent) {
    fs::path folder = Folder(L"База");
    File(folder / L"1Cv8.CDN");
    EXPECT_TRUE(FileExistsIn(folder.wstring(), L"*.CDN"));
    EXPECT_TRUE(FileExistsIn(folder.wstring(), L"1Cv8.???"));
    EXPECT_FALSE(FileExistsIn(folder.wstring(), L"*.1CD"));
    EXPECT_EQ(CurrentDirectory(), folder.wstring()) << "the change of directory lasts after a miss too";
}

TEST_F(FileExistsInTest, AFolderThatCannotBeEnteredRaisesTheInputOutputError) {
    // Entering this folder first gives the later check a known current directory to compare with.
    fs::path kept = Folder(L"kept");
    FileExistsIn(kept.wstring(), L"x");
    const fs::path gone = root_ / L"удалена";
    try {
        FileExistsIn(gone.wstring(), L"1Cv8.1CD");
        FAIL() << "no error";
    } catch (const base::InOutError& e) {
        // Either code is accepted, since both say that the folder is missing.
        EXPECT_TRUE(e.Code() == ERROR_FILE_NOT_FOUND || e.Code() == ERROR_PATH_NOT_FOUND) << e.Code();
        EXPECT_EQ(e.Message(), base::InOutError::TextFor(e.Code()));
    }
    EXPECT_EQ(CurrentDirectory(), kept.wstring()) << "a failed change leaves the directory as it was";
    EXPECT_THROW(FileExistsIn(L"", L"1Cv8.1CD"), base::InOutError);
}

TEST_F(FileExistsInTest, AcceptsADriveRoot) {
    // The result is not looked at, because what the root of C: holds depends on the machine.
    EXPECT_NO_THROW(FileExistsIn(L"C:\\", L"*"));
    EXPECT_EQ(CurrentDirectory(), L"C:\\");
}

TEST_F(FileExistsInTest, FolderLongerThanTheSystemsLimitRaisesTheInputOutputError) {
    // Up to MAX_PATH - 2 characters (MAX_PATH with the final backslash and the NUL) it can be
    // entered, as on Windows; past that the error of Windows, whatever Wine would take.
    struct Case { size_t length; bool enters; } cases[] = {{MAX_PATH - 2, true}, {MAX_PATH - 1, false},
                                                           {MAX_PATH + 20, false}};
    for (const auto& c : cases) {
        const std::wstring folder = e2e::MakeLongFolder(root_.wstring(), c.length);
        // With the longest folder that can be entered, 258 characters, the file's full path is
        // already 258 + 1 + 8 = 267, past MAX_PATH, so it is written through the long form of the
        // name.
        e2e::WriteFileUtf8(e2e::LongName(folder + L"\\1Cv8.1CD"), "x");
        if (c.enters) {
            EXPECT_TRUE(FileExistsIn(folder, L"1Cv8.1CD")) << c.length;
            continue;
        }
        try {
            FileExistsIn(folder, L"1Cv8.1CD");
            ADD_FAILURE() << "no error at " << c.length;
        } catch (const base::InOutError& e) {
            EXPECT_EQ(e.Code(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE)) << c.length;
        }
    }
}
