#pragma once
// One operation at a time on an infobase, across processes, Windows sessions and the computers
// that share its folder: a file of ours in the base's folder, held open without write sharing for
// as long as the operation runs and deleted when it is closed, also when its process dies. It
// holds a line saying who holds it, which another side reads to name what keeps it waiting.
#include <optional>
#include <string>
#include <variant>

#include "base/Handle.h"

inline constexpr wchar_t kBaseGuardName[] = L"bdadmin81-busy.lock";

class BaseGuard {
public:
    BaseGuard(BaseGuard&&) noexcept = default;
    BaseGuard& operator=(BaseGuard&&) noexcept = default;

    // Who holds a base that is busy: the holder's own line, or what is known without it.
    struct Busy {
        std::wstring holder;
    };
    // Takes the base in `folder` for the operation `what` (for the line other sides read); Busy
    // when another operation holds it. Raises base::SystemError when the file cannot be made at all,
    // ForeignFile naming it when the name holds what is no guard of ours (a folder, a link).
    static std::variant<BaseGuard, Busy> Take(const std::wstring& folder, const std::wstring& what);

private:
    explicit BaseGuard(base::UniqueFile file) : file_(std::move(file)) {}
    base::UniqueFile file_;
};

// The line a guard holds: the operation, this process and computer, the Windows user, the time.
std::wstring GuardLine(const std::wstring& what);
