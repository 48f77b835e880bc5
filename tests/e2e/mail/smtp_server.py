#!/usr/bin/python3
"""A real mail server on 127.0.0.1 for the acceptance tests: STARTTLS on one port and TLS from the
first byte on another, login required after TLS, certificates made here by a test authority; the
same two again with a self-signed certificate.

    smtp_server.py <folder>

Writes into the folder: ca.pem (the authority of the server's certificate), other-ca.pem (one
that signed nothing the server shows), ports (starttls=N, tls=N, self-starttls=N, self-tls=N,
closed=N, once listening), logins (a line for every login the server was given, right or wrong,
its password never written), and for every letter letter-N.txt: the envelope, the login, and the headers and text as a mail reader
decodes them, then letter-N.eml as received. Ends when a file named stop appears, or after ten
minutes.
"""
import email
import email.policy
import os
import socket
import ssl
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../support"))
from test_authority import openssl, server_certificates  # noqa: E402

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

USER = "backup@firm.ru".encode()
PASSWORD = "пароль почты 1".encode()

folder = sys.argv[1]
os.chdir(folder)


server_certificates("/CN=bdadmin81 test authority", "DNS:localhost,IP:127.0.0.1")

openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "self.key", "-out", "self.pem", "-days", "2",
        "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
        "-addext", "extendedKeyUsage=serverAuth")

context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain("server.pem", "server.key")
self_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
self_context.load_cert_chain("self.pem", "self.key")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


letters = 0


class Keeper:
    async def handle_DATA(self, server, session, envelope):
        global letters
        letters += 1
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        lines = ["mail_from: " + envelope.mail_from]
        lines += ["rcpt_to: " + r for r in envelope.rcpt_tos]
        login = session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else ""
        lines.append("login: " + login)
        for name in ("From", "To", "Subject", "Content-Type", "Content-Transfer-Encoding"):
            lines.append("header " + name + ": " + str(message.get(name, "")))
        lines.append("text:")
        text = message.get_content()
        with open("letter-%d.eml" % letters, "wb") as f:
            f.write(envelope.original_content)
        with open("letter-%d.tmp" % letters, "w", encoding="utf-8", newline="") as f:
            f.write("\n".join(lines) + "\n" + text.replace("\r\n", "\n"))
        os.replace("letter-%d.tmp" % letters, "letter-%d.txt" % letters)
        return "250 OK: queued"


def check(server, session, envelope, mechanism, data):
    ok = isinstance(data, LoginPassword) and data.login == USER and data.password == PASSWORD
    login = data.login.decode(errors="replace") if isinstance(data, LoginPassword) else repr(type(data))
    with open("logins", "a", encoding="utf-8") as f:
        f.write("%s %s password %s\n" % (mechanism, login, "right" if ok else "wrong"))
    return AuthResult(success=ok, handled=False, auth_data=data)


ports = {name: free_port() for name in ("starttls", "tls", "self-starttls", "self-tls", "closed")}
servers = []
for prefix, certificate in (("", context), ("self-", self_context)):
    servers.append(Controller(Keeper(), hostname="127.0.0.1", port=ports[prefix + "starttls"],
                              tls_context=certificate, require_starttls=True, auth_require_tls=True,
                              authenticator=check))
    servers.append(Controller(Keeper(), hostname="127.0.0.1", port=ports[prefix + "tls"], ssl_context=certificate,
                              auth_require_tls=True, authenticator=check))
for server in servers:
    server.start()
with open("ports.tmp", "w") as f:
    f.write("".join("%s=%d\n" % item for item in ports.items()))
os.replace("ports.tmp", "ports")

end = time.time() + 600
while not os.path.exists("stop") and time.time() < end:
    time.sleep(0.1)
for server in servers:
    server.stop()
open("stopped", "w").close()
