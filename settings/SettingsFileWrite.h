#pragma once
// The settings file written anew, whole, or left as it was.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "base/Handle.h"

// The replace way's scratch file, made new under that name with those attributes and open for
// writing; none, with the system's code as the last error, when the folder refuses it.
using ScratchFileFn = std::function<base::UniqueFile(const std::wstring& name, DWORD attributes)>;
base::UniqueFile NewScratchFile(const std::wstring& name, DWORD attributes);

// Writes the bytes to a scratch file beside the file and puts it in the file's place with
// ReplaceFileW, which keeps the file's attributes, rights and streams. When the folder refuses a
// new file but the file may be written, rewrites the file in place instead. A read-only file is
// refused. Raises base::Exception or base::SystemError naming the file; a failure leaves the old
// text (or says where the new one is).
void WriteSettingsFile(const std::wstring& path, std::string_view bytes,
                       const ScratchFileFn& scratchFile = NewScratchFile);
