# The test servers' certificates, made with openssl in the current folder: an authority the tests
# trust (ca.pem), one that signed nothing of the server (other-ca.pem), and the server's own
# (server.pem, server.key) for localhost, signed by the first.
import subprocess


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True)


def authority(name, subject):
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out", name + ".pem",
            "-days", "2", "-subj", subject, "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")


def server_certificates(authority_subject, alt_names):
    authority("ca", authority_subject)
    authority("other-ca", "/CN=Nobody trusts this one")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost")
    with open("server.ext", "w") as f:
        f.write("subjectAltName=" + alt_names + "\nbasicConstraints=CA:FALSE\n"
                "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", "server.pem", "-days", "2", "-extfile", "server.ext")
