#include "Journal.h"

#include "base/DateTimeText.h"
#include "Unit1.h"

void AddJournal(const std::wstring& message) {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    Form1->RzMemo1->AppendLine(DateTimeText(now) + message);
}

void ShowAlert(const std::wstring& text) { Form1->AdvAlertWindow1->ShowText(text); }
