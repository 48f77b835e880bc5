/*
 * Serves a stored copy of the sessions by count and by zero-based index, with a new SessionInfo
 * for each successful Get. The controls are read again on every call, so the reported count can
 * change while the stored sessions do not.
 */
#include "SessionList.h"

#include "SessionInfo.h"

#include <algorithm>

namespace connector {
namespace {

enum : size_t { kCount, kGet };
constexpr Member kMembers[] = {
    {L"Count", L"Количество", 0},
    {L"Get", L"Получить", 1},
};

} // namespace

SessionList::SessionList(std::shared_ptr<const OpenBase> base, std::vector<standin::Session> sessions) noexcept
    : DispatchObject(kMembers, std::move(base)), sessions_(std::move(sessions)) {}

void SessionList::Call(size_t member, const Args& args, VARIANT& result) {
    // A hostile count (SessionCount=) is answered with the last session over and over.
    const long long claimed = standin::ReadControls(Base()->Folder()).sessionCount;
    // A negative value means no override; 0 is an override and makes the list look empty.
    const long long count = claimed >= 0 ? claimed : static_cast<long long>(sessions_.size());
    if (member == kCount) {
        SetInteger(result, static_cast<LONG>(count));
        return;
    }
    long long index = args.Integer(0);
    // The test for an empty vector also keeps size() - 1 below from wrapping around.
    if (index < 0 || index >= count || sessions_.empty()) throw Fault(DISP_E_BADINDEX, L"Индекс за границами диапазона");
    // With 3 sessions and a claimed count of 10, index 7 becomes 2.
    const size_t real = std::min(static_cast<size_t>(index), sessions_.size() - 1);
    SetObject(result, new SessionInfo(Base(), sessions_[real]));
}

} // namespace connector
