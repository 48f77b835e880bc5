/*
 * Writes each call as one string with a prefix for its kind into a single list, so a test can
 * compare the order of different calls as well as their content. A batch of lines leaves only its
 * count there; the texts themselves are kept apart and replaced by the next batch.
 */
#pragma once
// A report that writes down what an operation tells it, in order; its pauses take no time.
#include <string>
#include <vector>

#include "ops/Report.h"

using Events = std::vector<std::wstring>;

class RecordingReport final : public ClientReport {
public:
    void Journal(const std::wstring& message) override { events.push_back(L"journal:" + message); }
    void JournalLines(const std::vector<std::wstring>& messages) override {
        events.push_back(L"lines:" + std::to_wstring(messages.size()));
        lines = messages;
    }
    void Status(const std::wstring& text) override { events.push_back(L"status:" + text); }
    void ClientRunStarts() override { events.push_back(L"run starts"); }
    void ClientRunEnds() override { events.push_back(L"run ends"); }
    void Pause(DWORD ms) override { events.push_back(L"pause:" + std::to_wstring(ms)); }
    void LockChanged(const std::wstring& folder, bool locked) override {
        // Only the folder follows the prefix: "locked:C:\base" for a lock, "unlocked:C:\base" when
        // it is lifted.
        events.push_back(std::wstring(locked ? L"locked:" : L"unlocked:") + folder);
    }
    Events events;
    std::vector<std::wstring> lines;
};
