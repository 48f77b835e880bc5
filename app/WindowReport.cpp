#include "WindowReport.h"

#include "Journal.h"
#include "Pause.h"
#include "Unit1.h"

namespace {

constexpr int kPictureNotConnected = 0;
constexpr int kPictureConnected = 2;
constexpr wchar_t kUnknown[] = L"Неизвестно";
constexpr DWORD kPauseBeforeRunMs = 2000;

// The alert while the client runs for a step; none for a launch.
const wchar_t* RunningText(ops::Step step) {
    switch (step) {
    case ops::Step::Lock: return L"Выполняется блокировка БД";
    case ops::Step::Unlock: return L"Выполняется разблокировка БД";
    case ops::Step::Dump: return L"Выполняется архивирование баз данных 1С";
    default: return nullptr;
    }
}

const wchar_t* EndText(ops::Step step, bool done) {
    switch (step) {
    case ops::Step::Lock: return done ? L"Блокировка БД завершена" : L"Блокировка БД не выполнена";
    case ops::Step::Unlock: return done ? L"Разблокировка БД завершена" : L"Разблокировка БД не выполнена";
    case ops::Step::Dump: return done ? L"Архивирование базы данных завершено" : L"Архивирование базы данных не выполнено";
    default: return nullptr;
    }
}

} // namespace

void WindowReport::Line(const std::wstring& text) { AddJournal(text); }

void WindowReport::Lines(const std::vector<std::wstring>& texts) {
    // A long log would otherwise redraw the memo's scroll bar once per line.
    ui::Memo::Batch batch(*Form1->RzMemo1);
    for (const auto& t : texts) AddJournal(t);
}

void WindowReport::StepStarts(ops::Step step) {
    if (step == ops::Step::Dump) ShowAlert(L"Выполняется архивирование базы данных. Пожалуйста, подождите.");
}

// The window is out of sight while the client runs, and back in front after it.
void WindowReport::ClientRunStarts(ops::Step step) {
    Form1->Hide();
    if (const wchar_t* text = RunningText(step)) ShowAlert(text);
    ::Pause(kPauseBeforeRunMs);
}

void WindowReport::ClientRunEnds() { Form1->ShowAndBringToFront(); }

void WindowReport::LockSeen(const std::wstring& folder, bool present) {
    if (folder != BDFolder) return;
    Form1->bDeBlock->SetEnabled(present);
    Form1->bBlock->SetEnabled(!present);
}

void WindowReport::StepEnds(ops::Step step, bool done) {
    if (const wchar_t* text = EndText(step, done)) ShowAlert(text);
}

void WindowReport::Pause(DWORD ms) { ::Pause(ms); }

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

void WindowReport::Conclude(const ops::Outcome& outcome) {
    // These the alert and the journal have told; the rest need the error box.
    const bool told = outcome.failure == ops::Failure::None || outcome.failure == ops::Failure::NotDone ||
                      outcome.failure == ops::Failure::ClientFailed;
    if (!told) throw base::Exception(outcome.reason);
}
