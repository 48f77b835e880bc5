#include "Connector.h"

#include "Connection.h"
#include "ConnectionString.h"

namespace connector {
namespace {

enum : size_t { kConnect };
constexpr Member kMembers[] = {{L"Connect", nullptr, 1}};

} // namespace

Connector::Connector() noexcept : DispatchObject(kMembers, nullptr) {}

void Connector::Call(size_t, const Args& args, VARIANT& result) {
    ConnectionFields fields = ParseConnectionString(args.Text(0));
    // The connector has no base of its own: the controls are those of the base being opened.
    if (!fields.file.empty() && Injected(fields.file, kMembers[kConnect], result)) return;
    auto base = std::make_shared<const OpenBase>(fields);
    SetObject(result, new Connection(std::move(base)));
}

} // namespace connector
