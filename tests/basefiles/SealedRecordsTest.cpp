#include <gtest/gtest.h>

#include "Paths.h"
#include "basefiles/DumpLedger.h"
#include "basefiles/LockRecord.h"
#include "base/Seal.h"
#include "base/UnlinkedFile.h"
#include "base/Error.h"
#include "base/Text.h"

namespace {

FILETIME At(ULONGLONG seconds) {
    const ULONGLONG t = seconds * 10000000ull;
    return {static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
}

} // namespace

TEST(Seal, OpensOnlyForItsPurposeAndUnchanged) {
    const std::wstring sealed = Seal(L"назначение", L"base=C:\\База\r\nline=кто и когда");
    EXPECT_EQ(Unseal(L"назначение", sealed), std::optional<std::wstring>(L"base=C:\\База\r\nline=кто и когда"));
    EXPECT_FALSE(Unseal(L"другое", sealed));
    // The sealed text or its check changed (Wine leaves the blob's header unchecked; Windows does not).
    for (size_t at : {sealed.size() - 60, sealed.size() - 8}) {
        std::wstring edited = sealed;
        edited[at] = edited[at] == L'A' ? L'B' : L'A';
        EXPECT_FALSE(Unseal(L"назначение", edited)) << at << " of " << sealed.size();
    }
    EXPECT_FALSE(Unseal(L"назначение", L"не base64 !"));
    EXPECT_FALSE(Unseal(L"назначение", L""));
}

TEST(LockRecord, OnlyOursForThisBaseIsOursAndOnlyOursIsRemoved) {
    e2e::TempFolder dir{L"bdclient запись блокировки"};
    const std::wstring a = dir / L"База", b = dir / L"Другая";
    e2e::MakeFolder(a);
    e2e::MakeFolder(b);
    EXPECT_EQ(ReadLockRecord(a).kind, LockRecord::Kind::None);
    WriteLockRecord(a, L"bdadmin81 /backup (процесс 7)");
    EXPECT_EQ(ReadLockRecord(a).kind, LockRecord::Kind::Stale) << "not bound to a lock yet";
    EXPECT_THROW(WriteLockRecord(a, L"второй"), base::Exception) << "written over";
    e2e::WriteFileUtf8(a + L"\\1Cv8.CDN", "{1,00010101000000,00010101000000,\"\",\"\",\"\"}");
    EXPECT_EQ(ReadLockRecord(a).kind, LockRecord::Kind::Stale) << "a marker it was not bound to";
    BindLockRecord(a, L"bdadmin81 /backup (процесс 7)");
    const LockRecord ours = ReadLockRecord(a + L"\\");
    EXPECT_EQ(ours.kind, LockRecord::Kind::Ours);
    EXPECT_EQ(ours.text, L"bdadmin81 /backup (процесс 7)");
    const std::string bound = e2e::ReadFileBytes(a + L"\\bdadmin81-backup-lock.txt");
    EXPECT_FALSE(e2e::PathExists(a + L"\\bdadmin81-backup-lock.txt.new"));
    // The marker lifted and set again by someone else: same text, another write.
    e2e::WriteFileUtf8(a + L"\\1Cv8.CDN", "{1,00010101000000,00010101000000,\"\",\"\",\"\"}");
    EXPECT_EQ(ReadLockRecord(a).kind, LockRecord::Kind::Stale);
    e2e::WriteFileUtf8(a + L"\\1Cv8.CDN", "{1,00010101000000,00010101000000,\"чужая\",\"\",\"\"}");
    EXPECT_EQ(ReadLockRecord(a).kind, LockRecord::Kind::Stale);
    e2e::WriteFileUtf8(a + L"\\bdadmin81-backup-lock.txt", bound);

    // Ours, copied beside another base, is another base's.
    const std::string bytes = e2e::ReadFileBytes(a + L"\\bdadmin81-backup-lock.txt");
    e2e::WriteFileUtf8(b + L"\\bdadmin81-backup-lock.txt", bytes);
    EXPECT_EQ(ReadLockRecord(b).kind, LockRecord::Kind::NotOurs);
    // The readable line edited: the sealed one still tells.
    e2e::WriteFileUtf8(a + L"\\bdadmin81-backup-lock.txt", "подделка" + bytes.substr(bytes.find("\r\n")));
    EXPECT_EQ(ReadLockRecord(a).text, L"bdadmin81 /backup (процесс 7)");

    const std::wstring planted = b + L"\\bdadmin81-backup-lock.txt";
    e2e::WriteFileUtf8(planted, "bdadmin81 /backup (процесс 99)\r\n");
    const LockRecord theirs = ReadLockRecord(b);
    EXPECT_EQ(theirs.kind, LockRecord::Kind::NotOurs);
    EXPECT_NE(theirs.text.find(planted), std::wstring::npos) << base::WideToUtf8(theirs.text);
    EXPECT_EQ(theirs.text.find(L"процесс 99"), std::wstring::npos) << "the file's text told";
    EXPECT_EQ(RemoveLockRecord(b), std::optional<std::wstring>(theirs.text));
    EXPECT_EQ(e2e::ReadFileBytes(planted), "bdadmin81 /backup (процесс 99)\r\n");

    EXPECT_EQ(RemoveLockRecord(a), std::nullopt) << "a stale record of ours goes";
    EXPECT_EQ(ReadLockRecord(a).kind, LockRecord::Kind::None);
    EXPECT_EQ(RemoveLockRecord(a), std::nullopt) << "none there";
}

TEST(LockRecord, LinkUnderTheNameIsNotOurs) {
    e2e::TempFolder dir{L"bdclient запись-ссылка"};
    const std::wstring base = dir / L"База";
    e2e::MakeFolder(base);
    WriteLockRecord(dir.Path(), L"запись");
    const std::wstring record = base + L"\\bdadmin81-backup-lock.txt";
    ASSERT_TRUE(::CreateHardLinkW(record.c_str(), (dir / L"bdadmin81-backup-lock.txt").c_str(), nullptr));
    EXPECT_EQ(ReadLockRecord(base).kind, LockRecord::Kind::NotOurs);
    EXPECT_TRUE(RemoveLockRecord(base).has_value());
    EXPECT_TRUE(e2e::PathExists(record));
    e2e::MakeFolder(dir / L"Папка");
    e2e::MakeFolder(dir / L"Папка\\bdadmin81-backup-lock.txt");
    EXPECT_EQ(ReadLockRecord(dir / L"Папка").kind, LockRecord::Kind::NotOurs);
}

TEST(LockRecord, WhatIsUnderTheNameMovesAsideAsItselfAndAPlantedTemporaryStopsTheWrite) {
    e2e::TempFolder dir{L"bdclient чужая запись"};
    const std::wstring base = dir / L"База", other = dir / L"Другое место.txt";
    e2e::MakeFolder(base);
    e2e::WriteFileUtf8(other, "чужое");
    const std::wstring record = base + L"\\bdadmin81-backup-lock.txt";
    ASSERT_TRUE(::CreateHardLinkW(record.c_str(), other.c_str(), nullptr));
    const std::wstring aside = MoveForeignLockRecordAside(base);
    EXPECT_EQ(aside.rfind(record + L".чужой ", 0), 0u) << base::WideToUtf8(aside);
    EXPECT_FALSE(e2e::PathExists(record));
    EXPECT_EQ(e2e::ReadFileBytes(aside), "чужое");
    EXPECT_EQ(e2e::ReadFileBytes(other), "чужое") << "the other name untouched";
    e2e::MakeFolder(record);
    e2e::WriteFileUtf8(record + L"\\внутри.txt", "x");
    const std::wstring folderAside = MoveForeignLockRecordAside(base);
    EXPECT_NE(folderAside, aside) << "a taken name is not replaced";
    EXPECT_EQ(e2e::ReadFileBytes(folderAside + L"\\внутри.txt"), "x");

    e2e::MakeFolder(record + L".new");
    EXPECT_THROW(WriteLockRecord(base, L"запись"), ForeignFile);
    EXPECT_FALSE(e2e::PathExists(record));
}

TEST(DumpLedger, ReadsBackWhatItWroteOnlyForItsFolderAndBase) {
    e2e::TempFolder dir{L"bdclient учёт выгрузок"};
    const std::wstring archive = dir / L"Архив", other = dir / L"Другой";
    e2e::MakeFolder(archive);
    e2e::MakeFolder(other);
    e2e::WriteFileUtf8(archive + L"\\01.02.2026.dt", "abc");
    DumpLedger ledger = DumpLedger::Read(archive, L"C:\\База");
    ASSERT_TRUE(ledger.Ours());
    EXPECT_TRUE(ledger.Fresh());
    ledger.Add(archive + L"\\01.02.2026.dt", At(13000000000ull));
    ledger.Write();

    const DumpLedger back = DumpLedger::Read(archive + L"\\", L"c:\\база\\");
    ASSERT_TRUE(back.Ours()) << base::WideToUtf8(back.WhyNotOurs());
    EXPECT_FALSE(back.Fresh());
    ASSERT_EQ(back.Entries().size(), 1u);
    const LedgerEntry& e = back.Entries()[0];
    EXPECT_EQ(e.name, L"01.02.2026.dt");
    EXPECT_EQ(e.size, 3u);
    EXPECT_EQ(e.sha256, L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(e.made.dwLowDateTime, At(13000000000ull).dwLowDateTime);

    EXPECT_FALSE(DumpLedger::Read(archive, L"C:\\Другая база").Ours());
    e2e::WriteFileUtf8(other + L"\\bdadmin81-dumps.txt", e2e::ReadFileBytes(archive + L"\\bdadmin81-dumps.txt"));
    EXPECT_FALSE(DumpLedger::Read(other, L"C:\\База").Ours()) << "copied into another folder";
    e2e::WriteFileUtf8(other + L"\\bdadmin81-dumps.txt", "seal=AAAA\r\n");
    const DumpLedger planted = DumpLedger::Read(other, L"C:\\База");
    EXPECT_FALSE(planted.Ours());
    EXPECT_NE(planted.WhyNotOurs().find(other + L"\\bdadmin81-dumps.txt"), std::wstring::npos);
    EXPECT_TRUE(planted.Entries().empty());
}

TEST(DumpLedger, KeepOrdersByWhenMadeAndAlwaysKeepsTheCurrent) {
    const std::vector<LedgerEntry> entries{{L"31.12.2099.dt", 1, L"", At(100)},
                                           {L"a.dt", 1, L"", At(200)},
                                           {L"b.dt", 1, L"", At(300)},
                                           {L"c.dt", 1, L"", At(300)}, // same moment: the later line is newer
                                           {L"d.dt", 1, L"", At(400)}};
    struct Case {
        unsigned keep;
        const wchar_t* current;
        std::vector<std::wstring> beyond;
    };
    for (const Case& c : {Case{3, L"d.dt", {L"a.dt", L"31.12.2099.dt"}},
                          Case{1, L"D.DT", {L"c.dt", L"b.dt", L"a.dt", L"31.12.2099.dt"}},
                          Case{2, L"a.dt", {L"c.dt", L"b.dt", L"31.12.2099.dt"}},
                          Case{9, L"d.dt", {}}}) {
        std::vector<std::wstring> names;
        for (const LedgerEntry& e : EntriesBeyond(entries, c.keep, c.current)) names.push_back(e.name);
        EXPECT_EQ(names, c.beyond) << c.keep << " " << base::WideToUtf8(c.current);
    }
}

TEST(DumpLedger, EarlierDumpsAreThoseDatedUpToTodayOldestFirst) {
    const auto dump = [](WORD y, WORD m, WORD d, int second) {
        OwnDump o;
        o.path = L"x";
        o.day = SYSTEMTIME{y, m, 0, d};
        o.secondOfDay = second;
        return o;
    };
    const SYSTEMTIME today{2026, 12, 0, 24, 3, 0, 0, 0};
    FILETIME now{};
    SYSTEMTIME nowUtc{2026, 12, 0, 24, 0, 0, 0, 0};
    ::SystemTimeToFileTime(&nowUtc, &now);
    const auto earlier = EarlierDumps({dump(2026, 12, 24, 24 * 3600), dump(2099, 12, 31, 24 * 3600),
                                       dump(2026, 12, 23, 24 * 3600), dump(2026, 12, 23, 3600), dump(2026, 12, 25, 0)},
                                      today, now);
    ASSERT_EQ(earlier.size(), 3u) << "a day to come is no earlier dump";
    EXPECT_EQ(earlier[0].first.secondOfDay, 3600);
    EXPECT_EQ(earlier[1].first.day.wDay, 23);
    EXPECT_EQ(earlier[2].first.day.wDay, 24);
    EXPECT_EQ(::CompareFileTime(&earlier[2].second, &now), 0) << "made later than now";
}
