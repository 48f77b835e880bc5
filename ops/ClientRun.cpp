#include "ClientRun.h"

#include "Runner.h"
#include "Settings.h"
#include "app/Journal.h"
#include "app/Unit1.h"
#include "ui/Error.h"

void RunClientAndWait(const std::wstring& params, const std::wstring& folder, const std::wstring& failureAlert) {
    DWORD error = 0;
    if (ExecAndWait(ClientExe, params, SW_SHOWNORMAL, &folder, &error)) return;
    ReportRunFailure(L"Не удалось запустить клиент 1С:Предприятия \"" + ClientExe + L"\": " + StartErrorText(error),
                     failureAlert);
}

void StartClient(const std::wstring& params, const std::wstring& folder) {
    ExecNoWait(ClientExe, params, SW_SHOWNORMAL, &folder);
}

void ReportRunFailure(const std::wstring& reason, const std::wstring& failureAlert) {
    Form1->ShowAndBringToFront();
    if (!failureAlert.empty()) ShowAlert(failureAlert);
    AddJournal(L" " + reason);
    throw ui::Exception(reason);
}
