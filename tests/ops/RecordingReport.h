/*
 * Turns each call into one tagged string in a single list, so a test can compare steps, client
 * runs, lock states and journal lines by content and order. A block of log lines leaves only its
 * count there, as in "lines:2", while its text goes to a second list.
 */
#pragma once
// A report that writes down what an operation tells it, in order.
#include <string>
#include <vector>

#include "ops/Report.h"

using Events = std::vector<std::wstring>;

inline const wchar_t* StepName(ops::Step step) {
    switch (step) {
    case ops::Step::Lock: return L"lock";
    case ops::Step::Unlock: return L"unlock";
    case ops::Step::Dump: return L"dump";
    case ops::Step::Launch: return L"launch";
    case ops::Step::Trial: return L"trial";
    }
    // Reached only by a value outside the cases above.
    return L"?";
}

class RecordingReport final : public ClientReport {
public:
    void StepStarts(ops::Step step) override { events.push_back(std::wstring(L"starts:") + StepName(step)); }
    void ClientRunStarts(ops::Step step) override { events.push_back(std::wstring(L"run starts:") + StepName(step)); }
    void ClientRunEnds() override { events.push_back(L"run ends"); }
    void LockSeen(const std::wstring& folder, bool present) override {
        events.push_back(std::wstring(present ? L"locked:" : L"unlocked:") + folder);
    }
    void StepEnds(ops::Step step, bool done) override {
        events.push_back(std::wstring(done ? L"done:" : L"not done:") + StepName(step));
    }
    Events events;
    std::vector<std::wstring> lines; // as written after the time stamp

private:
    // Adds no space after the tag; one seen in an entry came with the text.
    void Line(const std::wstring& text) override { events.push_back(L"journal:" + text); }
    void Lines(const std::vector<std::wstring>& texts) override {
        events.push_back(L"lines:" + std::to_wstring(texts.size()));
        // Replaces the earlier block, so only the last one can be read back.
        lines = texts;
    }
};
