#pragma once
// The stand-in infobase: a folder with our own small text files in place of a real 1C base.
//   1Cv8.1CD       UTF-8 lines "Brief=...", "Version=...", "PermissionCode=...", "User=<name>\t<password>"
//   1Cv8.CDN       present while the start of sessions is blocked: {1,<start>,<end>,"<message>","<code>",""}
//   1Cv8.sessions  UTF-8, one line per active session: <id>\t<user>\t<application>\t<yyyy-mm-dd hh:mm:ss>\t<pid>
//   1Cv8.standin   optional test controls, UTF-8 "Key=Value" lines (see Controls below)
// Every function throws standin::Error with a Russian text, as the real platform reports.
#include <windows.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace standin {

class Error : public std::runtime_error {
public:
    explicit Error(std::wstring text) : std::runtime_error("standin"), text_(std::move(text)) {}
    const std::wstring& Text() const noexcept { return text_; }

private:
    std::wstring text_;
};

struct User {
    std::wstring name;
    std::wstring password;
};

struct Infobase {
    std::wstring brief;          // the configuration's brief information
    std::wstring version;        // the configuration's version
    std::wstring permissionCode; // the code that lets a client into a locked base
    std::vector<User> users;
};

// Application names as the connector reports them.
inline constexpr wchar_t kAppClient[] = L"1CV8";
inline constexpr wchar_t kAppDesigner[] = L"Designer";
inline constexpr wchar_t kAppComConnection[] = L"COMConnection";

struct Session {
    int id = 0;
    std::wstring user;
    std::wstring application;
    SYSTEMTIME started{}; // local time, whole seconds
    DWORD pid = 0;
};

// Test controls read from 1Cv8.standin (all optional).
struct Controls {
    bool noDump = false;          // NoDump=1: the client writes no dump file
    bool noLog = false;           // NoLog=1: the client writes no /Out log
    std::wstring logFixture;      // LogFixture=<path>: copied byte for byte as the /Out log
    std::vector<std::wstring> failMembers; // Fail=<member>: the connector fails that member (one per line)
    DWORD delayMs = 0;            // DelayMs=<n>: the client works that long before it ends
    bool noHandlers = false;      // NoHandlers=1: the configuration ignores /C, the client opens in user mode
    long long writeTimeOffsetMs = 0; // WriteTimeOffsetMs=<n>: the dump and log get this write time from now
                                     // (a share whose server clock differs)
    std::wstring sessionStart;    // SessionStart=<name>: the only name of a session's start member
    std::vector<std::wstring> selfValued; // SelfValued=<member>: returns an object whose default value is itself
    long long sessionCount = -1;  // SessionCount=<n>: the sessions list says it holds n (the last repeated)
    DWORD dumpDelayMs = 0;        // DumpDelayMs=<n>: a dump run waits that long first (a question nobody answers)
    std::wstring dumpFails;       // DumpFails=<text>: a dump writes part of its file, logs the text, ends with 1
    bool cutDump = false;         // CutDump=1: a dump lacks its end yet the client says it is done
    DWORD restoreDelayMs = 0;     // RestoreDelayMs=<n>: a dump of this base takes that long to load anywhere
    long long dumpBytes = -1;     // DumpBytes=<n>: a dump keeps only its first n bytes, yet the client says it is done
    long long dumpPad = 0;        // DumpPad=<n>: a dump carries n more bytes in a line of its own (a large base)
};

std::wstring InfobaseFile(const std::wstring& folder);  // folder\1Cv8.1CD
std::wstring LockFile(const std::wstring& folder);      // folder\1Cv8.CDN
std::wstring SessionsFile(const std::wstring& folder);  // folder\1Cv8.sessions
std::wstring ControlsFile(const std::wstring& folder);  // folder\1Cv8.standin

bool Exists(const std::wstring& folder);
// "Информационная база не обнаружена" when the folder holds no 1Cv8.1CD.
Infobase Load(const std::wstring& folder);
void Save(const std::wstring& folder, const Infobase& base);
// The user by name (case-insensitive) with the exact password, or nullptr.
const User* Authenticate(const Infobase& base, const std::wstring& name, const std::wstring& password);

bool IsLocked(const std::wstring& folder);
std::wstring LockCode(const std::wstring& folder);   // the code in 1Cv8.CDN; empty when not locked
std::wstring LockMessage(const std::wstring& folder); // the message in 1Cv8.CDN; empty when not locked
void Lock(const std::wstring& folder, const std::wstring& code, const std::wstring& message);
void Unlock(const std::wstring& folder);

// Sessions file, guarded against concurrent writers (client processes and the connector).
std::vector<Session> ReadSessions(const std::wstring& folder);
int AddSession(const std::wstring& folder, const std::wstring& user, const std::wstring& application, DWORD pid);
void RemoveSession(const std::wstring& folder, int id);
// Ends every session but keepId; returns the ones removed (so their owners can be told).
std::vector<Session> RemoveOtherSessions(const std::wstring& folder, int keepId);

Controls ReadControls(const std::wstring& folder);

} // namespace standin
