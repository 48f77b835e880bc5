#include "BackupExit.h"

#include <iterator>

namespace {

struct ExitRow {
    BackupExit exit;
    ExitSeverity severity;
    const wchar_t* endLine;
    const wchar_t* failureText;
    const wchar_t* meaning;
};

constexpr ExitRow kRows[] = {
#define BD_EXIT(name, code, severity, endLine, failureText, meaning, event) \
    {BackupExit::name, ExitSeverity::severity, endLine, failureText, meaning},
#define BD_OTHER_EXIT_EVENT(text)
#define BD_EVENT(...)
#include "Exits.def"
#undef BD_EXIT
#undef BD_OTHER_EXIT_EVENT
#undef BD_EVENT
};

const ExitRow* RowOf(BackupExit exit) {
    for (const ExitRow& row : kRows)
        if (row.exit == exit) return &row;
    return nullptr;
}

std::wstring CodeText(BackupExit exit) { return std::to_wstring(ExitCode(exit)); }

} // namespace

BackupExit ExitOf(SettingsFault fault) {
    switch (fault) {
    case SettingsFault::NoPassword: return BackupExit::NoPassword;
    case SettingsFault::ClearPassword: return BackupExit::ClearPassword;
    case SettingsFault::UnreadablePassword: return BackupExit::UnreadablePassword;
    default: return BackupExit::Settings;
    }
}

std::wstring BackupEndLine(BackupExit exit) {
    const ExitRow* row = RowOf(exit);
    if (row && *row->endLine) return row->endLine;
    return L" Резервное копирование не выполнено (код " + CodeText(exit) + L")";
}

std::wstring BackupFailureText(BackupExit exit) {
    const ExitRow* row = RowOf(exit);
    return row && *row->failureText ? row->failureText : L"неудача";
}

std::wstring ExitMeaning(BackupExit exit) {
    const ExitRow* row = RowOf(exit);
    return row ? std::wstring(row->meaning) : L"код " + CodeText(exit);
}

ExitSeverity SeverityOf(BackupExit exit) {
    const ExitRow* row = RowOf(exit);
    return row ? row->severity : ExitSeverity::Error;
}
