#pragma once
// The one IDispatch of every connector object: members reached by name (Latin or Cyrillic,
// any case), called as methods or read as properties, failures as EXCEPINFO.
#include "Module.h"
#include "OpenBase.h"

#include <windows.h>
#include <oleauto.h>
#include <memory>
#include <span>
#include <string>

namespace connector {

struct Member {
    const wchar_t* name;  // the name the tool calls and failure texts report
    const wchar_t* alias; // the same member in the other language, or nullptr
    unsigned arity;       // arguments taken; omitted trailing ones do not count
};

// A failure the caller receives as DISP_E_EXCEPTION with this code and text.
class Fault {
public:
    Fault(HRESULT code, std::wstring text) : code_(code), text_(std::move(text)) {}
    HRESULT Code() const noexcept { return code_; }
    const std::wstring& Text() const noexcept { return text_; }

private:
    HRESULT code_;
    std::wstring text_;
};

// The arguments of one call, in the caller's order (DISPPARAMS holds them reversed).
class Args {
public:
    explicit Args(const DISPPARAMS& params) noexcept : params_(params) {}
    // Strings by value or by reference; other types as VariantChangeType turns them into text.
    std::wstring Text(unsigned i) const;
    // Any integer type, by value or by reference.
    long long Integer(unsigned i) const;

private:
    const DISPPARAMS& params_;
};

// Results written into the caller's VARIANT.
void SetText(VARIANT& out, const std::wstring& text);
void SetInteger(VARIANT& out, LONG value);
void SetDate(VARIANT& out, const SYSTEMTIME& localTime);
// Takes over the new object's only reference.
void SetObject(VARIANT& out, IDispatch* object) noexcept;

class DispatchObject : public IDispatch {
public:
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) override;

protected:
    // base: the connection this object belongs to (null for the connector itself); its folder's
    // test controls may make any member fail, and the object keeps the connection's session open.
    DispatchObject(std::span<const Member> members, std::shared_ptr<const OpenBase> base) noexcept;
    virtual ~DispatchObject() = default;

    // member: the index in the table given to the constructor.
    virtual void Call(size_t member, const Args& args, VARIANT& result) = 0;

    const std::shared_ptr<const OpenBase>& Base() const noexcept { return base_; }
    // What the controls of the folder do to this member: throw the injected failure, or give a
    // hostile value (true, in result) in place of calling it.
    bool Injected(const std::wstring& folder, const Member& member, VARIANT& result) const;

private:
    LiveObject live_;
    LONG refs_ = 1;
    std::span<const Member> members_;
    std::shared_ptr<const OpenBase> base_;
};

// Case-insensitive for Latin and Cyrillic alike.
bool SameName(const std::wstring& a, const wchar_t* b) noexcept;

} // namespace connector
