/*
 * Reads a file unbuffered, piece by piece, into page-aligned memory, and returns its size and hash
 * as the proof of a copy.
 */
#include "copies/ReadPastCache.h"

#include <new>

#include "base/Sha256.h"
#include "base/UnlinkedFile.h"

AlignedBuffer::AlignedBuffer(DWORD size)
    : data_(static_cast<BYTE*>(::VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))), size_(size) {
    if (!data_) throw std::bad_alloc();
}

// MEM_RELEASE requires a size of 0 and frees the whole reservation.
AlignedBuffer::~AlignedBuffer() { ::VirtualFree(data_, 0, MEM_RELEASE); }

std::optional<CopyProof> ReadPastCache(const std::wstring& path, const std::wstring& what, DWORD share) {
    base::UniqueFile file = OpenUnlinked(path, GENERIC_READ, share, OPEN_EXISTING,
                                         FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN, what, true);
    if (!file) return std::nullopt;
    AlignedBuffer buffer(kCopyPiece);
    Sha256 hash(what);
    CopyProof proof;
    for (;;) {
        DWORD read = 0;
        // Unbuffered reads need a length that is a multiple of the sector, so the full buffer is
        // requested each time: 5 MiB arrive as 4, then 1, then 0.
        if (!::ReadFile(file.get(), buffer.data(), buffer.size(), &read, nullptr)) base::ThrowLastError(what);
        if (read == 0) break;
        hash.Add(buffer.data(), read);
        proof.size += read;
    }
    proof.sha256 = hash.Finish();
    return proof;
}
