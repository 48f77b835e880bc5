/*
 * Converts a digest to lowercase hex and to padded Base64, and reads hex of either case back into
 * bytes. The functions share no state.
 */
#include "s3/Digest.h"

namespace s3 {

std::string HexOf(const Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (BYTE b : digest) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

// On false the digest may already hold the pairs before the bad one, so its content counts only
// after true.
bool DigestOfHex(std::string_view hex, Digest& digest) {
    if (hex.size() != 64) return false;
    const auto nibble = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < 32; ++i) {
        const int high = nibble(hex[2 * i]), low = nibble(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        digest[i] = static_cast<BYTE>(high * 16 + low);
    }
    return true;
}

std::string Base64Of(const Digest& digest) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < digest.size(); i += 3) {
        const unsigned a = digest[i], b = i + 1 < digest.size() ? digest[i + 1] : 0,
                       c = i + 2 < digest.size() ? digest[i + 2] : 0;
        // Bytes past the end count as zero here and show as '=' below. With 32 bytes the last
        // group has two: FF 01 makes FF0100, sextets 63, 48, 4, written "/wE=".
        const unsigned triple = (a << 16) | (b << 8) | c;
        text += kAlphabet[(triple >> 18) & 63];
        text += kAlphabet[(triple >> 12) & 63];
        text += i + 1 < digest.size() ? kAlphabet[(triple >> 6) & 63] : '=';
        text += i + 2 < digest.size() ? kAlphabet[triple & 63] : '=';
    }
    return text;
}

} // namespace s3
