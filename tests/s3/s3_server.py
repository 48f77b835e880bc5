#!/usr/bin/python3
"""A real S3 server on 127.0.0.1 for the tests: s3rver under Node keeps the objects, and in front of
it this proxy speaks HTTPS for localhost with a certificate of a test authority, checks what s3rver
does not (each request's AWS Signature V4, recomputed with botocore, and x-amz-content-sha256 and
x-amz-checksum-sha256 against the body), and answers the two multipart calls s3rver lacks (abort,
and the list of uploads in progress) from s3rver's own store. A request it refuses gets an S3 error
in XML, as S3 sends it.

    s3_server.py <folder> <s3rver.js>

Writes into the folder: ca.pem (the authority of the certificate), other-ca.pem (one that signed
nothing here), ports (https=N for the proxy, s3=N for s3rver's plain HTTP, once both listen),
requests (a line "METHOD path?query status" for every request the proxy answered or cut). Reads:
cut ("<part number> <times>": that part of any multipart upload has its connection cut half-way
through its body, the given number of times), ask-N.txt (a question answered by boto3, an
independent client, through this proxy: answer-N.txt; both UTF-8 lines "name=value", see ask()),
stop (ends it; else after fifteen minutes).
Bucket "backups", access key S3RVER with secret key S3RVER (s3rver's own).
"""
import base64
import ctypes
import hashlib
import http.client
import os
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from xml.sax.saxutils import escape

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../support"))
from test_authority import server_certificates  # noqa: E402

from botocore.auth import S3SigV4Auth
from botocore.awsrequest import AWSRequest
from botocore.credentials import Credentials

BUCKET = "backups"
SECRETS = {"S3RVER": "S3RVER"}
PIECE = 1 << 20

folder = os.path.abspath(sys.argv[1])
s3rver_js = sys.argv[2]
os.chdir(folder)
data = os.path.join(folder, "data")
os.makedirs(data, exist_ok=True)


server_certificates("/CN=bdadmin81 S3 test authority", "DNS:localhost")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def end_with_us():
    # s3rver ends with this server, however this one ends (Linux: PR_SET_PDEATHSIG).
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)


upstream_port = free_port()
s3rver = subprocess.Popen([shutil.which("node") or "/usr/bin/node", s3rver_js, "-d", data, "-a", "127.0.0.1", "-p", str(upstream_port), "--silent",
                           "--no-vhost-buckets", "--configure-bucket", BUCKET],
                          stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=open("s3rver.log", "wb"),
                          preexec_fn=end_with_us)
for _ in range(300):
    try:
        socket.create_connection(("127.0.0.1", upstream_port), 0.2).close()
        break
    except OSError:
        time.sleep(0.1)

uploads_dir = os.path.join(data, BUCKET, "._S3rver_uploads")
log_lock = threading.Lock()
cut_lock = threading.Lock()


def log(line):
    with log_lock, open("requests", "a", encoding="utf-8") as f:
        f.write(line + "\n")


def take_cut(part):
    """True when this part's body is to be cut now (and counts the cut)."""
    with cut_lock:
        try:
            with open("cut") as f:
                number, times = (int(x) for x in f.read().split())
        except (OSError, ValueError):
            return False
        if number != part or times <= 0:
            return False
        with open("cut.tmp", "w") as f:
            f.write("%d %d" % (number, times - 1))
        os.replace("cut.tmp", "cut")
        return True


def error_xml(code, message):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Error><Code>%s</Code><Message>%s</Message></Error>'
            % (escape(code), escape(message))).encode()


class Refusal(Exception):
    def __init__(self, status, code, message):
        super().__init__(message)
        self.status, self.code, self.message = status, code, message


def check_signature(method, raw_path, query, headers):
    """Raises Refusal unless the request carries a valid V4 signature of a known key."""
    authorization = headers.get("Authorization", "")
    if not authorization.startswith("AWS4-HMAC-SHA256 "):
        raise Refusal(403, "AccessDenied", "Access Denied")
    fields = {}
    for item in authorization[len("AWS4-HMAC-SHA256 "):].split(","):
        name, _, value = item.strip().partition("=")
        fields[name] = value
    try:
        key, date, region, service, request = fields["Credential"].split("/")
        signed, given = fields["SignedHeaders"].split(";"), fields["Signature"]
    except (KeyError, ValueError):
        raise Refusal(400, "AuthorizationHeaderMalformed", "The authorization header is malformed.")
    if key not in SECRETS:
        raise Refusal(403, "InvalidAccessKeyId",
                      "The AWS Access Key Id you provided does not exist in our records.")
    for must in ("host", "x-amz-date", "x-amz-content-sha256"):
        if must not in signed:
            raise Refusal(403, "AccessDenied", "Header %s must be signed." % must)
    stamp = headers.get("x-amz-date", "")
    if service != "s3" or request != "aws4_request" or stamp[:8] != date:
        raise Refusal(403, "SignatureDoesNotMatch", "Credential scope does not match the request.")
    # S3's canonical path is the key as the server reads it, encoded once.
    path = urllib.parse.quote(urllib.parse.unquote(raw_path), safe="/~")
    aws = AWSRequest(method=method, url="https://%s%s%s" % (headers.get("Host", ""), path,
                                                             "?" + query if query else ""))
    for name in signed:
        value = headers.get(name)
        if value is None:
            raise Refusal(403, "SignatureDoesNotMatch", "Signed header %s is missing." % name)
        aws.headers[name] = value
    aws.context["timestamp"] = stamp
    signer = S3SigV4Auth(Credentials(key, SECRETS[key]), "s3", region)
    expected = signer.signature(signer.string_to_sign(aws, signer.canonical_request(aws)), aws)
    if expected != given:
        raise Refusal(403, "SignatureDoesNotMatch",
                      "The request signature we calculated does not match the signature you provided. "
                      "Check your key and signing method.")


def upload_folder(upload_id):
    if not upload_id or not all(c in "0123456789abcdef" for c in upload_id):
        return None
    path = os.path.join(uploads_dir, upload_id)
    return path if os.path.isdir(path) else None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def split(self):
        path, _, query = self.path.partition("?")
        return path, query

    def handle_expect_100(self):
        # A refused request is refused before its body is sent.
        path, query = self.split()
        try:
            check_signature(self.command, path, query, self.headers)
        except Refusal as r:
            self.refuse(r)
            return False
        self.signature_checked = True
        return super().handle_expect_100()

    def refuse(self, r):
        body = b"" if self.command == "HEAD" else error_xml(r.code, r.message)
        self.send_response(r.status)
        self.send_header("Content-Type", "application/xml")
        self.send_header("Content-Length", str(len(body)))
        # The body of a refused request may still be on its way: no second request on this line.
        self.send_header("Connection", "close")
        self.close_connection = True
        self.end_headers()
        self.wfile.write(body)
        log("%s %s %d %s" % (self.command, self.path, r.status, r.code))

    def answer(self, status, body=b"", content_type="application/xml"):
        self.send_response(status)
        if body:
            self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        log("%s %s %d" % (self.command, self.path, status))

    def serve(self):
        checked = getattr(self, "signature_checked", False)
        self.signature_checked = False
        path, query = self.split()
        params = urllib.parse.parse_qs(query, keep_blank_values=True)
        try:
            if not checked:
                check_signature(self.command, path, query, self.headers)
            if "chunked" in self.headers.get("Transfer-Encoding", ""):
                raise Refusal(411, "MissingContentLength", "You must provide the Content-Length HTTP header.")
            if self.command == "DELETE" and "uploadId" in params:
                return self.abort_upload(path, params["uploadId"][0])
            if self.command == "GET" and path.strip("/") == BUCKET and "uploads" in params:
                return self.list_uploads()
            self.forward(path, query, params)
        except Refusal as r:
            self.refuse(r)

    do_GET = do_PUT = do_POST = do_DELETE = do_HEAD = serve

    def abort_upload(self, path, upload_id):
        found = upload_folder(upload_id)
        key = urllib.parse.unquote(path).split("/", 2)[-1]
        if not found or open(os.path.join(found, "key"), encoding="utf-8").read() != key:
            raise Refusal(404, "NoSuchUpload", "The specified upload does not exist.")
        shutil.rmtree(found)
        self.answer(204)

    def list_uploads(self):
        items = []
        for upload_id in sorted(os.listdir(uploads_dir) if os.path.isdir(uploads_dir) else []):
            key = open(os.path.join(uploads_dir, upload_id, "key"), encoding="utf-8").read()
            items.append("<Upload><Key>%s</Key><UploadId>%s</UploadId></Upload>" % (escape(key), upload_id))
        body = ('<?xml version="1.0" encoding="UTF-8"?>\n<ListMultipartUploadsResult><Bucket>%s</Bucket>'
                "<IsTruncated>false</IsTruncated>%s</ListMultipartUploadsResult>" % (BUCKET, "".join(items)))
        self.answer(200, body.encode())

    def forward(self, path, query, params):
        length = int(self.headers.get("Content-Length", "0") or 0)
        claimed = self.headers.get("x-amz-content-sha256", "")
        checksum = self.headers.get("x-amz-checksum-sha256")
        part = int(params["partNumber"][0]) if "partNumber" in params and "uploadId" in params else 0
        cut_at = length // 2 if part and take_cut(part) else -1

        # The body is kept until it proved to be what was signed: s3rver stores whatever reaches it,
        # even a body cut short, and S3 stores nothing it has not checked.
        digest = hashlib.sha256()
        body = tempfile.SpooledTemporaryFile(max_size=8 << 20, dir=folder)
        done = 0
        while done < length:
            piece = self.rfile.read(min(PIECE, length - done) if cut_at < 0 else min(PIECE, cut_at - done))
            if not piece:
                self.close_connection = True
                log("%s %s cut-by-client" % (self.command, self.path))
                return
            done += len(piece)
            digest.update(piece)
            body.write(piece)
            if done == cut_at:
                self.connection.shutdown(socket.SHUT_RDWR)
                self.close_connection = True
                log("%s %s cut" % (self.command, self.path))
                return
        if claimed != "UNSIGNED-PAYLOAD" and claimed != digest.hexdigest():
            raise Refusal(400, "XAmzContentSHA256Mismatch",
                          "The provided 'x-amz-content-sha256' header does not match what was computed.")
        if checksum is not None and checksum != base64.b64encode(digest.digest()).decode():
            raise Refusal(400, "BadDigest", "The SHA256 you specified did not match the calculated checksum.")
        up = http.client.HTTPConnection("127.0.0.1", upstream_port, timeout=600)
        up.putrequest(self.command, self.path, skip_host=True, skip_accept_encoding=True)
        for name, value in self.headers.items():
            if name.lower() not in ("host", "expect", "connection", "transfer-encoding"):
                up.putheader(name, value)
        up.putheader("Host", "127.0.0.1:%d" % upstream_port)
        up.endheaders()
        body.seek(0)
        while True:
            piece = body.read(PIECE)
            if not piece:
                break
            up.send(piece)
        body.close()
        response = up.getresponse()
        self.send_response(response.status)
        body_length = response.getheader("Content-Length")
        whole = None
        if body_length is None and self.command != "HEAD":
            whole = response.read()
            body_length = str(len(whole))
        for name, value in response.getheaders():
            if name.lower() not in ("connection", "transfer-encoding", "content-length", "keep-alive", "date",
                                    "server"):
                self.send_header(name, value)
        if body_length is not None:
            self.send_header("Content-Length", body_length)
        self.end_headers()
        if whole is not None:
            self.wfile.write(whole)
        elif self.command != "HEAD":
            while True:
                piece = response.read(PIECE)
                if not piece:
                    break
                self.wfile.write(piece)
        up.close()
        log("%s %s %d" % (self.command, self.path, response.status))


context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain("server.pem", "server.key")
server = ThreadingHTTPServer(("127.0.0.1", free_port()), Handler)
server.daemon_threads = True
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=server.serve_forever, daemon=True).start()


def ask(question):
    """One question of the tests, answered by boto3 through the proxy (its own signing, checked too)."""
    import boto3
    from botocore.config import Config
    from botocore.exceptions import ClientError
    s3 = boto3.client("s3", endpoint_url="https://localhost:%d" % server.server_address[1],
                      aws_access_key_id="S3RVER", aws_secret_access_key="S3RVER", region_name="ru-central1",
                      verify=os.path.join(folder, "ca.pem"),
                      config=Config(s3={"addressing_style": "path"}, retries={"max_attempts": 1}))
    op = question["op"]
    if op == "object":  # key= -> exists=, length=, sha256= (of the body), meta-<name>=, content-type=
        try:
            got = s3.get_object(Bucket=BUCKET, Key=question["key"])
        except ClientError as e:
            if e.response.get("ResponseMetadata", {}).get("HTTPStatusCode") == 404:
                return [("exists", "no")]
            raise
        digest, length = hashlib.sha256(), 0
        for piece in got["Body"].iter_chunks(PIECE):
            digest.update(piece)
            length += len(piece)
        return ([("exists", "yes"), ("length", str(length)), ("sha256", digest.hexdigest()),
                 ("content-type", got.get("ContentType", ""))] +
                [("meta-" + k, v) for k, v in sorted(got["Metadata"].items())])
    if op == "uploads":  # -> upload=<key> for each multipart upload in progress
        listed = s3.list_multipart_uploads(Bucket=BUCKET)
        return [("upload", u["Key"]) for u in listed.get("Uploads", [])]
    if op == "put":  # key=, text= -> put=yes (an object changed behind the tool's back)
        s3.put_object(Bucket=BUCKET, Key=question["key"], Body=question["text"].encode())
        return [("put", "yes")]
    raise ValueError("unknown question " + op)


end = time.time() + 900
with open("ports.tmp", "w") as f:
    f.write("https=%d\ns3=%d\n" % (server.server_address[1], upstream_port))
os.replace("ports.tmp", "ports")
while not os.path.exists("stop") and time.time() < end and s3rver.poll() is None:
    for name in sorted(os.listdir(".")):
        if name.startswith("ask-") and name.endswith(".txt"):
            number = name[4:-4]
            try:
                with open(name, encoding="utf-8") as f:
                    reply = ask(dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line))
            except Exception as e:  # the test reads the failure
                reply = [("error", "%s: %s" % (type(e).__name__, e))]
            os.remove(name)
            with open("answer.tmp", "w", encoding="utf-8") as f:
                f.write("".join("%s=%s\n" % item for item in reply))
            os.replace("answer.tmp", "answer-%s.txt" % number)
    time.sleep(0.05)
server.shutdown()
s3rver.terminate()
s3rver.wait(10)
open("stopped", "w").close()
