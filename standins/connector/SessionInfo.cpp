/*
 * Presents one session record to the caller as an object whose user member gives a further object
 * and whose other members give a text and a date. The member table is picked once, in the
 * constructor, from the controls in the base's folder. Both classes pass on the shared connection
 * pointer, so a user object held alone still keeps the session open.
 */
#include "SessionInfo.h"

namespace connector {
namespace {

// All three session tables must keep this order, because Call switches on the index whichever
// table was chosen.
enum : size_t { kUser, kApplication, kStarted };
constexpr Member kSessionMembers[] = {
    {L"User", L"Пользователь", 0},
    {L"ApplicationName", L"ИмяПриложения", 0},
    {L"SessionStarted", L"НачалоСеанса", 0},
};
// Connection objects of the 8.1 platform name the start of a connection differently.
constexpr Member kConnectionMembers[] = {
    {L"User", L"Пользователь", 0},
    {L"ApplicationName", L"ИмяПриложения", 0},
    {L"ConnectionStarted", nullptr, 0},
};
constexpr Member kRussianConnectionMembers[] = {
    {L"User", L"Пользователь", 0},
    {L"ApplicationName", L"ИмяПриложения", 0},
    {L"НачалоСоединения", nullptr, 0},
};

// The element's members as the base's test controls ask (SessionStart=<name>).
std::span<const Member> MembersFor(const std::shared_ptr<const OpenBase>& base) {
    // Stays empty when there is no base or the controls cannot be read, and the usual table is
    // then used.
    std::wstring start;
    try {
        if (base) start = standin::ReadControls(base->Folder()).sessionStart;
    } catch (const standin::Error&) {
    }
    if (SameName(start, L"ConnectionStarted")) return kConnectionMembers;
    if (SameName(start, L"НачалоСоединения")) return kRussianConnectionMembers;
    return kSessionMembers;
}

constexpr Member kUserMembers[] = {{L"Name", L"Имя", 0}};

} // namespace

// The pointer is copied, not moved, because MembersFor reads it in the same argument list and the
// order of evaluation is not fixed.
SessionInfo::SessionInfo(std::shared_ptr<const OpenBase> base, standin::Session session)
    : DispatchObject(MembersFor(base), base), session_(std::move(session)) {}

void SessionInfo::Call(size_t member, const Args&, VARIANT& result) {
    switch (member) {
    case kUser:
        SetObject(result, new SessionUser(Base(), session_.user));
        break;
    case kApplication:
        SetText(result, session_.application);
        break;
    case kStarted:
        SetDate(result, session_.started);
        break;
    }
}

SessionUser::SessionUser(std::shared_ptr<const OpenBase> base, std::wstring name) noexcept
    : DispatchObject(kUserMembers, std::move(base)), name_(std::move(name)) {}

void SessionUser::Call(size_t, const Args&, VARIANT& result) { SetText(result, name_); }

} // namespace connector
