#pragma once
// Waiting for the journal to read as expected after an operation through the client.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BdAdminRun.h"

// The handler writing the journal may still run, or wait for the client (then the journal does
// not answer): waits for exactly these messages and shows the last ones seen otherwise.
::testing::AssertionResult JournalBecomes(const BdAdminRun& run, const std::vector<std::wstring>& expected,
                                          DWORD timeoutMs = 8000);
