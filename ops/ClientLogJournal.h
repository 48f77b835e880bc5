#pragma once
// The one way a client's /Out log of a run goes into the journal, line by line, each line as the
// client wrote it after the journal's time stamp.
#include <string>

#include "Report.h"
#include "base/FileState.h"

struct ClientLogCopy {
    // The log is the step's own record (the dump's): one the client did not write raises the
    // input/output error of reading it, and so does one that cannot be read, after the lines read
    // before the error. Otherwise a log that is not there or not written says nothing, and one
    // that cannot be read is a line; it costs the step nothing.
    bool required = false;
    // The line for a log that is there but as it was before the run; empty: nothing is said.
    std::wstring unchangedLine;
};

// Copies the lines of `log` when the client wrote it since `before`; whether it did.
bool JournalClientLog(const std::wstring& log, const FileState& before, ClientReport& report,
                      const ClientLogCopy& copy = {});
