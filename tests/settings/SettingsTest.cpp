#include <gtest/gtest.h>

#include <set>

#include "Paths.h"
#include "settings/Settings.h"
#include "settings/SettingsText.h"
#include "base/Error.h"
#include "base/Text.h"

namespace {

const std::wstring kFile = L"C:\\Tool\\bdadmin81.ini";

} // namespace

TEST(Settings, ParsesWhatTheFileNamesAndKeepsDefaultsForTheRest) {
    struct Case { const char* name; std::string text; const wchar_t* exe; const wchar_t* code; } cases[] = {
        {"empty file", "", kDefaultClientExe, kDefaultPermissionCode},
        {"section only", "[Client]\r\n", kDefaultClientExe, kDefaultPermissionCode},
        {"both", "[Client]\r\nClientExe=D:\\1C\\1cv8.exe\r\nPermissionCode=Код 1\r\n", L"D:\\1C\\1cv8.exe",
         L"Код 1"},
        {"only the code, LF", "[Client]\nPermissionCode=abc\n", kDefaultClientExe, L"abc"},
        {"only the path, no final line end", "[Client]\rClientExe=X:\\c.exe", L"X:\\c.exe", kDefaultPermissionCode},
        {"BOM", "\xEF\xBB\xBF[Client]\r\nPermissionCode=\xD0\x9A\r\n", kDefaultClientExe, L"К"},
        {"comments, blanks, case of keys", "; settings\r\n\r\n  # more\r\n [ client ] \r\n\tclientexe = D:\\a b\\1cv8.exe \r\n"
         "PERMISSIONCODE=\t x = \"y\" \r\n",
         L"D:\\a b\\1cv8.exe", L"x = \"y\""},
        {"empty value", "[Client]\r\nPermissionCode=\r\n", kDefaultClientExe, L""},
        {"empty path: the default", "[Client]\r\nClientExe=\r\n", kDefaultClientExe, kDefaultPermissionCode},
    };
    for (const auto& c : cases) {
        ClientSettings s = ParseSettings(c.text, kFile);
        EXPECT_EQ(s.clientExe, c.exe) << c.name;
        EXPECT_EQ(s.permissionCode, c.code) << c.name;
    }
}

TEST(Settings, MalformedFileNamesTheFileAndTheLine) {
    struct Case { std::string text; int line; const wchar_t* what; } cases[] = {
        {"[Client]\r\nClientExe D:\\1cv8.exe\r\n", 2, L"Ключ=Значение"},
        {"; c\r\n\r\n[Client]\r\nPassword=1\r\n", 4, L"неизвестный ключ Password"},
        {"[Server]\r\n", 1, L"неизвестный раздел [Server]"},
        {"[Client\r\n", 1, L"[Client]"},
        {"ClientExe=D:\\1cv8.exe\r\n", 1, L"вне раздела [Client]"},
        {"[Client]\n=abc\n", 2, L"нет имени ключа"},
        {"\xEF\xBB\xBF[Client]\r\nPermissionCode=\xD8\xE8\xF4\xF0\r\n", 2, L"текст не в кодировке UTF-8"},
        {std::string("\xFF\xFE[\0C\0\n\0x", 9), 2, L"UTF-16 обрывается на половине знака"},
        {"[Client]\r\nPermissionCode=a\r\n\r\npermissioncode=b\r\n", 4,
         L"ключ permissioncode задан повторно (впервые в строке 2)"},
        {"[Client]\r\nPermissionCode=a\r\n[Backup]\r\nUser=x\r\n[ client ]\r\nClientExe=D:\\1cv8.exe\r\n", 5,
         L"раздел [client] задан повторно (впервые в строке 1)"},
        {"; c\r\n[Backup]\r\nUser=x\r\n[Client]\r\n[BACKUP]\r\nKeep=1\r\n", 5,
         L"раздел [BACKUP] задан повторно (впервые в строке 2)"},
        {"[Client]\r\nClientExe=C:\\1cv81\\bin\\1cv8.exe\" /evil\r\n", 2, L"не может содержать кавычку"},
        {"[Client]\r\n\r\nClientExe=\"C:\\1cv8.exe\"\r\n", 3, L"не может содержать кавычку"},
    };
    for (const auto& c : cases) {
        try {
            ParseSettings(c.text, kFile);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const base::Exception& e) {
            const std::wstring& m = e.Message();
            EXPECT_NE(m.find(L"\"" + kFile + L"\""), std::wstring::npos) << m;
            EXPECT_NE(m.find(L"строка " + std::to_wstring(c.line) + L":"), std::wstring::npos) << m;
            EXPECT_NE(m.find(c.what), std::wstring::npos) << m;
        }
    }
}

// Notepad's "ANSI", "UTF-8", "UTF-8 with BOM", "Unicode" and "Unicode big endian", each read the
// same and written back byte for byte.
TEST(Settings, ReadsEveryEncodingNotepadSaves) {
    const std::wstring text = L"; ночная выгрузка\r\n[Client]\r\nPermissionCode=Шифр Допуска\nClientExe=D:\\1С\\1cv8.exe";
    const auto utf16 = [&](bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (wchar_t c : text) {
            const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
            bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
        }
        return bytes;
    };
    // The system's ANSI page, whichever it is (1251 under the tests' Russian locale).
    BOOL lost = FALSE;
    std::string ansi(text.size() * 2, '\0');
    ansi.resize(static_cast<size_t>(::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(),
                                                          static_cast<int>(text.size()), ansi.data(),
                                                          static_cast<int>(ansi.size()), nullptr, &lost)));
    struct Case { const char* name; std::string bytes; TextEncoding encoding; } cases[] = {
        {"UTF-8", base::WideToUtf8(text), TextEncoding::Utf8},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + base::WideToUtf8(text), TextEncoding::Utf8Bom},
        {"UTF-16 LE", utf16(false), TextEncoding::Utf16Le},
        {"UTF-16 BE", utf16(true), TextEncoding::Utf16Be},
        {"ANSI", ansi, TextEncoding::Ansi},
    };
    for (const auto& c : cases) {
        if (c.encoding == TextEncoding::Ansi && lost) continue; // Cyrillic has no place in this page
        const ClientSettings s = ParseSettings(c.bytes, kFile);
        EXPECT_EQ(s.permissionCode, L"Шифр Допуска") << c.name;
        EXPECT_EQ(s.clientExe, L"D:\\1С\\1cv8.exe") << c.name;
        const SettingsText decoded = DecodeSettingsText(c.bytes, kFile);
        EXPECT_EQ(decoded.text, text) << c.name;
        EXPECT_EQ(decoded.encoding, c.encoding) << c.name;
        EXPECT_EQ(EncodeSettingsText(decoded), c.bytes) << c.name;
    }
}

TEST(Settings, BytesOfNoCodePageNameTheirLine) {
    // Shift JIS, where a lead byte needs a second one: what an ANSI page may refuse.
    try {
        DecodeSettingsText("[Client]\r\n\r\nPermissionCode=ab\x81\r\nClientExe=c\r\n", kFile, 932);
        ADD_FAILURE() << "accepted";
    } catch (const base::Exception& e) {
        EXPECT_EQ(e.Message(), L"Ошибка в файле настроек \"" + kFile + L"\", строка 3: текст не в кодировке UTF-8 "
                               L"и не в кодовой странице Windows 932");
    }
    EXPECT_EQ(DecodeSettingsText("a=\x82\xA0", kFile, 932).text, L"a=\x3042") << "a whole character is read";
    SettingsText unplaceable{L"a=\x3042", TextEncoding::Ansi, 1251};
    EXPECT_THROW(EncodeSettingsText(unplaceable), base::Exception);
}

TEST(Settings, BackupSectionGivesItsValuesWithTheirLines) {
    const SettingsFileValues v = ParseSettingsValues("[Client]\r\nPermissionCode=abc\r\n\r\n[ backup ]\r\n"
                                                     "Infobase = D:\\Базы\\Торговля \r\nARCHIVEFOLDER=E:\\Архив\r\n"
                                                     "User=Администратор\r\nPassword=\r\nLock=no\r\nKeep=3\r\n"
                                                     "Timeout=0.5\r\nLog=E:\\log.txt\r\n",
                                                     kFile);
    EXPECT_EQ(v.permissionCode, L"abc");
    EXPECT_EQ(v.backup.line, 4u);
    ASSERT_TRUE(v.backup.infobase && v.backup.log && v.backup.password);
    EXPECT_EQ(v.backup.infobase->text, L"D:\\Базы\\Торговля");
    EXPECT_EQ(v.backup.infobase->line, 5u);
    EXPECT_EQ(v.backup.archiveFolder->text, L"E:\\Архив");
    EXPECT_EQ(v.backup.password->text, L"");
    EXPECT_EQ(v.backup.keep->text, L"3");
    EXPECT_EQ(v.backup.log->line, 12u);
    EXPECT_EQ(ParseSettingsValues("[Client]\r\n", kFile).backup.line, 0u) << "no [Backup]";
    for (const char* bad : {"[Backup]\r\nPermissionCode=1\r\n", "[Backup]\r\nKeep=1\r\nkeep=2\r\n",
                            "[Client]\r\nInfobase=D:\\\r\n"}) {
        EXPECT_THROW(ParseSettingsValues(bad, kFile), base::Exception) << bad;
    }
}

TEST(Settings, MessagesQuoteOnlyTheBeginningOfALongName) {
    const std::wstring longName(10'000'000, L'K');
    const std::string utf8Name(10'000'000, 'K');
    for (const std::string& text : {"[Client]\r\n" + utf8Name + "=1\r\n", "[" + utf8Name + "]\r\n",
                                    utf8Name + "=1\r\n"}) {
        try {
            ParseSettings(text, kFile);
            ADD_FAILURE() << "accepted";
        } catch (const base::Exception& e) {
            EXPECT_LT(e.Message().size(), 200u);
            EXPECT_NE(e.Message().find(std::wstring(40, L'K') + L"\x2026"), std::wstring::npos);
        }
    }
}

TEST(Settings, FileLargerThanASettingsFileIsRefusedWithoutReadingIt) {
    const std::wstring path = SettingsFilePath();
    struct Remove { std::wstring p; ~Remove() { ::DeleteFileW(p.c_str()); } } remove{path};
    e2e::WriteFileUtf8(path, "[Client]\r\n; " + std::string(kMaxSettingsBytes, 'x') + "\r\n");
    try {
        LoadSettings();
        ADD_FAILURE() << "accepted";
    } catch (const base::Exception& e) {
        EXPECT_EQ(e.Message(), L"Файл настроек \"" + path + L"\" больше 64 КБ");
    }
    e2e::WriteFileUtf8(path, "[Client]\r\n; " + std::string(kMaxSettingsBytes - 20, 'x') + "\r\n");
    EXPECT_EQ(LoadSettings().permissionCode, kDefaultPermissionCode) << "within the limit";
}

TEST(Settings, FallsBackToThe32BitProgramFilesOnlyWhenNothingElseIsThere) {
    const std::wstring x86 = L"C:\\Program Files (x86)";
    const std::wstring x86Exe = L"C:\\Program Files (x86)\\1cv81\\bin\\1cv8.exe";
    struct Case {
        const char* name;
        std::optional<std::wstring> fromFile;
        std::wstring programFilesX86;
        std::set<std::wstring> present;
        std::wstring expected;
    } cases[] = {
        {"named in the file, even if missing", L"D:\\1cv8.exe", x86, {x86Exe}, L"D:\\1cv8.exe"},
        {"default present", std::nullopt, x86, {kDefaultClientExe, x86Exe}, kDefaultClientExe},
        {"only the x86 one", std::nullopt, x86, {x86Exe}, x86Exe},
        {"x86 folder with its separator", std::nullopt, x86 + L"\\", {x86Exe}, x86Exe},
        {"neither", std::nullopt, x86, {}, kDefaultClientExe},
        {"no x86 folder known", std::nullopt, L"", {}, kDefaultClientExe},
    };
    for (const auto& c : cases) {
        auto exists = [&](const std::wstring& p) { return c.present.count(p) > 0; };
        EXPECT_EQ(ChooseClientExe(c.fromFile, c.programFilesX86, exists), c.expected) << c.name;
    }
}

TEST(Settings, LoadsTheFileBesideTheProgram) {
    const std::wstring path = SettingsFilePath();
    ASSERT_NE(path.find(L"\\bdadmin81.ini"), std::wstring::npos) << path;
    ::DeleteFileW(path.c_str());
    EXPECT_EQ(LoadSettings().permissionCode, kDefaultPermissionCode);

    struct Remove { std::wstring p; ~Remove() { ::DeleteFileW(p.c_str()); } } remove{path};
    e2e::WriteFileUtf8(path, "\xEF\xBB\xBF[Client]\r\nClientExe=Z:\\nowhere\\1cv8.exe\r\nPermissionCode=\xD0\x9A\xD0\xBE\xD0\xB4\r\n");
    ClientSettings s = LoadSettings();
    EXPECT_EQ(s.clientExe, L"Z:\\nowhere\\1cv8.exe");
    EXPECT_EQ(s.permissionCode, L"Код");

    e2e::WriteFileUtf8(path, "[Client]\r\nbad line\r\n");
    try {
        LoadSettings();
        ADD_FAILURE() << "malformed file accepted";
    } catch (const base::Exception& e) {
        EXPECT_NE(e.Message().find(path), std::wstring::npos) << e.Message();
    }
}
