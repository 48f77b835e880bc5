#pragma once
// A picture of the whole virtual desktop as a 24-bit .bmp, for scripts to convert.
#include <string>

namespace e2e {

void SaveScreenshot(const std::wstring& bmpPath);

} // namespace e2e
