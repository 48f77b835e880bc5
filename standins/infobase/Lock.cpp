/*
 * Keeps a base folder's lock as one small text file. Lock writes a single brace-enclosed line of
 * comma-separated fields, and LockCode and LockMessage parse that file again on each call.
 * IsLocked looks at the file's existence alone, so a file that can't be parsed still counts as a
 * lock. Nothing is held in memory: the file is the whole state.
 */
#include "Infobase.h"

#include "TextFile.h"

namespace standin {
namespace {

// Inner quotes are doubled, so a"b becomes "a""b"; LockFields undoes this when reading.
std::wstring Quoted(const std::wstring& s) {
    std::wstring out = L"\"";
    for (wchar_t c : s) {
        if (c == L'"') out += L'"';
        out += c;
    }
    return out + L"\"";
}

// Fields of the "{1,start,end,"message","code",""}" text; quoted ones unquoted.
std::vector<std::wstring> LockFields(const std::wstring& folder) {
    auto bytes = ReadBytes(LockFile(folder));
    if (!bytes) return {};
    std::wstring text = DecodeUtf8(*bytes);
    size_t open = text.find(L'{');
    if (open == std::wstring::npos) return {};
    // Starts with one empty field and each unquoted comma opens the next, so the message lands at
    // index 3 and the code at index 4.
    std::vector<std::wstring> fields(1);
    bool quoted = false;
    for (size_t i = open + 1; i < text.size(); ++i) {
        wchar_t c = text[i];
        // Inside quotes, commas, braces and line ends are plain text. A doubled quote yields one
        // quote; a single one closes the field.
        if (quoted) {
            if (c != L'"') fields.back() += c;
            else if (i + 1 < text.size() && text[i + 1] == L'"') fields.back() += text[++i];
            else quoted = false;
        } else if (c == L'"') quoted = true;
        else if (c == L',') fields.emplace_back();
        else if (c == L'}') break;
        else if (c != L'\r' && c != L'\n') fields.back() += c;
    }
    return fields;
}

std::wstring Stamp(const SYSTEMTIME& t) {
    wchar_t buffer[32];
    // Six WORDs of at most five digits make 30 characters, so 32 always holds the result and its
    // terminator.
    swprintf(buffer, 32, L"%04u%02u%02u%02u%02u%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return buffer;
}

} // namespace

bool IsLocked(const std::wstring& folder) {
    DWORD attributes = ::GetFileAttributesW(LockFile(folder).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring LockCode(const std::wstring& folder) {
    auto fields = LockFields(folder);
    return fields.size() > 4 ? fields[4] : std::wstring();
}

std::wstring LockMessage(const std::wstring& folder) {
    auto fields = LockFields(folder);
    return fields.size() > 3 ? fields[3] : std::wstring();
}

void Lock(const std::wstring& folder, const std::wstring& code, const std::wstring& message) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    std::wstring text = L"{1," + Stamp(now) + L",00010101000000," + Quoted(message) + L"," + Quoted(code) + L",\"\"}";
    WriteBytes(LockFile(folder), EncodeLines({text}));
}

void Unlock(const std::wstring& folder) {
    if (!::DeleteFileW(LockFile(folder).c_str())) {
        DWORD code = ::GetLastError();
        // A missing file or folder means there was no lock, so unlocking twice succeeds.
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) ThrowFileError(LockFile(folder), code);
    }
}

} // namespace standin
