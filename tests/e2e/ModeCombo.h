#pragma once
// The mode combo box moved to its second item, as a user does with the arrow key.
#include <gtest/gtest.h>

#include "BdAdminRun.h"
#include "Driver.h"

inline void ChooseConfiguratorMode(const BdAdminRun& run) {
    HWND combo = run.Get(ids::RzComboBox1);
    e2e::PressKey(e2e::ComboEdit(combo), VK_DOWN);
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::Text(combo) == L"Режим конфигуратора"; }));
}
