#pragma once
// The small window of /schedule: the Windows password of the task's user, once, masked. It is
// handed to the Task Scheduler only: never stored, never logged, wiped from memory after use.
#include <memory>
#include <string>

#include "ui/Controls.h"

// A secret held for one call: its characters zeroed when it goes.
class SecretText {
public:
    SecretText() = default;
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    ~SecretText() { Wipe(); }
    void Wipe() noexcept;
    std::wstring& Text() noexcept { return text_; }

private:
    std::wstring text_;
};

class LogonPasswordWindow : public ui::Form {
public:
    LogonPasswordWindow(const std::wstring& user, const std::wstring& taskName);

    std::unique_ptr<ui::GradientBackground> Background;
    std::unique_ptr<ui::Label> PasswordLabel;
    std::unique_ptr<ui::Edit> Password;
    std::unique_ptr<ui::PushButton> Register;
    std::unique_ptr<ui::PushButton> Cancel;

    // Shows the window until a password is given (true, into `password`) or the user gives up.
    bool Run(SecretText& password);

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Close(bool given);

    SecretText* password_ = nullptr;
    bool given_ = false;
};
