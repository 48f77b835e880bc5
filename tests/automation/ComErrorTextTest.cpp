/*
 * Checks the order in which ComErrorText looks for a message: system text first, then its own
 * table, and at last the code in hexadecimal. The two-argument form takes the system text from the
 * test, which makes the results independent of Windows' language. The one-argument form is checked
 * against what the running system reports.
 */
#include <gtest/gtest.h>

#include "automation/ComErrorText.h"

// The empty second argument stands for a system without a message. The last three codes aren't in
// the table and show the fallback: eight uppercase digits, padded with zeros, so 1 becomes
// 0x00000001.
TEST(ComErrorText, TableOfCommonCodesWhenTheSystemHasNoText) {
    struct Case { HRESULT code; const wchar_t* text; } cases[] = {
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
        {static_cast<HRESULT>(0x8004D00A), L"Ошибка 0x8004D00A"},
        {static_cast<HRESULT>(0xDEADBEEF), L"Ошибка 0xDEADBEEF"},
        {static_cast<HRESULT>(0x00000001), L"Ошибка 0x00000001"},
    };
    for (const auto& c : cases) EXPECT_EQ(ComErrorText(c.code, L""), c.text) << std::hex << c.code;
}

TEST(ComErrorText, SystemTextComesFirst) {
    // This code is in the table too, so the result shows that the system text wins.
    EXPECT_EQ(ComErrorText(REGDB_E_CLASSNOTREG, L"Class not registered"), L"Class not registered");
}

TEST(ComErrorText, SystemTextOfAWin32CodeIsTrimmed) {
    const std::wstring text = base::SystemMessage(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    // Must stop the test here, because back() below is undefined on an empty string.
    ASSERT_FALSE(text.empty());
    // System messages normally end with a line break, which must be gone.
    EXPECT_EQ(text.find_last_of(L"\r\n"), std::wstring::npos) << text;
    EXPECT_NE(text.back(), L' ');
    EXPECT_EQ(ComErrorText(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)), text);
}

// The leading A is 1010 in binary, which sets the failure bit and the customer bit.
TEST(ComErrorText, CodeNobodyKnowsInHex) {
    // The customer bit: no system message table holds such a code.
    EXPECT_EQ(ComErrorText(static_cast<HRESULT>(0xA0BC12EF)), L"Ошибка 0xA0BC12EF");
}
