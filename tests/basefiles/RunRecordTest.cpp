// The run record /backup leaves for /status: read back as written, only for its base, only sealed.
#include <gtest/gtest.h>

#include "Paths.h"
#include "basefiles/RunRecord.h"
#include "base/Text.h"

namespace {

FILETIME At(ULONGLONG seconds) {
    const ULONGLONG t = (13000000000ull + seconds) * 10000000ull;
    return {static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
}

bool Same(FILETIME a, FILETIME b) { return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime; }

TEST(RunRecord, ReadsBackWhatItWroteOnlyForItsBase) {
    e2e::TempFolder dir{L"bdclient запись запуска"};
    const std::wstring base = dir / L"База";
    RunRecord written{.base = base, .name = L"Склад: «главный»", .ended = At(60), .exit = 14,
                      .dump = dir / L"Архив\\02.01.2027.dt", .size = 1234, .sha256 = L"ab12", .trial = true,
                      .copies = {{L"\\\\сервер\\архив", L"02.01.2027.dt", At(90)}, {L"E:\\Копии", L"02.01.2027.dt", At(95)}}};
    WriteRunRecord(dir.Path(), written);
    EXPECT_TRUE(e2e::PathExists(dir / L"bdadmin81-status-Склад%3A «главный».txt"));

    const FoundRunRecord found = ReadRunRecord(dir.Path(), written.name, base);
    ASSERT_TRUE(found.record) << base::WideToUtf8(found.whyNot);
    const RunRecord& r = *found.record;
    EXPECT_EQ(r.name, written.name);
    EXPECT_TRUE(Same(r.ended, written.ended));
    EXPECT_EQ(r.exit, 14);
    EXPECT_EQ(r.dump, written.dump);
    EXPECT_EQ(r.size, 1234u);
    EXPECT_EQ(r.sha256, L"ab12");
    EXPECT_TRUE(r.trial);
    ASSERT_EQ(r.copies.size(), 2u);
    EXPECT_EQ(r.copies[0].destination, L"\\\\сервер\\архив");
    EXPECT_TRUE(Same(r.copies[1].made, At(95)));

    // Another base's, a forged and a missing one: none is taken for this base's night.
    EXPECT_FALSE(ReadRunRecord(dir.Path(), written.name, dir / L"Другая").record);
    e2e::WriteFileUtf8(dir / L"bdadmin81-status.txt", "record=run\r\nexit=0\r\n");
    const FoundRunRecord forged = ReadRunRecord(dir.Path(), L"", base);
    EXPECT_FALSE(forged.record);
    EXPECT_NE(forged.whyNot.find(L"записан не этой программой"), std::wstring::npos);
    const FoundRunRecord none = ReadRunRecord(dir.Path(), L"Касса", base);
    EXPECT_FALSE(none.record);
    EXPECT_TRUE(none.whyNot.empty());
}

TEST(RunRecord, SectionNamesThatNoFileNameHoldsStayApart) {
    EXPECT_EQ(RunRecordName(L""), L"bdadmin81-status.txt");
    EXPECT_EQ(RunRecordName(L"Бухгалтерия"), L"bdadmin81-status-Бухгалтерия.txt");
    EXPECT_NE(RunRecordName(L"a:b"), RunRecordName(L"a?b"));
    EXPECT_NE(RunRecordName(L"a%3Ab"), RunRecordName(L"a:b"));
    EXPECT_EQ(RunRecordName(L"a/b\\c"), L"bdadmin81-status-a%2Fb%5Cc.txt");
}

} // namespace
