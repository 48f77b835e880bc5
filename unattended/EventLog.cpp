/*
 * Turns the outcomes of runs into events of the Windows Application log. The public functions pick
 * the kind and the texts, and a shared Report does the writing. A failed write raises nothing
 * here: it becomes a line in the journal the caller passed.
 */
#include "EventLog.h"

#include "base/Error.h"
#include "base/Handle.h"

#include <vector>

namespace {

struct EventSourceTraits {
    using Type = HANDLE;
    // RegisterEventSourceW signals failure with null, not INVALID_HANDLE_VALUE.
    static HANDLE Invalid() noexcept { return nullptr; }
    static void Close(HANDLE h) noexcept { ::DeregisterEventSource(h); }
};
using UniqueEventSource = base::Unique<EventSourceTraits>;

std::wstring OrDash(const std::wstring& text) { return text.empty() ? L"—" : text; }

std::wstring WithoutLeadingBlank(const std::wstring& line) {
    return !line.empty() && line[0] == L' ' ? line.substr(1) : line;
}

} // namespace

// Exit code 19 becomes event 1019, so changing an exit code also changes the ID that monitoring
// watches.
EventKind EventKindOf(BackupExit exit) {
    return {EventTypeOf(SeverityOf(exit)), kEventBase + static_cast<DWORD>(ExitCode(exit))};
}

// "D:\Bases\Trade\" gives "Trade"; "D:\" is trimmed to "D:", which ends in a colon, so the folder
// comes back as it was given.
std::wstring BaseDisplayName(const std::wstring& folder) {
    std::wstring path = folder;
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // A drive root has no name of its own.
    return name.empty() || name.back() == L':' ? folder : name;
}

namespace {

void Report(EventKind kind, const std::vector<std::wstring>& texts, ClientReport& journal) {
    // An empty insertion string leaves a gap in the text; the dash says "not known".
    std::vector<std::wstring> strings;
    for (const std::wstring& text : texts) strings.push_back(OrDash(text));
    // Taken only once `strings` is full: a further push_back could move the texts and leave these
    // pointers dangling.
    std::vector<const wchar_t*> pointers;
    for (const std::wstring& text : strings) pointers.push_back(text.c_str());
    // An unregistered source still writes: the viewer then lacks only the text, not the strings.
    UniqueEventSource source(::RegisterEventSourceW(nullptr, kEventSource));
    if (source && ::ReportEventW(source.get(), kind.type, 0, kind.id, nullptr, static_cast<WORD>(pointers.size()), 0,
                                 pointers.data(), nullptr))
        return;
    // Read before any other call can overwrite it; it belongs to whichever of the two calls
    // failed, as the second is skipped without a source.
    const DWORD code = ::GetLastError();
    journal.Journal(L" Событие " + std::to_wstring(kind.id) + L" не записано в журнал Windows «Приложение»: " +
                    base::SystemErrorText(code));
}

} // namespace

void ReportBackupEvent(const BackupEvent& event, ClientReport& journal) {
    // The order is the contract with the message table: %1 is the base, %4 the log.
    Report(EventKindOf(event.exit), {event.base, event.folder, WithoutLeadingBlank(event.outcome), event.log}, journal);
}

void ReportMailEvent(const std::wstring& failure, const std::wstring& log, ClientReport& journal) {
    Report(kMailNotSentEvent, {failure, log}, journal);
}

void ReportArchiveEvent(bool damaged, const std::wstring& what, const std::wstring& log, ClientReport& journal) {
    Report(damaged ? kArchiveDamagedEvent : kArchiveCheckedEvent, {what, log}, journal);
}
