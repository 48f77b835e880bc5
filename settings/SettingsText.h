#pragma once
// The settings file's text in the encodings Notepad saves: UTF-8 with or without a BOM, "Unicode"
// (UTF-16 little or big endian, with its BOM), or the system's ANSI code page, as Windows' own
// settings-file functions read a file without a BOM.
#include <windows.h>

#include <string>
#include <string_view>

enum class TextEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Ansi };

struct SettingsText {
    std::wstring text; // without the BOM
    TextEncoding encoding = TextEncoding::Utf8;
    UINT ansiCodePage = CP_ACP; // the page an Ansi text was read in
};

// A BOM decides; without one, UTF-8 when the bytes are valid UTF-8, else the ANSI code page.
// Raises base::Exception naming the file and the first line valid in none of them.
SettingsText DecodeSettingsText(std::string_view bytes, const std::wstring& file, UINT ansiCodePage = CP_ACP);

// The text's bytes in its encoding, its BOM first. Raises base::Exception when a character has no
// place in the ANSI code page.
std::string EncodeSettingsText(const SettingsText& text);
