#include "ClientRun.h"

#include "Runner.h"
#include "Settings.h"
#include "app/Journal.h"
#include "app/Unit1.h"
#include "ui/Error.h"

FILETIME Now() {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    return now;
}

void RunClientAndWait(const std::wstring& params) {
    DWORD error = 0;
    if (ExecAndWait(ClientExe, params, SW_SHOWNORMAL, &BDFolder, &error)) return;
    const std::wstring reason =
        L"Не удалось запустить клиент 1С:Предприятия \"" + ClientExe + L"\": " + ui::SystemErrorText(error);
    Form1->ShowAndBringToFront();
    AddJournal(L" " + reason);
    throw ui::Exception(reason);
}

void StartClient(const std::wstring& params) { ExecNoWait(ClientExe, params, SW_SHOWNORMAL, &BDFolder); }
