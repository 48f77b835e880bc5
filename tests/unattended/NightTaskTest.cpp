// The nightly task's XML read back by a real XML parser (MSXML), field by field as the Task
// Scheduler's schema names them: what Wine's scheduler does not keep, and real Windows takes whole.
#include <gtest/gtest.h>

#include <windows.h>
#include <msxml2.h>

#include "base/Com.h"
#include "base/Text.h"
#include "scheduler/TaskXml.h"
#include "unattended/NightTask.h"
#include "unattended/SchedulerFaults.h"

namespace {

class TaskXmlDocument {
public:
    explicit TaskXmlDocument(const std::wstring& xml) {
        CLSID clsid{};
        IID iid{};
        ::CLSIDFromProgID(L"Msxml2.DOMDocument.6.0", &clsid);
        ::IIDFromString(L"{2933BF95-7B36-11D2-B20E-00C04F983E60}", &iid); // IXMLDOMDocument2
        if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, doc_.put_void()))) return;
        base::Variant ns;
        ns.get()->vt = VT_BSTR;
        ns.get()->bstrVal = ::SysAllocString(L"xmlns:t='http://schemas.microsoft.com/windows/2004/02/mit/task'");
        const base::Bstr property(L"SelectionNamespaces");
        doc_->setProperty(property.get(), *ns.get());
        const base::Bstr text(xml);
        VARIANT_BOOL ok = VARIANT_FALSE;
        loaded_ = SUCCEEDED(doc_->loadXML(text.get(), &ok)) && ok == VARIANT_TRUE;
    }
    bool Loaded() const { return loaded_; }
    // The text of the node at the XPath (t: the task namespace); nothing when there is none.
    std::optional<std::wstring> Text(const std::wstring& path) const {
        base::ComPtr<IXMLDOMNode> node;
        const base::Bstr query(path);
        if (!doc_ || doc_->selectSingleNode(query.get(), node.put()) != S_OK || !node) return std::nullopt;
        base::Bstr text;
        node->get_text(text.put());
        return text.str();
    }

private:
    base::ComApartment com_;
    base::ComPtr<IXMLDOMDocument2> doc_;
    bool loaded_ = false;
};

BaseBackup Base(const wchar_t* name, double timeoutMinutes, bool lock, bool restore) {
    BaseBackup b{name};
    b.settings.timeoutMs = static_cast<DWORD>(timeoutMinutes * 60000);
    b.settings.lock = lock;
    b.settings.restore = restore;
    b.settings.infobase = L"D:\\Базы\\" + std::wstring(name);
    return b;
}

TEST(NightTask, XmlFieldsAsTheSchemaNamesThem) {
    // A path with every character XML must escape, and Cyrillic, which Wine's read-back cuts at.
    const std::wstring exe = L"C:\\Tools & Co\\<bdadmin81>\\bdadmin81.exe";
    const std::wstring settings = L"D:\\Настройки 'ночи' & \"дня\"\\база.ini";
    SYSTEMTIME day{};
    day.wYear = 2027, day.wMonth = 1, day.wDay = 3;
    const TaskPlan plan = NightTaskOf({Base(L"Бухгалтерия", 60, true, false)}, exe, settings, L"ОФИС\\Бухгалтер", 2, 5, day);
    const TaskXmlDocument doc(TaskXml(plan));
    ASSERT_TRUE(doc.Loaded()) << base::WideToUtf8(TaskXml(plan));
    const struct {
        const wchar_t* path;
        std::wstring want;
    } fields[] = {
        {L"/t:Task/t:Triggers/t:CalendarTrigger/t:StartBoundary", L"2027-01-03T02:05:00"},
        {L"/t:Task/t:Triggers/t:CalendarTrigger/t:ScheduleByDay/t:DaysInterval", L"1"},
        {L"/t:Task/t:Principals/t:Principal/t:UserId", L"ОФИС\\Бухгалтер"},
        {L"/t:Task/t:Principals/t:Principal/t:LogonType", L"Password"},
        {L"/t:Task/t:Principals/t:Principal/t:RunLevel", L"LeastPrivilege"},
        {L"/t:Task/t:Settings/t:MultipleInstancesPolicy", L"IgnoreNew"},
        {L"/t:Task/t:Settings/t:StartWhenAvailable", L"true"},
        {L"/t:Task/t:Settings/t:DisallowStartIfOnBatteries", L"false"},
        // Lock, dump and unlock at 60 minutes: 180, a quarter more and half an hour.
        {L"/t:Task/t:Settings/t:ExecutionTimeLimit", L"PT4H15M"},
        {L"/t:Task/t:Actions/t:Exec/t:Command", L"\"" + exe + L"\""},
        {L"/t:Task/t:Actions/t:Exec/t:Arguments", L"/backup \"" + settings + L"\""},
        {L"/t:Task/t:Actions/t:Exec/t:WorkingDirectory", L"C:\\Tools & Co\\<bdadmin81>"},
        {L"/t:Task/t:Principals/t:Principal/@id", L"Author"},
        {L"/t:Task/t:Actions/@Context", L"Author"},
    };
    for (const auto& f : fields) EXPECT_EQ(doc.Text(f.path), std::optional<std::wstring>(f.want)) << base::WideToUtf8(f.path);
    const std::wstring description = doc.Text(L"/t:Task/t:RegistrationInfo/t:Description").value_or(L"");
    EXPECT_NE(description.find(L"(Бухгалтерия) программой bdadmin81 по файлу настроек " + settings), std::wstring::npos);
}

TEST(NightTask, LimitCountsEveryClientRunOfEveryBaseWithAMargin) {
    const struct {
        std::vector<BaseBackup> bases;
        unsigned minutes;
    } cases[] = {
        {{Base(L"А", 60, true, false)}, 255},                              // 3 runs × 60 × 1.25 + 30
        {{Base(L"А", 60, false, false)}, 105},                             // the dump alone
        {{Base(L"А", 60, true, true)}, 405},                               // and the trial's two runs
        {{Base(L"А", 10, true, true), Base(L"Б", 0.5, true, false)}, 95},  // 50 + 1.5 → 51.5 × 1.25 → 65 + 30
    };
    for (const auto& c : cases) EXPECT_EQ(TaskLimitMinutes(c.bases), c.minutes);
    EXPECT_EQ(DurationText(255), L"PT4H15M");
    EXPECT_EQ(DurationText(120), L"PT2H");
    EXPECT_EQ(DurationText(45), L"PT45M");
}

TEST(NightTask, NamedAfterTheSettingsFile) {
    EXPECT_EQ(TaskNameOf(L"C:\\Tools\\bdadmin81\\bdadmin81.ini"), L"bdadmin81 — bdadmin81.ini");
    EXPECT_EQ(TaskNameOf(L"D:\\Настройки\\склад.ini"), L"bdadmin81 — склад.ini");
}

TEST(SchedulerFaults, EachRefusalItsCode) {
    const struct {
        HRESULT hr;
        ScheduleExit exit;
        const wchar_t* says;
    } cases[] = {
        {E_ACCESSDENIED, ScheduleExit::AccessDenied, L"от имени администратора"},
        {HRESULT_FROM_WIN32(ERROR_NONE_MAPPED), ScheduleExit::UnknownUser, L"не найден"},
        {HRESULT_FROM_WIN32(ERROR_LOGON_FAILURE), ScheduleExit::WrongPassword, L"не подходит"},
        {HRESULT_FROM_WIN32(ERROR_ACCOUNT_RESTRICTION), ScheduleExit::WrongPassword, L"пустой пароль"},
        {HRESULT_FROM_WIN32(ERROR_LOGON_TYPE_NOT_GRANTED), ScheduleExit::Refused, L"Вход в качестве пакетного задания"},
        {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), ScheduleExit::NoTask, L"нет в планировщике"},
        {static_cast<HRESULT>(0x8004131A), ScheduleExit::Refused, L"0x8004131A"}, // SCHED_E_MALFORMEDXML
    };
    for (const auto& c : cases) {
        const SchedulerFault fault = TaskFault(c.hr, TaskAction::Register, L"bdadmin81 — a.ini", L"ОФИС\\Бухгалтер");
        EXPECT_EQ(fault.exit, c.exit) << base::WideToUtf8(c.says);
        EXPECT_NE(fault.text.find(c.says), std::wstring::npos) << base::WideToUtf8(fault.text);
    }
    const SchedulerFault down = ConnectFault(static_cast<HRESULT>(0x80041315)); // SCHED_E_SERVICE_NOT_RUNNING
    EXPECT_EQ(down.exit, ScheduleExit::Unreachable);
    EXPECT_NE(down.text.find(L"0x80041315"), std::wstring::npos);
}

} // namespace
