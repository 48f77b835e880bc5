#include "Client.h"
#include "Record.h"
#include "standins/infobase/CommandLine.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Read by hand: the C run time's argv rules (backslashes before quotes) are not the 1C client's.
    const wchar_t* raw = ::GetCommandLineW();
    auto tokens = standin::ArgumentsOf(raw);
    client::RunRecord record(raw, tokens);
    int code = client::Run(client::ParseArguments(tokens));
    record.Finish();
    return code;
}
