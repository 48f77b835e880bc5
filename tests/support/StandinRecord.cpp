#include "StandinRecord.h"

#include <optional>

#include "DriverError.h"
#include "Wait.h"
#include "base/Handle.h"
#include "base/Text.h"

using namespace e2e;

namespace {

// One pass from left to right, so a decoded % never starts another escape: %250D gives the text
// %0D, not a carriage return.
std::wstring Unescaped(const std::wstring& v) {
    std::wstring out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v.compare(i, 3, L"%25") == 0) out += L'%', i += 2;
        else if (v.compare(i, 3, L"%0D") == 0) out += L'\r', i += 2;
        else if (v.compare(i, 3, L"%0A") == 0) out += L'\n', i += 2;
        else out += v[i];
    }
    return out;
}

// A run appends under an exclusive open: a read that meets it waits for its end.
std::string ReadShared(const std::wstring& file) {
    std::string bytes;
    bool read = WaitUntil([&] {
        base::UniqueFile h(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        // A missing file ends the wait at once with no bytes; any other error, such as a sharing
        // violation, is tried again until the time is up.
        if (!h) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
        char chunk[4096];
        DWORD got = 0;
        while (::ReadFile(h.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
        return true;
    });
    if (!read) throw DriverError(L"cannot read the stand-in's record " + file);
    return bytes;
}

bool Take(const std::wstring& line, const wchar_t* key, std::wstring& value) {
    // Matches only at the start of the line and leaves value alone otherwise, so the calls can be
    // chained.
    if (line.rfind(key, 0) != 0) return false;
    value = Unescaped(line.substr(wcslen(key)));
    return true;
}

} // namespace

StandinRecord ReadStandinRecord(const std::wstring& file) {
    StandinRecord record;
    const std::wstring text = base::Utf8ToWide(ReadShared(file));
    std::optional<RecordedRun> run; // a block counts once its END is there
    for (size_t pos = 0; pos < text.size();) {
        size_t eol = text.find(L"\r\n", pos);
        if (eol == std::wstring::npos) break; // a line still being written
        const std::wstring line = text.substr(pos, eol - pos);
        pos = eol + 2;
        std::wstring v;
        if (Take(line, L"STARTED ", v)) {
            // The value holds the pid, a blank and the start time.
            size_t blank = v.find(L' ');
            record.started.push_back({static_cast<DWORD>(std::stoul(v.substr(0, blank))),
                                      std::stoull(v.substr(blank + 1))});
        } else if (Take(line, L"BEGIN ", v)) {
            // A block still open here never got its END, and it is dropped for the new one.
            run.emplace();
            run->pid = static_cast<DWORD>(std::stoul(v));
        } else if (!run) {
            // Outside a block the fields belong to no run. This test must stay ahead of the
            // branches below, which use run unchecked.
            continue;
        } else if (Take(line, L"END ", v)) {
            record.finished.push_back(std::move(*run));
            run.reset();
        } else if (Take(line, L"cmdline=", v)) {
            run->cmdline = v;
        } else if (Take(line, L"arg=", v)) {
            run->args.push_back(v);
        } else if (Take(line, L"cwd=", v)) {
            run->cwd = v;
        } else if (Take(line, L"show=", v)) {
            run->show = std::stoi(v);
        } else if (Take(line, L"start=", v)) {
            run->start = std::stoull(v);
        } else if (Take(line, L"end=", v)) {
            run->end = std::stoull(v);
        }
    }
    return record;
}

std::uint64_t NowMs() {
    FILETIME ft{};
    ::GetSystemTimeAsFileTime(&ft);
    // FILETIME counts steps of 100 ns, and 10000 of them make a millisecond.
    return ((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / 10000;
}
