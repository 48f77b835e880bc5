#pragma once
// "<dump>.sha256" beside every dump, local and copied, in the sha256sum format, so that anyone can
// check a dump on any machine without this tool. For people only: the tool never reads one to
// decide anything.
#include <string>

// "<64 hex digits>  <name>\n", UTF-8.
std::string Sha256Line(const std::wstring& sha256, const std::wstring& name);
// Writes "<file>.sha256" beside the file (replacing one there). Raises base::Exception.
void WriteSha256Sidecar(const std::wstring& file, const std::wstring& sha256);
// Removes "<file>.sha256" only while it holds the line this tool writes for that hash. Raises
// base::Exception.
void RemoveSha256Sidecar(const std::wstring& file, const std::wstring& sha256);
