/*
 * Measures this process's open handles and busy heap bytes, so that two snapshots taken around
 * some work can be compared.
 */
#include "ProcessCounters.h"

#include <winternl.h>

#include <stdexcept>
#include <vector>

size_t OpenHandleCount() {
    std::vector<BYTE> buffer(64 * 1024);
    for (;;) {
        ULONG needed = 0;
        NTSTATUS status = ::NtQuerySystemInformation(SystemHandleInformation, buffer.data(),
                                                     static_cast<ULONG>(buffer.size()), &needed);
        if (status == static_cast<NTSTATUS>(0xC0000004L)) { // STATUS_INFO_LENGTH_MISMATCH
            // The table can grow between calls, so the buffer at least doubles and keeps 4096
            // spare bytes beyond the reported need.
            buffer.resize(std::max<size_t>(buffer.size() * 2, needed + 4096));
            continue;
        }
        if (status < 0) throw std::runtime_error("NtQuerySystemInformation(SystemHandleInformation) failed");
        break;
    }
    const auto* info = reinterpret_cast<const SYSTEM_HANDLE_INFORMATION*>(buffer.data());
    const ULONG self = ::GetCurrentProcessId();
    size_t count = 0;
    // The table covers the whole system, hence the filter by owner.
    for (ULONG i = 0; i < info->Count; ++i)
        if (info->Handle[i].OwnerPid == self) ++count;
    return count;
}

size_t HeapBytesInUse() {
    std::vector<HANDLE> heaps(64);
    for (;;) {
        DWORD n = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
        // A larger n means the array was too small; it is resized and the query repeated.
        if (n <= heaps.size()) {
            heaps.resize(n);
            break;
        }
        heaps.resize(n);
    }
    size_t bytes = 0;
    for (HANDLE heap : heaps) {
        if (!::HeapLock(heap)) continue;
        // HeapWalk starts at the first block only when the entry is zeroed.
        PROCESS_HEAP_ENTRY entry{};
        while (::HeapWalk(heap, &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
        ::HeapUnlock(heap);
    }
    return bytes;
}
