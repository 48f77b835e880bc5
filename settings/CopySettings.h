#pragma once
// The copy destinations a base names (CopyTo=<name>[, <name>...]), each a section [Copy <name>]:
// a folder on another disk or a share, where a folder of the base's own takes its copies; or a
// bucket of S3-compatible storage (Target=s3://<bucket>/<prefix>), where the base's objects go
// under <prefix>/<base's folder name>/.
#include <windows.h>

#include <string>
#include <vector>

#include "settings/Settings.h"

// Where in object storage, as the settings give it.
struct S3Place {
    std::wstring endpoint;  // https://..., no trailing "/"
    std::wstring region, bucket;
    std::wstring keyPrefix; // "<prefix>/<base's folder name>/": every object of this base starts so
    std::wstring accessKey;
    std::wstring caFile;    // full path of a PEM file; empty: Windows' trusted root authorities
    bool proofByRead = true; // Proof=read; false: Proof=size (length and stored hash only)
    ULONGLONG partSize = 64ull << 20;
};

enum class CopyKind { Folder, S3 };

struct CopyDestination {
    std::wstring name;   // the section's
    CopyKind kind = CopyKind::Folder;
    // A folder: its full path, no trailing separator but a drive root's. A bucket: the endpoint's
    // URL of the prefix, path-style (https://server/bucket/prefix), which names the place exactly.
    std::wstring target;
    // Where this base's copies go: target\<base's folder name>, or s3://<bucket>/<keyPrefix> for
    // people to read.
    std::wstring folder;
    unsigned keep = 0;   // copies of this base kept there; 0: all
    std::wstring user;     // empty: the run's own Windows account reaches the target
    std::wstring password; // the share's password or the bucket's secret key: in the clear, in memory only
    S3Place s3;            // for CopyKind::S3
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
// them), two destinations of the base with one target, a User without its Password; for a bucket,
// a missing bucket, Endpoint (https:// only), Region, AccessKey or secret key (Password), a User,
// and keys of the one kind given to the other.
std::vector<CopyDestination> CopyDestinationsOf(const SettingsFileValues& values, const SettingValue& copyTo,
                                                const BaseFolders& base, const std::wstring& file);
