/*
 * Connects to a network share under a given user and ties the connection to an object's lifetime.
 * A session cuts the path down to its share, connects through the connector it is given, and
 * disconnects through the same one when it ends. The connector is kept by address, so it must
 * outlive the session.
 */
#include "copies/ShareConnection.h"

#include <winnetwk.h>

#include <utility>

#include "base/Error.h"

namespace {

class SystemConnector final : public ShareConnector {
public:
    DWORD Connect(const std::wstring& share, const std::wstring& user, const std::wstring& password) override {
        NETRESOURCEW resource{};
        resource.dwType = RESOURCETYPE_DISK;
        resource.lpRemoteName = const_cast<wchar_t*>(share.c_str());
        // No local name: the run reaches the share by its UNC path, and no drive letter is left behind.
        return ::WNetAddConnection2W(&resource, password.c_str(), user.c_str(), CONNECT_TEMPORARY);
    }
    // TRUE drops the connection even while files on the share are still open.
    void Disconnect(const std::wstring& share) override { ::WNetCancelConnection2W(share.c_str(), 0, TRUE); }
};

} // namespace

std::unique_ptr<ShareConnector> SystemShareConnector() { return std::make_unique<SystemConnector>(); }

std::wstring ShareOf(const std::wstring& path) {
    if (path.size() < 5 || path[0] != L'\\' || path[1] != L'\\' || path[2] == L'?' || path[2] == L'.') return {};
    // For "\\srv\docs\a" the server name ends at index 5 and the share name at 10, so the first 10
    // characters, "\\srv\docs", are returned. With nothing after the share the search gives npos
    // and substr keeps the whole path.
    const size_t server = path.find(L'\\', 2);
    if (server == std::wstring::npos || server == 2) return {};
    const size_t share = path.find(L'\\', server + 1);
    if (share == server + 1) return {};
    return path.substr(0, share);
}

ShareSession::ShareSession(ShareConnector& connector, const std::wstring& path, const std::wstring& user,
                           const std::wstring& password) {
    const std::wstring share = ShareOf(path);
    if (share.empty() || user.empty()) return;
    const DWORD result = connector.Connect(share, user, password);
    const std::wstring what = L"Не удалось подключиться к общей папке " + share + L" от имени " + user;
    // Windows holds one set of credentials per server and session: another's connection refuses ours.
    if (result == ERROR_SESSION_CREDENTIAL_CONFLICT)
        throw base::SystemError(result, what + L" (к серверу уже есть подключение от имени другого пользователя)");
    if (result != NO_ERROR) throw base::SystemError(result, what);
    // Set only after a successful connect: a null connector_ means there is nothing to disconnect.
    connector_ = &connector;
    share_ = share;
}

ShareSession::ShareSession(ShareSession&& o) noexcept
    : connector_(std::exchange(o.connector_, nullptr)), share_(std::move(o.share_)) {}

ShareSession& ShareSession::operator=(ShareSession&& o) noexcept {
    if (this != &o) {
        // The connection already held is ended first, or its share would be forgotten while still
        // connected.
        End();
        connector_ = std::exchange(o.connector_, nullptr);
        share_ = std::move(o.share_);
    }
    return *this;
}

ShareSession::~ShareSession() { End(); }

void ShareSession::End() noexcept {
    if (connector_) connector_->Disconnect(share_);
    connector_ = nullptr;
}
