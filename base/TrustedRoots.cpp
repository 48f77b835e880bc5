#include "base/TrustedRoots.h"

#include "base/Error.h"

namespace {

using UniqueCertificate = base::Unique<base::NullTraits<PCCERT_CONTEXT, &::CertFreeCertificateContext>>;

const std::wstring kRoots = L"хранилище доверенных корневых сертификатов Windows";
const std::wstring kNotPem = L"не удалось записать в формате PEM сертификат из хранилища доверенных корневых "
                             L"сертификатов Windows";

void AppendPem(PCCERT_CONTEXT cert, std::string& pem) {
    DWORD size = 0;
    if (!::CryptBinaryToStringA(cert->pbCertEncoded, cert->cbCertEncoded, CRYPT_STRING_BASE64HEADER, nullptr, &size))
        base::ThrowLastError(kNotPem);
    const size_t at = pem.size();
    pem.resize(at + size);
    if (!::CryptBinaryToStringA(cert->pbCertEncoded, cert->cbCertEncoded, CRYPT_STRING_BASE64HEADER, pem.data() + at,
                                &size))
        base::ThrowLastError(kNotPem);
    // The size asked for counts the terminating zero; libcurl's reading of the bundle stops at one.
    pem.resize(at + size);
    while (pem.size() > at && pem.back() == '\0') pem.pop_back();
}

} // namespace

std::string PemOfStore(HCERTSTORE store, const std::wstring& section) {
    std::string pem;
    UniqueCertificate cert;
    // Each call frees the certificate it is given and hands out the next one.
    while (cert.reset(::CertEnumCertificatesInStore(store, cert.release())), cert) AppendPem(cert.get(), pem);
    if (pem.empty())
        throw base::Exception(L"в " + kRoots +
                              L" нет ни одного сертификата: сертификат сервера не с чем сверить; укажите в разделе " +
                              section + L" CAFile с сертификатом его центра");
    return pem;
}

std::string TrustedRootsPem(const std::wstring& section) {
    // This user's Root holds the machine's too (and, on Windows, the domain's). Under Wine
    // CertOpenSystemStoreW(0, L"ROOT") is the machine's alone.
    const UniqueCertStore store(::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0,
                                                CERT_SYSTEM_STORE_CURRENT_USER | CERT_STORE_READONLY_FLAG, L"Root"));
    if (!store) base::ThrowLastError(L"не удалось открыть " + kRoots);
    return PemOfStore(store.get(), section);
}
