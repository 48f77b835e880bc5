#pragma once
// A run of bdadmin81 whose client is the stand-in 1cv8.exe, recording every run it makes, with
// stand-in infobases of one user to work on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Availability.h"
#include "BdAdminRun.h"
#include "Driver.h"
#include "StandinRecord.h"

inline constexpr wchar_t kUser[] = L"Администратор";
inline constexpr wchar_t kPassword[] = L"пароль \"1\""; // a blank and a quote to pass through
inline constexpr wchar_t kCode[] = L"ШифрДопускаБД";     // the tool's and StandinBase's code
inline constexpr wchar_t kMissingClient[] = L"C:\\нет клиента\\1cv8.exe";

// Windows path of the built stand-in client.
std::wstring StandinClientExe();

class ClientRoad {
public:
    explicit ClientRoad(const std::wstring& clientExe = StandinClientExe());
    ClientRoad(const ClientRoad&) = delete;
    ClientRoad& operator=(const ClientRoad&) = delete;
    // Ends the stand-in runs a failed test left open (a launch window, a long delay).
    ~ClientRoad();

    // A stand-in infobase of kUser, locked or not; controls is the text of its 1Cv8.standin
    // (NoDump=1, LogFixture=..., DelayMs=...).
    std::wstring NewBase(bool locked = false, const std::string& controls = "");
    // The base chosen and kUser authorized (with kPassword or another), as the buttons show.
    void OpenBase(const std::wstring& base, bool locked = false, const std::wstring& password = kPassword);
    std::wstring ChooseNewArchive();

    StandinRecord Record() const { return ReadStandinRecord(recordFile_); }
    // Waits until so many runs have ended; throws when they do not.
    std::vector<RecordedRun> WaitFinishedRuns(size_t count, DWORD timeoutMs = 8000) const;
    // The first run that has begun, by its STARTED line.
    StartedRun WaitStartedRun(DWORD timeoutMs = 8000) const;

private:
    e2e::TempFolder records_{L"bde2e-record"}; // outlives the program and its clients
    std::wstring recordFile_;

public:
    BdAdminRun run;
};

// The client run rule: normal show value, the client's own folder as the working folder (never
// the base's, which office users write).
void ExpectClientRunRule(const RecordedRun& r);

// The alert as the user reads it; an empty text while it is hidden.
std::wstring ShownAlert(DWORD pid);
