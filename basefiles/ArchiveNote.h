#pragma once
// The note in an archive folder that names the one infobase whose dumps it holds: dumps are named
// by the day alone, so two bases in one folder would overwrite and remove each other's.
//   bdadmin81-archive.txt, UTF-8 with a BOM, CRLF:
//   ; comment lines
//   Infobase=D:\Базы\Бухгалтерия
#include <optional>
#include <string>

inline constexpr wchar_t kArchiveNoteName[] = L"bdadmin81-archive.txt";

// The infobase the folder's note names; nothing when the folder has no note. Raises
// base::Exception naming the note when it cannot be read or names no base.
std::optional<std::wstring> ArchiveNoteInfobase(const std::wstring& folder);
// Writes the note (a new file only; one there already is left as it is); raises base::SystemError.
void WriteArchiveNote(const std::wstring& folder, const std::wstring& infobase);
std::wstring ArchiveNotePath(const std::wstring& folder);
