// Connecting and disconnecting a thousand times in one process, with the calls the lamp button
// and the sessions list make, leaves no handle, heap block or connector object behind.
#include <gtest/gtest.h>

#include "Paths.h"
#include "ProcessCounters.h"
#include "automation/ConnectionString.h"
#include "ops/Connection.h"
#include "standins/connector/Exports.h"
#include "standins/infobase/Infobase.h"
#include "base/Error.h"
#include "base/Handle.h"
#include "base/Text.h"

#include <objbase.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// A stand-in infobase in a fresh temporary folder, removed with its files.
class TempBase {
public:
    explicit TempBase(const wchar_t* failMember = nullptr) : folder_(L"comleak") {
        standin::Save(Folder(), {L"Бухгалтерия предприятия, редакция 1.6", L"1.6.12.5", L"123",
                                {{L"Администратор", L"Пароль \"1\""}}});
        // Sessions of other programs (pid 0 never ends), listed with the connector's own.
        e2e::WriteFileUtf8(standin::SessionsFile(Folder()), "1\tБухгалтер\t1CV8\t2024-03-05 09:07:03\t0\r\n"
                                                           "2\tКладовщик\tDesigner\t2024-03-05 00:00:00\t0\r\n");
        if (failMember) e2e::WriteFileUtf8(standin::ControlsFile(Folder()), "Fail=" + base::WideToUtf8(failMember) + "\r\n");
    }
    TempBase(const TempBase&) = delete;
    TempBase& operator=(const TempBase&) = delete;

    std::wstring ConnectionString(const std::wstring& password = L"Пароль \"1\"") const {
        return ::ConnectionString(Folder(), L"Администратор", password);
    }
    const std::wstring& Folder() const noexcept { return folder_.Path(); }

private:
    e2e::TempFolder folder_;
};

// The lamp's own calls, with no window: the information area and the grid only counted, the
// pauses skipped.
class CountingView final : public ConnectionReport {
public:
    void Line(const std::wstring&) override {}
    void Pause(DWORD) override {}
    void Connecting() override {}
    void Connected(const std::wstring&, const std::wstring&) override { connected = true; }
    void NotConnected() override { connected = false; }
    void Disconnected() override { connected = false; }
    void SessionListed(int index) override { sessions = index + 1; }
    void SessionRead(int, SessionField, const std::wstring&) override {}
    bool connected = false;
    int sessions = 0;
};

base::Variant Connect(const std::wstring& connectionString) {
    CountingView view;
    base::Variant connection = ConnectBD(connectionString, view);
    if (!view.connected || !IsConnection(connection)) throw base::Exception(L"not connected");
    return connection;
}

// The toggle's GetInfoBaseConnections and FillUsersGrid; returns the sessions listed.
int FillRows(const base::Variant& connection) {
    CountingView view;
    const ops::Outcome listed = ShowSessions(connection, view);
    if (!listed.Done()) throw base::Exception(listed.reason);
    return view.sessions;
}

bool Fails(const std::function<void()>& f) {
    try {
        f();
    } catch (const base::Exception&) {
        return true;
    }
    return false;
}

LONG LiveConnectorObjects() {
    HMODULE dll = ::GetModuleHandleW(L"comcntr.dll");
    auto live = dll ? reinterpret_cast<decltype(&StandinLiveObjects)>(::GetProcAddress(dll, "StandinLiveObjects"))
                    : nullptr;
    if (!live) throw std::runtime_error("comcntr.dll is not loaded or exports no StandinLiveObjects");
    return live();
}

struct Counters {
    size_t handles;
    size_t heapBytes;
    LONG liveObjects;
};

Counters Count() { return {OpenHandleCount(), HeapBytesInUse(), LiveConnectorObjects()}; }

class ConnectionCycles : public ::testing::Test {
protected:
    // One round as the user makes it with the lamp: connect, list, disconnect; every tenth round
    // also the attempts that fail: a refused password, a version that cannot be read, a list
    // that breaks in its middle.
    void Round(int i) {
        base::Variant connection = Connect(base_.ConnectionString());
        ASSERT_EQ(FillRows(connection), 3);
        CountingView view;
        DisconnectBD(connection, view);
        if (i % 10 != 0) return;
        EXPECT_TRUE(Fails([&] { Connect(base_.ConnectionString(L"пароль")); }));
        EXPECT_TRUE(Fails([&] { Connect(versionFails_.ConnectionString()); }));
        base::Variant held = Connect(listFails_.ConnectionString());
        EXPECT_TRUE(Fails([&] { FillRows(held); }));
    }

    base::ComApartment apartment_;
    TempBase base_;
    TempBase versionFails_{L"Версия"};
    TempBase listFails_{L"SessionStarted"};
};

TEST_F(ConnectionCycles, ThousandRoundsLeaveHandlesHeapAndConnectorObjectsAsTheyWere) {
    // Warm up: the DLL loaded, COM's and the run time's caches filled.
    for (int i = 0; i < 30; ++i) Round(i);
    const Counters before = Count();
    for (int i = 0; i < 1000; ++i) {
        Round(i);
        if (HasFatalFailure()) return;
    }
    const Counters after = Count();
    RecordProperty("handles", std::to_string(before.handles) + " -> " + std::to_string(after.handles));
    RecordProperty("heap_bytes", std::to_string(before.heapBytes) + " -> " + std::to_string(after.heapBytes));
    RecordProperty("live_objects", std::to_string(before.liveObjects) + " -> " + std::to_string(after.liveObjects));
    std::printf("handles %zu -> %zu, heap bytes %zu -> %zu, live connector objects %ld -> %ld\n", before.handles,
                after.handles, before.heapBytes, after.heapBytes, before.liveObjects, after.liveObjects);

    EXPECT_GT(before.handles, 0u) << "the handle table is not readable";
    EXPECT_EQ(after.handles, before.handles);
    EXPECT_EQ(after.heapBytes, before.heapBytes);
    EXPECT_EQ(after.liveObjects, before.liveObjects);
    EXPECT_TRUE(standin::ReadSessions(base_.Folder()).size() == 2) << "a connection's session was left open";
}

} // namespace
