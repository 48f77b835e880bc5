#include "Authorize.h"

#include "base/FileExistsIn.h"
#include "Unit1.h"
#include "Unit2.h"

void Authorize() {
    Form2->ShowModal();
    UsrName = Form2->UserName->Text();
    UsrPwd = Form2->Pswrd->Text();
    Form1->bLaunch->SetEnabled(true);
    Form1->bBlock->SetEnabled(true);
    if (!Form1->PathToArh->Text().empty()) Form1->bArh->SetEnabled(true);
    bool locked = false;
    try {
        locked = FileExistsIn(BDFolder, L"1Cv8.CDN");
    } catch (...) {
        // Whether the base is locked cannot be told: neither lock button until it can.
        Form1->bBlock->SetEnabled(false);
        Form1->bDeBlock->SetEnabled(false);
        // The exception leaves before UpdateLaunchMode, so LaunchMode keeps its earlier value.
        throw;
    }
    if (locked) {
        Form1->bDeBlock->SetEnabled(true);
        Form1->bBlock->SetEnabled(false);
    } else {
        Form1->bDeBlock->SetEnabled(false);
    }
    UpdateLaunchMode();
}

client::Login CurrentLogin() { return {BDFolder, UsrName, UsrPwd}; }

void UpdateLaunchMode() {
    LaunchMode = Form1->RzComboBox1->ItemIndex() == 0 ? L"enterprise" : L"config";
}

void TForm1::RzComboBox1Change() { UpdateLaunchMode(); }
