#include "Client.h"

#include "LaunchWindow.h"
#include "OutLog.h"
#include "Record.h"
#include "standins/infobase/Infobase.h"
#include "standins/infobase/TextFile.h"
#include "base/Handle.h"
#include "base/Text.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <optional>

namespace client {
namespace {

constexpr wchar_t kEndSessions[] = L"ЗавершитьРаботуПользователей";
constexpr wchar_t kAllowSessions[] = L"РазрешитьРаботуПользователей";
constexpr wchar_t kMaintenance[] = L"Выполняется обслуживание информационной базы";

// The session this run holds; given back when the run ends, unless a locker took it already.
class HeldSession {
public:
    HeldSession(const std::wstring& folder, const std::wstring& user, const wchar_t* application)
        : folder_(folder), id_(standin::AddSession(folder, user, application, ::GetCurrentProcessId())) {}
    HeldSession(const HeldSession&) = delete;
    HeldSession& operator=(const HeldSession&) = delete;
    // Errors stop here because the destructor also runs while an Error from Work unwinds the
    // stack, and an exception leaving a destructor would end the process.
    ~HeldSession() {
        try {
            standin::RemoveSession(folder_, id_);
        } catch (const standin::Error&) {
        }
    }
    int Id() const noexcept { return id_; }

private:
    std::wstring folder_;
    int id_;
};

struct Outcome {
    std::vector<std::wstring> messages;
    bool ok = true;
};

// Null means a base with no users, where any name gets in. A failed match throws instead, so
// callers may read null as "no user name" and not as a refusal.
const standin::User* CheckUser(const standin::Infobase& base, const Arguments& args) {
    if (base.users.empty()) return nullptr;
    const standin::User* user = standin::Authenticate(base, args.user, args.password);
    if (!user) throw standin::Error(L"Идентификация пользователя не выполнена");
    return user;
}

// An absent /UC key is refused on a locked base whatever its code is; a given code must match
// exactly, case included.
void CheckLock(const std::wstring& folder, const standin::Infobase& base, const Arguments& args) {
    if (!standin::IsLocked(folder)) return;
    std::wstring code = standin::LockCode(folder);
    // A bare marker file, as a test may leave it, is taken as locked with the base's own code.
    if (code.empty()) code = base.permissionCode;
    if (args.permissionCode && *args.permissionCode == code) return;
    throw standin::Error(L"Начало сеанса с информационной базой запрещено. " + standin::LockMessage(folder));
}

void EndOtherSessions(const std::wstring& folder, const standin::Infobase& base, int keepId) {
    // Locks before removing the sessions, so that a client reaching CheckLock from here on needs
    // the code and cannot quietly take the place of one just ended.
    standin::Lock(folder, base.permissionCode, kMaintenance);
    for (const auto& s : standin::RemoveOtherSessions(folder, keepId))
        if (s.pid != 0 && s.pid != ::GetCurrentProcessId()) CloseClientWindows(s.pid);
}

constexpr wchar_t kDumpHead[] = L"Stand-in infobase dump";
constexpr wchar_t kDumpEnd[] = L"End of dump";

// A large dump written piece by piece: the head, a "Pad=" line of `pad` bytes, the end line.
void WritePaddedDump(const std::wstring& path, std::vector<std::wstring> lines, long long pad) {
    const bool whole = lines.back() == kDumpEnd;
    if (whole) lines.pop_back();
    base::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw standin::Error(L"Файл " + path + L" не записан");
    const auto write = [&](const std::string& bytes) {
        DWORD written = 0;
        if (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            written != bytes.size())
            throw standin::Error(L"Файл " + path + L" не записан");
    };
    write(standin::EncodeLines(lines) + "Pad=");
    // Not one repeated byte: a piece moved or lost in a copy changes the hash.
    std::string piece(1 << 20, '0');
    for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    for (long long left = pad, n = 0; left > 0; ++n) {
        piece[0] = static_cast<char>('A' + n % 26);
        const size_t take = static_cast<size_t>(std::min<long long>(left, static_cast<long long>(piece.size())));
        write(piece.substr(0, take));
        left -= static_cast<long long>(take);
    }
    write(std::string("\r\n") + (whole ? standin::EncodeLines({kDumpEnd}) : std::string()));
}

// What a restore needs of the base, and an end line a dump cut short lacks. A restore delay the
// dumped base's controls name travels with it, for a restore that hangs.
void WriteDump(const std::wstring& path, const std::wstring& folder, const standin::Infobase& base,
               const standin::Controls& controls) {
    std::vector<std::wstring> lines{kDumpHead, L"Folder=" + folder, L"Brief=" + base.brief, L"Version=" + base.version,
                                    L"Code=" + base.permissionCode};
    for (const auto& u : base.users) lines.push_back(L"User=" + u.name + L"\t" + u.password);
    if (controls.restoreDelayMs) lines.push_back(L"RestoreDelayMs=" + std::to_wstring(controls.restoreDelayMs));
    if (!controls.cutDump) lines.push_back(kDumpEnd);
    if (controls.dumpPad > 0) return WritePaddedDump(path, lines, controls.dumpPad);
    std::string bytes = standin::EncodeLines(lines);
    // A short write the client does not notice, as on a full disk.
    if (controls.dumpBytes >= 0 && static_cast<size_t>(controls.dumpBytes) < bytes.size()) bytes.resize(controls.dumpBytes);
    standin::WriteBytes(path, bytes);
}

// The base a dump holds; a file that is no whole dump of ours does not load.
standin::Infobase ReadDump(const std::wstring& path, DWORD& restoreDelayMs) {
    const std::optional<std::string> bytes = standin::ReadBytes(path);
    if (!bytes) throw standin::Error(L"Файл " + path + L" не найден");
    const std::vector<std::wstring> lines = standin::SplitLines(standin::DecodeUtf8(*bytes));
    // The size test comes first because front and back need a line to look at. Two is the least,
    // as one line cannot be both head and end.
    if (lines.size() < 2 || lines.front() != kDumpHead || lines.back() != kDumpEnd)
        throw standin::Error(L"Ошибка формата потока: файл " + path + L" не является целой выгрузкой");
    standin::Infobase base;
    // Head, end and Folder lines match none of the keys below and are passed over, so a restored
    // base does not take the dumped folder.
    for (const std::wstring& l : lines) {
        const auto value = [&](const wchar_t* key) {
            // rfind with start 0 tests the beginning of the line alone. "Brief=A=B" gives "A=B",
            // since everything after the first key and its equals sign is the value.
            const std::wstring k = std::wstring(key) + L"=";
            return l.rfind(k, 0) == 0 ? std::optional<std::wstring>(l.substr(k.size())) : std::nullopt;
        };
        if (auto v = value(L"Brief")) base.brief = *v;
        else if (auto v = value(L"Version")) base.version = *v;
        else if (auto v = value(L"Code")) base.permissionCode = *v;
        else if (auto v = value(L"RestoreDelayMs")) restoreDelayMs = static_cast<DWORD>(std::wcstoul(v->c_str(), nullptr, 10));
        else if (auto v = value(L"User")) {
            // Without a tab, substr(0, npos) takes the whole value as the name and the password
            // stays empty.
            const size_t tab = v->find(L'\t');
            base.users.push_back({v->substr(0, tab), tab == std::wstring::npos ? L"" : v->substr(tab + 1)});
        }
    }
    return base;
}

void CreateInfobase(const Arguments& args, Outcome& outcome) {
    if (!args.createFolder || args.createFolder->empty()) throw standin::Error(L"Не указан каталог информационной базы");
    // A new base has no controls file yet: the tests make its creation fail through the environment.
    wchar_t fails[512];
    if (const DWORD n = ::GetEnvironmentVariableW(L"BDADMIN_STANDIN_CREATE_FAILS", fails, 512); n > 0 && n < 512)
        throw standin::Error(fails);
    if (!::CreateDirectoryW(args.createFolder->c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        throw standin::Error(L"Не удалось создать каталог " + *args.createFolder);
    if (standin::Exists(*args.createFolder))
        throw standin::Error(L"Информационная база уже существует");
    standin::Save(*args.createFolder, {});
    outcome.messages.push_back(L"Создание информационной базы успешно завершено");
}

void RestoreInfobase(const Arguments& args, const std::wstring& folder, Outcome& outcome) {
    outcome.messages.push_back(L"Начало загрузки информационной базы");
    // ReadDump sets this just when the dump names a delay, so it has to start at zero.
    DWORD delayMs = 0;
    // The dump is read and checked whole before Save, so a file that does not load throws while
    // the base is still as it was.
    const standin::Infobase restored = ReadDump(*args.restoreFile, delayMs);
    if (delayMs) ::Sleep(delayMs);
    standin::Save(folder, restored);
    outcome.messages.push_back(L"Загрузка информационной базы успешно завершена");
}

// A file server whose clock is not ours stamps what it keeps with its own time.
void ShiftWriteTime(const std::wstring& path, long long offsetMs) {
    if (offsetMs == 0) return;
    base::UniqueFile file(::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    // FILETIME counts steps of 100 ns, 10000 to a millisecond: an offset of -2000 ms becomes
    // -20000000. Cast to unsigned it wraps, and the wrapping addition then moves the time back, so
    // both signs work.
    t.QuadPart += static_cast<ULONGLONG>(offsetMs * 10000);
    FILETIME shifted{t.LowPart, t.HighPart};
    ::SetFileTime(file.get(), nullptr, nullptr, &shifted);
}

Outcome Work(const Arguments& args, const standin::Controls& controls) {
    Outcome outcome;
    // Leaves before the steps below, as there is no base yet to load, no user to check and no
    // session to hold.
    if (args.mode == Mode::CreateInfobase) {
        CreateInfobase(args, outcome);
        return outcome;
    }
    const std::wstring folder = args.folder.value_or(L"");
    standin::Infobase base = standin::Load(folder);
    const standin::User* user = CheckUser(base, args);
    // The lock comes after the user, so a wrong password is reported as such even on a locked
    // base.
    CheckLock(folder, base, args);
    if (args.mode == Mode::None) throw standin::Error(L"Не указан режим запуска");

    const bool config = args.mode == Mode::Config;
    // Taken after all the checks, so a refused launch adds no session. It is held until Work
    // returns or throws, through the delays and the open window as well.
    HeldSession session(folder, user ? user->name : L"", config ? standin::kAppDesigner : standin::kAppClient);
    // A configuration without the handlers takes /C for nothing: the client just opens.
    const bool handled = args.parameter && !controls.noHandlers;
    // The two handler names come before restore and dump. Any other handled /C text can still
    // reach those branches, but it keeps the window from opening.
    if (handled && EqualNoCase(*args.parameter, kEndSessions)) {
        EndOtherSessions(folder, base, session.Id());
    } else if (handled && EqualNoCase(*args.parameter, kAllowSessions)) {
        standin::Unlock(folder);
    } else if (args.restoreFile && config) {
        RestoreInfobase(args, folder, outcome);
    } else if (args.dumpFile && config) {
        outcome.messages.push_back(L"Начало выгрузки информационной базы");
        if (controls.dumpDelayMs) ::Sleep(controls.dumpDelayMs);
        if (!controls.dumpFails.empty()) {
            // Leaves a partial file behind before failing; its single line is not one ReadDump
            // accepts.
            standin::WriteBytes(*args.dumpFile, "Stand-in infobase dump, cut short");
            throw standin::Error(controls.dumpFails);
        }
        // With noDump the success message below still goes to the log, though no file was written.
        if (!controls.noDump) {
            WriteDump(*args.dumpFile, folder, base, controls);
            ShiftWriteTime(*args.dumpFile, controls.writeTimeOffsetMs);
        }
        outcome.messages.push_back(L"Выгрузка информационной базы успешно завершена");
    } else if (!handled && !args.dumpFile && !args.restoreFile) {
        std::wstring title = (config ? L"Конфигуратор - " : L"1С:Предприятие - ") + base.brief;
        std::wstring body = L"Информационная база: " + folder + L"\nПользователь: " + (user ? user->name : L"") +
                            L"\nВерсия конфигурации: " + base.version;
        // -1 means the parent process asked for no show value. The call below returns once the
        // window is closed, and this path then skips the final delay.
        int show = ShowValue();
        RunLaunchWindow(title, body, show < 0 ? SW_SHOWDEFAULT : show);
        return outcome;
    }
    // The session is still held during this wait, and the log is not yet written.
    if (controls.delayMs) ::Sleep(controls.delayMs);
    return outcome;
}

void WriteLog(const Arguments& args, const standin::Controls& controls, const Outcome& outcome) {
    if (!args.outFile || args.outFile->empty() || controls.noLog) return;
    try {
        if (controls.logFixture.empty()) WriteOutLog(*args.outFile, outcome.messages);
        else CopyOutLog(controls.logFixture, *args.outFile);
        // Stamped after the content is in place, because writing the file would renew its time.
        ShiftWriteTime(*args.outFile, controls.writeTimeOffsetMs);
    } catch (const standin::Error&) {
        // Nobody to tell: the caller learns it from the missing log.
    }
}

} // namespace

int Run(const Arguments& args) {
    // Declared outside the try since the catch and WriteLog need them too. If reading them throws,
    // they keep their defaults.
    standin::Controls controls;
    Outcome outcome;
    try {
        if (args.folder && standin::Exists(*args.folder)) controls = standin::ReadControls(*args.folder);
        outcome = Work(args, controls);
    } catch (const standin::Error& e) {
        // What Work had gathered is lost when it throws, so a failed run logs the error text
        // alone.
        outcome.messages.push_back(e.Text());
        outcome.ok = false;
        // The throw skipped the delay at the end of Work, so a failing run waits here instead.
        if (controls.delayMs) ::Sleep(controls.delayMs);
    }
    WriteLog(args, controls, outcome);
    return outcome.ok ? 0 : 1;
}

} // namespace client
