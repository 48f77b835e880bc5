#pragma once
// The parameters text of each client run: arguments in the client's order, single blanks
// between them. Values are quoted the 1C way: the value in double quotes, a double quote
// inside it written twice, a backslash left as it is (the client does not treat it as an
// escape, unlike the C run time's argv rules). The base's folder goes without trailing separators
// (a drive root as "C:\."), so that no quoted folder ends in a backslash either way.
#include <string>

#include "clientrun/Login.h"

// "value" with every " doubled; the empty value is "".
std::wstring QuoteValue(const std::wstring& value);
// /UC followed directly by the code, quoted only when it holds a blank, a tab or a quote,
// or is empty.
std::wstring UcArgument(const std::wstring& code);

// With outLog, "/Out" and the file: the client writes why it failed there (the unattended run).
std::wstring LockArgs(const client::Login& login, const std::wstring& outLog = {});
std::wstring UnlockArgs(const std::wstring& code, const client::Login& login, const std::wstring& outLog = {});
// The /UC argument only when locked.
std::wstring DumpArgs(bool locked, const std::wstring& code, const std::wstring& logFile, const client::Login& login,
                      const std::wstring& dumpFile);
// A new empty file infobase in folder; and the dump loaded into it, with no user (the new base has
// none). Both write the client's messages to outLog.
std::wstring CreateInfobaseArgs(const std::wstring& folder, const std::wstring& outLog);
std::wstring RestoreArgs(const std::wstring& folder, const std::wstring& dumpFile, const std::wstring& outLog);
// mode is "enterprise" or "config", written as it is.
std::wstring LaunchArgs(const std::wstring& mode, bool locked, const std::wstring& code, const client::Login& login);
