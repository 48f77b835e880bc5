// The settings file as an administrator's Notepad saves it: /backup reads it in each encoding,
// /set-password writes it back as it came (encoding, line ends, hidden attribute), and a section
// given twice stops the run.
#include <gtest/gtest.h>

#include "BackupRun.h"
#include "TextBytes.h"

using namespace e2e;

namespace {

std::wstring Lf(std::wstring text) {
    for (size_t at; (at = text.find(L"\r\n")) != std::wstring::npos;) text.erase(at, 1);
    return text;
}

struct Encoding {
    const char* name;
    std::string (*bytes)(std::wstring_view);
};
const Encoding kEncodings[] = {
    {"ANSI", Ansi},
    {"UTF-16 LE", [](std::wstring_view t) { return Utf16(t, false); }},
    {"UTF-16 BE", [](std::wstring_view t) { return Utf16(t, true); }},
};

TEST_F(Backup, ReadsSettingsInEachEncodingNotepadSaves) {
    // The file's Cyrillic (its comment, the base's and the archive's folders) read right, or the
    // base would not be found.
    for (const Encoding& e : kEncodings) {
        EXPECT_EQ(Run(e.bytes(base::Utf8ToWide(Ini("Keep=0\r\n")))), std::optional<DWORD>(0)) << e.name;
        EXPECT_EQ(Log().back(), L" Резервное копирование завершено") << e.name;
    }
}

TEST_F(Backup, SectionGivenTwiceStopsTheRunNamingBothLines) {
    EXPECT_EQ(Run(Ini("[Client]\r\n[backup]\r\nKeep=1\r\n")), std::optional<DWORD>(2));
    EXPECT_TRUE(Record().started.empty()) << "a client was run";
    const std::vector<std::wstring> log = Log(work / L"bdadmin81-backup.log");
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], L" Ошибка в файле настроек \"" + settings + L"\", строка 10: раздел [Client] задан "
                                   L"повторно (впервые в строке 2)");
}

TEST_F(Backup, SetPasswordKeepsTheFilesEncodingLineEndsAndHiddenAttribute) {
    struct Case { Encoding encoding; bool lf, hidden; } cases[] = {
        {kEncodings[0], false, false}, {kEncodings[2], true, true}};
    for (const Case& c : cases) {
        std::wstring text = base::Utf8ToWide(Ini("Keep=0\r\n", false));
        if (c.lf) text = Lf(text);
        ::DeleteFileW(settings.c_str());
        base::UniqueFile made(::CreateFileW(settings.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            c.hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL, nullptr));
        made.reset();
        WriteFileUtf8(settings, c.encoding.bytes(text));
        ASSERT_EQ((::GetFileAttributesW(settings.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0, c.hidden);

        const PasswordRun run = StartSetPassword();
        Program& program = *run.program;
        const HWND window = run.window;
        SetText(Control(window, ids::PasswordValue), kPassword);
        SetText(Control(window, ids::PasswordAgain), kPassword);
        Click(Control(window, ids::PasswordSave));
        HWND box = WaitDialog(program.Pid(), kMainTitle);
        EXPECT_EQ(MessageBoxText(box), L"Пароль записан в файл настроек " + settings + L" в защищённом виде.")
            << c.encoding.name;
        PressDialogButton(box, IDOK);
        EXPECT_EQ(program.WaitExit(), std::optional<DWORD>(0)) << c.encoding.name;

        // Byte for byte the old file, but for the new line right after [Backup].
        const std::string after = ReadFileBytes(settings);
        const std::wstring eol = c.lf ? L"\n" : L"\r\n";
        const std::wstring header = eol + L"[Backup]" + eol;
        const std::wstring head = text.substr(0, text.find(header) + header.size());
        const std::string headBytes = c.encoding.bytes(head);
        ASSERT_EQ(after.substr(0, headBytes.size()), headBytes) << c.encoding.name;
        const std::string password = c.encoding.bytes(L"Password=dpapi:");
        const size_t skip = c.encoding.bytes(L"").size(); // its BOM
        EXPECT_EQ(after.compare(headBytes.size(), password.size() - skip, password, skip), 0) << c.encoding.name;
        const std::string tail = c.encoding.bytes(eol + text.substr(head.size()));
        EXPECT_TRUE(after.ends_with(tail.substr(skip))) << c.encoding.name;
        EXPECT_EQ((::GetFileAttributesW(settings.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0, c.hidden) << c.encoding.name;

        EXPECT_EQ(Run(after), std::optional<DWORD>(0)) << c.encoding.name << ": the password read back";
    }
}

} // namespace
