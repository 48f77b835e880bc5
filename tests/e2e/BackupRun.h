#pragma once
// The unattended run as the tests start it: a stand-in base, a settings file, bdadmin81.exe
// /backup on it; its exit code, its log and what the stand-in client ran.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "Journal.h"
#include "DumpNames.h"
#include "ProtectedPassword.h"
#include "StandinRecord.h"
#include "driver/Driver.h"
#include "standins/infobase/Infobase.h"
#include "base/Handle.h"
#include "base/Text.h"

namespace e2e {

inline constexpr wchar_t kUser[] = L"Администратор";
inline constexpr wchar_t kPassword[] = L"пароль \"1\"";

inline SYSTEMTIME DaysAgo(int days) {
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    FILETIME f;
    ::SystemTimeToFileTime(&t, &f);
    ULARGE_INTEGER u{{f.dwLowDateTime, f.dwHighDateTime}};
    u.QuadPart -= static_cast<ULONGLONG>(days) * 24 * 3600 * 10000000ULL;
    f = {u.LowPart, u.HighPart};
    ::FileTimeToSystemTime(&f, &t);
    return t;
}

inline bool Has(const std::vector<std::wstring>& lines, const std::wstring& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

inline bool HasStarting(const std::vector<std::wstring>& lines, const std::wstring& head) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::wstring& l) { return l.rfind(head, 0) == 0; });
}

inline std::vector<std::wstring> MessagesOf(const std::string& utf8) {
    std::wstring text = base::Utf8ToWide(utf8.rfind("\xEF\xBB\xBF", 0) == 0 ? utf8.substr(3) : utf8);
    std::vector<std::wstring> messages;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        if (end > start) messages.push_back(JournalMessage(text.substr(start, end - start)));
        start = end + 2;
    }
    return messages;
}

class Backup : public ::testing::Test {
protected:
    Backup() {
        MakeFolder(base);
        standin::Save(base, {L"Бухгалтерия", L"1.6", L"ШифрДопускаБД", {{kUser, kPassword}}});
    }

    std::string Ini(const std::string& backupLines, bool withPassword = true) const {
        std::string ini = "; настройки ночной выгрузки\r\n[Client]\r\nClientExe=" +
                          base::WideToUtf8(WindowsPathOfUnix(STANDIN_CLIENT_UNIX)) + "\r\n\r\n[Backup]\r\nInfobase=" +
                          base::WideToUtf8(base) + "\r\nArchiveFolder=" + base::WideToUtf8(archive) + "\r\nUser=" +
                          base::WideToUtf8(kUser) + "\r\n";
        if (withPassword) ini += "Password=" + ProtectedPassword(kPassword) + "\r\n";
        return ini + backupLines;
    }
    void Controls(const std::string& text) const { WriteFileUtf8(standin::ControlsFile(base), text); }
    // The run makes the archive folder itself; these tests need one that holds files already.
    void MakeArchive() const {
        MakeFolder(work / L"Архив");
        MakeFolder(archive);
    }

    // Runs bdadmin81.exe /backup on the settings text; its exit code.
    std::optional<DWORD> Run(const std::string& ini, DWORD timeoutMs = 60000) {
        return RunWith(ini, L"/backup \"" + settings + L"\"", timeoutMs);
    }
    // The same with another command line after the program's name.
    std::optional<DWORD> RunWith(const std::string& ini, const std::wstring& arguments, DWORD timeoutMs = 60000) {
        WriteFileUtf8(settings, ini);
        return RunArguments(arguments, timeoutMs);
    }
    // The command line as it is, on the settings file as it stands. Any main window, shown or
    // not, counts: a command opens none.
    std::optional<DWORD> RunArguments(const std::wstring& arguments, DWORD timeoutMs = 60000) {
        LaunchOptions options;
        options.environment = {{L"BDADMIN_STANDIN_RECORD", recordFile}};
        options.environment.insert(options.environment.end(), environment.begin(), environment.end());
        options.arguments = arguments;
        options.stdoutFile = work / L"stdout.txt";
        options.waitIdle = false;
        Program program(BdAdminExe(), options);
        std::optional<DWORD> code = program.WaitExit(timeoutMs);
        shownWindow = FindTopWindow(program.Pid(), TitleIs(kMainTitle)) != nullptr;
        return code;
    }

    // bdadmin81.exe /set-password on the settings file as it stands, its window shown.
    struct PasswordRun {
        std::unique_ptr<Program> program;
        HWND window = nullptr;
    };
    // /mail: the mail server's password, in a window of its own title.
    PasswordRun StartSetPassword(bool mail = false) const {
        LaunchOptions options;
        options.arguments = L"/set-password \"" + settings + L"\"" + (mail ? L" /mail" : L"");
        PasswordRun run{std::make_unique<Program>(BdAdminExe(), options)};
        const wchar_t* title = mail ? L"Пароль для отправки почты" : L"Пароль для резервного копирования";
        run.window = WaitTopWindow(run.program->Pid(), AllOf({TitleIs(title), IsShown()}), 15000, "password window");
        return run;
    }

    std::vector<std::wstring> Log(const std::wstring& file) const { return MessagesOf(ReadFileBytes(file)); }
    std::vector<std::wstring> Log() const { return Log(archive + L"\\bdadmin81-backup.log"); }
    std::vector<std::wstring> Printed() const { return MessagesOf(ReadFileBytes(work / L"stdout.txt")); }
    // The console's lines as they are, for the commands that print no time stamps.
    std::vector<std::wstring> PrintedLines() const { return TextLines(work / L"stdout.txt"); }
    StandinRecord Record() const { return ReadStandinRecord(recordFile); }
    // /backup on the settings text, started and not waited for.
    std::unique_ptr<Program> StartNight(const std::string& ini) {
        WriteFileUtf8(settings, ini);
        LaunchOptions options;
        options.environment = {{L"BDADMIN_STANDIN_RECORD", recordFile}};
        options.arguments = L"/backup \"" + settings + L"\"";
        options.waitIdle = false;
        return std::make_unique<Program>(BdAdminExe(), options);
    }
    // A night cut short, as by a reboot: /backup on the settings text until `reached` holds (and
    // settleMs more), then the tool and every client it started end with no word. False when the
    // run never got there.
    bool CutNight(const std::string& ini, const std::function<bool()>& reached, DWORD settleMs = 0) {
        const std::unique_ptr<Program> program = StartNight(ini);
        const bool there = WaitUntil(reached, 30000);
        if (there) ::Sleep(settleMs);
        program->Kill();
        for (const StartedRun& s : Record().started) {
            base::UniqueHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, s.pid));
            if (!process) continue;
            ::TerminateProcess(process.get(), 1);
            ::WaitForSingleObject(process.get(), 5000);
        }
        return there;
    }

    TempFolder records{L"bde2e-record"};
    const std::wstring recordFile = records / L"runs.txt";
    TempFolder work{L"bde2e-ночная выгрузка"};
    const std::wstring base = work / L"База 1С";
    const std::wstring archive = work / L"Архив\\Ночные";
    const std::wstring settings = work / L"настройки.ini";
    bool shownWindow = false;
    // More variables for the run's environment.
    std::vector<std::pair<std::wstring, std::wstring>> environment;
};

inline std::wstring Kind(const RecordedRun& run) {
    const auto& a = run.args;
    if (std::find(a.begin(), a.end(), L"/DumpIB") != a.end()) return L"dump";
    if (std::find(a.begin(), a.end(), L"/RestoreIB") != a.end()) return L"restore";
    if (!a.empty() && a.front() == L"CREATEINFOBASE") return L"create";
    if (!a.empty() && a.back() == L"ЗавершитьРаботуПользователей") return L"lock";
    if (!a.empty() && a.back() == L"РазрешитьРаботуПользователей") return L"unlock";
    return L"other";
}

// The client's own folder, where every client run starts.
inline std::wstring ClientFolder() { return FolderOf(WindowsPathOfUnix(STANDIN_CLIENT_UNIX)); }

// The base a run worked on: the value after /F.
inline std::wstring BaseOf(const RecordedRun& run) {
    const auto f = std::find(run.args.begin(), run.args.end(), L"/F");
    return f != run.args.end() && f + 1 != run.args.end() ? *(f + 1) : std::wstring();
}

inline std::vector<std::wstring> Kinds(const StandinRecord& record) {
    std::vector<std::wstring> kinds;
    for (const RecordedRun& r : record.finished) kinds.push_back(Kind(r));
    return kinds;
}

} // namespace e2e
