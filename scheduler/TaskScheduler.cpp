/*
 * Registers, removes and reads back tasks in the scheduler's root folder over COM. The constructor
 * creates the service object and connects it; each operation then asks Root() for the folder and
 * works on the task by name. Strings go in as BSTRs owned by locals of the calling method, and the
 * VARIANTs passed beside them only point at those. A missing task is an ordinary result for Remove
 * and Find, while other failures of their main calls raise an error with text for the user.
 */
#include "scheduler/TaskScheduler.h"

#include "base/Error.h"

namespace {

// A BSTR of a secret: zeroed before the system frees it.
class SecretBstr {
public:
    explicit SecretBstr(const std::wstring& text) : b_(text) {}
    SecretBstr(const SecretBstr&) = delete;
    SecretBstr& operator=(const SecretBstr&) = delete;
    ~SecretBstr() {
        // The destructor body runs before b_ is destroyed, so the text is still allocated here.
        // The length comes from the BSTR's own prefix, in bytes, and so covers the whole text even
        // with a zero character inside.
        if (b_.get()) ::SecureZeroMemory(b_.get(), ::SysStringByteLen(b_.get()));
    }
    BSTR get() const noexcept { return b_.get(); }

private:
    base::Bstr b_;
};

// A VARIANT that only borrows the BSTR it names: the owner frees it.
VARIANT Borrowed(BSTR text) {
    // Never pass the result to VariantClear, which would free a BSTR that its owner frees again;
    // the owner must also outlive the call that uses it.
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = text;
    return v;
}

VARIANT Empty() {
    VARIANT v;
    ::VariantInit(&v);
    return v;
}

std::optional<SYSTEMTIME> TimeOf(DATE date) {
    SYSTEMTIME t{};
    // A zero DATE (30 December 1899) counts as no time, so a field left unset does not show as a
    // real date.
    if (date == 0 || !::VariantTimeToSystemTime(date, &t)) return std::nullopt;
    return t;
}

// "2027-01-03T02:00:00" and what may follow it (a zone).
std::optional<SYSTEMTIME> BoundaryOf(const std::wstring& text) {
    SYSTEMTIME t{};
    // All six numbers must be read; a date alone gives nullopt. What follows the seconds is
    // ignored, and the weekday and milliseconds stay 0.
    if (::swscanf(text.c_str(), L"%4hu-%2hu-%2huT%2hu:%2hu:%2hu", &t.wYear, &t.wMonth, &t.wDay, &t.wHour, &t.wMinute,
                  &t.wSecond) != 6)
        return std::nullopt;
    return t;
}

} // namespace

bool IsNoSuchTask(HRESULT hr) {
    return hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

TaskScheduler::TaskScheduler() {
    base::ThrowIfFailed(::CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                           service_.put_void()),
                        L"Планировщик заданий недоступен");
    base::ThrowIfFailed(service_->Connect(Empty(), Empty(), Empty(), Empty()), L"Планировщик заданий недоступен");
}

base::ComPtr<ITaskFolder> TaskScheduler::Root() {
    base::ComPtr<ITaskFolder> root;
    const base::Bstr path(L"\\");
    base::ThrowIfFailed(service_->GetFolder(path.get(), root.put()), L"Папка заданий планировщика недоступна");
    return root;
}

void TaskScheduler::Register(const std::wstring& name, const std::wstring& xml, const std::wstring& user,
                             const std::wstring& password) {
    base::ComPtr<ITaskFolder> root = Root();
    const base::Bstr path(name), text(xml), userText(user);
    const SecretBstr secret(password);
    base::ComPtr<IRegisteredTask> task;
    // The logon type must agree with the LogonType in the XML, which TaskXml writes as Password.
    base::ThrowIfFailed(root->RegisterTask(path.get(), text.get(), TASK_CREATE_OR_UPDATE, Borrowed(userText.get()),
                                           Borrowed(secret.get()), TASK_LOGON_PASSWORD, Empty(), task.put()),
                        L"Задание «" + name + L"» не зарегистрировано");
}

bool TaskScheduler::Remove(const std::wstring& name) {
    base::ComPtr<ITaskFolder> root = Root();
    const base::Bstr path(name);
    const HRESULT hr = root->DeleteTask(path.get(), 0);
    if (IsNoSuchTask(hr)) return false;
    base::ThrowIfFailed(hr, L"Задание «" + name + L"» не удалено");
    return true;
}

std::optional<RegisteredTask> TaskScheduler::Find(const std::wstring& name) {
    base::ComPtr<ITaskFolder> root = Root();
    const base::Bstr path(name);
    base::ComPtr<IRegisteredTask> task;
    const HRESULT hr = root->GetTask(path.get(), task.put());
    if (IsNoSuchTask(hr)) return std::nullopt;
    base::ThrowIfFailed(hr, L"Задание «" + name + L"» не прочитано");
    // Each field as far as the service answers: Wine's answers to several of these are stubs.
    RegisteredTask found;
    DATE date = 0;
    if (SUCCEEDED(task->get_LastRunTime(&date))) found.lastRun = TimeOf(date);
    // Cleared so that a call that succeeds without writing a value does not repeat the last run as
    // the next one.
    date = 0;
    if (SUCCEEDED(task->get_NextRunTime(&date))) found.nextRun = TimeOf(date);
    LONG result = 0;
    // Without a last run the code describes no run, so lastResult stays empty.
    if (SUCCEEDED(task->get_LastTaskResult(&result)) && found.lastRun) found.lastResult = result;
    VARIANT_BOOL enabled = VARIANT_TRUE;
    if (SUCCEEDED(task->get_Enabled(&enabled))) found.enabled = enabled != VARIANT_FALSE;
    base::ComPtr<ITaskDefinition> definition;
    if (FAILED(task->get_Definition(definition.put())) || !definition) return found;
    base::ComPtr<IPrincipal> principal;
    base::Bstr user;
    if (SUCCEEDED(definition->get_Principal(principal.put())) && principal && SUCCEEDED(principal->get_UserId(user.put())))
        found.user = user.str();
    base::ComPtr<ITriggerCollection> triggers;
    LONG count = 0;
    if (SUCCEEDED(definition->get_Triggers(triggers.put())) && triggers && SUCCEEDED(triggers->get_Count(&count)) &&
        count > 0) {
        base::ComPtr<ITrigger> trigger;
        base::Bstr start;
        // The collection counts from 1, so this is the first trigger; later ones are not looked
        // at.
        if (SUCCEEDED(triggers->get_Item(1, trigger.put())) && trigger && SUCCEEDED(trigger->get_StartBoundary(start.put())))
            found.start = BoundaryOf(start.str());
    }
    return found;
}
