#pragma once
// The main window from its settings to its close, under the caller's COM apartment and title;
// its exit code.
int RunWindow();
