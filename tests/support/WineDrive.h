#pragma once
// A second drive letter for a folder, as Wine keeps its drives: a link in the prefix's dosdevices.
// Only Wine can show one folder under two names this way (no 8.3 names there, no subst).
#include <string>

namespace e2e {

// Runs a shell command line from a Windows program, as Wine allows. Wine neither waits for its
// end nor gives its exit code: check what it made instead.
void RunUnix(const std::wstring& commandLine);

// letter: ("Y") names folder while this lives. Made() is false off Wine or when the letter is
// taken; the tests then skip. Each test its own letter: tests run side by side in one prefix.
class WineDrive {
public:
    WineDrive(wchar_t letter, const std::wstring& folder);
    WineDrive(const WineDrive&) = delete;
    WineDrive& operator=(const WineDrive&) = delete;
    ~WineDrive();

    bool Made() const noexcept { return made_; }
    // "Y:\" followed by rest.
    std::wstring operator/(const std::wstring& rest) const;

private:
    wchar_t letter_;
    std::string link_;
    bool made_ = false;
};

} // namespace e2e
