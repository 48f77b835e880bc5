#pragma once
// Authorities as PEM, for libcurl to check the server's chain itself: left to Schannel, the check
// is whatever the system's TLS does, and Wine's does none.
#include <windows.h>
#include <wincrypt.h>

#include <string>

#include "base/Handle.h"

struct CertStoreTraits {
    using Type = HCERTSTORE;
    static constexpr HCERTSTORE Invalid() noexcept { return nullptr; }
    static void Close(HCERTSTORE h) noexcept { ::CertCloseStore(h, 0); }
};
using UniqueCertStore = base::Unique<CertStoreTraits>;

// Every certificate of the store, each as a PEM block. Raises base::Exception when the store
// holds none: a check against no authority would refuse every server for a reason nobody sees.
// section names the settings whose CAFile= the message advises ("[Mail]").
std::string PemOfStore(HCERTSTORE store, const std::wstring& section);

// Windows' trusted root authorities (this user's and the machine's). Raises base::Exception, in
// Russian, when the store cannot be opened or is empty; never an empty answer.
std::string TrustedRootsPem(const std::wstring& section);
