// Dumping the infobase into a dated file and copying the client's log into the journal.
#include "ClientArgs.h"
#include "ClientLog.h"
#include "ClientPath.h"
#include "ClientRun.h"
#include "Settings.h"
#include "app/DateTimeText.h"
#include "app/FileExistsIn.h"
#include "app/Journal.h"
#include "app/Pause.h"
#include "app/Unit1.h"

namespace {

// The log's lines go to the journal only when the client wrote the log in this run; a missing
// log raises the input/output error.
void CopyLogToJournal(const std::wstring& logFile, const FILETIME& runStart) {
    const bool present = ::GetFileAttributesW(logFile.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (present && !WrittenSince(logFile, runStart)) {
        AddJournal(L" Клиент 1С не записал журнал выгрузки в этот раз: файл " + logFile +
                   L" остался от прежнего запуска");
        return;
    }
    const std::vector<std::wstring> lines = ReadLogLines(logFile);
    // A long log would otherwise redraw the memo's scroll bar once per line.
    ui::Memo::Batch batch(*Form1->RzMemo1);
    for (const std::wstring& line : lines) AddJournal(L" " + line);
}

} // namespace

void TForm1::bArhClick() {
    // Taken at the click, not at the client's start: FAT keeps write times to 2 s, and the
    // pause below covers that rounding.
    const FILETIME runStart = Now();
    ShowAlert(L"Выполняется архивирование базы данных. Пожалуйста, подождите.");
    const bool locked = FileExistsIn(BDFolder, L"1Cv8.CDN");
    SYSTEMTIME today;
    ::GetLocalTime(&today);
    const std::wstring dumpFile = DumpFileName(ArhFolder, ShortDateText(today));
    const std::wstring logFile = LogFileName(ArhFolder);
    const std::wstring args = DumpArgs(locked, PermissionCode, logFile, BDFolder, UsrName, UsrPwd, dumpFile);
    Hide();
    ShowAlert(L"Выполняется архивирование баз данных 1С");
    AddJournal(L" Начало выполнения архивирования БД...");
    Pause(2000);
    RunClientAndWait(args);
    ShowAndBringToFront();
    // A dump is reported as made only when this run wrote its file.
    const bool dumped = NonEmptyFileWrittenSince(dumpFile, runStart);
    ShowAlert(dumped ? L"Архивирование базы данных завершено" : L"Архивирование базы данных не выполнено");
    const auto reportMissingDump = [&] {
        if (!dumped) AddJournal(L" Файл выгрузки не создан: " + dumpFile);
    };
    try {
        CopyLogToJournal(logFile, runStart);
    } catch (...) {
        reportMissingDump(); // the log's error box must not hide that no dump was made
        throw;
    }
    reportMissingDump();
}
