#pragma once
// The main window as the operations report to it: the journal, the alert, hiding and showing,
// the lock buttons, the connection's labels, lamp and grid.
#include "ops/Report.h"

class WindowReport final : public ClientReport, public ConnectionView {
public:
    void Journal(const std::wstring& message) override;
    void JournalLines(const std::vector<std::wstring>& messages) override;
    void Alert(const std::wstring& text) override;
    void HideWindow() override;
    void ShowWindow() override;
    void Pause(DWORD ms) override;
    // The buttons belong to the base chosen now: a base chosen inside the operation's pause keeps its own.
    void LockChanged(const std::wstring& folder, bool locked) override;

    void ShowConfiguration(const std::wstring& text) override;
    void ShowVersion(const std::wstring& text) override;
    void SetLamp(bool connected) override;
    void SetConnected(bool connected) override;
    void SetRowCount(int rows) override;
    void SetCell(int col, int row, const std::wstring& text) override;
};
