/*
 * Polls the journal until its messages equal the expected list, in order and number, and on
 * time-out reports both lists. The last reading that succeeded is kept for that report.
 */
#include "JournalWait.h"

#include "Journal.h"
#include "base/Text.h"

using namespace e2e;

namespace {

std::string Quoted(const std::vector<std::wstring>& messages) {
    std::string out;
    for (const auto& m : messages) out += "\n  \"" + base::WideToUtf8(m) + "\"";
    return out.empty() ? " (none)" : out;
}

} // namespace

::testing::AssertionResult JournalBecomes(const BdAdminRun& run, const std::vector<std::wstring>& expected,
                                          DWORD timeoutMs) {
    std::vector<std::wstring> seen;
    const bool came = WaitUntil(
        [&] {
            try {
                seen = JournalMessages(run);
            } catch (const DriverError&) {
                // A failed read counts as not yet: seen stays as it was and the next poll tries
                // again.
                return false;
            }
            return seen == expected;
        },
        timeoutMs);
    if (came) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "journal messages:" << Quoted(seen) << "\nexpected:" << Quoted(expected);
}
