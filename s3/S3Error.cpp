/*
 * Turns a failed storage request into one S3Error whose text is ready for the journal. A request
 * fails in one of two ways, each with its own factory: RefusalError when the server answered with
 * a refusal, ConnectionError when libcurl got no answer. The first sets the HTTP status and leaves
 * the libcurl code at CURLE_OK; the second sets status 0 and the libcurl code. Transient() relies
 * on that split to choose which code to look at, so a new way of building the error must keep it.
 */
#include "s3/S3Error.h"

#include <curl/curl.h>

#include "base/VisibleText.h"

namespace s3 {

namespace {

// What the storage's refusal means for the administrator.
std::wstring Meaning(long status, const std::wstring& code, const std::wstring& message) {
    // The S3 code says more than the HTTP status, so known codes are tried first: AccessDenied and
    // SignatureDoesNotMatch both come with 403 and need different advice.
    if (code == L"SignatureDoesNotMatch") return L"сервер отказал в доступе: неверный ключ доступа или подпись";
    if (code == L"InvalidAccessKeyId") return L"сервер не знает такого ключа доступа (AccessKey)";
    if (code == L"AccessDenied") return L"сервер отказал в доступе: у ключа нет права на это действие";
    if (code == L"NoSuchBucket") return L"такой корзины (bucket) на сервере нет";
    if (code == L"NoSuchKey") return L"такого объекта на сервере нет";
    if (code == L"NoSuchUpload") return L"сервер не знает такой загрузки по частям";
    if (code == L"RequestTimeTooSkewed")
        return L"часы этого компьютера расходятся с часами сервера: поправьте время или включите его синхронизацию";
    if (code == L"AuthorizationHeaderMalformed")
        return L"сервер не принял подпись запроса: проверьте регион (Region)";
    if (code == L"XAmzContentSHA256Mismatch" || code == L"BadDigest")
        return L"сервер получил не те байты, что были отправлены (контрольная сумма не совпала)";
    if (code == L"EntityTooLarge") return L"объект больше, чем сервер принимает одним запросом";
    if (code == L"EntityTooSmall") return L"часть загрузки меньше, чем сервер принимает";
    // From here the order matters: 507 and 503 must be tested before the general status >= 500,
    // which would otherwise take them. A 503 without a code gives the busy text, a 502 the server
    // failure text.
    if (code == L"QuotaExceeded" || status == 507) return L"место в хранилище исчерпано";
    if (code == L"SlowDown" || status == 503) return L"сервер перегружен и просит повторить позже";
    if (code == L"InternalError" || status >= 500) return L"сбой на стороне сервера хранилища";
    // Reached without a known code, as after a HEAD request, whose answer has no body to carry
    // one.
    if (status == 404) return L"на сервере этого нет";
    if (status == 403) return L"сервер отказал в доступе";
    if (!message.empty()) return L"сервер отказал: " + message;
    return L"сервер отказал";
}

std::wstring ConnectionMeaning(int code, const std::wstring& host, bool ownAuthority) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return L"сервер хранилища " + host + L" не найден";
    case CURLE_COULDNT_CONNECT: return L"не удалось подключиться к серверу хранилища " + host;
    case CURLE_OPERATION_TIMEDOUT: return L"сервер хранилища " + host + L" не отвечает";
    case CURLE_PEER_FAILED_VERIFICATION: return L"сертификат сервера хранилища " + host + L" не прошёл проверку";
    case CURLE_SSL_CACERT_BADFILE:
        return ownAuthority ? L"сертификаты из CAFile не прочитаны" : L"доверенные корневые сертификаты Windows не прочитаны";
    case CURLE_SSL_CONNECT_ERROR: return L"не удалось установить защищённое соединение с " + host;
    case CURLE_URL_MALFORMAT: return L"адрес сервера хранилища (Endpoint) записан неверно";
    case CURLE_UNSUPPORTED_PROTOCOL: return L"адрес сервера хранилища (Endpoint) должен начинаться с https://";
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_READ_ERROR: return L"файл не прочитан";
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return L"сервер хранилища " + host + L" прервал соединение";
    default: return L"ошибка соединения с " + host + L" (libcurl " + std::to_wstring(code) + L")";
    }
}

} // namespace

bool S3Error::Transient() const noexcept {
    // Status 0 means no answer came, so only the libcurl code can tell. A host name that does not
    // resolve or a certificate that fails verification falls to default and gives false.
    if (httpStatus_ == 0) {
        switch (curlCode_) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_SSL_CONNECT_ERROR: return true;
        default: return false;
        }
    }
    // S3 sends RequestTimeout with HTTP 400, so the status alone would miss it.
    return httpStatus_ >= 500 || httpStatus_ == 408 || httpStatus_ == 429 || s3Code_ == L"RequestTimeout" ||
           s3Code_ == L"SlowDown";
}

S3Error RefusalError(const std::wstring& what, long httpStatus, const std::wstring& s3Code,
                     const std::wstring& serverMessage) {
    // The server's words reach the journal and the letter: as one line, of a line's length.
    const std::wstring code = VisibleText(s3Code, 80), message = VisibleText(serverMessage);
    // NoSuchBucket with status 404 ends the text in "(NoSuchBucket, HTTP 404)"; with an empty code
    // only "(HTTP 404)" is left.
    std::wstring text = what + L": " + Meaning(httpStatus, code, message) + L" (";
    if (!code.empty()) text += code + L", ";
    text += L"HTTP " + std::to_wstring(httpStatus) + L")";
    return S3Error(std::move(text), httpStatus, code, message, CURLE_OK);
}

S3Error ConnectionError(const std::wstring& what, int curlCode, const std::wstring& detail, const std::wstring& host,
                        bool ownAuthority) {
    std::wstring text = what + L": " + ConnectionMeaning(curlCode, host, ownAuthority);
    if (!detail.empty()) text += L" (" + VisibleText(detail) + L")";
    return S3Error(std::move(text), 0, {}, {}, curlCode);
}

} // namespace s3
