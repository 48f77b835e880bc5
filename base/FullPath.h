#pragma once
// Paths the settings file names, made full and compared as the file system compares them.
#include <string>

// The full path of path as if folder were the current one: relative to it ("Архив", "..\Архив"),
// to its root ("\Архив"), or, on its own drive, "D:Архив" to it too; "." and ".." resolved, "/"
// read as "\". A full path stays as it is, bar that.
std::wstring FullPathFrom(const std::wstring& folder, const std::wstring& path);

// folder\name; a folder that ends in its separator (a drive root, "C:\") takes no second one.
std::wstring InFolder(const std::wstring& folder, const std::wstring& name);
// The folder without trailing separators, but a drive root keeps its one ("C:\"): "C:" alone is
// the current folder of that drive.
std::wstring FolderWithoutTrailingSeparators(const std::wstring& folder);

// Both full paths; the same folder or file, or inner lies within folder. When both are there, by
// what they are (volume and file id), so that an 8.3 short name, another drive letter for the same
// folder, case and ".." all name one; otherwise by name, case-insensitive, as the file system is,
// trailing separators ignored. A link is taken as itself, never for what it points to.
bool SamePath(const std::wstring& a, const std::wstring& b);
bool SameOrInside(const std::wstring& folder, const std::wstring& inner);
// By name alone, for a path read from a file others can write: opening it could make the tool
// reach a server that file names.
bool SamePathName(const std::wstring& a, const std::wstring& b);
