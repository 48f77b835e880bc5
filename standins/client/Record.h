#pragma once
// The run record for the tests, appended to the file named by BDADMIN_STANDIN_RECORD.
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

namespace client {

class RunRecord {
public:
    // Notes the start at once, so that a run still open can be seen.
    RunRecord(std::wstring commandLine, std::vector<std::wstring> args);
    // Appends the whole block.
    void Finish();

private:
    std::wstring path_;
    std::wstring commandLine_;
    std::vector<std::wstring> args_;
    std::wstring cwd_;
    int show_;
    std::uint64_t startMs_;
};

int ShowValue(); // wShowWindow, or -1 when STARTF_USESHOWWINDOW is not set

} // namespace client
