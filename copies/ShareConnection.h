#pragma once
// A share reached with other credentials than the run's: connected for the run through the
// system's network provider, with no drive letter, and disconnected after.
#include <windows.h>

#include <memory>
#include <string>

// The system's side, replaceable where there is no network to connect to.
class ShareConnector {
public:
    virtual ~ShareConnector() = default;
    // WNetAddConnection2W's result.
    virtual DWORD Connect(const std::wstring& share, const std::wstring& user, const std::wstring& password) = 0;
    virtual void Disconnect(const std::wstring& share) = 0;
};

std::unique_ptr<ShareConnector> SystemShareConnector();

// "\\server\share" of a path under a share ("\\server\share\folder..."); empty for any other path.
std::wstring ShareOf(const std::wstring& path);

// Connected while it lives; nothing to do for a path that is not a share's or with no user.
class ShareSession {
public:
    ShareSession() = default;
    // Raises base::SystemError with the system's reason (the password never in it).
    ShareSession(ShareConnector& connector, const std::wstring& path, const std::wstring& user,
                 const std::wstring& password);
    ShareSession(ShareSession&& o) noexcept;
    ShareSession& operator=(ShareSession&& o) noexcept;
    ShareSession(const ShareSession&) = delete;
    ShareSession& operator=(const ShareSession&) = delete;
    ~ShareSession();

private:
    void End() noexcept;
    ShareConnector* connector_ = nullptr;
    std::wstring share_;
};
