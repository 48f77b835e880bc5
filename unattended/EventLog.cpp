#include "EventLog.h"

#include "base/Error.h"
#include "base/Handle.h"

namespace {

struct EventSourceTraits {
    using Type = HANDLE;
    static HANDLE Invalid() noexcept { return nullptr; }
    static void Close(HANDLE h) noexcept { ::DeregisterEventSource(h); }
};
using UniqueEventSource = base::Unique<EventSourceTraits>;

std::wstring OrDash(const std::wstring& text) { return text.empty() ? L"—" : text; }

std::wstring WithoutLeadingBlank(const std::wstring& line) {
    return !line.empty() && line[0] == L' ' ? line.substr(1) : line;
}

} // namespace

EventKind EventKindOf(BackupExit exit) {
    const DWORD id = kEventBase + static_cast<DWORD>(exit);
    if (exit == BackupExit::Done) return {EVENTLOG_INFORMATION_TYPE, id};
    if (exit == BackupExit::LockedByOthers) return {EVENTLOG_WARNING_TYPE, id};
    return {EVENTLOG_ERROR_TYPE, id};
}

std::wstring BaseDisplayName(const std::wstring& folder) {
    std::wstring path = folder;
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // A drive root has no name of its own.
    return name.empty() || name.back() == L':' ? folder : name;
}

void ReportBackupEvent(const BackupEvent& event, ClientReport& journal) {
    const EventKind kind = EventKindOf(event.exit);
    // An empty insertion string leaves a gap in the text; the dash says "not known".
    const std::wstring strings[] = {OrDash(event.base), OrDash(event.folder), OrDash(WithoutLeadingBlank(event.outcome)),
                                    OrDash(event.log)};
    const wchar_t* pointers[] = {strings[0].c_str(), strings[1].c_str(), strings[2].c_str(), strings[3].c_str()};
    // An unregistered source still writes: the viewer then lacks only the text, not the strings.
    UniqueEventSource source(::RegisterEventSourceW(nullptr, kEventSource));
    if (source && ::ReportEventW(source.get(), kind.type, 0, kind.id, nullptr, 4, 0, pointers, nullptr)) return;
    const DWORD code = ::GetLastError();
    journal.Journal(L" Событие " + std::to_wstring(kind.id) + L" не записано в журнал Windows «Приложение»: " +
                    base::SystemErrorText(code));
}
