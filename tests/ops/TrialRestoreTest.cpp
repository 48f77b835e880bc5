// The trial restore with the stand-in client: a whole dump loads, a cut one does not, a load that
// hangs is ended; the scratch base goes every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "Paths.h"
#include "Wait.h"
#include "base/Com.h"
#include "RecordingReport.h"
#include "ops/Dump.h"
#include "ops/TrialRestore.h"
#include "basefiles/FolderTree.h"
#include "basefiles/ScratchMark.h"
#include "base/Text.h"

namespace {

class Trial : public ::testing::Test {
protected:
    Trial() {
        e2e::WriteFileUtf8(base / L"1Cv8.1CD",
                           "Brief=Бухгалтерия\r\nVersion=1.6\r\nPermissionCode=code\r\nUser=Админ\tпароль\r\n");
    }
    std::wstring Dump(const std::string& controls = "") {
        if (!controls.empty()) e2e::WriteFileUtf8(base / L"1Cv8.standin", controls);
        const DumpOutcome dump = DumpBase(client, login, archive.Path(), report);
        EXPECT_TRUE(dump.dump.Done());
        return dump.file;
    }
    ops::Outcome Load(const std::wstring& file) { return TrialRestore(client, {file, scratch.Path(), L"Админ", L"пароль"}, report); }
    bool ScratchEmpty() const { return e2e::NamesIn(scratch.Path()).empty(); }
    // A journal line, or a line of the client's log the trial put in.
    bool Journaled(const std::wstring& head) const {
        return std::any_of(report.events.begin(), report.events.end(),
                           [&](const std::wstring& e) { return e.rfind(L"journal: " + head, 0) == 0; }) ||
               std::any_of(report.lines.begin(), report.lines.end(),
                           [&](const std::wstring& l) { return l.rfind(L" " + head, 0) == 0; });
    }

    base::ComApartment com; // the connection to the loaded base, as the program's start has it
    e2e::TempFolder base{L"bdops База"};
    e2e::TempFolder archive{L"bdops Архив"};
    e2e::TempFolder scratch{L"bdops Пробная"};
    ClientSetup client{e2e::WindowsPathOfUnix(BD_STANDIN_DIR "/1cv8.exe"), L"code"};
    client::Login login{base.Path(), L"Админ", L"пароль"};
    RecordingReport report;
};

TEST_F(Trial, WholeDumpLoadsAndTheScratchBaseGoes) {
    const std::wstring file = Dump();
    EXPECT_TRUE(Load(file).Done());
    EXPECT_TRUE(Journaled(L"Загрузка информационной базы успешно завершена"));
    EXPECT_TRUE(Journaled(L"Выгрузка загружается"));
    EXPECT_TRUE(ScratchEmpty());
}

TEST_F(Trial, CutDumpDoesNotLoadAndTheClientsReasonIsTold) {
    std::string bytes = e2e::ReadFileBytes(Dump());
    const std::wstring cut = archive / L"обрезанная.dt";
    e2e::WriteFileUtf8(cut, bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(Load(cut).failure, ops::Failure::NotDone);
    EXPECT_TRUE(Journaled(L"Ошибка формата потока"));
    EXPECT_TRUE(Journaled(L"Выгрузка не загружается: клиент завершился с кодом 1"));
    EXPECT_TRUE(ScratchEmpty());
}

TEST_F(Trial, LoadThatHangsIsEndedAndTheScratchBaseStillGoes) {
    const std::wstring file = Dump("RestoreDelayMs=600000\r\n");
    client.timeoutMs = 2000;
    EXPECT_EQ(Load(file).failure, ops::Failure::ClientTimedOut);
    EXPECT_TRUE(ScratchEmpty());
}

// While the load runs, someone renames the scratch base and puts a link to their own folder in
// its place (Wine lets a Unix rename past the held handle; on Windows a junction's owner is held
// off by it): the removal at the end leaves their folder alone and says why.
TEST_F(Trial, ScratchBaseReplacedByALinkMidTrialLeavesTheFolderItPointsAtAlone) {
    const std::wstring file = Dump("RestoreDelayMs=600000\r\n");
    client.timeoutMs = 3000;
    e2e::TempFolder other{L"bdops Чужая"};
    e2e::WriteFileUtf8(other / L"ценное.txt", "ценное");
    std::wstring made;
    std::thread swap([&] {
        ASSERT_TRUE(e2e::WaitUntil([&] {
            const std::vector<std::wstring> names = e2e::NamesIn(scratch.Path());
            return names.size() == 1 && e2e::PathExists(scratch / (names[0] + L"\\1Cv8.1CD"));
        }));
        made = scratch / e2e::NamesIn(scratch.Path())[0];
        ::Sleep(500); // the creating run's last writes
        e2e::MoveByUnix(made, scratch / L"перенесена");
        e2e::MakeFolderLink(made, other.Path());
    });
    const ops::Outcome out = Load(file);
    swap.join();
    EXPECT_FALSE(out.Done());
    EXPECT_EQ(e2e::ReadFileBytes(other / L"ценное.txt"), "ценное");
    EXPECT_TRUE(Journaled(L"Пробная база " + made + L" не удалена: по этому пути уже не та папка"));
    e2e::RemoveLink(made);
    EXPECT_TRUE(e2e::RemoveTree(scratch / L"перенесена"));
}

TEST_F(Trial, ScratchFolderThatCannotBeMadeIsAnErrorWithItsPath) {
    const ops::Outcome out =
        TrialRestore(client, {Dump(), scratch / L"нет такой папки\\ещё", L"Админ", L"пароль"}, report);
    EXPECT_EQ(out.failure, ops::Failure::Error);
    EXPECT_NE(out.reason.find(L"Не удалось создать папку пробной базы " + scratch.Path() + L"\\нет такой папки"),
              std::wstring::npos);
    EXPECT_EQ(TrialExit(out, report), BackupExit::NoArchive) << "no load was tried: not a dump that does not load";
    EXPECT_TRUE(Journaled(L"Выгрузка не проверена: пробная база не создана"));
}

TEST_F(Trial, ScratchBaseThatTheClientCannotCreateIsNoVerdictOnTheDump) {
    const std::wstring file = Dump();
    ::SetEnvironmentVariableW(L"BDADMIN_STANDIN_CREATE_FAILS", L"Недостаточно места на диске");
    const ops::Outcome out = Load(file);
    ::SetEnvironmentVariableW(L"BDADMIN_STANDIN_CREATE_FAILS", nullptr);
    EXPECT_EQ(out.failure, ops::Failure::ClientFailed);
    EXPECT_TRUE(Journaled(L"Недостаточно места на диске"));
    EXPECT_TRUE(Journaled(L"Пробная база не создана: клиент завершился с кодом 1"));
    EXPECT_FALSE(Journaled(L"Выгрузка не загружается"));
    EXPECT_EQ(TrialExit(out, report), BackupExit::NoArchive);
    EXPECT_TRUE(ScratchEmpty());
}

// What a later run finds under the scratch bases' name and may not remove: a folder anyone could
// have made, a link, a file, a seal for another base, and a trial of a run that is still going.
TEST_F(Trial, FoldersUnderTheScratchNameThatAreNotProvenLeftoversStay) {
    e2e::TempFolder other{L"bdops Чужая"};
    e2e::WriteFileUtf8(other / L"ценное.txt", "ценное");
    const std::wstring plain = scratch / L"bdadmin81-проверка 20240101-010101-77";
    e2e::MakeFolder(plain);
    e2e::WriteFileUtf8(plain + L"\\1Cv8.1CD", "чужая база");
    const std::wstring link = scratch / L"bdadmin81-проверка 20240101-010101-78";
    e2e::MakeFolderLink(link, other.Path());
    e2e::WriteFileUtf8(scratch / L"bdadmin81-проверка файл", "файл");
    // Made by this run, so its own seal: one for another base, one for this base that is alive.
    OwnFolder otherBase = MakeOwnFolder(scratch.Path(), L"bdadmin81-проверка 20240101-010101-79");
    WriteScratchMark(otherBase.handle.get(), otherBase.path, other.Path());
    OwnFolder alive = MakeOwnFolder(scratch.Path(), L"bdadmin81-проверка 20240101-010101-80");
    WriteScratchMark(alive.handle.get(), alive.path, base.Path());
    const std::wstring otherPath = otherBase.path, alivePath = alive.path;
    otherBase.handle.reset();
    alive.handle.reset();

    RemoveLeftoverTrials({scratch.Path(), scratch.Path()}, base.Path(), report);
    EXPECT_EQ(e2e::NamesIn(scratch.Path()).size(), 5u);
    EXPECT_EQ(e2e::ReadFileBytes(plain + L"\\1Cv8.1CD"), "чужая база");
    EXPECT_EQ(e2e::ReadFileBytes(other / L"ценное.txt"), "ценное");
    const std::wstring left = L"названа как пробная база программы, но оставлена как есть: ";
    for (const std::wstring& path : {plain, link, scratch / L"bdadmin81-проверка файл", otherPath}) {
        const auto lines = std::count_if(report.events.begin(), report.events.end(), [&](const std::wstring& e) {
            return e.rfind(L"journal: Папка " + path + L" " + left, 0) == 0;
        });
        EXPECT_EQ(lines, 1) << base::WideToUtf8(path) << ": one line, though the folder was given twice";
    }
    EXPECT_TRUE(Journaled(L"Папка " + link + L" " + left + L"это ссылка на другое место"));
    EXPECT_FALSE(Journaled(L"Папка " + alivePath)) << "a trial still going is none of this run's business";
    EXPECT_FALSE(Journaled(L"Удалена"));
    e2e::RemoveLink(link);
}

} // namespace
