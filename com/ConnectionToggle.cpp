// The lamp button: connect, or disconnect when connected.
#include "Automation.h"
#include "Connection.h"
#include "ConnectionString.h"
#include "Convert.h"
#include "app/Journal.h"
#include "app/Pause.h"
#include "app/Unit1.h"
#include "ui/Error.h"

namespace {

constexpr int kPictureNotConnected = 0;
constexpr int kPictureConnected = 2;

void ShowInfo(const std::wstring& configuration, const std::wstring& version) {
    Form1->RzLabel2->SetCaption(configuration);
    Form1->RzLabel4->SetCaption(version);
}

std::wstring MetadataText(const Automation& connection, const wchar_t* member) {
    return VariantText(*AsObject(connection.Get(L"Метаданные")).Get(member).get());
}

} // namespace

void SetNull(ui::Variant& value) { value.put()->vt = VT_NULL; }

void TForm1::RzBitBtn3Click() {
    if (IsConnected) {
        DisconnectBD();
        return;
    }
    Connection = ConnectBD(ConnectionString(BDFolder, UsrName, UsrPwd));
    if (IsConnected) FillUsersGrid(AsObject(Connection).Call(L"GetInfoBaseConnections", Omitted{}));
}

ui::Variant ConnectBD(const std::wstring& connectionString) {
    AddJournal(L" Подождите пожалуйста, идет соединение с БД...");
    ShowInfo(L"", L"");
    Pause(1000);
    ui::Variant result;
    Automation connector;
    try {
        connector = Automation::CreateObject(L"V81.COMConnector");
        result = connector.Call(L"Connect", ByRefString{connectionString});
        const Automation connection = AsObject(result);
        Form1->RzLabel2->SetCaption(MetadataText(connection, L"КраткаяИнформация"));
        Form1->RzLabel4->SetCaption(MetadataText(connection, L"Версия"));
        IsConnected = true;
        Form1->RzBitBtn3->SetImageIndex(kPictureConnected);
    } catch (...) {
        ShowInfo(L"Неизвестно", L"Неизвестно");
        AddJournal(L" " + ui::CurrentExceptionMessage());
        SetNull(result); // releases a connection Connect may already have returned
        IsConnected = false;
        Form1->RzBitBtn3->SetImageIndex(kPictureNotConnected);
    }
    // The third letter of the word is the Latin "e" (\x65), as the journal has always shown it.
    AddJournal(IsConnected ? L" Со\x65динение с БД установлено." : L" Со\x65динение с БД не установлено.");
    return result;
}

void DisconnectBD() {
    AddJournal(L" Подождите пожалуйста, идет отключение от БД...");
    Pause(1000);
    // Dropping the only reference ends the connection; no member of the connector is called.
    SetNull(Connection);
    Form1->RzBitBtn3->SetImageIndex(kPictureNotConnected);
    ShowInfo(L"Неизвестно", L"Неизвестно");
    Form1->StringGrid1->SetRowCount(2);
    for (int col = 0; col < 3; ++col) Form1->StringGrid1->SetCell(col, 1, L"");
    IsConnected = false;
    AddJournal(L" Соединение с БД разорвано.");
}
