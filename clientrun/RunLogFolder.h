#pragma once
// The client's /Out logs of an unattended run. A log under a name in a folder other users write
// (the archive folder) would let a link planted there make the client overwrite what it points to;
// so each log is a file made new in a folder of the run's own under the user's temporary folder,
// made with a DACL of its own and held open while the run uses it.
#include <functional>
#include <optional>
#include <string>

#include "basefiles/FolderTree.h"

class RunLogFolder {
public:
    // Told why, when the folder cannot be removed at the end.
    using LeftBehind = std::function<void(const std::wstring&)>;
    explicit RunLogFolder(LeftBehind leftBehind = {}) : leftBehind_(std::move(leftBehind)) {}
    RunLogFolder(const RunLogFolder&) = delete;
    RunLogFolder& operator=(const RunLogFolder&) = delete;
    // Removes the folder with all it holds.
    ~RunLogFolder();

    // A new, empty file for one client run's /Out; the folder is made with the first. Raises
    // base::SystemError with the system's reason when either cannot be made: no client runs
    // without a place for its log.
    std::wstring NewLog();
    // Empty until the first log.
    std::wstring Folder() const { return folder_ ? folder_->path : std::wstring(); }

private:
    LeftBehind leftBehind_;
    std::optional<OwnFolder> folder_;
    unsigned logs_ = 0;
};
