#pragma once
// What comcntr.dll offers besides the standard entry points of an in-process server.
#include <windows.h>

namespace connector {

// The class registered as "V81.COMConnector".
// {190DC301-8FA8-4A9D-AF77-EF56D6DF0048}
inline constexpr CLSID kConnectorClsid = {0x190dc301, 0x8fa8, 0x4a9d, {0xaf, 0x77, 0xef, 0x56, 0xd6, 0xdf, 0x00, 0x48}};
inline constexpr wchar_t kProgId[] = L"V81.COMConnector";
inline constexpr wchar_t kProgIdVersioned[] = L"V81.COMConnector.1";

} // namespace connector

// Live COM objects of the DLL (class factories included), for leak tests.
extern "C" LONG WINAPI StandinLiveObjects();
