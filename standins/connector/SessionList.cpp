#include "SessionList.h"

#include "SessionInfo.h"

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
    if (member == kCount) {
        SetInteger(result, static_cast<LONG>(sessions_.size()));
        return;
    }
    long long index = args.Integer(0);
    if (index < 0 || index >= static_cast<long long>(sessions_.size()))
        throw Fault(DISP_E_BADINDEX, L"Индекс за границами диапазона");
    SetObject(result, new SessionInfo(Base(), sessions_[static_cast<size_t>(index)]));
}

} // namespace connector
