#pragma once
// A letter sent as the [Mail] settings say: the authority of CAFile read, the message written,
// the server's exchange kept.
#include "Letter.h"
#include "MailSettings.h"

// Never raises: a CAFile that cannot be read is a failure like the server's.
SmtpResult SendLetter(const MailSettings& settings, const Letter& letter);

// "Письмо не отправлено"-style detail: the failure and the server's last reply.
std::wstring FailureWithReply(const SmtpResult& result);
