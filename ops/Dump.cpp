#include "Dump.h"

#include "ClientLogJournal.h"

#include <optional>

#include "base/Error.h"

#include "clientrun/ClientArgs.h"
#include "basefiles/ClientPath.h"
#include "base/DateTimeText.h"
#include "base/FileExistsIn.h"
#include "base/FileState.h"

namespace {

constexpr ops::Step kDump = ops::Step::Dump;

// A dump of the same day stays: the new run writes under the described name, the old file
// keeps its own under its write time.
void KeepEarlierDump(const std::wstring& dumpFile, ClientReport& report, std::wstring& movedAside) {
    std::optional<std::wstring> aside;
    try {
        aside = MoveDumpAside(dumpFile);
    } catch (const base::Exception& e) {
        StopOperation(report, e.Message(), kDump);
    }
    if (!aside) return;
    movedAside = *aside;
    report.Journal(L"Прежний файл выгрузки " + dumpFile + L" сохранён как " + *aside);
}

// A file the failed run left is renamed so that it shows what it is.
void SetUnfinishedAside(const std::wstring& file, ClientReport& report) {
    try {
        report.Journal(L"Незавершённая выгрузка сохранена как " + MoveUnfinishedDump(file));
    } catch (const base::Exception& e) {
        report.Journal(e.Message());
    }
}

// The working file becomes the dump: the day's earlier dump goes aside first.
void PutInPlace(const std::wstring& working, const std::wstring& dumpFile, ClientReport& report,
                std::wstring& movedAside) {
    KeepEarlierDump(dumpFile, report, movedAside);
    if (::MoveFileExW(working.c_str(), dumpFile.c_str(), 0)) return;
    const DWORD code = ::GetLastError();
    StopOperation(report, L"Не удалось переименовать выгрузку " + working + L" в " + dumpFile + L": " +
                              base::SystemErrorText(code), kDump);
}

// A whole dump not yet checked: under a name of its own, never the dump's.
std::wstring ToCheckingName(const std::wstring& working, const std::wstring& dumpFile, ClientReport& report) {
    const std::wstring checking = CheckingDumpName(dumpFile);
    if (StateOf(checking).exists) SetUnfinishedAside(checking, report);
    if (::MoveFileExW(working.c_str(), checking.c_str(), 0)) return checking;
    const DWORD code = ::GetLastError();
    StopOperation(report, L"Не удалось переименовать выгрузку " + working + L" в " + checking + L": " +
                              base::SystemErrorText(code), kDump);
}

} // namespace

ops::Outcome PutProvenDumpInPlace(DumpOutcome& dump, ClientReport& report) {
    return ops::Attempt([&] {
        PutInPlace(dump.at, dump.file, report, dump.movedAside);
        dump.at = dump.file;
        return ops::Outcome{};
    });
}

DumpOutcome DumpBase(const ClientSetup& client, const client::Login& login, const std::wstring& arhFolder,
                     ClientReport& report, DumpNaming naming, RunLogFolder* outLogs) {
    DumpOutcome outcome;
    outcome.dump = ops::Attempt([&] {
        report.StepStarts(kDump);
        const bool locked = FileExistsIn(login.folder, L"1Cv8.CDN");
        SYSTEMTIME today;
        ::GetLocalTime(&today);
        outcome.file = DumpFileName(arhFolder, ShortDateText(today));
        const bool working = naming != DumpNaming::Direct;
        const std::wstring target = working ? WorkingDumpName(outcome.file) : outcome.file;
        const std::wstring logFile = outLogs ? outLogs->NewLog() : LogFileName(arhFolder);
        const std::wstring args = DumpArgs(locked, client.permissionCode, logFile, login, target);
        report.Journal(L"Начало выполнения архивирования БД...");
        report.ClientRunStarts(kDump);
        // Right before the run: a dump started while the window waited has made its file by now.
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
            exitCode = RunClientAndWait(client, args, report, kDump);
        } catch (const ops::OperationFailure&) {
            setAsideIfLeft();
            throw;
        }
        report.ClientRunEnds();
        const FileState dumpAfter = StateOf(target);
        const bool written = WrittenBetween(dumpBefore, dumpAfter);
        const bool made = written && dumpAfter.size > 0 && exitCode == 0;
        report.StepEnds(kDump, made);
        // Its error must not hide that no dump was made: the line about the file comes first. A
        // fresh log (made empty for this run) that is as it was holds nothing of an earlier one.
        outcome.log = ops::Attempt([&] {
            const std::wstring unchanged = outLogs ? std::wstring(L"Клиент 1С не записал журнал выгрузки в этот раз")
                                                   : L"Клиент 1С не записал журнал выгрузки в этот раз: файл " +
                                                         logFile + L" остался от прежнего запуска";
            JournalClientLog(logFile, logBefore, report, {.required = true, .unchangedLine = unchanged});
            return ops::Outcome{};
        });
        if (exitCode != 0) report.Journal(ClientFailedLine(exitCode));
        if (!written) report.Journal(L"Файл выгрузки не создан: " + outcome.file);
        if (!made) {
            setAsideIfLeft();
            return ops::Outcome{exitCode != 0 ? ops::Failure::ClientFailed : ops::Failure::NotDone};
        }
        outcome.at = outcome.file;
        if (naming == DumpNaming::Working) PutInPlace(target, outcome.file, report, outcome.movedAside);
        if (naming == DumpNaming::Unproven) outcome.at = ToCheckingName(target, outcome.file, report);
        return ops::Outcome{};
    });
    return outcome;
}
