#include "WindowReport.h"

#include "Journal.h"
#include "Pause.h"
#include "Unit1.h"

namespace {

constexpr int kPictureNotConnected = 0;
constexpr int kPictureConnected = 2;
constexpr wchar_t kUnknown[] = L"Неизвестно";

} // namespace

void WindowReport::Journal(const std::wstring& message) { AddJournal(message); }

void WindowReport::JournalLines(const std::vector<std::wstring>& messages) {
    // A long log would otherwise redraw the memo's scroll bar once per line.
    ui::Memo::Batch batch(*Form1->RzMemo1);
    for (const auto& m : messages) AddJournal(m);
}

void WindowReport::Status(const std::wstring& text) { ShowAlert(text); }
// The window is out of sight while the client runs, and back in front after it.
void WindowReport::ClientRunStarts() { Form1->Hide(); }
void WindowReport::ClientRunEnds() { Form1->ShowAndBringToFront(); }
void WindowReport::Pause(DWORD ms) { ::Pause(ms); }

void WindowReport::LockChanged(const std::wstring& folder, bool locked) {
    if (folder != BDFolder) return;
    Form1->bDeBlock->SetEnabled(locked);
    Form1->bBlock->SetEnabled(!locked);
}

void WindowReport::Connecting() {
    Form1->RzLabel2->SetCaption(L"");
    Form1->RzLabel4->SetCaption(L"");
}

void WindowReport::Connected(const std::wstring& configuration, const std::wstring& version) {
    Form1->RzLabel2->SetCaption(configuration);
    Form1->RzLabel4->SetCaption(version);
    Form1->RzBitBtn3->SetImageIndex(kPictureConnected);
}

void WindowReport::NotConnected() {
    Form1->RzLabel2->SetCaption(kUnknown);
    Form1->RzLabel4->SetCaption(kUnknown);
    Form1->RzBitBtn3->SetImageIndex(kPictureNotConnected);
}

void WindowReport::Disconnected() {
    Form1->RzBitBtn3->SetImageIndex(kPictureNotConnected);
    Form1->RzLabel2->SetCaption(kUnknown);
    Form1->RzLabel4->SetCaption(kUnknown);
    // The grid keeps its header and one empty row.
    Form1->StringGrid1->SetRowCount(2);
    for (int col = 0; col < 3; ++col) Form1->StringGrid1->SetCell(col, 1, L"");
}

// Row 0 is the header: the session of place i is row i + 1, and the rows so far are counted.
void WindowReport::SessionListed(int index) { Form1->StringGrid1->SetRowCount(index + 2); }

void WindowReport::SessionRead(int index, SessionField field, const std::wstring& text) {
    Form1->StringGrid1->SetCell(static_cast<int>(field), index + 1, text);
}

void WindowReport::Conclude(const Outcome& outcome) {
    // These the alert and the journal have told; the rest need the error box.
    const bool told = outcome.failure == Failure::None || outcome.failure == Failure::NotDone ||
                      outcome.failure == Failure::ClientFailed;
    if (!told) throw base::Exception(outcome.reason);
}
