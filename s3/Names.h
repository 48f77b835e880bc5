#pragma once
// What the requests are addressed and signed by. libcurl 7.88 signs the path and the query of the
// URL as they are written, so both are written here in the canonical form Signature V4 expects:
// the key encoded once, byte by byte, and the query's names sorted, each with its "=".
#include <string>
#include <string_view>

namespace s3 {

// The key as a URL path: every byte of its UTF-8 but A-Z a-z 0-9 - _ . ~ and / as %XX.
std::string EncodeKey(std::wstring_view key);
// A query value the same way, "/" encoded too.
std::string EncodeQueryValue(std::string_view value);

// The text between <name> and </name> in an S3 answer, entities decoded; empty when missing.
std::string XmlValue(std::string_view xml, std::string_view name);
// The same text made safe to put between tags.
std::string XmlEscape(std::string_view text);

} // namespace s3
