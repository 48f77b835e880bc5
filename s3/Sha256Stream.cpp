/*
 * Computes SHA-256 through Windows CNG over data that comes in pieces, and converts a finished
 * digest to and from text. A Sha256Stream holds an algorithm provider and one running hash: the
 * constructor opens both, Add feeds the hash, and Finish takes the result and puts a new hash in
 * its place, so one object can serve several streams in turn. A CNG failure in these steps becomes
 * an exception through Check.
 */
#include "s3/Sha256Stream.h"

#include <algorithm>

#include "base/Error.h"

namespace s3 {

namespace {

const std::wstring kWhat = L"не удалось посчитать SHA-256";

void Check(NTSTATUS status) {
    // CNG answers with NTSTATUS; the system code of a failed status is the nearest text it has.
    if (status < 0) throw base::SystemError(ERROR_INVALID_FUNCTION, kWhat);
}

} // namespace

Sha256Stream::Sha256Stream() {
    Check(::BCryptOpenAlgorithmProvider(algorithm_.put(), BCRYPT_SHA256_ALGORITHM, nullptr, 0));
    Check(::BCryptCreateHash(algorithm_.get(), hash_.put(), nullptr, 0, nullptr, 0, 0));
}

void Sha256Stream::Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const BYTE*>(data);
    while (size > 0) {
        // BCryptHashData takes a 32-bit length, so larger data goes in pieces of at most 1 GiB;
        // 2.5 GiB makes three calls. Size 0 makes none.
        const ULONG n = static_cast<ULONG>(std::min<size_t>(size, 1u << 30));
        Check(::BCryptHashData(hash_.get(), const_cast<PUCHAR>(bytes), n, 0));
        bytes += n;
        size -= n;
    }
}

Digest Sha256Stream::Finish() {
    Digest digest{};
    Check(::BCryptFinishHash(hash_.get(), digest.data(), static_cast<ULONG>(digest.size()), 0));
    // A finished hash takes no more data (Windows 7 has no reusable ones).
    Check(::BCryptCreateHash(algorithm_.get(), hash_.put(), nullptr, 0, nullptr, 0, 0));
    return digest;
}

std::string HexOf(const Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (BYTE b : digest) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

// Use digest only after true: a bad character midway returns false with the earlier bytes already
// overwritten.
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
    // 32 bytes make ten full triples and a last group of two, at i = 30: c is 0 there and the text
    // ends in one '=', 44 characters in all.
    for (size_t i = 0; i < digest.size(); i += 3) {
        const unsigned a = digest[i], b = i + 1 < digest.size() ? digest[i + 1] : 0,
                       c = i + 2 < digest.size() ? digest[i + 2] : 0;
        const unsigned triple = (a << 16) | (b << 8) | c;
        text += kAlphabet[(triple >> 18) & 63];
        text += kAlphabet[(triple >> 12) & 63];
        text += i + 1 < digest.size() ? kAlphabet[(triple >> 6) & 63] : '=';
        text += i + 2 < digest.size() ? kAlphabet[triple & 63] : '=';
    }
    return text;
}

} // namespace s3
