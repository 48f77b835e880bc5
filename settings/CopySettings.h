#pragma once
// The copy destinations a base names (CopyTo=<name>[, <name>...]), each a section [Copy <name>]:
// a folder on another disk or a share, where a folder of the base's own takes its copies.
#include <string>
#include <vector>

#include "settings/Settings.h"

struct CopyDestination {
    std::wstring name;   // the section's
    std::wstring target; // full path, no trailing separator but a drive root's
    std::wstring folder; // target\<base's folder name>: where this base's copies go
    unsigned keep = 0;   // copies of this base kept there; 0: all
    std::wstring user;     // empty: the run's own Windows account reaches the target
    std::wstring password; // in the clear, in memory only
};

// The name a base's folder takes under a target: the section's name, or the infobase folder's
// last component; characters a file name cannot hold become "-".
std::wstring CopyFolderName(const std::wstring& baseName, const std::wstring& infobase);

struct BaseFolders {
    std::wstring name; // the base's section name; empty for [Backup] alone
    std::wstring infobase, archiveFolder;
    unsigned keep = 0; // the base's, the default of each destination's
};

// The destinations of the value of CopyTo, in its order. Raises BackupSettingsError (Malformed, or a
// password's fault) naming the file and line: an unknown or repeated name, a destination without
// Target, a quoted Target, a base's copy folder inside the base or the archive folder (or holding
// them), two destinations of the base with one target, a User without its Password.
std::vector<CopyDestination> CopyDestinationsOf(const SettingsFileValues& values, const SettingValue& copyTo,
                                                const BaseFolders& base, const std::wstring& file);
