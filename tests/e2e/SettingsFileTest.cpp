// A settings file the tool cannot take: the error box comes at once, names the fault by a short
// piece of it, and the window follows with the defaults.
#include <gtest/gtest.h>

#include "BdAdminRun.h"
#include "base/Error.h"
#include "base/Text.h"

using namespace e2e;

namespace {

// The text is a function, not a string, so the texts of 10 and 100 MB are built only when their
// case runs and not while the tests are being registered.
struct BadFile {
    const char* name;
    std::string (*text)();
    const wchar_t* says;
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

class BadSettings : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSettings, AreReportedAtOnceAndTheDefaultsUsed) {
    LaunchOptions options;
    options.ini = GetParam().text();
    // Taken before the launch, so the limit covers the program's start as well as the reading of
    // the file.
    const std::uint64_t start = ::GetTickCount64();
    Program program(BdAdminExe(), options);
    options.ini.reset(); // its memory back
    HWND box = WaitDialog(program.Pid(), kMainTitle, 15000);
    EXPECT_LT(::GetTickCount64() - start, 15000u);
    const std::wstring text = MessageBoxText(box);
    EXPECT_NE(text.find(GetParam().says), std::wstring::npos) << base::WideToUtf8(text);
    EXPECT_NE(text.find(L"Используются значения по умолчанию."), std::wstring::npos) << base::WideToUtf8(text);
    // The faulty key or value can be megabytes long, so a bound on the length shows that it was
    // cut.
    EXPECT_LT(text.size(), 400u) << "the message quotes the whole fault";
    PressDialogButton(box, IDOK);
    WaitTopWindow(program.Pid(), AllOf({BdAdminRun::IsMainWindow(), IsShown()}), 15000, "main window");
}

// LongKeyName stays just under the size limit: 10 + 60000 + 4 = 60014 bytes against 65536. It
// therefore gets past the size check and reaches the one for unknown keys, where the name is
// shortened with an ellipsis. The two huge cases are refused for their size, whether the length is
// in a key or in a value.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettings,
    ::testing::Values(
        BadFile{"HugeKeyName", [] { return "[Client]\r\n" + std::string(10u << 20, 'K') + "=1\r\n"; },
                L"больше 64 КБ"},
        BadFile{"LongKeyName", [] { return "[Client]\r\n" + std::string(60000, 'K') + "=1\r\n"; },
                L"строка 2: неизвестный ключ KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK\x2026"},
        BadFile{"HugeFile", [] { return "[Client]\r\nClientExe=C:\\" + std::string(100u << 20, 'a') + ".exe\r\n"; },
                L"больше 64 КБ"},
        BadFile{"QuoteInClientExe", [] { return std::string("[Client]\r\nClientExe=C:\\1cv8.exe\" /evil\r\n"); },
                L"строка 2: путь ClientExe не может содержать кавычку"},
        BadFile{"KeyTwice",
                [] { return std::string("[Client]\r\nPermissionCode=1\r\nPermissionCode=2\r\n"); },
                L"строка 3: ключ PermissionCode задан повторно (впервые в строке 2)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
