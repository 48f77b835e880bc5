/*
 * Turns failures into text a user can read: numeric codes through a fixed table or the system's
 * own messages, and a caught exception by rethrowing it and sorting it by type. The functions
 * share no state.
 */
#include "Error.h"
#include "Text.h"

#include <new>

namespace ui {

std::wstring InOutError::TextFor(DWORD code) {
    switch (code) {
    case 2: return L"File not found";
    case 3: return L"Invalid filename";
    case 4: return L"Too many open files";
    case 5: return L"File access denied";
    default: return L"I/O error " + std::to_wstring(code);
    }
}

std::wstring ErrorBoxText(const std::wstring& message) {
    // By character code "Done" gains a full stop and so does "Why?", while "Stop!" and "Done."
    // stay as they are.
    if (!message.empty() && message.back() > L'.') return message + L".";
    return message;
}

std::wstring SystemErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n ? std::wstring(buffer, n) : std::wstring();
    ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    return text.empty() ? L"Ошибка " + std::to_wstring(code) : text;
}

std::wstring CurrentExceptionMessage() {
    try {
        // Rethrows the exception being handled, so this may run only while a catch block is
        // active; otherwise the program terminates.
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

} // namespace ui
