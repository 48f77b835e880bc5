/*
 * Tests the connector through late-bound calls against temporary infobases: what Connect returns,
 * how it refuses, how it reads the connection string and finds members, and how long sessions and
 * the DLL stay in use. The session list is read separately from the COM calls, which shows whether
 * a session appears with its connection and goes with the last reference. Refusal texts are
 * compared whole, so a changed wording fails the test.
 */
#include "Fixture.h"

namespace connector_test {
namespace {

TEST_F(ConnectorTest, ConnectGivesMetadataAndItsOwnSession) {
    auto connection = ConnectAs(L"иванов", L"секрет");

    // The temporary metadata object lives until the end of the statement, by which time CallText
    // has copied the string.
    EXPECT_EQ(CallText(CallObject(connection.get(), L"Метаданные").get(), L"КраткаяИнформация"), kBase.brief);
    EXPECT_EQ(CallText(CallObject(connection.get(), L"Метаданные").get(), L"Версия"), kBase.version);

    auto sessions = Sessions();
    // Stops the test here if the list is empty, since the next lines index its first element.
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].user, L"Иванов"); // the name as the base spells it
    EXPECT_EQ(sessions[0].application, L"COMConnection");
    EXPECT_EQ(sessions[0].pid, ::GetCurrentProcessId());

    // This is the last reference, as the metadata temporaries are gone, so the session must close
    // at once.
    connection.reset();
    EXPECT_TRUE(Sessions().empty());
}

TEST_F(ConnectorTest, RefusalsComeAsExceptionsWithTheTextOf1C) {
    // A base of its own, since the lock would also affect the other cases. Its case uses a valid
    // name and password, so only the lock can cause the refusal.
    TempBase locked;
    standin::Lock(locked.Folder(), L"123", L"Регламентные работы");
    // The first four are a password in the wrong case, an empty password, an unknown user and no
    // user; they share one text, which does not tell which part was wrong. Next come a missing
    // folder and an empty path.
    struct Case { std::wstring connectionString; const wchar_t* text; } cases[] = {
        {base_.ConnectionString(L"Иванов", L"Секрет"), L"Идентификация пользователя не выполнена"},
        {base_.ConnectionString(L"Иванов", L""), L"Идентификация пользователя не выполнена"},
        {base_.ConnectionString(L"Сидоров", L""), L"Идентификация пользователя не выполнена"},
        {base_.ConnectionString(L"", L""), L"Идентификация пользователя не выполнена"},
        {L"File=" + Quoted(base_.Folder() + L"\\nowhere") + L";Usr=\"Иванов\";Pwd=\"секрет\"",
         L"Информационная база не обнаружена"},
        {L"File=\"\";Usr=\"\";Pwd=\"\"", L"Информационная база не обнаружена"},
        {locked.ConnectionString(L"Иванов", L"секрет"), L"Начало сеанса с информационной базой запрещено"},
    };
    for (const auto& c : cases) {
        CallResult r = Connect(c.connectionString);
        EXPECT_EQ(r.hr, DISP_E_EXCEPTION) << c.text;
        EXPECT_EQ(r.source, L"V81.COMConnector");
        EXPECT_EQ(r.description, c.text);
        EXPECT_EQ(r.value.type(), VT_EMPTY);
    }
    // A refused attempt must not leave a session behind.
    EXPECT_TRUE(Sessions().empty());
    EXPECT_TRUE(standin::ReadSessions(locked.Folder()).empty());
}

TEST(ConnectionString, QuotesSemicolonsAndEqualsSignsBelongToTheValue) {
    base::ComApartment apartment;
    TempBase base(L" a;b=c");
    standin::Infobase content = kBase;
    content.users = {{L"Ко\"ля", L"x;y=\"z\"\""}, {L"Иванов", L"секрет"}};
    standin::Save(base.Folder(), content);
    const std::wstring file = L"File=" + Quoted(base.Folder());
    const wchar_t* kBad = L"Неверные или отсутствующие параметры соединения с информационной базой";
    // A null text means that the connection must succeed. Inside quotes a quote is doubled: the
    // password x;y="z"" ends in five quotes, two doubled pairs and the closing one. The accepted
    // forms also cover keys in any case and order, spaces around separators, a trailing semicolon,
    // unquoted values and an extra Locale field.
    struct Case { std::wstring connectionString; const wchar_t* text; } cases[] = {
        {base.ConnectionString(L"Ко\"ля", L"x;y=\"z\"\""), nullptr},
        {file + L";Usr=\"Ко\"\"ля\";Pwd=\"x;y=\"\"z\"\"\"\"\"", nullptr},
        {L"usr=\"Иванов\";PWD=\"секрет\";fILE=" + Quoted(base.Folder()), nullptr},
        {L" " + file + L" ; Usr = \"Иванов\" ; Pwd=\"секрет\";", nullptr},
        {file + L";Usr=Иванов;Pwd=секрет", nullptr},
        {file + L";Usr=\"Иванов\";Pwd=\"секрет\";Locale=\"ru\"", nullptr},
        {file + L";Usr=\"Ко\"ля\";Pwd=\"x;y=\"\"z\"\"\"\"\"", kBad},  // a lone quote inside
        {file + L";Usr=\"Иванов\";Pwd=\"секрет", kBad},              // no closing quote
        {file + L";Usr;Pwd=\"секрет\"", kBad},                       // a field without "="
        // Outside quotes a ";" ends the value.
        {L"File=" + base.Folder() + L";Usr=\"Иванов\";Pwd=\"секрет\"", L"Информационная база не обнаружена"},
    };
    for (const auto& c : cases) {
        // The argument variant only borrows this string, so it has to stay alive through the call.
        base::Bstr text(c.connectionString);
        CallResult r = Call(NewConnector().get(), L"Connect", {TextByValue(text.get())}, DISPATCH_METHOD);
        if (!c.text) {
            EXPECT_EQ(r.hr, S_OK) << base::WideToUtf8(c.connectionString) << " " << base::WideToUtf8(r.description);
            EXPECT_EQ(r.value.type(), VT_DISPATCH);
        } else {
            EXPECT_EQ(r.hr, DISP_E_EXCEPTION) << base::WideToUtf8(c.connectionString);
            EXPECT_EQ(r.description, c.text) << base::WideToUtf8(c.connectionString);
        }
    }
    // r held the connection and was destroyed on each pass, so the successful cases leave no
    // session either.
    EXPECT_TRUE(standin::ReadSessions(base.Folder()).empty());
}

TEST_F(ConnectorTest, MembersAreFoundByNameInAnyCaseAndLanguage) {
    auto connection = ConnectAs(L"Петров", L"");
    // The Russian and English names must reach the same member, whatever their case.
    for (const wchar_t* name : {L"Метаданные", L"МЕТАДАННЫЕ", L"метаданные", L"Metadata", L"mEtAdAtA"}) {
        auto metadata = CallObject(connection.get(), name);
        EXPECT_EQ(CallText(metadata.get(), L"версия"), kBase.version) << base::WideToUtf8(name);
        EXPECT_EQ(CallText(metadata.get(), L"VERSION"), kBase.version);
        EXPECT_EQ(CallText(metadata.get(), L"краткаяинформация"), kBase.brief);
    }
    // A shortened name, a lengthened one and an empty one must not match. The last is a member of
    // the metadata object, not of the connection.
    for (const wchar_t* name : {L"Метаданны", L"Метаданные1", L"", L"Версия"}) {
        CallResult r = Call(connection.get(), name);
        EXPECT_EQ(r.hr, DISP_E_UNKNOWNNAME) << base::WideToUtf8(name);
    }
}

TEST_F(ConnectorTest, ApplicationPresentationNamesTheKnownApplications) {
    auto connection = ConnectAs(L"Иванов", L"секрет");
    // Known codes get a readable name; WebClient and the empty string come back unchanged.
    struct Case { const wchar_t* name; const wchar_t* text; } cases[] = {
        {L"1CV8", L"1С:Предприятие"},
        {L"Designer", L"Конфигуратор"},
        {L"COMConnection", L"COM-соединение"},
        {L"BackgroundJob", L"Фоновое задание"},
        {L"WebClient", L"WebClient"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        base::Bstr name(c.name);
        EXPECT_EQ(CallText(connection.get(), L"ApplicationPresentation", {TextByValue(name.get())}), c.text);
    }
}

TEST_F(ConnectorTest, ConnectionOutlivesTheConnectorAndKeepsTheModuleLoaded) {
    ConnectorModule module;
    // The connector that module created to load the DLL is already released, so it is not part of
    // this count.
    LONG before = module.LiveObjects();
    {
        auto connection = ConnectAs(L"Иванов", L"секрет"); // the connector is gone already
        EXPECT_FALSE(module.CanUnloadNow());
        auto metadata = CallObject(connection.get(), L"Метаданные");
        // Drops the test's own reference to the connection, leaving the metadata object as the
        // only thing that keeps the session open.
        connection.reset();
        // The metadata still belongs to the open connection.
        EXPECT_FALSE(module.CanUnloadNow());
        EXPECT_EQ(CallText(metadata.get(), L"Версия"), kBase.version);
        EXPECT_EQ(Sessions().size(), 1u);
    }
    // Leaving the block released the metadata, and with it the connection, so the count is back at
    // its start and the session is closed.
    EXPECT_EQ(module.LiveObjects(), before);
    EXPECT_TRUE(module.CanUnloadNow());
    EXPECT_TRUE(Sessions().empty());
}

} // namespace
} // namespace connector_test
