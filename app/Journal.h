#pragma once
#include <string>

// Appends one journal line: the time stamp of now followed directly by the message.
void AddJournal(const std::wstring& message);

// Sets the alert popup's message and shows it.
void ShowAlert(const std::wstring& text);
