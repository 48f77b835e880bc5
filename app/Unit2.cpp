#include "Unit2.h"

#include "Unit1.h"
#include "look/ControlIds.h"
#include "look/Palette.h"
#include "ui/Modal.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() {
    using namespace ui;
    Form2 = this;
    // The owner is set after creation: for a top-level window GWLP_HWNDPARENT changes the owner,
    // not a parent, and an owned window stays above its owner. With Form1 null the dialog has no
    // owner.
    CreateForm({.caption = L"Авторизация",
                .clientWidth = 309,
                .clientHeight = 103,
                .left = 423,
                .top = 232,
                .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                .exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT});
    ::SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(Form1 ? Form1->Handle() : nullptr));

    // 313 by 105 slightly exceeds the 309 by 103 client area, so no uncovered strip shows at the
    // right or bottom.
    RzBackground1 = std::make_unique<GradientBackground>(
        *this, GradientBackground::Options{.bounds = {0, 0, 313, 105}, .from = palette::GradientFrom,
                                           .to = palette::GradientTo, .vertical = true});
    Label1 = std::make_unique<Label>(*this, Label::Options{.at = {8, 16},
                                                           .id = ids::Label1,
                                                           .caption = L"Пользователь: ",
                                                           .background = palette::Page});
    Label2 = std::make_unique<Label>(
        *this, Label::Options{.at = {8, 48}, .id = ids::Label2, .caption = L"Пароль: ", .background = palette::Page});
    UserName = std::make_unique<Edit>(*this, Edit::Options{.bounds = {88, 8, 217, 21}, .id = ids::UserName});
    Pswrd = std::make_unique<Edit>(*this, Edit::Options{.bounds = {88, 40, 217, 21},
                                                        .id = ids::Pswrd,
                                                        .passwordChar = L'*',
                                                        .color = palette::Edit});
    bConfimUsPwd = std::make_unique<PushButton>(*this, PushButton::Options{.bounds = {232, 72, 75, 25},
                                                                           .id = ids::bConfimUsPwd,
                                                                           .caption = L"Продолжить",
                                                                           .isDefault = true});
    bConfimUsPwd->onClick = [this] { bConfimUsPwdClick(); };
}

// Returns no result: a caller can't tell the button from the close box and has only the field
// texts to go by.
void TForm2::ShowModal() {
    ui::ShowModal(*this, Form1 ? Form1->Handle() : nullptr, UserName->Handle());
}

void TForm2::bConfimUsPwdClick() { Hide(); }

LRESULT TForm2::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // Returning 0 here keeps default handling from destroying the window, which would leave Form2
    // and its controls with dead handles at the next showing.
    case WM_CLOSE: // the close box acts as "Продолжить"
        bConfimUsPwdClick();
        return 0;
    default: break;
    }
    return Form::HandleMessage(msg, wp, lp);
}
