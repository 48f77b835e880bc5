#pragma once
// The nightly task as Task Scheduler 2.0 XML, composed by the documented schema (Wine keeps
// neither the triggers nor the actions of a definition built through the API, and reads its XML
// back only up to the first Cyrillic character; the XML is what both take whole).
#include <windows.h>

#include <string>
#include <string_view>

struct TaskPlan {
    std::wstring exe;          // the program's full path
    std::wstring settingsFile; // full path, handed to /backup
    std::wstring user;         // DOMAIN\name: runs it with its stored password
    SYSTEMTIME day{};          // the first day of the trigger (local)
    WORD hour = 2, minute = 0; // local time of each start
    unsigned limitMinutes = 0; // execution time limit
    std::wstring description;
};

// "bdadmin81 — <file name>": one task per settings file name.
std::wstring TaskNameOf(const std::wstring& settingsFile);
// Text for an XML element's content or an attribute in double quotes.
std::wstring XmlEscaped(std::wstring_view text);
// An ISO 8601 duration, as the schema's ExecutionTimeLimit takes it: PT4H15M.
std::wstring DurationText(unsigned minutes);
std::wstring TaskXml(const TaskPlan& plan);
