/*
 * Ties COM resources to C++ scopes, so that leaving a scope, also by an exception, releases them.
 * The pointer, string and VARIANT wrappers can be moved but not copied, which leaves one owner for
 * each reference or string. Their put methods free the old content and expose the slot for an API
 * to fill, while get only lends it. Wrappers that hold objects must be emptied before the thread's
 * ComApartment ends.
 */
#pragma once
// COM ownership: interface pointers, BSTR, VARIANT, and the apartment of the thread.
#include <windows.h>
#include <oleauto.h>
#include <string>
#include <string_view>
#include <utility>

namespace base {

template <class I>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    // The source is emptied before reset stores the pointer, so moving an object onto itself keeps
    // its reference.
    ComPtr& operator=(ComPtr&& o) noexcept { reset(std::exchange(o.p_, nullptr)); return *this; }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { reset(); }

    // Takes over a reference the caller already owns.
    static ComPtr Attach(I* p) noexcept { ComPtr c; c.p_ = p; return c; }
    I* get() const noexcept { return p_; }
    I* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    // Takes over p without AddRef. The new pointer is stored before the old one is released, so
    // code that Release sets off never finds the dying pointer here.
    void reset(I* p = nullptr) noexcept {
        I* old = std::exchange(p_, p);
        if (old) old->Release();
    }
    // Releases what is held, then hands out the slot for an API that returns a new reference.
    I** put() noexcept { reset(); return &p_; }
    void** put_void() noexcept { return reinterpret_cast<void**>(put()); }

private:
    I* p_ = nullptr;
};

class Bstr {
public:
    Bstr() noexcept = default;
    // A failed allocation leaves b_ null without throwing; callers that need the text must check
    // get().
    explicit Bstr(std::wstring_view s) : b_(::SysAllocStringLen(s.data(), static_cast<UINT>(s.size()))) {}
    Bstr(Bstr&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
    Bstr& operator=(Bstr&& o) noexcept { reset(std::exchange(o.b_, nullptr)); return *this; }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { reset(); }

    BSTR get() const noexcept { return b_; }
    BSTR* put() noexcept { reset(); return &b_; }
    // SysFreeString accepts null, so an empty Bstr needs no test.
    void reset(BSTR b = nullptr) noexcept { ::SysFreeString(std::exchange(b_, b)); }
    // The caller must free the returned string or hand it to an owner.
    BSTR detach() noexcept { return std::exchange(b_, nullptr); }
    std::wstring str() const { return b_ ? std::wstring(b_, ::SysStringLen(b_)) : std::wstring(); }

private:
    BSTR b_ = nullptr;
};

class Variant {
public:
    Variant() noexcept { ::VariantInit(&v_); }
    // The bits are taken over as they are, then the source becomes VT_EMPTY; otherwise both
    // destructors would free the same content.
    Variant(Variant&& o) noexcept : v_(o.v_) { ::VariantInit(&o.v_); }
    Variant& operator=(Variant&& o) noexcept {
        // Without the self test, VariantClear would destroy the value about to be moved.
        if (this != &o) { ::VariantClear(&v_); v_ = o.v_; ::VariantInit(&o.v_); }
        return *this;
    }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { ::VariantClear(&v_); }

    VARIANT* get() noexcept { return &v_; }
    const VARIANT* get() const noexcept { return &v_; }
    // Clearing first matters because an API that writes a result here may overwrite the old
    // content without freeing it.
    VARIANT* put() noexcept { ::VariantClear(&v_); return &v_; }
    VARTYPE type() const noexcept { return v_.vt; }

private:
    VARIANT v_;
};

// CoInitialize for the life of a scope; CoUninitialize only when it succeeded.
class ComApartment {
public:
    // CoInitialize gives the thread a single-threaded apartment. If COM was already set up that
    // way it returns S_FALSE, which still counts as success and needs its own CoUninitialize.
    ComApartment() noexcept : hr_(::CoInitialize(nullptr)) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() { if (SUCCEEDED(hr_)) ::CoUninitialize(); }

private:
    HRESULT hr_;
};

} // namespace base
