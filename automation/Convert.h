#pragma once
// Automation values turned into what the program shows and counts. Failures raise ComError.
// An object is taken by its default value, followed through at most a few objects.
#include <windows.h>
#include <oleauto.h>
#include <string>

// Empty gives the empty text, Null raises; the rest as the user's locale writes them.
std::wstring VariantText(const VARIANT& v);
// Rounded as automation rounds (to even); out of range raises.
int VariantInt(const VARIANT& v);
// Local date and time to the second; values of other types are taken as dates first.
SYSTEMTIME VariantDateTime(const VARIANT& v);
