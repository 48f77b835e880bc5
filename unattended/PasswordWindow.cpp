/*
 * Asks twice for a password and has SavePassword store it in the settings file. The constructor
 * words the window for the section chosen by PasswordPlace; Run shows it modally and returns the
 * result that Close recorded. SaveClick compares the two entries, saves and reports, while
 * "Отмена" and the close box end as Cancelled. RunSetPasswordCommand wraps the whole in Guarded,
 * which gets a handler that shows the error.
 */
#include "PasswordWindow.h"

#include "CommandExit.h"
#include "PasswordStore.h"
#include "look/ControlIds.h"
#include "look/Palette.h"
#include "base/Error.h"
#include "ui/Application.h"
#include "ui/Components.h"
#include "ui/Modal.h"

// Both parameters are moved from, so the body must read file_ and place_, not the parameters.
PasswordWindow::PasswordWindow(std::wstring settingsFile, PasswordPlace place)
    : file_(std::move(settingsFile)), place_(std::move(place)) {
    using namespace ui;
    // Asked once, so that the caption and the label agree. If the file cannot be read the answer
    // is false: the window opens with the shared folder's wording, and the fault comes up on
    // saving.
    const bool bucket = !place_.copy.empty() && CopyIsBucket(file_, place_.copy);
    // The tests run from mail to bucket to any other copy; the bucket must precede the plain copy
    // test, which is true for a bucket as well. The label below keeps the same order.
    CreateForm({.caption = place_.mail             ? L"Пароль для отправки почты"
                           : bucket               ? L"Секретный ключ хранилища S3"
                           : !place_.copy.empty() ? L"Пароль для копий выгрузок"
                                                  : L"Пароль для резервного копирования",
                .clientWidth = 330,
                .clientHeight = 105,
                .left = 420,
                .top = 230,
                .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                .exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW});
    Background = std::make_unique<GradientBackground>(
        *this, GradientBackground::Options{.bounds = {0, 0, 334, 107}, .from = palette::GradientFrom,
                                           .to = palette::GradientTo, .vertical = true});
    PasswordLabel = std::make_unique<Label>(*this, Label::Options{.at = {8, 16},
                                                                  .id = ids::PasswordLabel,
                                                                  .caption = place_.mail             ? L"Пароль почты: "
                                                                             : bucket               ? L"Секретный ключ: "
                                                                             : !place_.copy.empty() ? L"Пароль общей папки: "
                                                                                                    : L"Пароль пользователя 1С: ",
                                                                  .background = palette::Page});
    Password = std::make_unique<Edit>(*this, Edit::Options{.bounds = {150, 12, 172, 21},
                                                           .id = ids::PasswordValue,
                                                           .passwordChar = L'*',
                                                           .color = palette::Edit});
    AgainLabel = std::make_unique<Label>(*this, Label::Options{.at = {8, 44},
                                                               .id = ids::PasswordAgainLabel,
                                                               .caption = L"Ещё раз: ",
                                                               .background = palette::Page});
    Again = std::make_unique<Edit>(*this, Edit::Options{.bounds = {150, 40, 172, 21},
                                                        .id = ids::PasswordAgain,
                                                        .passwordChar = L'*',
                                                        .color = palette::Edit});
    Save = std::make_unique<PushButton>(*this, PushButton::Options{.bounds = {166, 72, 75, 25},
                                                                   .id = ids::PasswordSave,
                                                                   .caption = L"Сохранить",
                                                                   .isDefault = true});
    Save->onClick = [this] { SaveClick(); };
    Cancel = std::make_unique<PushButton>(
        *this, PushButton::Options{.bounds = {247, 72, 75, 25}, .id = ids::PasswordCancel, .caption = L"Отмена"});
    Cancel->onClick = [this] { Close(BackupExit::Cancelled); };
}

// The result is whatever Close stored last; until then it is Cancelled, so a window that ends
// without Close counts as given up.
BackupExit PasswordWindow::Run() {
    ui::ShowModal(*this, nullptr, Password->Handle());
    return result_;
}

// Stores the result before hiding, since Run returns it once the modal call is over.
void PasswordWindow::Close(BackupExit result) {
    result_ = result;
    Hide();
}

void PasswordWindow::SaveClick() {
    // Compared before the file is touched. On a mismatch both masked fields are emptied, as the
    // user cannot see which one is wrong, the focus goes back to the first, and the window stays
    // open for another try. Two empty fields count as equal.
    if (Password->Text() != Again->Text()) {
        ui::ShowPlainMessage(Handle(), L"Пароли не совпадают. Введите пароль ещё раз.");
        Password->SetText(L"");
        Again->SetText(L"");
        ::SetFocus(Password->Handle());
        return;
    }
    try {
        SavePassword(file_, Password->Text(), place_);
    } catch (const base::Exception& e) {
        // The error is shown while the window is still there; then the window closes with
        // Settings, with no second try, because typing the password again would not mend the file.
        ui::App().ShowError(e.Message());
        Close(BackupExit::Settings);
        return;
    }
    // The message is owned by this window, so it comes before Close hides it.
    ui::ShowPlainMessage(Handle(), L"Пароль записан в файл настроек " + file_ + L" в защищённом виде.");
    Close(BackupExit::Done);
}

LRESULT PasswordWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) { // the close box gives up, as "Отмена" does
        Close(BackupExit::Cancelled);
        // Returning without the base class keeps the default handling from destroying the window
        // while Run is still using it.
        return 0;
    }
    return Form::HandleMessage(msg, wp, lp);
}

BackupExit RunSetPasswordCommand(const std::wstring& settingsFile, const PasswordPlace& place) {
    BackupExit now = BackupExit::Settings; // the window or the file failed: the password is not written
    // SaveClick already deals with the base::Exception of a failed save; what is left for this
    // handler is a failure elsewhere, such as while the window is being built.
    return Guarded(now, [](const std::wstring& why) { ui::App().ShowError(why); }, [&] {
        PasswordWindow window(settingsFile, place);
        return window.Run();
    });
}
