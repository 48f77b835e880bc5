#pragma once
// Memory inside another process, for messages whose pointers the system does not marshal
// (the common controls' LVM_* and HDM_* messages).
#include <windows.h>
#include <cstddef>

#include "base/Handle.h"

namespace e2e {

class RemoteBuffer {
public:
    RemoteBuffer(DWORD pid, size_t size);
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    ~RemoteBuffer();

    // The address inside the other process.
    void* Address(size_t offset = 0) const noexcept { return static_cast<char*>(address_) + offset; }
    void Write(size_t offset, const void* data, size_t size);
    void Read(size_t offset, void* data, size_t size) const;

private:
    base::UniqueHandle process_;
    void* address_ = nullptr;
    size_t size_;
};

} // namespace e2e
