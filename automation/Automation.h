#pragma once
// Late-bound calls through IDispatch: members looked up by name at the moment of the call.
// Failures raise ComError with the server's description, or the text for the code.
#include "ComErrorText.h"

#include "base/Com.h"

#include <array>
#include <string>
#include <string_view>

// An argument not supplied: VT_ERROR holding DISP_E_PARAMNOTFOUND.
struct Omitted {};

// A string the callee receives by reference (VT_BYREF | VT_BSTR), as Connect takes its string.
struct ByRefString {
    std::wstring_view text;
};

// One argument of a call; lives only for the call, so a Variant given to it is borrowed.
class Arg {
public:
    Arg(Omitted) noexcept;
    Arg(const base::Variant& value) noexcept : value_(value.get()) {}
    Arg(int value) noexcept;
    Arg(std::wstring_view value);
    Arg(ByRefString value);
    Arg(const Arg&) = delete;
    Arg& operator=(const Arg&) = delete;

    const VARIANT& Value() const noexcept { return *value_; }

private:
    base::Variant own_;
    base::Bstr referenced_; // the callee may reallocate it; freed whatever it holds then
    const VARIANT* value_ = own_.get();
};

class Automation {
public:
    Automation() noexcept = default; // no object
    explicit Automation(base::ComPtr<IDispatch> object) noexcept : object_(std::move(object)) {}

    static Automation CreateObject(const std::wstring& progId);

    // A member without arguments whose value is used: method call and property read at once.
    base::Variant Get(const std::wstring& name) const;

    // A member with arguments, as a method call.
    template <class... Args>
    base::Variant Call(const std::wstring& name, Args&&... args) const {
        const std::array<Arg, sizeof...(Args)> list{Arg(std::forward<Args>(args))...};
        return Invoke(name, DISPATCH_METHOD, list.data(), list.size());
    }

    explicit operator bool() const noexcept { return static_cast<bool>(object_); }
    IDispatch* get() const noexcept { return object_.get(); }
    // A new reference in a VT_DISPATCH value.
    base::Variant ToVariant() const;

private:
    base::Variant Invoke(const std::wstring& name, WORD flags, const Arg* args, size_t count) const;

    base::ComPtr<IDispatch> object_;
};

// The object a value holds (VT_DISPATCH, or VT_UNKNOWN that answers IDispatch); else raises.
Automation AsObject(const base::Variant& value);
