/*
 * Runs a copy of a program in a scratch folder and controls it through a process handle. The
 * constructor copies the executable, writes the optional ini file, prepares environment, command
 * line and output, starts the process and can wait until it is idle. WaitExit gives the exit code
 * or nothing. The destructor ends a process that still runs before the members, the folder among
 * them, are destroyed.
 */
#include "Program.h"

#include <cwctype>
#include <map>

#include "DriverError.h"
#include "Step.h"

namespace e2e {
namespace {

constexpr DWORD kStartIdleMs = 10000;

std::wstring UpperKey(std::wstring key) {
    for (wchar_t& c : key) c = static_cast<wchar_t>(std::towupper(c));
    return key;
}

// Our environment with the extra variables added or replaced, as a CREATE_UNICODE_ENVIRONMENT
// block. Names compare case-insensitively, as Windows does.
std::wstring EnvironmentBlock(const std::vector<std::pair<std::wstring, std::wstring>>& extra) {
    // The upper-case key lets an extra variable replace an inherited one: path=x takes the place
    // of Path=y and keeps its own spelling. The map also puts the block in order of name.
    std::map<std::wstring, std::wstring> vars; // upper-case name -> "Name=value"
    if (wchar_t* block = ::GetEnvironmentStringsW()) {
        for (const wchar_t* p = block; *p; p += wcslen(p) + 1) {
            std::wstring entry = p;
            // Searching from index 1 splits "=C:=C:\dir" at the second '=', which gives the name
            // "=C:".
            size_t eq = entry.find(L'=', 1); // names like "=C:" start with '='
            if (eq == std::wstring::npos) continue;
            vars[UpperKey(entry.substr(0, eq))] = entry;
        }
        ::FreeEnvironmentStringsW(block);
    }
    for (const auto& [name, value] : extra) vars[UpperKey(name)] = name + L"=" + value;
    std::wstring result;
    for (const auto& [key, entry] : vars) {
        result += entry;
        result += L'\0';
    }
    // One more null, after the one that ends the last entry, marks the end of the block.
    result += L'\0';
    return result;
}

} // namespace

Program::Program(const std::wstring& exePath, const LaunchOptions& options) : folder_(L"bde2e-run") {
    exe_ = folder_ / (options.exeName.empty() ? FileNameOf(exePath) : options.exeName);
    if (!::CopyFileW(exePath.c_str(), exe_.c_str(), FALSE)) throw DriverError(L"cannot copy " + exePath);
    // Written before the start, so the program can find it as soon as it runs.
    if (options.ini) WriteFileUtf8(folder_ / options.iniName, *options.ini);

    std::wstring environment = EnvironmentBlock(options.environment);
    std::wstring commandLine = L"\"" + exe_ + L"\"";
    if (!options.arguments.empty()) commandLine += L" " + options.arguments;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    // A negative value leaves the show state to the system's default.
    if (options.showWindow >= 0) {
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = static_cast<WORD>(options.showWindow);
    }
    base::UniqueFile output;
    if (!options.stdoutFile.empty()) {
        // The child can use the handle only if it is inheritable and CreateProcessW is told to
        // inherit, which happens below only when this file is open.
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        output.reset(::CreateFileW(options.stdoutFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!output) throw DriverError(L"cannot create " + options.stdoutFile);
        si.dwFlags |= STARTF_USESTDHANDLES;
        si.hStdOutput = si.hStdError = output.get();
    }
    base::UniqueProcessInformation pi;
    // CreateProcessW may change the command line in place, so it gets the string's own writable
    // buffer. The scratch folder becomes the working directory.
    if (!::CreateProcessW(exe_.c_str(), commandLine.data(), nullptr, nullptr, output ? TRUE : FALSE,
                          CREATE_UNICODE_ENVIRONMENT, environment.data(), folder_.Path().c_str(), &si, pi.put())) {
        throw DriverError(L"cannot start " + exe_ + L", error " + std::to_wstring(::GetLastError()));
    }
    pid_ = pi.get().dwProcessId;
    // Our own handle to the process; the pair from CreateProcess closes with pi.
    HANDLE own = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), pi.get().hProcess, ::GetCurrentProcess(), &own, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    process_.reset(own);
    // A program that has not reached its message loop cannot answer the driver yet.
    Step(L"started " + commandLine);
    // The result is ignored: a program that is not idle after 10 seconds does not fail the launch.
    if (options.waitIdle) ::WaitForInputIdle(process_.get(), kStartIdleMs);
}

Program::~Program() { Kill(); }

bool Program::Alive() const { return ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Program::WaitExit(DWORD timeoutMs) const {
    ScopedStep step(L"waiting for the end of " + exe_);
    // A timeout gives no value, which keeps it apart from an exit code of 0.
    if (::WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.get(), &code);
    return code;
}

void Program::Kill() {
    // Once the process has ended this does nothing, so the destructor can follow an explicit Kill.
    if (!process_ || !Alive()) return;
    ::TerminateProcess(process_.get(), 99);
    // The copy in the scratch folder can be removed only once the process is gone.
    ::WaitForSingleObject(process_.get(), 5000);
}

} // namespace e2e
