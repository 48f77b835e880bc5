#pragma once
// The [Backup] section of the settings file, checked for an unattended run.
#include <windows.h>

#include <string>
#include <vector>

#include "settings/CopySettings.h"
#include "settings/Settings.h"
#include "base/Error.h"

// What is wrong with the section, each its own exit code for the unattended run.
enum class SettingsFault { Malformed, NoPassword, ClearPassword, UnreadablePassword };

// A run that cannot go on, with the journal's text for it.
class BackupSettingsError : public base::Exception {
public:
    BackupSettingsError(SettingsFault fault, std::wstring message) : Exception(std::move(message)), fault_(fault) {}
    SettingsFault Fault() const noexcept { return fault_; }

private:
    SettingsFault fault_;
};

struct BackupSettings {
    // Full paths, a relative one taken from the settings file's folder; no trailing separator
    // but a drive root's.
    std::wstring infobase, archiveFolder;
    std::wstring user;
    std::wstring password; // in the clear, in memory only
    bool lock = true;
    unsigned keep = 0;                  // dumps of the tool's naming to keep; 0: all
    DWORD timeoutMs = 60 * 60 * 1000;   // per client run
    std::wstring log;                   // the file the run's journal is appended to
    bool restore = false;               // Verify=restore: each dump loaded into a scratch base
    std::wstring verifyFolder;          // where that base goes; empty: inside the archive folder
    unsigned maxAgeMinutes = 26 * 60;   // MaxAge: /status calls a newest dump older than this not safe
    std::vector<CopyDestination> copies; // CopyTo, in its order
};

inline constexpr wchar_t kBackupLogName[] = L"bdadmin81-backup.log";

// Checks the section and unprotects the password; raises BackupSettingsError naming the file, the
// line and how to mend it. A path in quotes, or an archive folder that is the base's folder or lies
// within it, is malformed. file is the settings file's full path.
// Passwords::Skip leaves the passwords alone, the copies' too (a command that runs no client, as another
// user may). baseName is the base's section name ("" for [Backup] alone): its copies' folder is named by it.
enum class Passwords { Unprotect, Skip };
BackupSettings BackupSettingsOf(const SettingsFileValues& values, const std::wstring& file,
                                Passwords passwords = Passwords::Unprotect, const std::wstring& baseName = {});

// One base of the run: its section's name ("" for a file with [Backup] alone) and its settings.
struct BaseBackup {
    std::wstring name;
    BackupSettings settings;
    std::wstring logForFaults; // where a run refused later goes on writing
};

// Every base of the file in its order, or those named (in the order named): [Backup] alone, or
// each [Backup <name>] over the defaults of [Backup]. Raises BackupSettingsError, before any
// client runs, for a fault of any base, a name not in the file, Infobase or ArchiveFolder in
// [Backup] beside named bases, and two bases with one infobase or one archive folder.
std::vector<BaseBackup> BasesToBackUp(const SettingsFileValues& values, const std::wstring& file,
                                      const std::vector<std::wstring>& names = {},
                                      Passwords passwords = Passwords::Unprotect);

// Where the journal of a run goes: Log=, else ArchiveFolder\bdadmin81-backup.log, else (nothing
// usable known) beside the settings file; a relative path from the settings file's folder.
std::wstring BackupLogPath(const BackupValues& values, const std::wstring& file);
