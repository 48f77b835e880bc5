#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "Paths.h"
#include "base/Error.h"
#include "base/Handle.h"
#include "settings/SettingsFileWrite.h"

namespace {

// Wine's ReplaceFileW moves the old file aside to an rf*.tmp of its own and leaves that behind
// when it fails; Windows' does neither, and only our files are asked after here.
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    base::UniqueFind find(::FindFirstFileW((folder + L"\\*").c_str(), &found));
    for (bool more = static_cast<bool>(find); more; more = ::FindNextFileW(find.get(), &found)) {
        const std::wstring name = found.cFileName;
        const bool winesOwn = name.rfind(L"rf", 0) == 0 && name.ends_with(L".tmp");
        if (name != L"." && name != L".." && !winesOwn) names.push_back(name);
    }
    return names;
}

// A folder that takes no new file, as one the user may not write in (root under Wine writes
// everywhere, so the refusal is made here).
base::UniqueFile RefusingFolder(const std::wstring&, DWORD) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return {};
}

struct Way {
    const char* name;
    ScratchFileFn scratch;
};
const Way kWays[] = {{"replaced", NewScratchFile}, {"in place", RefusingFolder}};

class SettingsFileWrite : public ::testing::Test {
protected:
    e2e::TempFolder dir{L"bdclient настройки"};
    const std::wstring file = dir / L"bdadmin81.ini";
};

TEST_F(SettingsFileWrite, LeavesTheNewTextAndNoScratchFileEitherWay) {
    for (const Way& way : kWays) {
        for (const std::string& text : {std::string("короче"), std::string(5000, 'x'), std::string()}) {
            e2e::WriteFileUtf8(file, "старый текст файла");
            WriteSettingsFile(file, text, way.scratch);
            EXPECT_EQ(e2e::ReadFileBytes(file), text) << way.name << ", " << text.size() << " bytes";
            EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::wstring>{L"bdadmin81.ini"}) << way.name;
        }
    }
    ::DeleteFileW(file.c_str());
    WriteSettingsFile(file, "новый");
    EXPECT_EQ(e2e::ReadFileBytes(file), "новый") << "a missing file is made";
    EXPECT_THROW(WriteSettingsFile(dir / L"нет\\bdadmin81.ini", "x"), base::SystemError);
    EXPECT_THROW(WriteSettingsFile(dir / L"нет.ini", "x", RefusingFolder), base::SystemError)
        << "no file to write in place";
}

TEST_F(SettingsFileWrite, KeepsAHiddenFileHiddenEitherWay) {
    for (const Way& way : kWays) {
        base::UniqueFile made(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_HIDDEN, nullptr));
        made.reset();
        ASSERT_TRUE(::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
        WriteSettingsFile(file, "новый", way.scratch);
        EXPECT_EQ(e2e::ReadFileBytes(file), "новый") << way.name;
        EXPECT_TRUE(::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN) << way.name;
        ::DeleteFileW(file.c_str());
    }
}

TEST_F(SettingsFileWrite, ReadOnlyOrHeldFileIsRefusedAndLeftAsItWas) {
    for (const Way& way : kWays) {
        e2e::WriteFileUtf8(file, "старый");
        ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
        try {
            WriteSettingsFile(file, "новый", way.scratch);
            ADD_FAILURE() << way.name << ": a read-only file written";
        } catch (const base::Exception& e) {
            EXPECT_EQ(e.Message(), L"Файл настроек \"" + file + L"\" доступен только для чтения: снимите у него "
                                   L"атрибут «Только чтение» и повторите");
        }
        ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(e2e::ReadFileBytes(file), "старый") << way.name;

        // Open in another program that shares it with nobody.
        base::UniqueFile held(::CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        EXPECT_THROW(WriteSettingsFile(file, "новый", way.scratch), base::SystemError) << way.name;
        held.reset();
        EXPECT_EQ(e2e::ReadFileBytes(file), "старый") << way.name;
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::wstring>{L"bdadmin81.ini"}) << way.name;
    }
}

} // namespace
