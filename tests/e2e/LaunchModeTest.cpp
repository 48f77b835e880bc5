// The mode combo box, seen where it matters: the mode a launch names in the journal.
#include <gtest/gtest.h>

#include <functional>

#include "Availability.h"
#include "BdAdminRun.h"
#include "Infobase.h"
#include "base/Text.h"

using namespace e2e;

namespace {

struct ModeCase {
    const char* name;
    std::function<void(HWND comboEdit)> change;
    const wchar_t* mode;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }


class LaunchMode : public ::testing::TestWithParam<ModeCase> {
protected:
    static LaunchOptions WithoutClient() {
        LaunchOptions options;
        // No client to start: the test ends before the launch's pause is over anyway.
        options.ini = "[Client]\r\nClientExe=C:\\нет клиента\\1cv8.exe\r\n";
        return options;
    }
    BdAdminRun run{WithoutClient()};
};

TEST_P(LaunchMode, LaunchNamesTheModeOfTheComboBox) {
    const std::wstring base = NewInfobase(run);
    run.ChooseFolderWith(ids::SelectPath, base);
    run.Authorize(L"u", L"p");
    ASSERT_TRUE(Becomes(run, kUnlocked));
    HWND combo = run.Get(ids::RzComboBox1);
    if (GetParam().change) GetParam().change(ComboEdit(combo));
    // The edit's changes reach the handler before the click, which is posted after them.
    Click(run.Get(ids::bLaunch));
    const std::wstring line = std::wstring(L" Запуск БД в режиме ") + GetParam().mode;
    std::wstring journal;
    EXPECT_TRUE(WaitUntil([&] { return (journal = run.TextOf(ids::RzMemo1)).find(line) != std::wstring::npos; }))
        << base::WideToUtf8(journal);
    EXPECT_EQ(journal.find(line) + line.size(), journal.find_last_not_of(L"\r\n") + 1) << "nothing after the mode";
    EXPECT_TRUE(run.WaitMainVisible(false)); // hidden while the client runs
}

INSTANTIATE_TEST_SUITE_P(
    Combo, LaunchMode,
    ::testing::Values(ModeCase{"AsStarted", nullptr, L"enterprise"},
                      ModeCase{"Configurator", [](HWND edit) { PressKey(edit, VK_DOWN); }, L"config"},
                      ModeCase{"BackToPlatform",
                               [](HWND edit) {
                                   PressKey(edit, VK_DOWN);
                                   PressKey(edit, VK_UP);
                               },
                               L"enterprise"},
                      ModeCase{"TypedText", [](HWND edit) { TypeChars(edit, L"x"); }, L"config"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
