#pragma once
// A folder of our own inside a folder others can write (the trial restore's scratch base): made
// with a DACL of its own, held open while in use, and removed with all it holds through handles,
// never through paths that someone could have turned into links meanwhile.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Handle.h"

struct OwnFolder {
    std::wstring path;
    // Held while the folder is in use: no one can rename or delete the folder (no delete sharing),
    // while the client still creates, writes and renames files inside it.
    base::UniqueFile handle;
};

// The path now names something other than the folder that was made.
class FolderReplaced : public base::Exception {
public:
    using Exception::Exception;
};

// Makes `name` inside `parent` and hands back its handle, taken by the same call that made it.
// Raises base::SystemError with the system's reason (a missing parent, a name already taken).
OwnFolder MakeOwnFolder(const std::wstring& parent, const std::wstring& name);

// The DACL of such a folder: this user, SYSTEM and Administrators, full control, inherited by
// what is made inside, nothing inherited from the parent. A self-relative descriptor.
base::UniqueLocal<void> OwnFolderDescriptor();

// Empties the folder through its handle (each entry opened relative to its folder, a link removed
// as itself and never entered), then removes the folder itself if its path still names it.
// Raises base::SystemError naming the first entry that would not go (the rest is still removed),
// and FolderReplaced when the path names something else: nothing is removed through the path
// then; the folder that was made is emptied through its handle and left where it was moved.
void RemoveFolderTree(OwnFolder folder);

// An entry of a folder others can write whose name starts with a prefix of ours: opened for
// RemoveFolderTree as it opens what it removes (by name relative to the folder's handle, the
// listing and the handle showing the same plain folder), or why it was not.
struct FoundFolder {
    std::wstring path;
    std::optional<OwnFolder> folder;
    std::wstring refused; // when not opened: what the name holds instead, or the system's reason
};

// Nothing when `parent` is not there; raises base::SystemError when it cannot be read.
std::vector<FoundFolder> FindFolders(const std::wstring& parent, const std::wstring& prefix);
