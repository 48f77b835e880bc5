// A store's certificates as the PEM bundle libcurl checks the server against.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/Error.h"
#include "base/Text.h"
#include "base/TrustedRoots.h"

namespace {

// Two small self-signed certificates of no use beyond these tests.
const char kFirst[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBizCCATGgAwIBAgIUSua9TKp9uBWi2c7qB2eYZVgXdhkwCgYIKoZIzj0EAwIw\n"
    "GzEZMBcGA1UEAwwQYmRhZG1pbjgxIHRlc3QgYTAeFw0yNzAxMDIwNjUwMzVaFw0z\n"
    "NjEyMzAwNjUwMzVaMBsxGTAXBgNVBAMMEGJkYWRtaW44MSB0ZXN0IGEwWTATBgcq\n"
    "hkjOPQIBBggqhkjOPQMBBwNCAARUyyVFRfc3H3B3B1CvxbJNyk0sdj41QiTGcWtD\n"
    "/ITQl6kgb0JQBDnLcUDkLgYkcw2Il2i/U20D0DAvfiUYR8nFo1MwUTAdBgNVHQ4E\n"
    "FgQUp3ReRIknuXLAHukM0z6zE4wUf8AwHwYDVR0jBBgwFoAUp3ReRIknuXLAHukM\n"
    "0z6zE4wUf8AwDwYDVR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBFAiEA5jK7\n"
    "xn9scXw0Cigj3MAq3juKndVpikqH0reKO240ZFoCICW8OzHG9+k0LZYC/p9TnKWP\n"
    "Vw+z+ysLF14AwLrzty1m\n"
    "-----END CERTIFICATE-----\n"
;
// A second, different certificate, so that a bundle repeating one of them cannot pass for a
// complete one.
const char kSecond[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBizCCATGgAwIBAgIUZYLc25Xai6W783bJC8LcAvEQ/iIwCgYIKoZIzj0EAwIw\n"
    "GzEZMBcGA1UEAwwQYmRhZG1pbjgxIHRlc3QgYjAeFw0yNzAxMDIwNjUwMzVaFw0z\n"
    "NjEyMzAwNjUwMzVaMBsxGTAXBgNVBAMMEGJkYWRtaW44MSB0ZXN0IGIwWTATBgcq\n"
    "hkjOPQIBBggqhkjOPQMBBwNCAATVHMIE7Pel4oiU4zv4OglRLm04Hy+6JYjTkjjG\n"
    "IxvT7e8VSBo5JTYXSYt32y6TCyqjr7MM7TnxsY6RWG3KGmpAo1MwUTAdBgNVHQ4E\n"
    "FgQUeKSG1eVpc9IUWFcbU4ELJ0U68nYwHwYDVR0jBBgwFoAUeKSG1eVpc9IUWFcb\n"
    "U4ELJ0U68nYwDwYDVR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBFAiEAv3v/\n"
    "GX7FMxQnDsSxkrbomxM91NDQDUKxh1ExWtmxUpECIByNHmtlsAS2YcCNitrW00Eu\n"
    "R/LhvnTi5DEw5zDwlZCR\n"
    "-----END CERTIFICATE-----\n"
;

// The binary certificate inside one PEM block, or an empty string when the text cannot be decoded.
// Comparing this form leaves out differences in line ends and line length between PEM texts.
std::string Der(const std::string& pem) {
    DWORD size = 0;
    if (!::CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, nullptr, &size,
                                nullptr, nullptr))
        return {};
    // The first call only reported the size needed; the second one fills the buffer.
    std::string der(size, '\0');
    ::CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                           reinterpret_cast<BYTE*>(der.data()), &size, nullptr, nullptr);
    // The second call sets the size to the bytes it wrote, so the string is cut to exactly those.
    der.resize(size);
    return der;
}

// A store that lives in memory alone, so the tests neither read nor change the certificates of
// Windows. The handle is owned by the returned object.
UniqueCertStore MemoryStore(std::initializer_list<const char*> pems) {
    UniqueCertStore store(::CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr));
    for (const char* pem : pems) {
        const std::string der = Der(pem);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one
        // to return. The store keeps its own copy of the encoded bytes, so the local string may go
        // after each round.
        EXPECT_TRUE(::CertAddEncodedCertificateToStore(store.get(), X509_ASN_ENCODING,
                                                       reinterpret_cast<const BYTE*>(der.data()),
                                                       static_cast<DWORD>(der.size()), CERT_STORE_ADD_ALWAYS, nullptr));
    }
    return store;
}

TEST(PemOfStore, EveryCertificateAsItsOwnBlockAndNoZeroInTheBundle) {
    const UniqueCertStore store = MemoryStore({kFirst, kSecond});
    const std::string pem = PemOfStore(store.get(), L"[Mail]");
    // A zero after the first block would hide the second certificate from libcurl even though the
    // string still contained it.
    EXPECT_EQ(pem.find('\0'), std::string::npos) << "libcurl reads the bundle only up to a zero";
    std::vector<std::string> blocks;
    const std::string end = "-----END CERTIFICATE-----";
    // Cuts the bundle right after each end marker. The second piece therefore begins with the line
    // break left over from the first block, which the decoder skips while it looks for the header.
    for (size_t at = 0, next; (next = pem.find(end, at)) != std::string::npos; at = next + end.size())
        blocks.push_back(Der(pem.substr(at, next + end.size() - at)));
    std::vector<std::string> expected{Der(kFirst), Der(kSecond)};
    // The order in which a store lists its certificates is not part of what is tested, so both
    // sides are sorted. Comparing whole vectors still catches a missing, extra or repeated
    // certificate.
    std::sort(blocks.begin(), blocks.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(blocks, expected);
}

TEST(PemOfStore, AStoreWithoutCertificatesIsAFailureNotAnEmptyBundle) {
    const UniqueCertStore store = MemoryStore({});
    try {
        // The result is dropped on purpose: the call is expected to throw.
        PemOfStore(store.get(), L"[Mail]");
        ADD_FAILURE() << "an empty store gave a bundle";
    } catch (const base::Exception& e) {
        // Searching backwards from position 0 can match only at the start, so this checks how the
        // message begins and leaves its ending free.
        EXPECT_EQ(e.Message().rfind(L"в хранилище доверенных корневых сертификатов Windows нет ни одного сертификата", 0),
                  0u)
            << base::WideToUtf8(e.Message());
    }
}

} // namespace
