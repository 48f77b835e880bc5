/*
 * Keeps the list of sessions of a base in a tab-separated text file shared between processes. Each
 * public function builds a LockedSessions, which opens the file exclusively and parses it, then
 * changes the list in memory and calls Save if it must be stored. The file stays open until that
 * object is destroyed, so read, change and write form one step for other callers. Sessions whose
 * process has gone are weeded out on each of these calls, as a process may end without removing
 * its own entry.
 */
#include "Infobase.h"

#include "TextFile.h"
#include "base/Handle.h"
#include "base/Text.h"

#include <algorithm>

namespace standin {
namespace {

// The sessions file opened with no sharing: whoever holds it is the only reader and writer.
class LockedSessions {
public:
    // nextPath_ is built from path_, which works because path_ is declared first. Opening creates
    // a missing file, so a new base starts with an empty list.
    explicit LockedSessions(const std::wstring& folder) : path_(SessionsFile(folder)), nextPath_(path_ + L".next") {
        file_.reset(OpenExclusive(path_));
        sessions_ = Parse(Bytes());
    }

    std::vector<Session>& Sessions() { return sessions_; }

    void Save() {
        std::vector<std::wstring> lines;
        for (const auto& s : sessions_) lines.push_back(Format(s));
        std::string bytes = EncodeLines(lines);
        DWORD written = 0;
        // Bytes left the file pointer at the end, so it must go back to the start before writing.
        // SetEndOfFile then cuts off what remains of a longer earlier list; an empty list leaves
        // an empty file.
        if (::SetFilePointer(file_.get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
            (!bytes.empty() && !::WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) ||
            !::SetEndOfFile(file_.get()))
            ThrowFileError(path_, ::GetLastError());
    }

    // Session numbers keep growing over the life of the base, so a stale number never names a new session.
    int TakeNextId() {
        // The highest candidate wins: with 8 stored and sessions 3 and 9 in the list, the result
        // is 10 and 11 is stored. Text that isn't a number reads as 0 and is raised to 1. The
        // sessions file is held meanwhile, so two callers can't take the same number.
        int next = 1;
        if (auto bytes = ReadBytes(nextPath_)) next = std::max(1, _wtoi(DecodeUtf8(*bytes).c_str()));
        for (const auto& s : sessions_) next = std::max(next, s.id + 1);
        WriteBytes(nextPath_, base::WideToUtf8(std::to_wstring(next + 1)));
        return next;
    }

private:
    std::string Bytes() {
        std::string bytes;
        char chunk[4096];
        DWORD got = 0;
        while (::ReadFile(file_.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
        return bytes;
    }

    static std::vector<Session> Parse(const std::string& bytes) {
        std::vector<Session> sessions;
        for (const auto& line : SplitLines(DecodeUtf8(bytes))) {
            std::vector<std::wstring> fields(1);
            for (wchar_t c : line) {
                if (c == L'\t') fields.emplace_back();
                else fields.back() += c;
            }
            // Lines without exactly five fields are skipped, and so disappear from the file at the
            // next Save.
            if (fields.size() != 5) continue;
            Session s;
            s.id = _wtoi(fields[0].c_str());
            s.user = fields[1];
            s.application = fields[2];
            // The zeros stand for whatever parts a short or malformed time stamp fails to supply.
            unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
            swscanf(fields[3].c_str(), L"%u-%u-%u %u:%u:%u", &y, &mo, &d, &h, &mi, &se);
            s.started.wYear = static_cast<WORD>(y);
            s.started.wMonth = static_cast<WORD>(mo);
            s.started.wDay = static_cast<WORD>(d);
            s.started.wHour = static_cast<WORD>(h);
            s.started.wMinute = static_cast<WORD>(mi);
            s.started.wSecond = static_cast<WORD>(se);
            s.pid = wcstoul(fields[4].c_str(), nullptr, 10);
            if (s.id > 0) sessions.push_back(std::move(s));
        }
        return sessions;
    }

    // Must keep the field order and time layout that Parse expects.
    static std::wstring Format(const Session& s) {
        wchar_t stamp[32];
        swprintf(stamp, 32, L"%04u-%02u-%02u %02u:%02u:%02u", s.started.wYear, s.started.wMonth, s.started.wDay,
                 s.started.wHour, s.started.wMinute, s.started.wSecond);
        return std::to_wstring(s.id) + L"\t" + s.user + L"\t" + s.application + L"\t" + stamp + L"\t" +
               std::to_wstring(s.pid);
    }

    std::wstring path_;
    std::wstring nextPath_;
    base::UniqueFile file_;
    std::vector<Session> sessions_;
};

bool ProcessAlive(DWORD pid) {
    // A session stored with process 0 is tied to no process, so DropDead never removes it.
    if (pid == 0) return true;
    base::UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    // Access denied means the process exists but may not be queried, so it counts as alive.
    if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // A process that has ended can still be opened while someone holds a handle to it, hence the
    // look at its exit code.
    return ::GetExitCodeProcess(process.get(), &code) && code == STILL_ACTIVE;
}

// Drops the sessions whose process has ended without saying so; true when any was dropped.
bool DropDead(std::vector<Session>& sessions) {
    auto dead = std::remove_if(sessions.begin(), sessions.end(), [](const Session& s) { return !ProcessAlive(s.pid); });
    // Must be worked out before erase, which invalidates the iterator.
    bool any = dead != sessions.end();
    sessions.erase(dead, sessions.end());
    return any;
}

} // namespace

std::vector<Session> ReadSessions(const std::wstring& folder) {
    LockedSessions file(folder);
    // Reading rewrites the file only when a dead session was dropped.
    if (DropDead(file.Sessions())) file.Save();
    return file.Sessions();
}

int AddSession(const std::wstring& folder, const std::wstring& user, const std::wstring& application, DWORD pid) {
    LockedSessions file(folder);
    DropDead(file.Sessions());
    Session s;
    s.id = file.TakeNextId();
    s.user = user;
    s.application = application;
    ::GetLocalTime(&s.started);
    // The file stores whole seconds, so the milliseconds are cleared to match what will be read
    // back.
    s.started.wMilliseconds = 0;
    s.pid = pid;
    file.Sessions().push_back(s);
    file.Save();
    return s.id;
}

void RemoveSession(const std::wstring& folder, int id) {
    LockedSessions file(folder);
    auto& sessions = file.Sessions();
    // An unknown id removes nothing and is not an error; the file is still rewritten.
    sessions.erase(std::remove_if(sessions.begin(), sessions.end(), [id](const Session& s) { return s.id == id; }),
                   sessions.end());
    DropDead(sessions);
    file.Save();
}

std::vector<Session> RemoveOtherSessions(const std::wstring& folder, int keepId) {
    LockedSessions file(folder);
    auto& sessions = file.Sessions();
    // Done first, so that the returned list holds no session whose process had already ended.
    DropDead(sessions);
    std::vector<Session> removed;
    std::vector<Session> kept;
    // With sessions 1, 2 and 3 and keepId 2, session 2 stays and 1 and 3 are returned. If keepId
    // isn't in the list, all of them are removed.
    for (auto& s : sessions) (s.id == keepId ? kept : removed).push_back(std::move(s));
    sessions = std::move(kept);
    file.Save();
    return removed;
}

} // namespace standin
