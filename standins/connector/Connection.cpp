/*
 * Serves the three members a caller can use on an open connection: metadata, the session list and
 * the display name of an application. DispatchObject finds the member in kMembers and passes its
 * index to Call, so the enum and the table must keep the same order.
 */
#include "Connection.h"

#include "Metadata.h"
#include "SessionList.h"

namespace connector {
namespace {

enum : size_t { kMetadata, kConnections, kPresentation };
constexpr Member kMembers[] = {
    {L"Метаданные", L"Metadata", 0},
    {L"GetInfoBaseConnections", L"ПолучитьСоединенияИнформационнойБазы", 0},
    {L"ApplicationPresentation", L"ПредставлениеПриложения", 1},
};

} // namespace

std::wstring ApplicationPresentation(const std::wstring& application) {
    static constexpr struct { const wchar_t* name; const wchar_t* text; } kNames[] = {
        {L"1CV8", L"1С:Предприятие"},
        {L"Designer", L"Конфигуратор"},
        {L"COMConnection", L"COM-соединение"},
        {L"BackgroundJob", L"Фоновое задание"},
    };
    // Names match in any case, so "designer" also gives the Designer text.
    for (const auto& n : kNames)
        if (SameName(application, n.name)) return n.text;
    return application;
}

Connection::Connection(std::shared_ptr<const OpenBase> base) noexcept : DispatchObject(kMembers, std::move(base)) {}

void Connection::Call(size_t member, const Args& args, VARIANT& result) {
    switch (member) {
    case kMetadata:
        SetObject(result, new Metadata(Base()));
        break;
    case kConnections:
        // The sessions are read at each call, so a caller wanting the current state asks for a new
        // list.
        SetObject(result, new SessionList(Base(), standin::ReadSessions(Base()->Folder())));
        break;
    case kPresentation:
        SetText(result, ApplicationPresentation(args.Text(0)));
        break;
    }
}

} // namespace connector
