#pragma once
// The authorization window. Created once and hidden; closing only hides it, so it keeps
// the texts typed the time before.
#include <memory>

#include "ui/Controls.h"

class TForm2 : public ui::Form {
public:
    TForm2();

    std::unique_ptr<ui::GradientBackground> RzBackground1;
    std::unique_ptr<ui::Label> Label1;
    std::unique_ptr<ui::Label> Label2;
    std::unique_ptr<ui::Edit> UserName;
    std::unique_ptr<ui::Edit> Pswrd;
    std::unique_ptr<ui::PushButton> bConfimUsPwd;

    // Shows the window modally over the main window and returns when it is closed.
    void ShowModal();
    void bConfimUsPwdClick();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

extern TForm2* Form2;
