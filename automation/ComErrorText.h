#pragma once
// Texts for COM failure codes, and the exception that carries a code with its text.
#include "base/Error.h"

#include <windows.h>
#include <string>
#include <string_view>

// The message for a failure: the system's text when there is one, else our table of the
// common COM codes (Wine's system has no text for them), else "Ошибка 0x%08X".
std::wstring ComErrorText(HRESULT hr, std::wstring_view systemText);
std::wstring ComErrorText(HRESULT hr);

class ComError : public base::Exception {
public:
    explicit ComError(HRESULT hr) : Exception(ComErrorText(hr)), code_(hr) {}
    ComError(HRESULT hr, std::wstring message) : Exception(std::move(message)), code_(hr) {}
    HRESULT Code() const noexcept { return code_; }

private:
    HRESULT code_;
};
