/*
 * Feeds settings text to ParseSettingsValues and checks what BackupSettingsOf and BasesToBackUp
 * make of it: values, defaults, paths, stored passwords and copy destinations, or the fault thrown
 * as BackupSettingsError. Small helpers put the text together from a fixed [Backup] head, a
 * password line protected on the spot and the lines under test. The order of these pieces matters,
 * because a key belongs to the last section header above it and messages quote line numbers. Most
 * of the settings are parsed from strings in memory; the test of folder spellings also needs real
 * folders and a second drive letter.
 */
#include <gtest/gtest.h>

#include <optional>

#include "settings/BackupSettings.h"
#include "settings/Protect.h"
#include "Paths.h"
#include "WineDrive.h"
#include "base/Text.h"

namespace {

// No test here creates this file. Its folder, C:\Tools, is what relative paths are taken from, and
// its path appears in messages.
const std::wstring kFile = L"C:\\Tools\\bdadmin81.ini";

SettingsFileValues Values(const std::string& backupLines) {
    return ParseSettingsValues("[Backup]\r\nInfobase=D:\\Базы\\Торговля\r\nArchiveFolder=E:\\Архив\r\n" + backupLines,
                               kFile);
}

// The value is protected at run time because it can be read back by the Windows user who made it
// and not by others; a value written into the source would fail elsewhere. The line break is
// included so that more lines can be appended.
std::string PasswordLine(const std::wstring& password) {
    return "Password=" + base::WideToUtf8(ProtectPassword(password)) + "\r\n";
}

// Gives an empty optional when the settings are accepted, and leaves the message untouched then.
// An exception of another type is not caught and fails the test that called.
std::optional<SettingsFault> FaultOf(const SettingsFileValues& v, std::wstring* message = nullptr) {
    try {
        BackupSettingsOf(v, kFile);
    } catch (const BackupSettingsError& p) {
        if (message) *message = p.Message();
        return p.Fault();
    }
    return std::nullopt;
}

} // namespace

TEST(Protect, RoundTripForThisUserAndNothingInTheClear) {
    // The empty password, one with quotes and a space, and one of 300 letters, which would show a
    // limit on length or a value broken into lines.
    for (const std::wstring& password : {std::wstring(), std::wstring(L"пароль \"1\""), std::wstring(300, L'ж')}) {
        const std::wstring value = ProtectPassword(password);
        EXPECT_TRUE(IsProtected(value));
        // The value has to fit on one line of the settings file, and base64 encoders may break
        // long output into lines.
        EXPECT_EQ(value.find(L'\n'), std::wstring::npos);
        // An empty string is found in any text at position 0, so this check would fail for the
        // empty password.
        if (!password.empty()) {
            EXPECT_EQ(value.find(password), std::wstring::npos);
        }
        EXPECT_EQ(UnprotectPassword(value), password);
    }
    EXPECT_FALSE(IsProtected(L"пароль"));
    EXPECT_THROW(UnprotectPassword(L"dpapi:AAAAAAAA"), base::Exception) << "not data this user protected";
    EXPECT_THROW(UnprotectPassword(L"dpapi:%%%"), base::Exception) << "not base64";
}

TEST(BackupSettings, SectionGivesItsValuesTheDefaultsAndThePasswordInMemory) {
    BackupSettings s = BackupSettingsOf(Values(PasswordLine(L"секрет") + "User=Администратор\r\n"), kFile);
    EXPECT_EQ(s.infobase, L"D:\\Базы\\Торговля");
    EXPECT_EQ(s.archiveFolder, L"E:\\Архив");
    EXPECT_EQ(s.user, L"Администратор");
    EXPECT_EQ(s.password, L"секрет");
    EXPECT_TRUE(s.lock);
    EXPECT_EQ(s.keep, 0u);
    // An hour, 3600000 ms, when Timeout is not given.
    EXPECT_EQ(s.timeoutMs, 60u * 60 * 1000);
    // Without a Log key the log goes into the archive folder, not beside the settings file.
    EXPECT_EQ(s.log, L"E:\\Архив\\bdadmin81-backup.log");

    // Timeout counts minutes and takes a decimal comma: 0,5 * 60000 gives 30000 ms. The next check
    // but a few does the same with a point, 1.5 giving 90000. Lock takes the Russian word for no
    // as well.
    s = BackupSettingsOf(Values(PasswordLine(L"") + "Lock=нет\r\nKeep=7\r\nTimeout=0,5\r\nLog=F:\\ночь.log\r\n"),
                         kFile);
    EXPECT_FALSE(s.lock);
    EXPECT_EQ(s.keep, 7u);
    EXPECT_EQ(s.timeoutMs, 30000u);
    EXPECT_EQ(s.log, L"F:\\ночь.log");
    EXPECT_EQ(BackupSettingsOf(Values(PasswordLine(L"") + "Timeout=1.5\r\n"), kFile).timeoutMs, 90000u);
    // These settings have no MaxAge either, so this is the default of 26 hours, kept in minutes:
    // 1560.
    EXPECT_EQ(s.maxAgeMinutes, 26u * 60);
    // Hours may be fractional: 36,5 becomes 36 * 60 + 30 = 2190 minutes.
    EXPECT_EQ(BackupSettingsOf(Values(PasswordLine(L"") + "MaxAge=36,5\r\n"), kFile).maxAgeMinutes, 36u * 60 + 30);
    // A command that runs no client reads no password: one another user wrote is no fault then.
    EXPECT_EQ(BackupSettingsOf(Values("Password=dpapi:AAAA\r\n"), kFile, Passwords::Skip).password, L"");
}

TEST(BackupSettings, EachFaultItsKindAndALineToMendIt) {
    const std::string good = PasswordLine(L"секрет");
    // A key that is absent is reported at the line of its section, 1, while one present but empty
    // is reported at its own line, 3. A Timeout of 20000 minutes is over the week's 10080. The
    // folder checks ignore letter case and a trailing backslash and resolve the dots first:
    // .\База\..\База\Архив becomes C:\Tools\База\Архив, which lies inside the infobase
    // C:\Tools\База.
    struct Case { const char* name; SettingsFileValues values; SettingsFault fault; const wchar_t* says; } cases[] = {
        {"no section", ParseSettingsValues("[Client]\r\n", kFile), SettingsFault::Malformed, L"нет раздела [Backup]"},
        {"no infobase", ParseSettingsValues("[Backup]\r\nArchiveFolder=E:\\\r\n" + good, kFile), SettingsFault::Malformed,
         L"строка 1: в разделе [Backup] не задан ключ Infobase"},
        {"empty archive", ParseSettingsValues("[Backup]\r\nInfobase=D:\\\r\nArchiveFolder=\r\n" + good, kFile),
         SettingsFault::Malformed, L"строка 3: в разделе [Backup] не задан ключ ArchiveFolder"},
        {"lock", Values(good + "Lock=иногда\r\n"), SettingsFault::Malformed, L"строка 5: Lock должен быть yes или no"},
        {"keep", Values(good + "Keep=-1\r\n"), SettingsFault::Malformed, L"строка 5: Keep должен быть целым числом"},
        {"timeout zero", Values(good + "Timeout=0\r\n"), SettingsFault::Malformed, L"Timeout должен быть числом минут"},
        {"timeout text", Values(good + "Timeout=час\r\n"), SettingsFault::Malformed, L"Timeout должен быть числом минут"},
        {"timeout too long", Values(good + "Timeout=20000\r\n"), SettingsFault::Malformed, L"не больше недели"},
        {"max age zero", Values(good + "MaxAge=0\r\n"), SettingsFault::Malformed, L"строка 5: MaxAge должен быть числом часов"},
        {"max age text", Values(good + "MaxAge=сутки\r\n"), SettingsFault::Malformed, L"MaxAge должен быть числом часов"},
        {"no password", Values(""), SettingsFault::NoPassword,
         L"пароль (Password) не задан; запишите его командой bdadmin81.exe /set-password \"C:\\Tools\\bdadmin81.ini\""},
        {"empty password", Values("Password=\r\n"), SettingsFault::NoPassword, L"строка 4: пароль (Password) не задан"},
        {"clear text", Values("Password=секрет\r\n"), SettingsFault::ClearPassword, L"строка 4: пароль записан открытым"},
        {"unreadable", Values("Password=dpapi:AAAA\r\n"), SettingsFault::UnreadablePassword,
         L"другим пользователем Windows или на другом компьютере"},
        {"quoted infobase", ParseSettingsValues("[Backup]\r\nInfobase=\"D:\\Базы\\Бух\"\r\nArchiveFolder=E:\\\r\n" + good, kFile),
         SettingsFault::Malformed, L"строка 2: Infobase записан в кавычках; путь пишется без кавычек"},
        {"quoted archive", ParseSettingsValues("[Backup]\r\nInfobase=D:\\Б\r\nArchiveFolder=\"E:\\А\"\r\n" + good, kFile),
         SettingsFault::Malformed, L"строка 3: ArchiveFolder записан в кавычках"},
        {"quoted log", Values(good + "Log=\"F:\\ночь.log\"\r\n"), SettingsFault::Malformed, L"строка 5: Log записан в кавычках"},
        {"archive is the base", ParseSettingsValues("[Backup]\r\nInfobase=D:\\Базы\\Бух\r\nArchiveFolder=d:\\базы\\БУХ\\\r\n" + good, kFile),
         SettingsFault::Malformed, L"строка 3: папка архива d:\\базы\\БУХ — это папка информационной базы"},
        {"archive inside the base", ParseSettingsValues("[Backup]\r\nInfobase=D:\\Базы\\Бух\\\r\nArchiveFolder=D:\\Базы\\Бух\\Архив\r\n" + good, kFile),
         SettingsFault::Malformed, L"или папка внутри неё"},
        {"archive inside, relative", ParseSettingsValues("[Backup]\r\nInfobase=База\r\nArchiveFolder=.\\База\\..\\База\\Архив\r\n" + good, kFile),
         SettingsFault::Malformed, L"строка 3: папка архива C:\\Tools\\База\\Архив"},
        // Other faults are mended before the password is asked for.
        {"keep before password", Values("Password=секрет\r\nKeep=x\r\n"), SettingsFault::Malformed, L"Keep"},
    };
    for (const auto& c : cases) {
        std::wstring message;
        // The kind is compared as well as the text, since the three password faults and a
        // malformed file are told apart by it.
        EXPECT_EQ(FaultOf(c.values, &message), c.fault) << c.name;
        EXPECT_NE(message.find(c.says), std::wstring::npos) << c.name << ": " << base::WideToUtf8(message);
        // Matters most in the rows where the password stands in the file as plain text: the
        // message must point to the line without repeating what is on it.
        EXPECT_EQ(message.find(L"секрет"), std::wstring::npos) << c.name << ": the password quoted";
    }
}

TEST(BackupSettings, RelativePathsAreTakenFromTheSettingsFilesFolder) {
    const BackupSettings s = BackupSettingsOf(
        ParseSettingsValues("[Backup]\r\nInfobase=..\\Базы\\Бух\\\r\nArchiveFolder=Архив\r\nLog=\\Журналы\\ночь.log\r\n" +
                                PasswordLine(L"п"),
                            kFile),
        kFile);
    EXPECT_EQ(s.infobase, L"C:\\Базы\\Бух");
    EXPECT_EQ(s.archiveFolder, L"C:\\Tools\\Архив");
    EXPECT_EQ(s.log, L"C:\\Журналы\\ночь.log");
    // This section has neither Infobase nor Password, so BackupSettingsOf would refuse it. The log
    // path must still be found, or the refusal could not be written where the log is kept.
    EXPECT_EQ(BackupLogPath(ParseSettingsValues("[Backup]\r\nArchiveFolder=Архив\r\n", kFile).backup, kFile),
              L"C:\\Tools\\Архив\\bdadmin81-backup.log")
        << "the log of a refused run too";
    const SettingsFileValues roots =
        ParseSettingsValues("[Backup]\r\nInfobase=D:\\\r\nArchiveFolder=E:\\\r\n" + PasswordLine(L"п"), kFile);
    // Cutting the backslash here as for other folders would leave E:, which on Windows means the
    // current folder of that drive and not its root.
    EXPECT_EQ(BackupSettingsOf(roots, kFile).archiveFolder, L"E:\\") << "a drive root keeps its separator";
}

TEST(BackupSettings, LogGoesWhereTheSettingsSayOrBesideThem) {
    // The three checks give the order of choice: the Log key first, then the archive folder, and
    // with neither of them the folder of the settings file.
    EXPECT_EQ(BackupLogPath(Values("").backup, kFile), L"E:\\Архив\\bdadmin81-backup.log");
    EXPECT_EQ(BackupLogPath(Values("Log=F:\\a.log\r\n").backup, kFile), L"F:\\a.log");
    EXPECT_EQ(BackupLogPath({}, kFile), L"C:\\Tools\\bdadmin81-backup.log");
}

// Named bases over the shared [Backup]: what a base's section gives wins, the rest is shared;
// /base picks bases by name in the order named.
TEST(BackupSettings, NamedBasesTakeTheSharedValuesTheyDoNotGiveThemselves) {
    // [Backup] names no infobase here and serves as a store of shared values. The first base
    // overrides Keep alone; the second brings its own user, password and Lock but takes Keep and
    // Timeout from above.
    const SettingsFileValues v = ParseSettingsValues(
        "[Backup]\r\nUser=Администратор\r\n" + PasswordLine(L"общий") +
            "Keep=7\r\nTimeout=30\r\n[Backup Бухгалтерия]\r\nInfobase=D:\\Бух\r\nArchiveFolder=E:\\Бух\r\nKeep=14\r\n"
            "[Backup Склад]\r\nInfobase=D:\\Склад\r\nArchiveFolder=E:\\Склад\r\nUser=Кладовщик\r\n" +
            PasswordLine(L"склад") + "Lock=no\r\n",
        kFile);
    const std::vector<BaseBackup> all = BasesToBackUp(v, kFile);
    // An ASSERT, because the elements are indexed right after it.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, L"Бухгалтерия");
    EXPECT_EQ(all[0].settings.infobase, L"D:\\Бух");
    EXPECT_EQ(all[0].settings.keep, 14u);
    EXPECT_EQ(all[0].settings.timeoutMs, 30u * 60000);
    EXPECT_EQ(all[0].settings.user, L"Администратор");
    EXPECT_EQ(all[0].settings.password, L"общий");
    EXPECT_TRUE(all[0].settings.lock);
    EXPECT_EQ(all[0].settings.log, L"E:\\Бух\\bdadmin81-backup.log") << "each base its own log";
    EXPECT_EQ(all[1].settings.keep, 7u);
    EXPECT_EQ(all[1].settings.user, L"Кладовщик");
    EXPECT_EQ(all[1].settings.password, L"склад");
    EXPECT_FALSE(all[1].settings.lock);

    // Names are matched without regard to case: склад finds the section, and the result carries
    // the name as the file spells it.
    const std::vector<BaseBackup> chosen = BasesToBackUp(v, kFile, {L"склад", L"Бухгалтерия"});
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].name, L"Склад") << "in the order named";
    // A file of [Backup] alone is one base with no name, as before.
    const std::vector<BaseBackup> one = BasesToBackUp(Values(PasswordLine(L"п")), kFile);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0].name.empty());
    EXPECT_EQ(one[0].settings.infobase, L"D:\\Базы\\Торговля");
}

// One folder under two spellings (a second drive letter here; an 8.3 short name on Windows) is
// one base, and a folder inside it is inside it, whichever spelling each key uses.
TEST(BackupSettings, FoldersAreComparedByWhatTheyAreNotHowTheyAreSpelled) {
    // Declared before the drive, so it is destroyed after it: the letter is gone by the time the
    // folder it points to is removed.
    e2e::TempFolder scratch{L"bdclient две буквы"};
    // Just these three folders exist. Some rows name folders below them that were never made, such
    // as Архив\А, so the comparison has to work for a path whose last part is not there yet.
    for (const wchar_t* name : {L"База", L"Вторая", L"Архив"}) e2e::MakeFolder(scratch / name);
    const e2e::WineDrive v{L'V', scratch.Path()};
    if (!v.Made()) GTEST_SKIP() << "no second drive letter here";
    const auto u = [](const std::wstring& path) { return base::WideToUtf8(path); };
    // Builds a section that is complete in itself, password included, so the overlap of folders is
    // the one fault in it. It ends inside that section, which lets the last row append Verify keys
    // that belong to the same base.
    const auto section = [&](const char* name, const std::wstring& infobase, const std::wstring& archive) {
        return std::string("[Backup ") + name + "]\r\nInfobase=" + u(infobase) + "\r\nArchiveFolder=" + u(archive) +
               "\r\n" + PasswordLine(L"п");
    };
    // In the first row the archives differ and in the second the bases do, so each can fail for
    // one reason. The other two put a folder inside the base, with the outer and the inner path
    // spelled through different letters.
    struct Case { const char* name; std::string text; const wchar_t* says; } cases[] = {
        {"one base twice", section("А", scratch / L"База", scratch / L"Архив\\А") + section("Б", v / L"база", scratch / L"Б"),
         L"одна и та же база"},
        {"one archive twice", section("А", scratch / L"База", scratch / L"Архив") + section("Б", scratch / L"Вторая", v / L"Архив\\"),
         L"одна и та же папка архива"},
        {"archive inside the base", section("А", scratch / L"База", v / L"База\\Архив"), L"или папка внутри неё"},
        {"scratch base inside the base",
         section("А", v / L"База", scratch / L"Архив") + "Verify=restore\r\nVerifyFolder=" + u(scratch / L"База\\Проба") + "\r\n",
         L"папка пробной загрузки"},
    };
    // When nothing is thrown the message stays empty, and the search below fails the row, so no
    // separate check is needed.
    for (const auto& c : cases) {
        std::wstring message;
        try {
            BasesToBackUp(ParseSettingsValues(c.text, kFile), kFile);
        } catch (const BackupSettingsError& e) {
            EXPECT_EQ(e.Fault(), SettingsFault::Malformed) << c.name;
            message = e.Message();
        }
        EXPECT_NE(message.find(c.says), std::wstring::npos) << c.name << ": " << base::WideToUtf8(message);
    }
}

namespace {

// The lines for [Backup] must come before the copy sections: placed after a [Copy ...] header,
// CopyTo would belong to that section. An empty result means the settings were accepted.
std::optional<std::wstring> CopyFault(const std::string& backupLines, const std::string& copySections) {
    const SettingsFileValues v = Values(PasswordLine(L"секрет") + backupLines + copySections);
    std::wstring message;
    if (!FaultOf(v, &message)) return std::nullopt;
    return message;
}

} // namespace

TEST(CopySettings, DestinationsOfCopyToInTheirOrderWithTheBasesKeepAndTheirOwnFolder) {
    // CopyTo lists the destinations in the opposite order to their sections, so a list built in
    // file order would fail. The third section is not named in CopyTo and must be left out.
    const SettingsFileValues v =
        Values(PasswordLine(L"секрет") + "Keep=5\r\nCopyTo=Диск, НАС\r\n[Copy НАС]\r\nTarget=\\\\nas\\1c\\\r\nKeep=30\r\n"
               "User=backup\r\n" + base::WideToUtf8(L"Password=" + ProtectPassword(L"пароль папки")) +
               "\r\n[Copy Диск]\r\nTarget=F:\\Копии\r\n[Copy Лишняя]\r\nTarget=G:\\\r\n");
    const BackupSettings s = BackupSettingsOf(v, kFile);
    ASSERT_EQ(s.copies.size(), 2u);
    EXPECT_EQ(s.copies[0].name, L"Диск");
    // A base without a name gets a subfolder called after the last folder of its Infobase,
    // D:\Базы\Торговля, so bases that share a target do not mix their files.
    EXPECT_EQ(s.copies[0].folder, L"F:\\Копии\\Торговля");
    EXPECT_EQ(s.copies[0].keep, 5u) << "the base's Keep";
    EXPECT_TRUE(s.copies[0].user.empty());
    // The trailing backslash of the share is dropped.
    EXPECT_EQ(s.copies[1].target, L"\\\\nas\\1c");
    EXPECT_EQ(s.copies[1].keep, 30u);
    EXPECT_EQ(s.copies[1].user, L"backup");
    EXPECT_EQ(s.copies[1].password, L"пароль папки");
}

TEST(CopySettings, FaultsNameTheLineAndWhatToMend) {
    struct Case {
        const char* name;
        std::string backup, copies;
        const wchar_t* says;
    };
    // Names and targets are compared without regard to case, so Диск and диск count as one, and so
    // do F:\Копии and f:\копии\. A target equal to the archive folder is refused just like one
    // inside the base. For a missing password the message has to hold the command that writes it,
    // with the name of the copy filled in.
    const Case cases[] = {
        {"unknown name", "CopyTo=Диск\r\n", "[Copy НАС]\r\nTarget=F:\\\r\n", L"раздела [Copy Диск] в файле нет"},
        {"named twice", "CopyTo=Диск, диск\r\n", "[Copy Диск]\r\nTarget=F:\\\r\n", L"названа дважды"},
        {"no target", "CopyTo=Диск\r\n", "[Copy Диск]\r\nKeep=3\r\n", L"не задан ключ Target"},
        {"inside the base", "CopyTo=Диск\r\n", "[Copy Диск]\r\nTarget=D:\\Базы\\Торговля\\Копии\r\n",
         L"папке информационной базы"},
        {"inside the archive", "CopyTo=Диск\r\n", "[Copy Диск]\r\nTarget=E:\\Архив\r\n", L"папке архива"},
        {"one target twice", "CopyTo=А, Б\r\n", "[Copy А]\r\nTarget=F:\\Копии\r\n[Copy Б]\r\nTarget=f:\\копии\\\r\n",
         L"одна и та же папка"},
        {"user without password", "CopyTo=Диск\r\n", "[Copy Диск]\r\nTarget=\\\\nas\\1c\r\nUser=backup\r\n",
         L"/set-password \"C:\\Tools\\bdadmin81.ini\" /copy \"Диск\""},
        {"bad keep", "CopyTo=Диск\r\n", "[Copy Диск]\r\nTarget=F:\\\r\nKeep=много\r\n", L"Keep должен быть целым"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::wstring> message = CopyFault(c.backup, c.copies);
        ASSERT_TRUE(message);
        EXPECT_NE(message->find(c.says), std::wstring::npos) << base::WideToUtf8(*message);
        EXPECT_NE(message->find(L", строка "), std::wstring::npos) << base::WideToUtf8(*message);
    }
    // The counterpart that must be accepted: it shows that the refusals above come from the rows
    // and not from the text they share.
    EXPECT_FALSE(CopyFault("CopyTo=Диск\r\n", "[Copy Диск]\r\nTarget=F:\\\r\n"));
}

TEST(CopySettings, ABaseSectionNamesItsCopyFolderAndOverridesTheSharedCopyTo) {
    // The shared CopyTo reaches the first base, which has none of its own. The second gives an
    // empty one, and an empty value counts as given, so it replaces the shared list.
    const SettingsFileValues v = ParseSettingsValues(
        "[Backup]\r\n" + PasswordLine(L"секрет") +
            "CopyTo=Диск\r\n[Backup Склад: 2]\r\nInfobase=D:\\Базы\\С\r\nArchiveFolder=E:\\С\r\n[Backup Касса]\r\n"
            "Infobase=D:\\Базы\\К\r\nArchiveFolder=E:\\К\r\nCopyTo=\r\n[Copy Диск]\r\nTarget=F:\\\r\n",
        kFile);
    const std::vector<BaseBackup> bases = BasesToBackUp(v, kFile);
    ASSERT_EQ(bases.size(), 2u);
    ASSERT_EQ(bases[0].settings.copies.size(), 1u);
    // A named base uses its section name for the folder, not the last part of its Infobase. A
    // colon is not allowed in a Windows file name, so it is replaced by a hyphen.
    EXPECT_EQ(bases[0].settings.copies[0].folder, L"F:\\Склад- 2");
    EXPECT_TRUE(bases[1].settings.copies.empty()) << "an empty CopyTo of its own copies nothing";
}

namespace {

// Target and Endpoint both end in a slash on purpose: the tests below expect it to be gone. The
// section stays open at the end, so the lines passed in belong to it.
std::string Bucket(const std::string& lines) {
    return "[Copy Облако]\r\nTarget=s3://backups/1c/\r\nEndpoint=https://storage.example.ru/\r\nRegion=ru-central1\r\n" +
           lines;
}

std::string SecretLine() { return base::WideToUtf8(L"Password=" + ProtectPassword(L"секретный ключ")) + "\r\n"; }

} // namespace

TEST(CopySettings, ABucketTakesItsPlaceKeysAndSecretAndPutsTheBaseUnderItsPrefix) {
    // Proof=Size is written with a capital to show that the value is matched without regard to
    // case.
    const SettingsFileValues v = Values(PasswordLine(L"секрет") + "CopyTo=Облако\r\n" +
                                        Bucket("AccessKey=AKID\r\nCAFile=ca.pem\r\nProof=Size\r\nPartSize=16\r\n" +
                                               SecretLine()));
    const BackupSettings s = BackupSettingsOf(v, kFile);
    ASSERT_EQ(s.copies.size(), 1u);
    const CopyDestination& d = s.copies[0];
    EXPECT_EQ(d.kind, CopyKind::S3);
    EXPECT_EQ(d.s3.endpoint, L"https://storage.example.ru");
    EXPECT_EQ(d.s3.bucket, L"backups");
    // The prefix from Target, then the name of the base, then one closing slash, so that a file
    // name can be appended directly.
    EXPECT_EQ(d.s3.keyPrefix, L"1c/Торговля/");
    EXPECT_EQ(d.s3.region, L"ru-central1");
    EXPECT_EQ(d.s3.accessKey, L"AKID");
    EXPECT_EQ(d.password, L"секретный ключ");
    EXPECT_EQ(d.s3.caFile, L"C:\\Tools\\ca.pem") << "beside the settings, as for mail";
    EXPECT_FALSE(d.s3.proofByRead);
    // PartSize counts MiB: 16 becomes 16777216 bytes.
    EXPECT_EQ(d.s3.partSize, 16ull << 20);
    EXPECT_EQ(d.folder, L"s3://backups/1c/Торговля");
    EXPECT_EQ(d.target, L"https://storage.example.ru/backups/1c") << "the place, endpoint included";

    // A target without a prefix: the key starts with the name of the base, with no slash in front,
    // which S3 would take as part of the key. The keys left out show the defaults, proof by
    // reading back and parts of 64 MiB.
    const BackupSettings plain =
        BackupSettingsOf(Values(PasswordLine(L"секрет") + "CopyTo=Облако\r\n[Copy Облако]\r\nTarget=s3://backups\r\n"
                                "Endpoint=https://nas:9000\r\nRegion=us-east-1\r\nAccessKey=A\r\n" + SecretLine()),
                         kFile);
    EXPECT_EQ(plain.copies[0].s3.keyPrefix, L"Торговля/");
    EXPECT_TRUE(plain.copies[0].s3.proofByRead) << "Proof=read by default";
    EXPECT_EQ(plain.copies[0].s3.partSize, 64ull << 20);
}

TEST(CopySettings, ABucketsFaultsAndKeysOfTheOtherKindAreRefused) {
    const std::string access = "AccessKey=AKID\r\n";
    struct Case {
        const char* name;
        std::string copies;
        const wchar_t* says;
        // The initializer lets a row leave the kind out; just the two rows about the secret name
        // another one.
        SettingsFault fault = SettingsFault::Malformed;
    };
    // Each row spoils one thing in a section that would otherwise do. S3 allows lower-case Latin
    // letters, digits, dots and hyphens in a bucket name, so Cyrillic is refused. A part of 4 MiB
    // is under the 5 MiB that S3 requires. The last two rows put keys of a bucket on a folder
    // target: a key that would have no effect is a fault, not passed over in silence.
    const Case cases[] = {
        {"no endpoint", "[Copy Облако]\r\nTarget=s3://backups\r\nRegion=r\r\n" + access + SecretLine(),
         L"не задан ключ Endpoint"},
        {"plain http", "[Copy Облако]\r\nTarget=s3://backups\r\nEndpoint=http://nas:9000\r\nRegion=r\r\n" + access +
                           SecretLine(),
         L"Endpoint должен быть адресом вида https://"},
        {"no region", "[Copy Облако]\r\nTarget=s3://backups\r\nEndpoint=https://nas\r\n" + access + SecretLine(),
         L"не задан ключ Region"},
        {"no access key", Bucket(SecretLine()), L"не задан ключ AccessKey"},
        {"no bucket", "[Copy Облако]\r\nTarget=s3:///1c\r\nEndpoint=https://nas\r\nRegion=r\r\n" + access + SecretLine(),
         L"в Target не указана корзина"},
        {"bucket S3 refuses", "[Copy Облако]\r\nTarget=s3://Копии\r\nEndpoint=https://nas\r\nRegion=r\r\n" + access +
                                  SecretLine(),
         L"не годится для S3"},
        {"no secret", Bucket(access), L"не задан секретный ключ (Password)", SettingsFault::NoPassword},
        {"secret in the clear", Bucket(access + "Password=секрет\r\n"), L"открытым текстом",
         SettingsFault::ClearPassword},
        {"a share's user", Bucket(access + "User=backup\r\n" + SecretLine()), L"ключ User не применяется"},
        {"bad proof", Bucket(access + "Proof=hash\r\n" + SecretLine()), L"Proof должен быть read или size"},
        {"part too small", Bucket(access + "PartSize=4\r\n" + SecretLine()), L"от 5 до 5120"},
        {"endpoint on a folder", "[Copy Облако]\r\nTarget=F:\\Копии\r\nEndpoint=https://nas\r\n",
         L"ключ Endpoint не применяется"},
        {"access key on a folder", "[Copy Облако]\r\nTarget=F:\\Копии\r\n" + access, L"ключ AccessKey не применяется"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring message;
        // Starts as the most common kind, so it cannot by itself show that something was thrown;
        // the message, which starts empty, does that.
        SettingsFault fault = SettingsFault::Malformed;
        try {
            BackupSettingsOf(Values(PasswordLine(L"секрет") + "CopyTo=Облако\r\n" + c.copies), kFile);
        } catch (const BackupSettingsError& e) {
            message = e.Message();
            fault = e.Fault();
        }
        EXPECT_NE(message.find(c.says), std::wstring::npos) << base::WideToUtf8(message);
        EXPECT_EQ(fault, c.fault);
        EXPECT_NE(message.find(L", строка "), std::wstring::npos) << base::WideToUtf8(message);
    }
}
