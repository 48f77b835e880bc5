#include "OpenBase.h"

#include "ConnectionString.h"

namespace connector {

OpenBase::OpenBase(const ConnectionFields& fields) : folder_(fields.file), base_(standin::Load(fields.file)) {
    const standin::User* user = standin::Authenticate(base_, fields.user, fields.password);
    if (!user) throw standin::Error(L"Идентификация пользователя не выполнена");
    if (standin::IsLocked(folder_)) throw standin::Error(L"Начало сеанса с информационной базой запрещено");
    // Our own pid: a session left behind by a process that died is dropped by the next reader.
    sessionId_ = standin::AddSession(folder_, user->name, standin::kAppComConnection, ::GetCurrentProcessId());
}

OpenBase::~OpenBase() {
    try {
        standin::RemoveSession(folder_, sessionId_);
    } catch (...) {
        // The folder may be gone; nothing else holds the session then.
    }
}

} // namespace connector
