#include "Resources.h"

#include <algorithm>
#include <cstdint>

#include "ui/Handle.h"

namespace bench {
namespace {

// Kernel handles are multiples of 4; Wine's table starts small and grows from the bottom.
long ProbeHandles() {
    long n = 0;
    for (uintptr_t h = 4; h < 0x20000; h += 4) {
        DWORD flags = 0;
        if (::GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags)) ++n;
    }
    return n;
}

// Wine takes a GDI handle with its upper word cleared as the object at that index.
long ProbeGdi() {
    long n = 0;
    for (uintptr_t i = 1; i < 0x10000; ++i) {
        if (::GetObjectType(reinterpret_cast<HGDIOBJ>(i))) ++n;
    }
    return n;
}

// USER handles run in steps of 2 from 0x20; Wine accepts one without its generation word.
long ProbeUser() {
    const DWORD self = ::GetCurrentProcessId();
    long n = 0;
    for (uintptr_t i = 0x20; i < 0x10000; i += 2) {
        HWND hwnd = reinterpret_cast<HWND>(i);
        DWORD pid = 0;
        if (::IsWindow(hwnd) && ::GetWindowThreadProcessId(hwnd, &pid) && pid == self) ++n;
        if (::IsMenu(reinterpret_cast<HMENU>(i))) ++n;
        ICONINFO info{};
        if (::GetIconInfo(reinterpret_cast<HICON>(i), &info)) {
            ++n;
            ui::UniqueBitmap mask(info.hbmMask), color(info.hbmColor); // copies made for the answer
        }
    }
    return n;
}

size_t HeapBusyBytes() {
    HANDLE heaps[256];
    const DWORD count = std::min<DWORD>(::GetProcessHeaps(256, heaps), 256);
    size_t busy = 0;
    for (DWORD i = 0; i < count; ++i) {
        if (!::HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (::HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += entry.cbData;
        }
        ::HeapUnlock(heaps[i]);
    }
    return busy;
}

} // namespace

Resources CountResources() {
    Resources r;
    HANDLE self = ::GetCurrentProcess();
    DWORD handles = 0;
    ::GetProcessHandleCount(self, &handles);
    const DWORD gdi = ::GetGuiResources(self, GR_GDIOBJECTS);
    const DWORD user = ::GetGuiResources(self, GR_USEROBJECTS);
    r.handles = handles ? static_cast<long>(handles) : ProbeHandles();
    r.gdi = gdi ? static_cast<long>(gdi) : ProbeGdi();
    r.user = user ? static_cast<long>(user) : ProbeUser();
    r.source = std::string(handles ? "system" : "probe") + "/" + (gdi ? "system" : "probe");
    r.heapBytes = HeapBusyBytes();
    return r;
}

size_t PrivateCommittedBytes(HANDLE process) {
    size_t total = 0;
    MEMORY_BASIC_INFORMATION info;
    for (uintptr_t at = 0; ::VirtualQueryEx(process, reinterpret_cast<void*>(at), &info, sizeof info);) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) total += info.RegionSize;
        const uintptr_t next = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
        if (next <= at) break;
        at = next;
    }
    return total;
}

} // namespace bench
