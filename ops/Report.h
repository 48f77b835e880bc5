#pragma once
// How an operation talks back to whoever runs it: the main window, or the unattended run.
// Operations know no window and no program-wide value; what they show goes through these.
#include <windows.h>

#include <string>
#include <vector>

// The operations through the 1C client: lock, unlock, dump, launch.
class ClientReport {
public:
    // One journal line: the time stamp of now followed directly by the message.
    virtual void Journal(const std::wstring& message) = 0;
    // Many lines at once, the client's log: a window puts them in as one piece.
    virtual void JournalLines(const std::vector<std::wstring>& messages) {
        for (const auto& m : messages) Journal(m);
    }
    virtual void Alert(const std::wstring& text) = 0;
    // The main window out of sight while the client runs, and back in front after it.
    virtual void HideWindow() = 0;
    virtual void ShowWindow() = 0;
    // The wait before each client run; a window keeps handling its messages meanwhile.
    virtual void Pause(DWORD ms) = 0;
    // The lock of this base was set (true) or lifted: the lock buttons follow it.
    virtual void LockChanged(const std::wstring& folder, bool locked) = 0;

protected:
    ~ClientReport() = default;
};

// The connection's information area: the two value labels, the lamp, the sessions grid.
class ConnectionView {
public:
    virtual void Journal(const std::wstring& message) = 0;
    virtual void Pause(DWORD ms) = 0;
    virtual void ShowConfiguration(const std::wstring& text) = 0;
    virtual void ShowVersion(const std::wstring& text) = 0;
    virtual void SetLamp(bool connected) = 0;
    // The program-wide IsConnected.
    virtual void SetConnected(bool connected) = 0;
    virtual void SetRowCount(int rows) = 0;
    virtual void SetCell(int col, int row, const std::wstring& text) = 0;

protected:
    ~ConnectionView() = default;
};
