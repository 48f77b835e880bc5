#pragma once
// A file's bytes as the disk (or the share's server) holds them now, not as this computer's cache
// remembers them: read with FILE_FLAG_NO_BUFFERING into a page-aligned buffer, and hashed.
#include <windows.h>

#include <optional>
#include <string>

#include "copies/Destination.h"

// The file at path, opened without following a link; nothing when there is none. Raises
// base::Exception with `what` and the system's reason, ForeignFile for a link or a folder. `share`
// lets in a handle of ours still open on it for writing.
std::optional<CopyProof> ReadPastCache(const std::wstring& path, const std::wstring& what,
                                       DWORD share = FILE_SHARE_READ);

// Memory from VirtualAlloc: aligned to a page, as unbuffered reads need.
class AlignedBuffer {
public:
    explicit AlignedBuffer(DWORD size);
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    ~AlignedBuffer();
    BYTE* data() const noexcept { return data_; }
    DWORD size() const noexcept { return size_; }

private:
    BYTE* data_;
    DWORD size_;
};

// Pieces of 4 MiB: few calls per second even on a fast disk, a multiple of any sector.
inline constexpr DWORD kCopyPiece = 4u << 20;
