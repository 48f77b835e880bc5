#pragma once
// A stand-in infobase in a folder of the run, as the stand-in connector reads it: its users,
// the lock marker, the sessions file and the controls that make a connector member fail.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "BdAdminRun.h"
#include "Driver.h"
#include "standins/infobase/Infobase.h"
#include "base/Text.h"

// A session as the sessions file holds it: the connector's application name, local start time.
struct FixedSession {
    std::wstring user;
    std::wstring application;
    SYSTEMTIME started;
};

class StandinBase {
public:
    explicit StandinBase(BdAdminRun& run, const std::wstring& label = L"База данных 1С",
                         std::vector<standin::User> users = {{L"Администратор", L"Пароль 1"}})
        : folder_(run.NewFolder(label)) {
        standin::Save(folder_, {kBrief, kVersion, L"ШифрДопускаБД", std::move(users)});
    }

    static constexpr wchar_t kBrief[] = L"Бухгалтерия предприятия, редакция 1.6";
    static constexpr wchar_t kVersion[] = L"1.6.12.5";

    const std::wstring& Folder() const noexcept { return folder_; }

    void Lock() const { standin::Lock(folder_, L"ШифрДопускаБД", L"Выполняется обслуживание"); }

    // Every later call of these members fails; an empty list lets them all work again.
    void FailMembers(std::initializer_list<const wchar_t*> members) const {
        std::string text;
        for (const wchar_t* m : members) text += "Fail=" + base::WideToUtf8(m) + "\r\n";
        e2e::WriteFileUtf8(standin::ControlsFile(folder_), text);
    }

    // Replaces the sessions, the connector's own included. Their processes never end (pid 0).
    void WriteSessions(const std::vector<FixedSession>& sessions) { WriteSessionsAfter("", sessions); }
    // Adds sessions after those the file holds.
    void AddSessions(const std::vector<FixedSession>& sessions) {
        for (const auto& s : Sessions()) lastId_ = std::max(lastId_, s.id);
        WriteSessionsAfter(e2e::ReadFileBytes(standin::SessionsFile(folder_)), sessions);
    }

    // Sessions as the connector sees them now.
    std::vector<standin::Session> Sessions() const { return standin::ReadSessions(folder_); }

private:
    void WriteSessionsAfter(std::string text, const std::vector<FixedSession>& sessions) {
        if (!text.empty() && text.back() != '\n') text += "\r\n";
        for (const auto& s : sessions) {
            wchar_t started[32];
            swprintf(started, 32, L"%04u-%02u-%02u %02u:%02u:%02u", s.started.wYear, s.started.wMonth, s.started.wDay,
                     s.started.wHour, s.started.wMinute, s.started.wSecond);
            text += base::WideToUtf8(std::to_wstring(++lastId_) + L"\t" + s.user + L"\t" + s.application + L"\t" +
                                   started + L"\t0\r\n");
        }
        e2e::WriteFileUtf8(standin::SessionsFile(folder_), text);
    }

    std::wstring folder_;
    int lastId_ = 1000;
};
