// The scratch folder of a trial: made with its own DACL and held, removed through handles only,
// so that a link inside it or a link put in its place never makes the removal reach elsewhere.
#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <vector>

#include "Paths.h"
#include "base/Handle.h"
#include "basefiles/FolderTree.h"

namespace {

void ReadOnly(const std::wstring& path) {
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
}

// Someone else's folder, which nothing of ours may empty.
struct Victim {
    e2e::TempFolder dir{L"bdclient Чужая"};
    Victim() {
        e2e::WriteFileUtf8(dir / L"ценное.txt", "ценное");
        e2e::MakeFolder(dir / L"папка");
        e2e::WriteFileUtf8(dir / L"папка\\файл.txt", "x");
    }
    bool Intact() const {
        return e2e::ReadFileBytes(dir / L"ценное.txt") == "ценное" && e2e::PathExists(dir / L"папка\\файл.txt");
    }
};

class FolderTree : public ::testing::Test {
protected:
    OwnFolder Made() { return MakeOwnFolder(parent.Path(), L"bdadmin81-проверка 1"); }
    e2e::TempFolder parent{L"bdclient Проверки"};
    Victim victim;
};

TEST_F(FolderTree, NestedTreeWithReadOnlyFilesGoesAndALinkInsideIsNeverEntered) {
    OwnFolder folder = Made();
    const std::wstring path = folder.path;
    e2e::WriteFileUtf8(path + L"\\1Cv8.1CD", "база");
    ReadOnly(path + L"\\1Cv8.1CD");
    e2e::MakeFolder(path + L"\\вложенная");
    e2e::MakeFolder(path + L"\\вложенная\\ещё");
    e2e::WriteFileUtf8(path + L"\\вложенная\\ещё\\только чтение.txt", "ro");
    ReadOnly(path + L"\\вложенная\\ещё\\только чтение.txt");
    e2e::MakeFolderLink(path + L"\\вложенная\\ссылка", victim.dir.Path());

    std::wstring failure;
    try {
        RemoveFolderTree(std::move(folder));
    } catch (const base::SystemError& e) {
        failure = e.Message();
    }
    EXPECT_TRUE(victim.Intact());
    if (failure.empty()) {
        EXPECT_FALSE(e2e::PathExists(path));
    } else {
        // Wine opens what a folder link points at even when asked for the link itself, so it
        // cannot delete the link through a handle; the call names the link and everything else goes.
        EXPECT_NE(failure.find(L"ссылку " + path + L"\\вложенная\\ссылка"), std::wstring::npos) << failure;
        EXPECT_EQ(e2e::NamesIn(path), std::vector<std::wstring>{L"вложенная"});
        EXPECT_EQ(e2e::NamesIn(path + L"\\вложенная"), std::vector<std::wstring>{L"ссылка"});
        e2e::RemoveLink(path + L"\\вложенная\\ссылка");
    }
}

// The user renames our folder and puts a link or a folder of their own under its name.
TEST_F(FolderTree, FolderNoLongerUnderItsPathIsNotRemovedThroughThePath) {
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link in its place" : "another folder in its place");
        OwnFolder folder = Made();
        const std::wstring path = folder.path, moved = parent / L"перенесена";
        e2e::WriteFileUtf8(path + L"\\1Cv8.1CD", "база");
        e2e::MoveByUnix(path, moved);
        if (link) {
            e2e::MakeFolderLink(path, victim.dir.Path());
        } else {
            e2e::MakeFolder(path);
            e2e::WriteFileUtf8(path + L"\\ценное.txt", "ценное");
        }
        try {
            RemoveFolderTree(std::move(folder));
            ADD_FAILURE() << "removed without a word";
        } catch (const FolderReplaced& e) {
            EXPECT_NE(e.Message().find(L"уже не та папка"), std::wstring::npos);
        }
        EXPECT_TRUE(victim.Intact());
        EXPECT_TRUE(e2e::PathExists(path + L"\\ценное.txt"));
        EXPECT_TRUE(e2e::PathExists(moved)) << "ours stays where it was moved";
        ASSERT_TRUE(e2e::RemoveTree(moved));
        if (link)
            e2e::RemoveLink(path);
        else
            ASSERT_TRUE(e2e::RemoveTree(path));
    }
}

TEST_F(FolderTree, HeldFolderCannotBeRenamedWhileTheClientWorksInside) {
    OwnFolder folder = Made();
    EXPECT_FALSE(::MoveFileW(folder.path.c_str(), (parent / L"другое имя").c_str()));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    e2e::WriteFileUtf8(folder.path + L"\\1Cv8tmp.1CD", "база");
    EXPECT_TRUE(::MoveFileExW((folder.path + L"\\1Cv8tmp.1CD").c_str(), (folder.path + L"\\1Cv8.1CD").c_str(), 0));
    RemoveFolderTree(std::move(folder));
    EXPECT_TRUE(e2e::NamesIn(parent.Path()).empty());
}

// The name is predictable: a link planted under it beforehand is not taken for our folder.
TEST_F(FolderTree, NameAlreadyTakenByALinkIsRefused) {
    e2e::MakeFolderLink(parent / L"bdadmin81-проверка 1", victim.dir.Path());
    try {
        Made();
        ADD_FAILURE() << "made over a link";
    } catch (const base::SystemError& e) {
        EXPECT_EQ(e.Code(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    }
    EXPECT_TRUE(victim.Intact());
    e2e::RemoveLink(parent / L"bdadmin81-проверка 1");
}

std::wstring SidText(PSID sid) {
    base::UniqueLocal<wchar_t> text;
    EXPECT_TRUE(::ConvertSidToStringSidW(sid, text.put()));
    return text ? text.get() : L"";
}

std::wstring TokenUserSid() {
    base::UniqueHandle token;
    EXPECT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put()));
    alignas(8) char buffer[256];
    DWORD size = 0;
    EXPECT_TRUE(::GetTokenInformation(token.get(), TokenUser, buffer, sizeof buffer, &size));
    return SidText(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
}

// Each allowed ACE of a DACL as "SID mask flags".
std::vector<std::wstring> Grants(PACL dacl) {
    std::vector<std::wstring> grants;
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        if (!::GetAce(dacl, i, reinterpret_cast<void**>(&ace)) || ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        grants.push_back(SidText(&ace->SidStart) + L" " + std::to_wstring(ace->Mask) + L" " +
                         std::to_wstring(ace->Header.AceFlags));
    }
    std::sort(grants.begin(), grants.end());
    return grants;
}

TEST(OwnFolderDescriptor, OnlyThisUserSystemAndAdministratorsInheritedInsideNothingFromTheParent) {
    const base::UniqueLocal<void> sd = OwnFolderDescriptor();
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(::GetSecurityDescriptorControl(sd.get(), &control, &revision));
    EXPECT_TRUE(control & SE_DACL_PROTECTED);
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(::GetSecurityDescriptorDacl(sd.get(), &present, &dacl, &defaulted));
    ASSERT_TRUE(present && dacl);
    const std::wstring full = L" " + std::to_wstring(FILE_ALL_ACCESS) + L" " +
                              std::to_wstring(OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    std::vector<std::wstring> expected{TokenUserSid() + full, L"S-1-5-18" + full, L"S-1-5-32-544" + full};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Grants(dacl), expected);
    EXPECT_EQ(dacl->AceCount, 3);
}

// Wine keeps no DACL of a file, only its Unix mode: what it shows is that the folder grants no
// one but its owner and SYSTEM, where a folder made plainly grants Everyone reading.
TEST_F(FolderTree, MadeFolderGrantsNothingToOthersAsFarAsWineKeeps) {
    const OwnFolder folder = Made();
    PACL dacl = nullptr;
    base::UniqueLocal<void> sd;
    ASSERT_EQ(::GetSecurityInfo(folder.handle.get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                nullptr, sd.put()),
              static_cast<DWORD>(ERROR_SUCCESS));
    for (const std::wstring& grant : Grants(dacl)) {
        EXPECT_TRUE(grant.rfind(TokenUserSid() + L" ", 0) == 0 || grant.rfind(L"S-1-5-18 ", 0) == 0 ||
                    grant.rfind(L"S-1-5-32-544 ", 0) == 0)
            << std::string(grant.begin(), grant.end());
    }
}

} // namespace
