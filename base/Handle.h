#pragma once
// RAII owners of the system's handles and memory that need no window: one template, an alias per
// close function. Copies are deleted. The window and GDI kinds are in ui/Handle.h.
#include <windows.h>
#include <objbase.h>
#include <utility>

namespace base {

template <class Traits>
class Unique {
public:
    using Type = typename Traits::Type;
    Unique() noexcept = default;
    explicit Unique(Type h) noexcept : h_(h) {}
    Unique(Unique&& o) noexcept : h_(o.release()) {}
    Unique& operator=(Unique&& o) noexcept { reset(o.release()); return *this; }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    ~Unique() { reset(); }

    Type get() const noexcept { return h_; }
    explicit operator bool() const noexcept { return h_ != Traits::Invalid(); }
    Type release() noexcept { return std::exchange(h_, Traits::Invalid()); }
    void reset(Type h = Traits::Invalid()) noexcept {
        Type old = std::exchange(h_, h);
        if (old != Traits::Invalid()) Traits::Close(old);
    }
    // Closes what is held and hands out the slot for an API that writes a new handle.
    Type* put() noexcept { reset(); return &h_; }

private:
    Type h_ = Traits::Invalid();
};

template <class T, auto CloseFn>
struct NullTraits {
    using Type = T;
    static constexpr T Invalid() noexcept { return nullptr; }
    static void Close(T h) noexcept { CloseFn(h); }
};

struct FindTraits {
    using Type = HANDLE;
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) noexcept { ::FindClose(h); }
};

struct FileTraits {
    using Type = HANDLE;
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) noexcept { ::CloseHandle(h); }
};

using UniqueHandle = Unique<NullTraits<HANDLE, &::CloseHandle>>;
using UniqueFile = Unique<FileTraits>;
using UniqueFind = Unique<FindTraits>;
using UniqueModule = Unique<NullTraits<HMODULE, &::FreeLibrary>>;
// What the shell and COM hand out from CoTaskMemAlloc.
using UniqueCoTaskString = Unique<NullTraits<wchar_t*, &::CoTaskMemFree>>;
// What the system hands out from LocalAlloc (FormatMessage, CryptProtectData).
template <class T>
using UniqueLocal = Unique<NullTraits<T*, &::LocalFree>>;

// Both handles of a started process; the process handle is closed first.
class UniqueProcessInformation {
public:
    UniqueProcessInformation() noexcept = default;
    UniqueProcessInformation(UniqueProcessInformation&& o) noexcept : pi_(std::exchange(o.pi_, {})) {}
    UniqueProcessInformation& operator=(UniqueProcessInformation&& o) noexcept {
        if (this != &o) {
            reset();
            pi_ = std::exchange(o.pi_, {});
        }
        return *this;
    }
    UniqueProcessInformation(const UniqueProcessInformation&) = delete;
    UniqueProcessInformation& operator=(const UniqueProcessInformation&) = delete;
    ~UniqueProcessInformation() { reset(); }
    PROCESS_INFORMATION* put() noexcept { reset(); return &pi_; }
    const PROCESS_INFORMATION& get() const noexcept { return pi_; }
    void reset() noexcept {
        if (pi_.hProcess) ::CloseHandle(pi_.hProcess);
        if (pi_.hThread) ::CloseHandle(pi_.hThread);
        pi_ = {};
    }

private:
    PROCESS_INFORMATION pi_{};
};

} // namespace base
