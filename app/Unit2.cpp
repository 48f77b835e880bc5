#include "Unit2.h"

#include "ControlIds.h"
#include "Unit1.h"
#include "ui/Modal.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() {
    Form2 = this;
    CreateForm(L"Авторизация", 309, 103, 423, 232, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
               WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, nullptr);
    ::SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(Form1 ? Form1->Handle() : nullptr));

    const COLORREF labelColor = ui::Rgb(0xFFDB01);
    RzBackground1 = std::make_unique<ui::GradientBackground>(*this, ui::Bounds{0, 0, 313, 105}, ui::Rgb(0xFFDB01),
                                                             ui::Rgb(0xFAA11F), true);
    Label1 = std::make_unique<ui::Label>(*this, 8, 16, ids::Label1, L"Пользователь: ", labelColor);
    Label2 = std::make_unique<ui::Label>(*this, 8, 48, ids::Label2, L"Пароль: ", labelColor);
    UserName = std::make_unique<ui::Edit>(*this, ui::Bounds{88, 8, 217, 21}, ids::UserName, ui::Edit::Options{});
    Pswrd = std::make_unique<ui::Edit>(*this, ui::Bounds{88, 40, 217, 21}, ids::Pswrd,
                                       ui::Edit::Options{false, L'*', RGB(255, 255, 255)});
    bConfimUsPwd = std::make_unique<ui::PushButton>(*this, ui::Bounds{232, 72, 75, 25}, ids::bConfimUsPwd,
                                                    L"Продолжить", true);
    bConfimUsPwd->onClick = [this] { bConfimUsPwdClick(); };
}

void TForm2::ShowModal() {
    ui::ShowModal(*this, Form1 ? Form1->Handle() : nullptr, UserName->Handle());
}

void TForm2::bConfimUsPwdClick() { Hide(); }

LRESULT TForm2::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CLOSE: // the close box acts as "Продолжить"
        bConfimUsPwdClick();
        return 0;
    default: break;
    }
    return Form::HandleMessage(msg, wp, lp);
}
