/*
 * Finds readable text for a COM failure code, trying the system's message, then a fixed table,
 * then the bare number. The one-argument overload fetches the system text and hands it to the
 * other, which makes the choice and so can be called with any text, including none.
 */
#include "ComErrorText.h"

#include <cwchar>

namespace {

struct KnownCode {
    HRESULT code;
    const wchar_t* text;
};

// Worded as Windows' own Russian messages.
constexpr KnownCode knownCodes[] = {
    {REGDB_E_CLASSNOTREG, L"Класс не зарегистрирован"},
    {CO_E_CLASSSTRING, L"Недопустимая строка класса"},
    {E_NOINTERFACE, L"Интерфейс не поддерживается"},
    {E_POINTER, L"Недопустимый указатель"},
    {E_FAIL, L"Неопознанная ошибка"},
    {E_OUTOFMEMORY, L"Недостаточно памяти для завершения операции"},
    {E_INVALIDARG, L"Параметр задан неверно"},
    {E_ACCESSDENIED, L"Отказано в доступе"},
    {E_NOTIMPL, L"Не реализовано"},
    {E_UNEXPECTED, L"Разрушительный сбой"},
    {RPC_E_DISCONNECTED, L"Вызванный объект был отключен от клиентов"},
    {RPC_E_SERVERFAULT, L"Исключение на сервере"},
    {CO_E_NOTINITIALIZED, L"Не был вызван CoInitialize"},
    {CO_E_SERVER_EXEC_FAILURE, L"Сбой при выполнении сервера"},
    {DISP_E_TYPEMISMATCH, L"Несоответствие типа"},
    {DISP_E_BADPARAMCOUNT, L"Недопустимое число параметров"},
    {DISP_E_PARAMNOTFOUND, L"Параметр не найден"},
    {DISP_E_BADINDEX, L"Недопустимый индекс"},
    {DISP_E_OVERFLOW, L"Переполнение"},
    {DISP_E_MEMBERNOTFOUND, L"Элемент не найден"},
    {DISP_E_UNKNOWNNAME, L"Неизвестное имя"},
    {DISP_E_EXCEPTION, L"Исключение"},
};

} // namespace

std::wstring ComErrorText(HRESULT hr, std::wstring_view systemText) {
    if (!systemText.empty()) return std::wstring(systemText);
    // A linear search suffices for a table this short, and its order doesn't matter as long as the
    // codes are distinct.
    for (const auto& known : knownCodes)
        if (known.code == hr) return known.text;
    // The longest result is 17 characters plus the terminator, so 32 is enough. The cast gives
    // %08X the unsigned value it expects: a code missing from the table such as 0x80040200 gives
    // "Ошибка 0x80040200".
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"Ошибка 0x%08X", static_cast<unsigned>(hr));
    return text;
}

std::wstring ComErrorText(HRESULT hr) {
    return ComErrorText(hr, base::SystemMessage(static_cast<DWORD>(hr)));
}
