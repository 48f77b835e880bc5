/*
 * Turns keys and query values into percent-encoded text, and reads and writes the small pieces of
 * XML that S3 requests need. Both encoders share Encode and differ only in whether "/" stays.
 * XmlValue is a plain text search, not a parser: it takes the first element whose opening tag has
 * no attributes.
 */
#include "s3/Names.h"

#include "base/Text.h"

namespace s3 {

namespace {

// Plain ASCII ranges, so the result does not depend on the locale as isalnum would.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

std::string Encode(std::string_view bytes, bool keepSlash) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    // Taken as unsigned, or the shift below would give a negative index for bytes above 127. The
    // two bytes of "é", C3 A9, become %C3%A9.
    for (const unsigned char c : bytes) {
        if (Unreserved(c) || (keepSlash && c == '/')) {
            text += static_cast<char>(c);
        } else {
            text += '%';
            text += kHex[c >> 4];
            text += kHex[c & 15];
        }
    }
    return text;
}

} // namespace

std::string EncodeKey(std::wstring_view key) { return Encode(base::WideToUtf8(key), true); }

std::string EncodeQueryValue(std::string_view value) { return Encode(value, false); }

std::string XmlValue(std::string_view xml, std::string_view name) {
    // Built by appending: GCC 12 takes "<" + string for an overlapping copy.
    std::string open = "<", close = "</";
    open.append(name).append(">");
    close.append(name).append(">");
    const size_t start = xml.find(open);
    if (start == std::string_view::npos) return {};
    const size_t from = start + open.size(), end = xml.find(close, from);
    if (end == std::string_view::npos) return {};
    const std::string_view raw = xml.substr(from, end - from);
    std::string text;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            text += raw[i];
            continue;
        }
        static constexpr std::pair<std::string_view, char> kEntities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        bool known = false;
        for (const auto& [entity, c] : kEntities) {
            if (raw.substr(i, entity.size()) == entity) {
                text += c;
                // Skips the entity except for its last character, which the loop's ++i passes.
                // Decoded text is not read again, so "&amp;lt;" gives "&lt;" and not "<".
                i += entity.size() - 1;
                known = true;
                break;
            }
        }
        // An entity not in the table, such as "&#13;", stays as written.
        if (!known) text += '&';
    }
    return text;
}

std::string XmlEscape(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace s3
