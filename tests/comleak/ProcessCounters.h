#pragma once
// What a leak leaves behind in this process, counted from outside the code under test.
#include <windows.h>
#include <cstddef>

// Handles of this process in the system's handle table: under Wine GetProcessHandleCount reads 0,
// while the handle list that NtQuerySystemInformation gives is Wine's server table itself.
size_t OpenHandleCount();

// Bytes in the busy blocks of every heap of the process (the C run time's and COM's included).
size_t HeapBytesInUse();
