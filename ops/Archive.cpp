// Dumping the infobase into a dated file and copying the client's log into the journal.
#include "ClientArgs.h"
#include "ClientLog.h"
#include "ClientPath.h"
#include "ClientRun.h"
#include "FileState.h"
#include "Settings.h"
#include "app/DateTimeText.h"
#include "app/FileExistsIn.h"
#include "app/Journal.h"
#include "app/Pause.h"
#include "app/Unit1.h"
#include "ui/Error.h"

namespace {

constexpr wchar_t kNotDone[] = L"Архивирование базы данных не выполнено";

// The log's lines go to the journal only when the client wrote the log in this run; a missing
// log raises the input/output error.
void CopyLogToJournal(const std::wstring& logFile, const FileState& before) {
    const FileState after = StateOf(logFile);
    if (after.exists && !WrittenBetween(before, after)) {
        AddJournal(L" Клиент 1С не записал журнал выгрузки в этот раз: файл " + logFile +
                   L" остался от прежнего запуска");
        return;
    }
    // A long log would otherwise redraw the memo's scroll bar once per line.
    ui::Memo::Batch batch(*Form1->RzMemo1);
    ReadLogForJournal(logFile, [](const std::wstring& line) { AddJournal(L" " + line); });
}

// A dump of the same day stays: the new run writes under the described name, the old file
// keeps its own under its write time.
void KeepEarlierDump(const std::wstring& dumpFile) {
    std::optional<std::wstring> aside;
    try {
        aside = MoveDumpAside(dumpFile);
    } catch (const ui::Exception& e) {
        ReportRunFailure(e.Message(), kNotDone);
    }
    if (aside) AddJournal(L" Прежний файл выгрузки " + dumpFile + L" сохранён как " + *aside);
}

} // namespace

void TForm1::bArhClick() {
    // Every value is taken once, at the click: a handler run inside the pause may choose others.
    const std::wstring folder = BDFolder, arhFolder = ArhFolder, user = UsrName, password = UsrPwd;
    ShowAlert(L"Выполняется архивирование базы данных. Пожалуйста, подождите.");
    const bool locked = FileExistsIn(folder, L"1Cv8.CDN");
    SYSTEMTIME today;
    ::GetLocalTime(&today);
    const std::wstring dumpFile = DumpFileName(arhFolder, ShortDateText(today));
    const std::wstring logFile = LogFileName(arhFolder);
    const std::wstring args = DumpArgs(locked, PermissionCode, logFile, folder, user, password, dumpFile);
    Hide();
    ShowAlert(L"Выполняется архивирование баз данных 1С");
    AddJournal(L" Начало выполнения архивирования БД...");
    Pause(2000);
    // Right before the run: a dump started inside the pause has made its file by now.
    KeepEarlierDump(dumpFile);
    const FileState dumpBefore = StateOf(dumpFile), logBefore = StateOf(logFile);
    RunClientAndWait(args, folder, kNotDone);
    ShowAndBringToFront();
    const FileState dumpAfter = StateOf(dumpFile);
    const bool dumped = WrittenBetween(dumpBefore, dumpAfter) && dumpAfter.size > 0;
    ShowAlert(dumped ? L"Архивирование базы данных завершено" : kNotDone);
    const auto reportMissingDump = [&] {
        if (!dumped) AddJournal(L" Файл выгрузки не создан: " + dumpFile);
    };
    try {
        CopyLogToJournal(logFile, logBefore);
    } catch (...) {
        reportMissingDump(); // the log's error box must not hide that no dump was made
        throw;
    }
    reportMissingDump();
}
