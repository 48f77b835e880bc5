/*
 * Answers two argument-free members with strings taken from the infobase data that the shared
 * connection loaded when it opened.
 */
#include "Metadata.h"

namespace connector {
namespace {

// Must keep the order of kMembers, whose index Call receives.
enum : size_t { kBrief, kVersion };
constexpr Member kMembers[] = {
    {L"КраткаяИнформация", L"BriefInformation", 0},
    {L"Версия", L"Version", 0},
};

} // namespace

Metadata::Metadata(std::shared_ptr<const OpenBase> base) noexcept : DispatchObject(kMembers, std::move(base)) {}

void Metadata::Call(size_t member, const Args&, VARIANT& result) {
    const standin::Infobase& base = Base()->Infobase();
    SetText(result, member == kBrief ? base.brief : base.version);
}

} // namespace connector
