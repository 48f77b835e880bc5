#pragma once
// Counts of what a process holds, for the soak and the memory figures.
// Under Wine GetProcessHandleCount and GetGuiResources answer 0 (stubs), and PrivateUsage is
// Linux's swap figure; where the system gives nothing the counts are taken by probing handle
// values and walking the address space instead, and Source says which way was used.
#include <windows.h>
#include <string>

namespace bench {

struct Resources {
    long handles = 0;     // kernel handles
    long gdi = 0;         // GDI objects (stock objects included under Wine)
    long user = 0;        // USER objects: windows, menus, icons and cursors
    size_t heapBytes = 0; // bytes in busy blocks of every heap of the process
    std::string source;   // "system" or "probe" for handles / GUI objects
};

// Of this process.
Resources CountResources();

// Private committed bytes (committed pages of type MEM_PRIVATE) of any process we may query.
size_t PrivateCommittedBytes(HANDLE process);

} // namespace bench
