#include "WindowReport.h"

#include "Journal.h"
#include "Pause.h"
#include "Unit1.h"

namespace {

constexpr int kPictureNotConnected = 0;
constexpr int kPictureConnected = 2;

} // namespace

void WindowReport::Journal(const std::wstring& message) { AddJournal(message); }

void WindowReport::JournalLines(const std::vector<std::wstring>& messages) {
    // A long log would otherwise redraw the memo's scroll bar once per line.
    ui::Memo::Batch batch(*Form1->RzMemo1);
    for (const auto& m : messages) AddJournal(m);
}

void WindowReport::Alert(const std::wstring& text) { ShowAlert(text); }
void WindowReport::HideWindow() { Form1->Hide(); }
void WindowReport::ShowWindow() { Form1->ShowAndBringToFront(); }
void WindowReport::Pause(DWORD ms) { ::Pause(ms); }

void WindowReport::LockChanged(const std::wstring& folder, bool locked) {
    if (folder != BDFolder) return;
    Form1->bDeBlock->SetEnabled(locked);
    Form1->bBlock->SetEnabled(!locked);
}

void WindowReport::ShowConfiguration(const std::wstring& text) { Form1->RzLabel2->SetCaption(text); }
void WindowReport::ShowVersion(const std::wstring& text) { Form1->RzLabel4->SetCaption(text); }
void WindowReport::SetLamp(bool connected) {
    Form1->RzBitBtn3->SetImageIndex(connected ? kPictureConnected : kPictureNotConnected);
}
void WindowReport::SetConnected(bool connected) { IsConnected = connected; }
void WindowReport::SetRowCount(int rows) { Form1->StringGrid1->SetRowCount(rows); }
void WindowReport::SetCell(int col, int row, const std::wstring& text) { Form1->StringGrid1->SetCell(col, row, text); }
