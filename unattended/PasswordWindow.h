#pragma once
// The small window of /set-password: the 1C user's password (or, with /mail, the mail server's)
// twice, masked, then protected for the current Windows user and written into the settings file.
#include <memory>
#include <string>

#include "PasswordStore.h"
#include "ops/BackupExit.h"
#include "ui/Controls.h"

class PasswordWindow : public ui::Form {
public:
    explicit PasswordWindow(std::wstring settingsFile, PasswordPlace place = {});

    std::unique_ptr<ui::GradientBackground> Background;
    std::unique_ptr<ui::Label> PasswordLabel;
    std::unique_ptr<ui::Edit> Password;
    std::unique_ptr<ui::Label> AgainLabel;
    std::unique_ptr<ui::Edit> Again;
    std::unique_ptr<ui::PushButton> Save;
    std::unique_ptr<ui::PushButton> Cancel;

    // Shows the window until the password is saved (Done) or the user gives up (Cancelled);
    // Settings when the settings file could not be read or written.
    BackupExit Run();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void SaveClick();
    void Close(BackupExit result);

    std::wstring file_;
    PasswordPlace place_; // the section that takes the password
    BackupExit result_ = BackupExit::Cancelled;
};

// bdadmin81.exe /set-password [settings file]: the window, and its exit code.
BackupExit RunSetPasswordCommand(const std::wstring& settingsFile, const PasswordPlace& place = {});
