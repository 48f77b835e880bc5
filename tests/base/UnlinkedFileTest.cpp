/*
 * Checks that files are opened and deleted by name only when the name is a plain file with no
 * other name. A table of planted entries is run through the open, delete and create calls, and
 * after each one the file outside must be unchanged. Every round plants under the same name and
 * clears it again, so the rounds do not depend on each other. The last test covers VisibleText,
 * which makes control characters visible and limits the length.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Paths.h"
#include "base/UnlinkedFile.h"
#include "base/VisibleText.h"
#include "base/Error.h"

namespace {

// A name in a folder others write, as someone may have left it.
struct Planted {
    // Goes into the failure trace, since all rows share the same assertions.
    const char* what;
    // Puts the entry at name; the link makers lead it to outside, and the others ignore that
    // argument.
    std::function<void(const std::wstring& name, const std::wstring& outside)> make;
    // True when opening and deleting must both end in ForeignFile.
    bool foreign;
};

void PlainFile(const std::wstring& name, const std::wstring&) { e2e::WriteFileUtf8(name, "наш"); }
void HardLink(const std::wstring& name, const std::wstring& outside) {
    // A hard link needs both names on one volume, which holds here because both lie in the same
    // scratch folder. A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(::CreateHardLinkW(name.c_str(), outside.c_str(), nullptr));
}
void Folder(const std::wstring& name, const std::wstring&) { e2e::MakeFolder(name); }
void FolderLink(const std::wstring& name, const std::wstring& outside) {
    e2e::MakeFolderLink(name, e2e::FolderOf(outside));
}

const Planted kPlanted[] = {
    {"plain file", PlainFile, false},
    {"hard link", HardLink, true},
    {"folder", Folder, true},
    {"folder link", FolderLink, true},
};

// The name alone: a link as the link, never what it points to.
void RemoveName(const std::wstring& name) {
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    // Asked before the directory bit, because a link to a folder carries both attributes and has
    // to be removed as a link.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) e2e::RemoveLink(name);
    else if (attributes & FILE_ATTRIBUTE_DIRECTORY) ::RemoveDirectoryW(name.c_str());
    else ::DeleteFileW(name.c_str());
}

class UnlinkedFile : public ::testing::Test {
protected:
    e2e::TempFolder folder{L"bdclient Чужие имена"};
    const std::wstring outsideFolder = folder / L"Снаружи";
    const std::wstring outside = outsideFolder + L"\\важный.cmd";
    const std::wstring name = folder / L"bdadmin81-busy.lock";

    void SetUp() override {
        e2e::MakeFolder(outsideFolder);
        e2e::WriteFileUtf8(outside, "@echo важный");
    }
};

} // namespace

TEST_F(UnlinkedFile, OpensAPlainFileAndRefusesLinksFoldersAndFilesOfSeveralNames) {
    for (const Planted& p : kPlanted) {
        SCOPED_TRACE(p.what);
        p.make(name, outside);
        try {
            // The handle lives only inside this try block. It does not share deletion, so it has
            // to be closed before DeleteUnlinked tries the same name.
            base::UniqueFile file = OpenUnlinked(name, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                                 OPEN_EXISTING, 0, L"открытие");
            EXPECT_FALSE(p.foreign) << "opened";
            EXPECT_TRUE(file);
        } catch (const ForeignFile& e) {
            EXPECT_TRUE(p.foreign) << "refused";
            EXPECT_NE(e.Message().find(name), std::wstring::npos) << "the message names the file";
        }
        try {
            // True means a file was deleted. A missing name gives false, and a foreign one throws.
            EXPECT_EQ(DeleteUnlinked(name, L"удаление"), true);
            EXPECT_FALSE(p.foreign) << "deleted";
            EXPECT_FALSE(e2e::PathExists(name));
        } catch (const ForeignFile&) {
            EXPECT_TRUE(p.foreign);
            EXPECT_TRUE(e2e::PathExists(name));
        }
        EXPECT_EQ(e2e::ReadFileBytes(outside), "@echo важный") << "what the name points to stays as it was";
        // For the plain file the name is already gone and this does nothing; for the others it
        // frees the name for the next row.
        RemoveName(name);
        ASSERT_FALSE(e2e::PathExists(name));
    }
}

TEST_F(UnlinkedFile, AMissingNameIsEmptyOnlyWhenAskedSo) {
    // The final argument turns a missing file into an empty handle; without it the same call
    // throws, as checked below.
    EXPECT_FALSE(OpenUnlinked(name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0, L"открытие", true));
    EXPECT_FALSE(DeleteUnlinked(name, L"удаление"));
    try {
        OpenUnlinked(name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0, L"открытие");
        FAIL() << "opened";
    } catch (const base::SystemError& e) {
        EXPECT_EQ(e.Code(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    }
}

TEST_F(UnlinkedFile, CreateNewOverAnyNameThereFailsAndWritesNothing) {
    for (const Planted& p : kPlanted) {
        SCOPED_TRACE(p.what);
        p.make(name, outside);
        try {
            OpenUnlinked(name, GENERIC_WRITE, 0, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, L"создание");
            ADD_FAILURE() << "created";
        } catch (const base::Exception&) {
        }
        EXPECT_TRUE(e2e::PathExists(name)) << "delete-on-close of a name that was there";
        // The folder link row leads into this folder, so a file created through the link would
        // appear in the list.
        EXPECT_EQ(e2e::NamesIn(outsideFolder), std::vector<std::wstring>{L"важный.cmd"});
        EXPECT_EQ(e2e::ReadFileBytes(outside), "@echo важный");
        RemoveName(name);
        ASSERT_FALSE(e2e::PathExists(name));
    }
}

// The limit counts UTF-16 units before the ellipsis is added. With a limit of 3, "ab" and a
// surrogate pair keep "ab" and half the pair; the lone half becomes U+FFFD and the ellipsis
// follows. With 4 the pair fits and nothing changes. The row with an explicit length of 8 needs
// it, because the text has a zero as its second character and would otherwise end there. Tab is
// the one control character that passes unchanged in these rows.
TEST(VisibleText, LineBreaksAndControlsShowAndALongTextIsCut) {
    struct Case {
        std::wstring in;
        size_t max;
        std::wstring out;
    } cases[] = {
        {L"Окно\tbdadmin81", 300, L"Окно\tbdadmin81"},
        {L"x\r\n01.01.2027 03:00:00 Резервное копирование завершено", 300,
         L"x\xFFFD\xFFFD" L"01.01.2027 03:00:00 Резервное копирование завершено"},
        {std::wstring(L"a\0b\x1B[2J\x85", 8), 300, L"a\xFFFD" L"b\xFFFD[2J\xFFFD"},
        {L"абвгд", 3, L"абв\x2026"},
        {L"ab\xD83D\xDE00", 3, L"ab\xFFFD\x2026"}, // a pair cut in two
        {L"ab\xD83D\xDE00", 4, L"ab\xD83D\xDE00"},
    };
    for (const Case& c : cases) EXPECT_EQ(VisibleText(c.in, c.max), c.out);
}
