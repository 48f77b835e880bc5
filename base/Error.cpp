/*
 * Turns error codes and caught exceptions into text for the user. SystemErrorText builds on
 * SystemMessage, which asks Windows for the wording, and SystemError composes its message from the
 * result; InOutError uses the short fixed texts of TextFor instead. CurrentExceptionMessage,
 * called inside a catch block, reduces whatever was thrown to one string.
 */
#include "Error.h"
#include "Handle.h"
#include "Text.h"

#include <new>

namespace base {

std::wstring InOutError::TextFor(DWORD code) {
    switch (code) {
    case 2: return L"File not found";
    case 3: return L"Invalid filename";
    case 4: return L"Too many open files";
    case 5: return L"File access denied";
    default: return L"I/O error " + std::to_wstring(code);
    }
}

namespace {

std::wstring FormatSystemMessage(DWORD code) {
    UniqueLocal<wchar_t> buffer;
    // With ALLOCATE_BUFFER the call writes a pointer through this argument, hence the cast; buffer
    // later frees it with LocalFree. No arguments are passed, so inserts such as %1 must be
    // ignored.
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, code, 0, reinterpret_cast<wchar_t*>(buffer.put()), 0, nullptr);
    std::wstring text = n ? std::wstring(buffer.get(), n) : std::wstring();
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

} // namespace

std::wstring SystemMessage(DWORD code) {
    std::wstring text = FormatSystemMessage(code);
    // Not every system formats a Win32 error wrapped in an HRESULT; its bare code it knows.
    const auto hr = static_cast<HRESULT>(code);
    // For 0x80070005 the facility is 7, so the second try asks for plain code 5.
    if (text.empty() && FAILED(hr) && HRESULT_FACILITY(hr) == FACILITY_WIN32)
        text = FormatSystemMessage(HRESULT_CODE(hr));
    return text;
}

std::wstring SystemErrorText(DWORD code) {
    std::wstring text = SystemMessage(code);
    while (!text.empty() && (text.back() == L'.' || text.back() == L' ')) text.pop_back();
    return text.empty() ? L"Ошибка " + std::to_wstring(code) : text;
}

void ThrowLastError(const std::wstring& what) { throw SystemError(::GetLastError(), what); }

std::wstring CurrentExceptionMessage() {
    try {
        // Needs an exception in flight, otherwise the program terminates. Exception is caught
        // before its base std::exception, since its what() holds only a fixed name.
        throw;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return L"Out of memory";
    } catch (const std::exception& e) {
        return Utf8ToWide(e.what());
    } catch (...) {
        return L"Unknown error";
    }
}

} // namespace base
