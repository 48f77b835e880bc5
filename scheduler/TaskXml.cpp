/*
 * Builds the text of a task definition from a TaskPlan, with one daily trigger and one action that
 * starts the program with /backup and the settings file. TaskXml lays out the fixed frame and puts
 * the plan's values in through Element, which escapes them, so an ampersand in a path or name
 * cannot break the document. The small helpers turn the plan's day, time limit and program path
 * into the forms the schema expects. Nothing here touches the scheduler or the disk.
 */
#include "scheduler/TaskXml.h"

#include <cwchar>

// The folder is dropped: D:\jobs\night.ini gives "bdadmin81 — night.ini", and a file of that name
// in another folder gives the same task name.
std::wstring TaskNameOf(const std::wstring& settingsFile) {
    const size_t slash = settingsFile.find_last_of(L"\\/");
    return L"bdadmin81 — " + (slash == std::wstring::npos ? settingsFile : settingsFile.substr(slash + 1));
}

std::wstring XmlEscaped(std::wstring_view text) {
    std::wstring out;
    // One pass over the input, so the ampersand that starts a replacement is not escaped a second
    // time.
    for (const wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        case L'\'': out += L"&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::wstring DurationText(unsigned minutes) {
    std::wstring text = L"PT";
    if (minutes >= 60) text += std::to_wstring(minutes / 60) + L"H";
    // Zero minutes are left out after whole hours but kept when there are no hours, since PT alone
    // is no duration: 255 gives PT4H15M, 120 gives PT2H, 0 gives PT0M.
    if (minutes % 60 || minutes < 60) text += std::to_wstring(minutes % 60) + L"M";
    return text;
}

namespace {

std::wstring Element(const wchar_t* name, const std::wstring& content) {
    return std::wstring(L"<") + name + L">" + XmlEscaped(content) + L"</" + name + L">";
}

std::wstring StartBoundary(const TaskPlan& plan) {
    // Local time without a zone: the task starts at that hour whatever the time zone's rules.
    wchar_t text[32];
    ::swprintf(text, 32, L"%04u-%02u-%02uT%02u:%02u:00", plan.day.wYear, plan.day.wMonth, plan.day.wDay, plan.hour,
               plan.minute);
    return text;
}

std::wstring FolderOf(const std::wstring& path) {
    // C:\app.exe has its last separator at index 2, so three characters are kept; a bare C: would
    // mean the drive's current folder. C:\bin\app.exe gives C:\bin.
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return path;
    // A drive root keeps its separator.
    return path.substr(0, slash == 2 && path[1] == L':' ? 3 : slash);
}

} // namespace

std::wstring TaskXml(const TaskPlan& plan) {
    const std::wstring nl = L"\r\n";
    // The id of the Principal and the Context of Actions must stay equal, as that ties the action
    // to the account. IgnoreNew drops a start while the previous run is still going;
    // StartWhenAvailable makes up for a missed start. The program and the settings file are quoted
    // so that a path with spaces stays in one piece.
    return L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + nl +
           L"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">" + nl +
           L"  <RegistrationInfo>" + nl +
           L"    " + Element(L"Author", plan.user) + nl +
           L"    " + Element(L"Description", plan.description) + nl +
           L"  </RegistrationInfo>" + nl +
           L"  <Triggers>" + nl +
           L"    <CalendarTrigger>" + nl +
           L"      " + Element(L"StartBoundary", StartBoundary(plan)) + nl +
           L"      <Enabled>true</Enabled>" + nl +
           L"      <ScheduleByDay><DaysInterval>1</DaysInterval></ScheduleByDay>" + nl +
           L"    </CalendarTrigger>" + nl +
           L"  </Triggers>" + nl +
           L"  <Principals>" + nl +
           L"    <Principal id=\"Author\">" + nl +
           L"      " + Element(L"UserId", plan.user) + nl +
           // The stored password gives the run the user's DPAPI keys and the network; S4U gives neither.
           L"      <LogonType>Password</LogonType>" + nl +
           L"      <RunLevel>LeastPrivilege</RunLevel>" + nl +
           L"    </Principal>" + nl +
           L"  </Principals>" + nl +
           L"  <Settings>" + nl +
           L"    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>" + nl +
           // A server on a UPS may report a battery: the night runs all the same.
           L"    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>" + nl +
           L"    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>" + nl +
           L"    <StartWhenAvailable>true</StartWhenAvailable>" + nl +
           L"    <AllowStartOnDemand>true</AllowStartOnDemand>" + nl +
           L"    <Enabled>true</Enabled>" + nl +
           L"    " + Element(L"ExecutionTimeLimit", DurationText(plan.limitMinutes)) + nl +
           L"  </Settings>" + nl +
           L"  <Actions Context=\"Author\">" + nl +
           L"    <Exec>" + nl +
           L"      " + Element(L"Command", L"\"" + plan.exe + L"\"") + nl +
           L"      " + Element(L"Arguments", L"/backup \"" + plan.settingsFile + L"\"") + nl +
           L"      " + Element(L"WorkingDirectory", FolderOf(plan.exe)) + nl +
           L"    </Exec>" + nl +
           L"  </Actions>" + nl +
           L"</Task>" + nl;
}
