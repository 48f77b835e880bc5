#pragma once
// A request the storage refused or that did not get through: the server's HTTP code, its S3 error
// code and message as it sent them, libcurl's code for a connection that failed, and a sentence in
// Russian for the journal that says what to do.
#include <string>

#include "base/Error.h"

namespace s3 {

class S3Error : public base::Exception {
public:
    S3Error(std::wstring message, long httpStatus, std::wstring s3Code, std::wstring serverMessage, int curlCode)
        : Exception(std::move(message)), httpStatus_(httpStatus), s3Code_(std::move(s3Code)),
          serverMessage_(std::move(serverMessage)), curlCode_(curlCode) {}

    long HttpStatus() const noexcept { return httpStatus_; }          // 0: no answer
    const std::wstring& S3Code() const noexcept { return s3Code_; }   // "SignatureDoesNotMatch"; may be empty
    const std::wstring& ServerMessage() const noexcept { return serverMessage_; } // as sent, made visible
    int CurlCode() const noexcept { return curlCode_; }               // CURLE_OK (0) when the server answered
    // Worth the same request again: the line failed, or the server was busy or failed itself.
    bool Transient() const noexcept;

private:
    long httpStatus_;
    std::wstring s3Code_, serverMessage_;
    int curlCode_;
};

// The error for a server's refusal: status, its <Code> and <Message> (empty for HEAD, which has no
// body), and what was being done ("объект backups/a.dt не записан").
S3Error RefusalError(const std::wstring& what, long httpStatus, const std::wstring& s3Code,
                     const std::wstring& serverMessage);
// The error for a request that got no answer: libcurl's code and its detail.
S3Error ConnectionError(const std::wstring& what, int curlCode, const std::wstring& detail, const std::wstring& host,
                        bool ownAuthority);

} // namespace s3
