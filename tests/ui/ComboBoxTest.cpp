/*
 * Exercises an editable combo box on a host form, by messages to the combo or to the edit inside
 * it, and checks the index, the text and the number of change reports. The fixture makes form,
 * combo and counter anew for each test, so the counts start at 0.
 */
#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/Controls.h"

namespace {

class ComboBoxTest : public ::testing::Test {
protected:
    ComboBoxTest() {
        form.CreateForm({.caption = L"combo host", .clientWidth = 662, .clientHeight = 494, .style = WS_OVERLAPPEDWINDOW});
        combo = std::make_unique<ui::ComboBox>(
            form, ui::ComboBox::Options{.bounds = {128, 328, 345, 21},
                                        .id = 118,
                                        .items = {L"Режим платформы", L"Режим конфигуратора"},
                                        .selected = 0,
                                        .color = ui::Rgb(0xFFFFFF)});
        // Attached after construction, so only changes from here on are counted.
        combo->onChange = [this] { ++changes; };
        ui::App().ProcessMessages();
    }

    HWND Field() const {
        // GetComboBoxInfo needs the structure's size filled in beforehand.
        COMBOBOXINFO info{sizeof(info)};
        ::GetComboBoxInfo(combo->Handle(), &info);
        return info.hwndItem;
    }
    void Type(const std::wstring& text) {
        for (wchar_t c : text) ::SendMessageW(Field(), WM_CHAR, c, 1);
    }

    // Declared before combo, so it is destroyed after it.
    ui::Form form;
    std::unique_ptr<ui::ComboBox> combo;
    int changes = 0;
};

} // namespace

TEST_F(ComboBoxTest, StartsOnTheGivenItemWithoutAChange) {
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->Text(), L"Режим платформы");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(::SendMessageW(combo->Handle(), CB_GETCOUNT, 0, 0), 2);
    // The low two bits hold the combo box type, so 3 masks off the other styles.
    EXPECT_EQ(::GetWindowLongW(combo->Handle(), GWL_STYLE) & 3, CBS_DROPDOWN) << "editable text field";
}

TEST_F(ComboBoxTest, ItemIndexFollowsTheSelection) {
    ::SendMessageW(combo->Handle(), CB_SETCURSEL, 1, 0);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), L"Режим конфигуратора");
}

TEST_F(ComboBoxTest, ChoosingWithTheKeyboardIsAChange) {
    ::SendMessageW(combo->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(ComboBoxTest, TypedTextIsAChangeAndSelectsNoEntry) {
    ::SendMessageW(Field(), EM_SETSEL, 0, -1);
    Type(L"Своё");
    EXPECT_EQ(combo->Text(), L"Своё");
    // The whole old text was selected, so the first letter replaced it; the result matches no item
    // and the index is -1.
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(changes, 4) << "one change per typed character";
}
