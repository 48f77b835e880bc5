#include "Dump.h"

#include <optional>

#include "base/Error.h"

#include "client/ClientArgs.h"
#include "client/ClientLog.h"
#include "client/ClientPath.h"
#include "client/DateTimeText.h"
#include "client/FileExistsIn.h"
#include "client/FileState.h"

namespace {

constexpr wchar_t kNotDone[] = L"Архивирование базы данных не выполнено";

// The log's lines go to the journal only when the client wrote the log in this run; a missing
// log raises the input/output error. Lines read before a read error go in first. A fresh log
// (made empty for this run) that is as it was holds nothing of an earlier one.
void CopyLogToJournal(const std::wstring& logFile, bool fresh, const FileState& before, ClientReport& report) {
    const FileState after = StateOf(logFile);
    if (after.exists && !WrittenBetween(before, after)) {
        report.Journal(fresh ? std::wstring(L" Клиент 1С не записал журнал выгрузки в этот раз")
                             : L" Клиент 1С не записал журнал выгрузки в этот раз: файл " + logFile +
                                   L" остался от прежнего запуска");
        return;
    }
    std::vector<std::wstring> lines;
    try {
        ReadLogForJournal(logFile, [&](const std::wstring& line) { lines.push_back(L" " + line); });
    } catch (...) {
        report.JournalLines(lines);
        throw;
    }
    report.JournalLines(lines);
}

// A dump of the same day stays: the new run writes under the described name, the old file
// keeps its own under its write time.
void KeepEarlierDump(const std::wstring& dumpFile, ClientReport& report, std::wstring& movedAside) {
    std::optional<std::wstring> aside;
    try {
        aside = MoveDumpAside(dumpFile);
    } catch (const base::Exception& e) {
        StopOperation(report, e.Message(), kNotDone);
    }
    if (!aside) return;
    movedAside = *aside;
    report.Journal(L" Прежний файл выгрузки " + dumpFile + L" сохранён как " + *aside);
}

// A file the failed run left is renamed so that it shows what it is.
void SetUnfinishedAside(const std::wstring& file, ClientReport& report) {
    try {
        report.Journal(L" Незавершённая выгрузка сохранена как " + MoveUnfinishedDump(file));
    } catch (const base::Exception& e) {
        report.Journal(L" " + e.Message());
    }
}

// The working file becomes the dump: the day's earlier dump goes aside first.
void PutInPlace(const std::wstring& working, const std::wstring& dumpFile, ClientReport& report,
                std::wstring& movedAside) {
    KeepEarlierDump(dumpFile, report, movedAside);
    if (::MoveFileExW(working.c_str(), dumpFile.c_str(), 0)) return;
    const DWORD code = ::GetLastError();
    StopOperation(report, L"Не удалось переименовать выгрузку " + working + L" в " + dumpFile + L": " +
                              base::SystemErrorText(code), kNotDone);
}

// A whole dump not yet checked: under a name of its own, never the dump's.
std::wstring ToCheckingName(const std::wstring& working, const std::wstring& dumpFile, ClientReport& report) {
    const std::wstring checking = CheckingDumpName(dumpFile);
    if (StateOf(checking).exists) SetUnfinishedAside(checking, report);
    if (::MoveFileExW(working.c_str(), checking.c_str(), 0)) return checking;
    const DWORD code = ::GetLastError();
    StopOperation(report, L"Не удалось переименовать выгрузку " + working + L" в " + checking + L": " +
                              base::SystemErrorText(code), kNotDone);
}

} // namespace

Outcome PutProvenDumpInPlace(DumpOutcome& dump, ClientReport& report) {
    return Attempt([&] {
        PutInPlace(dump.at, dump.file, report, dump.movedAside);
        dump.at = dump.file;
        return Outcome{};
    });
}

DumpOutcome DumpBase(const ClientSetup& client, const Login& login, const std::wstring& arhFolder,
                     ClientReport& report, DumpNaming naming, RunLogFolder* outLogs) {
    DumpOutcome outcome;
    outcome.dump = Attempt([&] {
        report.Status(L"Выполняется архивирование базы данных. Пожалуйста, подождите.");
        const bool locked = FileExistsIn(login.folder, L"1Cv8.CDN");
        SYSTEMTIME today;
        ::GetLocalTime(&today);
        outcome.file = DumpFileName(arhFolder, ShortDateText(today));
        const bool working = naming != DumpNaming::Direct;
        const std::wstring target = working ? WorkingDumpName(outcome.file) : outcome.file;
        const std::wstring logFile = outLogs ? outLogs->NewLog() : LogFileName(arhFolder);
        const std::wstring args = DumpArgs(locked, client.permissionCode, logFile, login, target);
        report.ClientRunStarts();
        report.Status(L"Выполняется архивирование баз данных 1С");
        report.Journal(L" Начало выполнения архивирования БД...");
        report.Pause(2000);
        // Right before the run: a dump started inside the pause has made its file by now.
        if (naming == DumpNaming::Direct) KeepEarlierDump(outcome.file, report, outcome.movedAside);
        else if (StateOf(target).exists) SetUnfinishedAside(target, report);
        const FileState dumpBefore = StateOf(target), logBefore = StateOf(logFile);
        // What the client left of a failed run is renamed, whichever way it failed.
        const auto setAsideIfLeft = [&] {
            const FileState now = StateOf(target);
            if (working ? now.exists : WrittenBetween(dumpBefore, now))
                SetUnfinishedAside(target, report);
        };
        DWORD exitCode = 0;
        try {
            exitCode = RunClientAndWait(client, args, report, kNotDone);
        } catch (const OperationFailure&) {
            setAsideIfLeft();
            throw;
        }
        report.ClientRunEnds();
        const FileState dumpAfter = StateOf(target);
        const bool written = WrittenBetween(dumpBefore, dumpAfter);
        const bool made = written && dumpAfter.size > 0 && exitCode == 0;
        report.Status(made ? L"Архивирование базы данных завершено" : kNotDone);
        // Its error must not hide that no dump was made: the line about the file comes first.
        outcome.log = Attempt([&] {
            CopyLogToJournal(logFile, outLogs != nullptr, logBefore, report);
            return Outcome{};
        });
        if (exitCode != 0) report.Journal(ClientFailedLine(exitCode));
        if (!written) report.Journal(L" Файл выгрузки не создан: " + outcome.file);
        if (!made) {
            setAsideIfLeft();
            return Outcome{exitCode != 0 ? Failure::ClientFailed : Failure::NotDone};
        }
        outcome.at = outcome.file;
        if (naming == DumpNaming::Working) PutInPlace(target, outcome.file, report, outcome.movedAside);
        if (naming == DumpNaming::Unproven) outcome.at = ToCheckingName(target, outcome.file, report);
        return Outcome{};
    });
    return outcome;
}
