// Choosing the infobase folder and the archive folder, and opening them in the shell.
#include <windows.h>
#include <shellapi.h>

#include "Authorize.h"
#include "BaseTaking.h"
#include "base/FileExistsIn.h"
#include "Unit1.h"

void TForm1::SelectPathClick() {
    RzSelectFolderDialog1->Execute(Handle());
    PathToBD->SetText(RzSelectFolderDialog1->Path());
    BDFolder = PathToBD->Text();
    if (FileExistsIn(BDFolder, L"1Cv8.1CD")) {
        Authorize();
        LiftLockOfAnEarlierRun();
    } else {
        ui::ShowPlainMessage(Handle(), L"База данных не найдена.Повторите пожалуйста поиск.");
    }
}

void TForm1::bArhToClick() {
    RzSelectFolderDialog1->Execute(Handle());
    PathToArh->SetText(RzSelectFolderDialog1->Path());
    ArhFolder = PathToArh->Text();
    if (!PathToBD->Text().empty()) bArh->SetEnabled(true);
}

namespace {

void OpenInShell(HWND owner, const std::wstring& folder) {
    if (folder.empty()) return;
    // The result is not examined: the tool reports nothing either way.
    ::ShellExecuteW(owner, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace

void TForm1::RzBitBtn1Click() { OpenInShell(Handle(), PathToBD->Text()); }
void TForm1::RzBitBtn2Click() { OpenInShell(Handle(), PathToArh->Text()); }
