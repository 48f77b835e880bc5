/*
 * Reserves memory in another process and copies bytes in and out of it through one handle held for
 * the object's life. The address has meaning only in that process, so local code uses Write and
 * Read, which throw on a failed copy.
 */
#include "RemoteBuffer.h"

#include <string>

#include "DriverError.h"

namespace e2e {

RemoteBuffer::RemoteBuffer(DWORD pid, size_t size) : size_(size) {
    process_.reset(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
    if (!process_) throw DriverError("cannot open process " + std::to_string(pid));
    address_ = ::VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    // The destructor does not run after this throw; process_ is already built and closes the
    // handle itself.
    if (!address_) throw DriverError("cannot allocate memory in process " + std::to_string(pid));
}

RemoteBuffer::~RemoteBuffer() {
    // MEM_RELEASE requires size 0 and frees the whole reservation.
    if (address_) ::VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE);
}

void RemoteBuffer::Write(size_t offset, const void* data, size_t size) {
    if (offset + size > size_ || !::WriteProcessMemory(process_.get(), Address(offset), data, size, nullptr)) {
        throw DriverError("cannot write the other process's memory");
    }
}

void RemoteBuffer::Read(size_t offset, void* data, size_t size) const {
    if (offset + size > size_ || !::ReadProcessMemory(process_.get(), Address(offset), data, size, nullptr)) {
        throw DriverError("cannot read the other process's memory");
    }
}

} // namespace e2e
