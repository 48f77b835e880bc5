#include "Connection.h"

#include "automation/Automation.h"
#include "automation/Convert.h"
#include "base/Error.h"

namespace {

std::wstring MetadataText(const Automation& connection, const wchar_t* member) {
    return VariantText(*AsObject(connection.Get(L"Метаданные")).Get(member).get());
}

} // namespace

void SetNull(base::Variant& value) { value.put()->vt = VT_NULL; }

bool IsConnection(const base::Variant& value) { return value.get()->vt == VT_DISPATCH; }

base::Variant ConnectBD(const std::wstring& connectionString, ConnectionReport& report) {
    report.Journal(L"Подождите пожалуйста, идет соединение с БД...");
    report.Connecting();
    report.Pause(1000);
    base::Variant result;
    Automation connector;
    bool connected = false;
    try {
        connector = Automation::CreateObject(L"V81.COMConnector");
        result = connector.Call(L"Connect", ByRefString{connectionString});
        const Automation connection = AsObject(result);
        const std::wstring configuration = MetadataText(connection, L"КраткаяИнформация");
        report.Connected(configuration, MetadataText(connection, L"Версия"));
        connected = true;
    } catch (...) {
        report.NotConnected();
        report.Journal(base::CurrentExceptionMessage());
        SetNull(result); // releases a connection Connect may already have returned
        connected = false;
    }
    // The third letter of the word is the Latin "e" (\x65), as the journal has always shown it.
    report.Journal(connected ? L"Со\x65динение с БД установлено." : L"Со\x65динение с БД не установлено.");
    return result;
}

void DisconnectBD(base::Variant& connection, ConnectionReport& report) {
    report.Journal(L"Подождите пожалуйста, идет отключение от БД...");
    report.Pause(1000);
    // Dropping the only reference ends the connection; no member of the connector is called.
    SetNull(connection);
    report.Disconnected();
    report.Journal(L"Соединение с БД разорвано.");
}
