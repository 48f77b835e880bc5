#pragma once
// A SHA-256 digest in the forms S3 wants it: hex for x-amz-content-sha256, base64 for the checksums.
#include <string>
#include <string_view>

#include "base/Sha256.h"

namespace s3 {

using Digest = Sha256Digest;

// 64 lower-case hex digits, as sha256sum writes them.
std::string HexOf(const Digest& digest);
// The digest of 64 hex digits (either case); false when the text is not one.
bool DigestOfHex(std::string_view hex, Digest& digest);
// Standard base64 with padding, as S3's checksum headers carry it.
std::string Base64Of(const Digest& digest);

} // namespace s3
