/*
 * Ranks the archive's dumps by the time they were made, passes over those beyond the retention
 * count or already recorded at the destination with the same name, hash and size, and returns the
 * rest with tonight's moved to the end.
 */
#include "copies/CopyChoice.h"

#include <algorithm>

namespace {

ULONGLONG Ticks(FILETIME t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

bool SameName(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

} // namespace

std::vector<LedgerEntry> CopiesToMake(const std::vector<LedgerEntry>& dumps, const std::vector<LedgerEntry>& copies,
                                      unsigned keep, const std::wstring& tonight) {
    std::vector<size_t> order(dumps.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Newest made first; of two made at one moment the later line is the newer, as for Keep.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const ULONGLONG ta = Ticks(dumps[a].made), tb = Ticks(dumps[b].made);
        return ta != tb ? ta > tb : a > b;
    });
    const auto present = [&](const LedgerEntry& d) {
        return std::any_of(copies.begin(), copies.end(), [&](const LedgerEntry& c) {
            return SameName(c.name, d.name) && c.sha256 == d.sha256 && c.size == d.size;
        });
    };
    std::vector<LedgerEntry> make;
    const LedgerEntry* last = nullptr;
    unsigned counted = 0;
    for (size_t i : order) {
        const LedgerEntry& d = dumps[i];
        const bool isTonight = SameName(d.name, tonight);
        // With keep 3, two other dumps get past this test and the next meets 2 + 1 >= 3; with keep
        // 1 none does. The place is held back even when tonight's dump is not in the list.
        if (!isTonight && keep > 0 && counted + 1 >= keep) continue; // one place stays tonight's
        if (!isTonight) ++counted;
        // Tested after the counting, so a dump the destination already has still uses up a place.
        if (present(d)) continue;
        if (isTonight) last = &d;
        else make.push_back(d);
    }
    if (last) make.push_back(*last);
    return make;
}
