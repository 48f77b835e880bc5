#pragma once
// How far a large copy is, as one line of the console window written over (percent, MB/s): shown
// only on a console window, never in the log, a file or a pipe.
#include <windows.h>

#include <string>

#include "Console.h"
#include "ops/Copies.h"

class CopyProgressLine final : public CopyWatch {
public:
    void Starts(const std::wstring& file, const std::wstring& where, ULONGLONG size) override;
    void Copied(ULONGLONG done, ULONGLONG total) override;
    void Ends() override;

private:
    Console console_;
    std::wstring name_;
    ULONGLONG startTick_ = 0, lastTick_ = 0;
    bool shown_ = false, large_ = false;
};
