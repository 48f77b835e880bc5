#pragma once
// The letter after a /backup run: one per run, for every base of it, when [Mail] asks for one
// (When=failure: only after a failed night). A letter that cannot be sent changes no exit code:
// it is a line in each base's log, with the server's reply, and an event.
#include <string>
#include <vector>

#include "mail/Letter.h"
#include "mail/MailSettings.h"
#include "ops/BackupExit.h"

// What the letter tells of one base.
struct BaseNight {
    std::wstring name;  // as the administrator knows it
    BackupExit exit = BackupExit::Done;
    std::wstring summary;                 // its outcome, the dump's file included
    std::wstring log;                     // where its journal went; empty when nowhere
    std::vector<std::wstring> lines;      // its journal's lines of this run
};

struct Night {
    std::wstring computer;
    std::wstring settingsFile;
    BackupExit exit = BackupExit::Done;   // the run's
    std::vector<BaseNight> bases;         // empty when the run was refused before any base
    std::wstring refusal;                 // then why, as the journal says
};

// A failed base's last lines of this run that the letter quotes.
inline constexpr size_t kLetterLogLines = 15;

// The subject and text; the addresses are the settings'.
Letter NightLetter(const Night& night, const MailSettings& mail);

// Sends it if When says so. Where it went is the console's; why it did not go is a line in every
// log of the run (logs) and an event.
void SendNightLetter(const Night& night, const SettingsFileValues& values, const std::vector<std::wstring>& logs);

// The name the letters give this computer.
std::wstring ThisComputerName();
