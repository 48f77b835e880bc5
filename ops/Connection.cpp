#include "Connection.h"

#include "automation/Automation.h"
#include "automation/Convert.h"
#include "ui/Error.h"

namespace {

std::wstring MetadataText(const Automation& connection, const wchar_t* member) {
    return VariantText(*AsObject(connection.Get(L"Метаданные")).Get(member).get());
}

} // namespace

void SetNull(ui::Variant& value) { value.put()->vt = VT_NULL; }

ui::Variant ConnectBD(const std::wstring& connectionString, ConnectionView& view) {
    view.Journal(L" Подождите пожалуйста, идет соединение с БД...");
    view.ShowConfiguration(L"");
    view.ShowVersion(L"");
    view.Pause(1000);
    ui::Variant result;
    Automation connector;
    bool connected = false;
    try {
        connector = Automation::CreateObject(L"V81.COMConnector");
        result = connector.Call(L"Connect", ByRefString{connectionString});
        const Automation connection = AsObject(result);
        view.ShowConfiguration(MetadataText(connection, L"КраткаяИнформация"));
        view.ShowVersion(MetadataText(connection, L"Версия"));
        connected = true;
        view.SetConnected(true);
        view.SetLamp(true);
    } catch (...) {
        view.ShowConfiguration(L"Неизвестно");
        view.ShowVersion(L"Неизвестно");
        view.Journal(L" " + ui::CurrentExceptionMessage());
        SetNull(result); // releases a connection Connect may already have returned
        connected = false;
        view.SetConnected(false);
        view.SetLamp(false);
    }
    // The third letter of the word is the Latin "e" (\x65), as the journal has always shown it.
    view.Journal(connected ? L" Со\x65динение с БД установлено." : L" Со\x65динение с БД не установлено.");
    return result;
}

void DisconnectBD(ui::Variant& connection, ConnectionView& view) {
    view.Journal(L" Подождите пожалуйста, идет отключение от БД...");
    view.Pause(1000);
    // Dropping the only reference ends the connection; no member of the connector is called.
    SetNull(connection);
    view.SetLamp(false);
    view.ShowConfiguration(L"Неизвестно");
    view.ShowVersion(L"Неизвестно");
    view.SetRowCount(2);
    for (int col = 0; col < 3; ++col) view.SetCell(col, 1, L"");
    view.SetConnected(false);
    view.Journal(L" Соединение с БД разорвано.");
}
