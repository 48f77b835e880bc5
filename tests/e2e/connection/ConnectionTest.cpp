// The lamp button: a live connection through the stand-in connector, the configuration's
// information and the active sessions it shows, and dropping the connection again.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

#include "BdAdminRun.h"
#include "Journal.h"
#include "StandinBase.h"
#include "base/Text.h"

using namespace e2e;

namespace {

constexpr wchar_t kConnecting[] = L" Подождите пожалуйста, идет соединение с БД...";
constexpr wchar_t kConnected[] = L" Со\x65динение с БД установлено.";
constexpr wchar_t kNotConnected[] = L" Со\x65динение с БД не установлено.";
constexpr wchar_t kDisconnecting[] = L" Подождите пожалуйста, идет отключение от БД...";
constexpr wchar_t kDisconnected[] = L" Соединение с БД разорвано.";
// Latin in the first two, Cyrillic in the last: the program's texts as they have always been.
static_assert(kConnected[3] == L'e' && kNotConnected[3] == L'e' && kDisconnected[3] == L'\x0435');
constexpr wchar_t kUnknown[] = L"Неизвестно";
constexpr wchar_t kOwner[] = L"Администратор";
constexpr wchar_t kOwnerPassword[] = L"Пароль 1";
// The attempt takes its one-second pause and the connector's file work; a loaded machine is slow.
constexpr DWORD kOutcomeTimeoutMs = 15000;

// Shown as text when a check fails (gtest prints wide strings as escapes).
struct Messages : std::vector<std::wstring> {
    using vector::vector;
    Messages(std::vector<std::wstring> lines) : vector(std::move(lines)) {}
};

struct Rows : std::vector<std::vector<std::wstring>> {
    using vector::vector;
    Rows(std::vector<std::vector<std::wstring>> rows) : vector(std::move(rows)) {}
};

void PrintTo(const Messages& lines, std::ostream* out) {
    for (const auto& line : lines) *out << "\n  \"" << base::WideToUtf8(line) << "\"";
}

void PrintTo(const Rows& rows, std::ostream* out) {
    for (const auto& row : rows) {
        *out << "\n ";
        for (const auto& cell : row) *out << " | " << base::WideToUtf8(cell);
    }
}

const Rows kOneEmptyRow{{L"", L"", L""}};

// The two value labels and the lamp's picture.
struct Info {
    std::wstring configuration, version;
    int picture = -1;
    bool operator==(const Info&) const = default;
};

void PrintTo(const Info& i, std::ostream* out) {
    *out << "{" << base::WideToUtf8(i.configuration) << ", " << base::WideToUtf8(i.version) << ", picture " << i.picture
         << "}";
}

const Info kNotConnectedInfo{kUnknown, kUnknown, 0};
const Info kConnectedInfo{StandinBase::kBrief, StandinBase::kVersion, 2};

SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    SYSTEMTIME t{};
    t.wYear = year, t.wMonth = month, t.wDay = day, t.wHour = hour, t.wMinute = minute, t.wSecond = second;
    return t;
}

std::wstring DateText(const SYSTEMTIME& t) {
    wchar_t text[64] = L"";
    ::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, text, 64, nullptr);
    return text;
}

// As the journal stamps its lines: the system's short date, then its long time unless midnight.
std::wstring StartedText(const SYSTEMTIME& t) {
    wchar_t time[64] = L"";
    ::GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &t, nullptr, time, 64);
    return DateText(t) + L" " + time;
}

// Sessions of other programs, listed before the connector's own.
const FixedSession kAccountant{L"Бухгалтер", L"1CV8", At(2024, 3, 5, 9, 7, 3)};
const FixedSession kKeeperAtMidnight{L"Кладовщик", L"Designer", At(2024, 3, 5, 0, 0, 0)};
const FixedSession kJob{L"Регламент", L"BackgroundJob", At(2023, 12, 31, 23, 59, 59)};
const FixedSession kOther{L"Гость", L"ThinClient", At(2024, 1, 2, 10, 0, 0)};
const std::vector<std::wstring> kAccountantRow{L"Бухгалтер", L"1С:Предприятие", StartedText(kAccountant.started)};
const std::vector<std::wstring> kKeeperRow{L"Кладовщик", L"Конфигуратор", DateText(kKeeperAtMidnight.started)};
const std::vector<std::wstring> kJobRow{L"Регламент", L"Фоновое задание", StartedText(kJob.started)};
// Month 13: the connector cannot turn it into a date.
const FixedSession kBadStart{L"Сторож", L"1CV8", At(2024, 13, 1, 8, 0, 0)};
// A name the connector has no presentation for comes back as it is.
const std::vector<std::wstring> kOtherRow{L"Гость", L"ThinClient", StartedText(kOther.started)};

// Every member the program may call on the connector.
const std::initializer_list<const wchar_t*> kEveryMember{
    L"Connect", L"Метаданные", L"КраткаяИнформация", L"Версия", L"GetInfoBaseConnections", L"Count", L"Get",
    L"User", L"Name", L"ApplicationName", L"ApplicationPresentation", L"SessionStarted"};

// The base's folder chosen and the user authorized.
void Open(const BdAdminRun& run, const StandinBase& base, const std::wstring& user = kOwner,
          const std::wstring& password = kOwnerPassword) {
    run.ChooseFolderWith(ids::SelectPath, base.Folder());
    run.Authorize(user, password);
}

class Lamp : public ::testing::Test {
protected:
    explicit Lamp(const LaunchOptions& options = {}) : run(options) {}

    // Clicks the lamp and returns the journal lines the click wrote.
    Messages ClickLamp() {
        const size_t before = JournalMessages(run).size();
        Click(run.Get(ids::RzBitBtn3));
        return LinesUpToTheOutcome(before);
    }

    // The journal lines after the first `before` ones, once the last is an outcome line. The
    // program takes no message between that line and the end of the fill, so the read that sees
    // it is answered after the handler is done (or while its error box is up).
    Messages LinesUpToTheOutcome(size_t before) {
        std::vector<std::wstring> all;
        const bool ended = WaitUntil(
            [&] {
                all = JournalMessages(run);
                return all.size() > before &&
                       (all.back() == kConnected || all.back() == kNotConnected || all.back() == kDisconnected);
            },
            kOutcomeTimeoutMs);
        EXPECT_TRUE(ended) << "no outcome line";
        return Messages(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
    }

    // Clicks the refresh button and returns once the click has been handled.
    void Refresh() {
        Click(run.Get(ids::RzBitBtn4));
        WaitHandled();
    }

    // Posted messages are handled in order: once a character typed after a click shows in the
    // combo box's edit, the click has been handled. The typed text changes nothing here.
    void WaitHandled() {
        HWND edit = ComboEdit(run.Get(ids::RzComboBox1));
        const size_t length = Text(edit).size();
        TypeChars(edit, L"x");
        ASSERT_TRUE(WaitUntil([&] { return Text(edit).size() == length + 1; })) << "the program does not answer";
    }

    Info ReadInfo() const {
        return {run.TextOf(ids::RzLabel2), run.TextOf(ids::RzLabel4), ImageIndex(run.Get(ids::RzBitBtn3))};
    }

    Rows Grid() const { return ReadListView(run.Get(ids::StringGrid1)).rows; }

    bool BoxShown() const { return FindTopWindow(run.Pid(), AllOf({ClassIs(L"#32770"), IsShown()})) != nullptr; }

    // The row of the connector's own session, as it stands in the sessions file.
    static std::vector<std::wstring> OwnRow(const StandinBase& base) {
        for (const auto& s : base.Sessions())
            if (s.application == standin::kAppComConnection) return {s.user, L"COM-соединение", StartedText(s.started)};
        ADD_FAILURE() << "the connector's own session is not in the sessions file";
        return {L"", L"", L""};
    }

    static bool ConnectionReleased(const StandinBase& base) {
        for (const auto& s : base.Sessions())
            if (s.application == standin::kAppComConnection) return false;
        return true;
    }

    BdAdminRun run;
};

TEST_F(Lamp, ConnectingShowsTheConfigurationAndTheSessions) {
    StandinBase base(run);
    base.WriteSessions({kAccountant, kKeeperAtMidnight});
    Open(run, base);

    Click(run.Get(ids::RzBitBtn3));
    // The labels are cleared for the second of waiting before the connector is asked.
    ASSERT_TRUE(WaitUntil([&] { return JournalMessages(run) == std::vector<std::wstring>{kConnecting}; }));
    EXPECT_EQ(ReadInfo(), (Info{L"", L"", 0}));
    EXPECT_EQ(LinesUpToTheOutcome(0), (Messages{kConnecting, kConnected}));
    EXPECT_EQ(ReadInfo(), kConnectedInfo);
    EXPECT_EQ(Grid(), (Rows{kAccountantRow, kKeeperRow, OwnRow(base)}));
    EXPECT_EQ(OwnRow(base)[0], kOwner);
    EXPECT_FALSE(BoxShown());
}

// Connection objects of this platform family name the start of a session otherwise; the
// program asks SessionStarted first and goes on to them only for an unknown name.
struct StartMember {
    const char* name;
    const char* member;
};

void PrintTo(const StartMember& m, std::ostream* out) { *out << m.name; }

class SessionStartMember : public Lamp, public ::testing::WithParamInterface<StartMember> {};

TEST_P(SessionStartMember, GivesTheStartTimesAsSessionStartedWould) {
    StandinBase base(run);
    base.WriteSessions({kAccountant, kKeeperAtMidnight});
    WriteFileUtf8(standin::ControlsFile(base.Folder()), std::string("SessionStart=") + GetParam().member + "\r\n");
    Open(run, base);
    EXPECT_EQ(ClickLamp(), (Messages{kConnecting, kConnected}));
    EXPECT_EQ(Grid(), (Rows{kAccountantRow, kKeeperRow, OwnRow(base)}));
    EXPECT_FALSE(BoxShown());
}

INSTANTIATE_TEST_SUITE_P(Lamp, SessionStartMember,
                         ::testing::Values(StartMember{"ConnectionStarted", "ConnectionStarted"},
                                           StartMember{"RussianConnectionStarted", "НачалоСоединения"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lamp, DisconnectingAsksTheConnectorNothingAndEmptiesTheArea) {
    StandinBase base(run);
    base.WriteSessions({kAccountant, kJob});
    Open(run, base);
    ASSERT_EQ(ClickLamp(), (Messages{kConnecting, kConnected}));
    ASSERT_EQ(Grid().size(), 3u);

    // Any call of the connector from now on would fail.
    base.FailMembers(kEveryMember);
    EXPECT_EQ(ClickLamp(), (Messages{kDisconnecting, kDisconnected}));
    EXPECT_FALSE(BoxShown());
    EXPECT_EQ(ReadInfo(), kNotConnectedInfo);
    EXPECT_EQ(Grid(), kOneEmptyRow);
    EXPECT_TRUE(ConnectionReleased(base));

    // Not connected any more: the refresh does nothing, and the lamp tries to connect again.
    Refresh();
    EXPECT_EQ(Grid(), kOneEmptyRow);
    EXPECT_EQ(JournalMessages(run).size(), 4u);
    EXPECT_EQ(ClickLamp(), (Messages{kConnecting, L" Ошибка при вызове метода контекста (Connect)", kNotConnected}));
}

TEST_F(Lamp, RefreshBeforeAnyConnectionDoesNothing) {
    StandinBase base(run);
    base.WriteSessions({kAccountant});
    Open(run, base);
    Refresh();
    EXPECT_EQ(Grid(), kOneEmptyRow);
    EXPECT_EQ(Messages(JournalMessages(run)), Messages{});
    EXPECT_FALSE(BoxShown());
}

TEST_F(Lamp, RefreshShowsTheSessionsAsTheyAreNow) {
    StandinBase base(run);
    Open(run, base);
    ASSERT_EQ(ClickLamp(), (Messages{kConnecting, kConnected}));
    const auto own = OwnRow(base);
    ASSERT_EQ(Grid(), Rows{own});

    base.AddSessions({kAccountant, kKeeperAtMidnight, kOther});
    Refresh();
    EXPECT_EQ(Grid(), (Rows{own, kAccountantRow, kKeeperRow, kOtherRow})) << "longer";

    base.WriteSessions({kJob});
    Refresh();
    EXPECT_EQ(Grid(), Rows{kJobRow}) << "shorter";

    base.WriteSessions({});
    Refresh();
    EXPECT_EQ(Grid(), Rows{kJobRow}) << "an empty list leaves the grid as it was";

    EXPECT_EQ(JournalMessages(run).size(), 2u) << "a refresh writes no journal line";
    EXPECT_EQ(ReadInfo(), kConnectedInfo);
    EXPECT_FALSE(BoxShown());
}

TEST_F(Lamp, FailureInTheListGoesToTheErrorBoxAndKeepsTheConnection) {
    StandinBase base(run);
    base.FailMembers({L"SessionStarted"});
    Open(run, base);
    ASSERT_EQ(ClickLamp(), (Messages{kConnecting, kConnected}));
    EXPECT_EQ(run.AcceptBox(), L"Ошибка при вызове метода контекста (SessionStarted)");
    EXPECT_EQ(ReadInfo(), kConnectedInfo);
    // The row being filled is counted; its start time was never written.
    EXPECT_EQ(Grid(), (Rows{{kOwner, L"COM-соединение", L""}}));

    base.FailMembers({});
    base.WriteSessions({kJob, kOther});
    Refresh();
    ASSERT_EQ(Grid(), (Rows{kJobRow, kOtherRow}));
    base.WriteSessions({kAccountant});
    Refresh();
    ASSERT_EQ(Grid(), Rows{kAccountantRow});

    // The second session's start cannot be a date: the row count already holds its row, which
    // comes back with the start time it showed two lists ago.
    base.WriteSessions({kKeeperAtMidnight, kBadStart});
    Click(run.Get(ids::RzBitBtn4));
    EXPECT_EQ(run.AcceptBox(), L"Неверная дата.");
    EXPECT_EQ(Grid(), (Rows{kKeeperRow, {kBadStart.user, L"1С:Предприятие", kOtherRow[2]}}));
    EXPECT_EQ(ReadInfo(), kConnectedInfo);
    EXPECT_EQ(JournalMessages(run).size(), 2u);

    // Still connected: the lamp disconnects.
    EXPECT_EQ(ClickLamp(), (Messages{kDisconnecting, kDisconnected}));
}

// A hostile connector: a value whose default is itself, a list that claims two billion sessions.
TEST_F(Lamp, ValueThatIsItsOwnDefaultFailsTheAttemptAndTheToolLives) {
    StandinBase base(run);
    WriteFileUtf8(standin::ControlsFile(base.Folder()), "SelfValued=КраткаяИнформация\r\n");
    Open(run, base);
    EXPECT_EQ(ClickLamp(), (Messages{kConnecting,
                                     L" Невозможно получить значение объекта: его значение по умолчанию вложено глубже 8 "
                                     L"уровней",
                                     kNotConnected}));
    EXPECT_EQ(ReadInfo(), kNotConnectedInfo);
    EXPECT_TRUE(run.Program().Alive());
}

TEST_F(Lamp, CountBeyondAnyNumberOfSessionsGoesToTheErrorBox) {
    StandinBase base(run);
    WriteFileUtf8(standin::ControlsFile(base.Folder()), "SessionCount=2147483647\r\n");
    Open(run, base);
    ASSERT_EQ(ClickLamp(), (Messages{kConnecting, kConnected}));
    EXPECT_EQ(run.AcceptBox(), L"Недопустимое число сеансов: 2147483647.");
    EXPECT_EQ(ReadInfo(), kConnectedInfo) << "the connection stays";
    EXPECT_EQ(Grid(), kOneEmptyRow) << "no row was added";
}

TEST_F(Lamp, ExitWhileConnectedReleasesTheConnectionFirst) {
    StandinBase base(run);
    Open(run, base);
    ASSERT_EQ(ClickLamp(), (Messages{kConnecting, kConnected}));
    OpenMenuBar(run.Main());
    PressKey(run.Main(), VK_DOWN); // opens "Меню" with "Выход" highlighted
    MenuKey(WaitPopupMenu(run.Pid()), VK_RETURN);
    EXPECT_EQ(run.Program().WaitExit(), std::optional<DWORD>(0));
    // Read as it is: a reader through the stand-in would drop the session of a dead process.
    const std::string sessions = ReadFileBytes(standin::SessionsFile(base.Folder()));
    EXPECT_EQ(sessions.find(base::WideToUtf8(standin::kAppComConnection)), std::string::npos) << sessions;
}

// Wine loads no connector DLL into a program of this file name while the object lives: the
// class stays registered for everyone else, but this program cannot create it. Wine reads the
// overrides when a process starts; "*" makes the name match a DLL loaded by its full path.
class ConnectorDllDisabled {
public:
    explicit ConnectorDllDisabled(const wchar_t* exeName) : key_(std::wstring(kAppDefaults) + exeName) {
        HKEY overrides = nullptr;
        const std::wstring path = key_ + L"\\DllOverrides";
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &overrides,
                              nullptr) != ERROR_SUCCESS)
            throw DriverError("cannot write the DLL overrides");
        ::RegSetValueExW(overrides, L"*comcntr", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
        ::RegCloseKey(overrides);
    }
    ~ConnectorDllDisabled() { ::RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()); }
    ConnectorDllDisabled(const ConnectorDllDisabled&) = delete;
    ConnectorDllDisabled& operator=(const ConnectorDllDisabled&) = delete;

private:
    static constexpr wchar_t kAppDefaults[] = L"Software\\Wine\\AppDefaults\\";
    std::wstring key_;
};

struct FailedCase {
    const char* name;
    std::function<void(const BdAdminRun&, StandinBase&)> prepare;
    std::wstring message;
    const wchar_t* exeWithoutConnector = nullptr; // started under this name, without the connector DLL
};

void PrintTo(const FailedCase& c, std::ostream* out) { *out << c.name; }

// Comes first among the bases: the overrides are in place before the program starts.
struct ConnectorDllChoice {
    explicit ConnectorDllChoice(const wchar_t* exeName) {
        if (exeName) disabled.emplace(exeName);
    }
    std::optional<ConnectorDllDisabled> disabled;
};

LaunchOptions NamedCopy(const wchar_t* exeName) {
    LaunchOptions options;
    if (exeName) options.exeName = exeName;
    return options;
}

class FailedAttempt : private ConnectorDllChoice,
                      public Lamp,
                      public ::testing::WithParamInterface<FailedCase> {
protected:
    FailedAttempt()
        : ConnectorDllChoice(GetParam().exeWithoutConnector), Lamp(NamedCopy(GetParam().exeWithoutConnector)) {}
};

TEST_P(FailedAttempt, ThreeLinesUnknownLabelsAndTheNextClickTriesAgain) {
    StandinBase base(run);
    GetParam().prepare(run, base);
    const Messages attempt{kConnecting, L" " + GetParam().message, kNotConnected};
    for (int click = 1; click <= 2; ++click) {
        EXPECT_EQ(ClickLamp(), attempt) << "click " << click;
        EXPECT_EQ(ReadInfo(), kNotConnectedInfo);
        EXPECT_EQ(Grid(), kOneEmptyRow);
        EXPECT_FALSE(BoxShown());
        EXPECT_TRUE(ConnectionReleased(base));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lamp, FailedAttempt,
    ::testing::Values(
        FailedCase{"WrongPassword",
                   [](const BdAdminRun& r, StandinBase& b) { Open(r, b, kOwner, L"пароль 1"); },
                   L"Идентификация пользователя не выполнена"},
        FailedCase{"LockedBase",
                   [](const BdAdminRun& r, StandinBase& b) {
                       b.Lock();
                       Open(r, b);
                   },
                   L"Начало сеанса с информационной базой запрещено"},
        // The string carries empty values, which the connector refuses as it does any other.
        FailedCase{"NoFolderChosenYet", [](const BdAdminRun&, StandinBase&) {}, L"Информационная база не обнаружена"},
        // The brief information was shown already; it goes with the rest.
        FailedCase{"VersionReadFails",
                   [](const BdAdminRun& r, StandinBase& b) {
                       b.FailMembers({L"Версия"});
                       Open(r, b);
                   },
                   L"Ошибка при вызове метода контекста (Версия)"},
        // Wine reports the class of a server it cannot load as not registered.
        FailedCase{"ConnectorCannotBeCreated",
                   [](const BdAdminRun& r, StandinBase& b) { Open(r, b); },
                   L"Класс не зарегистрирован", L"bdadmin81-nocom.exe"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Credentials {
    const char* name;
    const wchar_t* folderLabel;
    const wchar_t* user;
    const wchar_t* password;
};

void PrintTo(const Credentials& c, std::ostream* out) { *out << c.name; }

class ConnectionString : public Lamp, public ::testing::WithParamInterface<Credentials> {};

TEST_P(ConnectionString, ValuesReachTheConnectorUnchanged) {
    StandinBase base(run, GetParam().folderLabel, {{GetParam().user, GetParam().password}});
    Open(run, base, GetParam().user, GetParam().password);
    EXPECT_EQ(ClickLamp(), (Messages{kConnecting, kConnected}));
    EXPECT_EQ(ReadInfo(), kConnectedInfo);
    EXPECT_EQ(Grid(), Rows{OwnRow(base)});
    EXPECT_EQ(OwnRow(base)[0], GetParam().user);
}

INSTANTIATE_TEST_SUITE_P(Lamp, ConnectionString,
                         ::testing::Values(Credentials{"QuotesSemicolonsAndEquals", L"База;Порт=1",
                                                       L"Иван \"Грозный\";Usr=", L"\"p;Pwd=\"\"1"},
                                           Credentials{"EmptyPassword", L"База данных 1С", L"Кладовщик", L""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
