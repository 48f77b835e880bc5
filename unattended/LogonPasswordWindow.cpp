/*
 * Asks for a Windows password in a modal window and hands it over in a SecretText that zeroes
 * itself. The constructor ties both buttons to Close; Run lends the window the caller's buffer and
 * waits; Close fills that buffer, notes the answer and hides the window. Run then returns the
 * answer.
 */
#include "LogonPasswordWindow.h"

#include "look/ControlIds.h"
#include "look/Palette.h"
#include "ui/Components.h"
#include "ui/Modal.h"

// The zeroing has to come before clear(), which only sets the length to 0 and leaves the
// characters in the buffer. SecureZeroMemory is used since a plain memset before release may be
// optimised away. The size is in bytes: 8 characters are 16 bytes.
void SecretText::Wipe() noexcept {
    if (!text_.empty()) ::SecureZeroMemory(text_.data(), text_.size() * sizeof(wchar_t));
    text_.clear();
}

LogonPasswordWindow::LogonPasswordWindow(const std::wstring& user, const std::wstring& taskName) {
    using namespace ui;
    CreateForm({.caption = L"Пароль Windows для задания " + taskName,
                .clientWidth = 360,
                .clientHeight = 100,
                .left = 400,
                .top = 230,
                .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                .exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW});
    Background = std::make_unique<GradientBackground>(
        *this, GradientBackground::Options{.bounds = {0, 0, 364, 102}, .from = palette::GradientFrom,
                                           .to = palette::GradientTo, .vertical = true});
    PasswordLabel = std::make_unique<Label>(*this, Label::Options{.at = {8, 12},
                                                                  .id = ids::PasswordLabel,
                                                                  .caption = L"Пароль пользователя Windows " + user + L":",
                                                                  .background = palette::Page});
    Password = std::make_unique<Edit>(*this, Edit::Options{.bounds = {8, 34, 344, 21},
                                                           .id = ids::PasswordValue,
                                                           .passwordChar = L'*',
                                                           .color = palette::Edit});
    Register = std::make_unique<PushButton>(*this, PushButton::Options{.bounds = {146, 67, 125, 25},
                                                                       .id = ids::PasswordSave,
                                                                       .caption = L"Зарегистрировать",
                                                                       .isDefault = true});
    Register->onClick = [this] { Close(true); };
    Cancel = std::make_unique<PushButton>(
        *this, PushButton::Options{.bounds = {277, 67, 75, 25}, .id = ids::PasswordCancel, .caption = L"Отмена"});
    Cancel->onClick = [this] { Close(false); };
}

bool LogonPasswordWindow::Run(SecretText& password) {
    // The pointer is set only while the modal call runs, so Close never writes to a buffer that
    // Run's caller has already released.
    password_ = &password;
    ui::ShowModal(*this, nullptr, Password->Handle());
    password_ = nullptr;
    return given_;
}

// The field is read before it is emptied; the other order would hand over an empty password. When
// the user gives up, the caller's buffer stays untouched.
void LogonPasswordWindow::Close(bool given) {
    given_ = given;
    if (given && password_) password_->Text() = Password->Text();
    // The control's copy goes with the window's text.
    Password->SetText(L"");
    Hide();
}

LRESULT LogonPasswordWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) { // the close box gives up, as "Отмена" does
        Close(false);
        // Answered here and not passed on: the default handling of WM_CLOSE destroys the window.
        return 0;
    }
    return Form::HandleMessage(msg, wp, lp);
}
