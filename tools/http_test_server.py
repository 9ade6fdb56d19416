#!/usr/bin/env python3
"""Loopback HTTP server for the tests.

Binds 127.0.0.1 on a port the system picks and writes that port to the file named on the
command line, which the tests read. It answers only loopback clients.

Every request is recorded as it arrived (request line and raw header lines, in order, then
the body) under a tag: the first path segment after /t/ (/t/<tag>/hello records under <tag>
and is then routed as /hello). GET /recorded/<tag> returns the records of that tag, each one
followed by a line "=====".

Routes:
  /                      as /echo
  CONNECT <tag>:443      recorded under <tag>, answered 502 (for proxy tests)
  /hello                 200, body "hello"
  /status/<n>            status n with a short body
  /echo                  200, body: the request line and the raw header lines as received,
                         a blank line, then the request body
  /redirect?to=P&code=N  status N (302 by default) with "Location: P"
  /setcookie?c=V&c=W     200 with one "Set-Cookie: V" line per c, in order
  /charset/<name>        an HTML page declaring the charset <name> in a meta tag, holding
                         "中文页面" encoded in it (?late=1 puts the declaration after 1,100
                         bytes; ?plain=1 declares nothing)
  /zero                  200, body "abc", a zero byte, "def"
  /slow?ms=N             waits N milliseconds (at most 10 s) before answering "slow"
  /cut                   announces 100 body bytes, sends 10 and closes the connection
  /date                  200 with the Date header "Mon, 01 Jan 2024 12:00:00 GMT"
  /bigheaders            200 with about 6,000 bytes of headers, then "Set-Cookie: big=1"
  /reply/<n>/<hex>/...   status n, body: the hex-decoded bytes (anything after them is ignored,
                         so a fixed path can follow); ?nolength=1 sends no Content-Length and
                         ends the body by closing the connection; ?chunked=1 sends the body in
                         chunks (Transfer-Encoding: chunked) of at most 4,096 bytes
  /delay/<ms>/<path>     waits ms milliseconds (at most 30 s), then answers as <path>
  /stall/<n>/<hex>       announces n body bytes, sends the hex-decoded bytes, then sends nothing
                         for 60 s and closes the connection
  /zeros/<n>             200 with n zero bytes (at most 80 MiB); ?nolength=1 and ?chunked=1 as
                         for /reply
  /trickle/<n>/<ms>      200 announcing n body bytes (?chunked=1: chunked instead), then one
                         byte "t" every ms milliseconds (at least 50) until n are sent or the
                         client goes
  /once/<key>/<path>     the first request with this key is answered as <path>, every later
                         one with 404
  /file/<hex>            200 with the bytes of the file whose path (on this machine) is the
                         hex-decoded text; only files in a folder named "signed-samples" are
                         served. ?chunked=1 as for /reply
"""
import os
import sys
import threading
import time
from urllib.parse import parse_qs, urlsplit
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MAX_BODY = 16 * 1024 * 1024
MAX_RECORDS = 200

records = {}
records_lock = threading.Lock()
once_keys = set()
SERVED_FOLDER = "signed-samples"


class RecordingReader:
    """Keeps the raw lines of the request head as they arrive, before any parsing."""

    def __init__(self, raw):
        self.raw = raw
        self.lines = []

    def readline(self, limit=-1):
        line = self.raw.readline(limit)
        self.lines.append(line)
        return line

    def read(self, n=-1):
        return self.raw.read(n)

    def __getattr__(self, name):
        return getattr(self.raw, name)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    fixed_date = None

    def setup(self):
        super().setup()
        self.rfile = RecordingReader(self.rfile)

    def handle_one_request(self):
        self.rfile.lines = []
        self.fixed_date = None
        try:
            super().handle_one_request()
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    def log_message(self, fmt, *args):
        pass

    def date_time_string(self, timestamp=None):
        return self.fixed_date or super().date_time_string(timestamp)

    def _body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(min(length, MAX_BODY)) if length > 0 else b""

    def _send(self, status, body, content_type="text/plain; charset=utf-8", extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def _send_body(self, status, body, query):
        """The body with a Content-Length, or in chunks when the query asks for that."""
        if "chunked" not in query:
            return self._send(status, body, content_type="application/octet-stream")
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        for at in range(0, len(body), 4096):
            piece = body[at:at + 4096]
            self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
        self.wfile.write(b"0\r\n\r\n")

    def _trickle(self, count, pause, query):
        chunked = "chunked" in query
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(count))
        self.end_headers()
        self.wfile.flush()
        for _ in range(count):
            time.sleep(pause / 1000.0)
            self.wfile.write(b"1\r\nt\r\n" if chunked else b"t")
            self.wfile.flush()
        if chunked:
            self.wfile.write(b"0\r\n\r\n")

    def _record(self, tag, head, body):
        with records_lock:
            entries = records.setdefault(tag, [])
            if len(entries) < MAX_RECORDS:
                entries.append(head + b"\r\n" + body)

    def _charset_page(self, name, query):
        text = "中文页面"
        try:
            encoded = text.encode(name)
        except LookupError:
            encoded = text.encode("utf-8")
        meta = b'<meta http-equiv="Content-Type" content="text/html; charset=' + name.encode() + b'">'
        head = b"<html><head><title>t</title>"
        if "plain" in query:
            meta = b""
        if "late" in query:
            head += b"<!--" + b"x" * 1100 + b"-->"
        return head + meta + b"</head><body>" + encoded + b"</body></html>"

    def _route(self):
        if self.client_address[0] != "127.0.0.1":
            self.close_connection = True
            return
        body = self._body()
        head = b"".join(self.rfile.lines).rstrip(b"\r\n") + b"\r\n"
        parts = urlsplit(self.path)
        path = parts.path
        query = parse_qs(parts.query)
        if path.startswith("/t/"):
            tag, _, rest = path[3:].partition("/")
            self._record(tag, head, body)
            path = "/" + rest
        if path.startswith("/delay/"):
            ms, _, rest = path[len("/delay/"):].partition("/")
            try:
                time.sleep(min(int(ms), 30000) / 1000.0)
            except ValueError:
                return self._send(400, b"bad delay")
            path = "/" + rest
            if parts.query:
                self.path = path + "?" + parts.query
        if path.startswith("/once/"):
            key, _, rest = path[len("/once/"):].partition("/")
            with records_lock:
                seen = key in once_keys
                once_keys.add(key)
            if seen:
                return self._send(404, b"already answered")
            path = "/" + rest
        if path.startswith("/recorded/"):
            with records_lock:
                entries = list(records.get(path[len("/recorded/"):], []))
            return self._send(200, b"".join(e + b"=====\r\n" for e in entries))
        if path == "/hello":
            return self._send(200, b"hello")
        if path.startswith("/status/"):
            try:
                code = int(path[len("/status/"):])
            except ValueError:
                code = 400
            return self._send(code, ("status %d" % code).encode())
        if self.command == "CONNECT":
            self._record(self.path.split(":", 1)[0], head, body)
            self.close_connection = True
            return self._send(502, b"no tunnels")
        if path in ("/echo", "/"):
            return self._send(200, head + b"\r\n" + body)
        if path == "/redirect":
            code = int(query.get("code", ["302"])[0])
            target = query.get("to", ["/hello"])[0]
            return self._send(code, b"moved", extra=[("Location", target)])
        if path == "/setcookie":
            return self._send(200, b"cookies", extra=[("Set-Cookie", c) for c in query.get("c", [])])
        if path.startswith("/charset/"):
            name = path[len("/charset/"):]
            return self._send(200, self._charset_page(name, query), content_type="text/html")
        if path == "/zero":
            return self._send(200, b"abc\x00def")
        if path == "/slow":
            time.sleep(min(int(query.get("ms", ["1000"])[0]), 10000) / 1000.0)
            return self._send(200, b"slow")
        if path == "/cut":
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"0123456789")
            self.wfile.flush()
            time.sleep(0.2)
            self.close_connection = True
            return
        if path == "/date":
            self.fixed_date = "Mon, 01 Jan 2024 12:00:00 GMT"
            return self._send(200, b"date")
        if path.startswith("/reply/"):
            fields = path[len("/reply/"):].split("/")
            try:
                code = int(fields[0])
                canned = bytes.fromhex(fields[1] if len(fields) > 1 else "")
            except ValueError:
                return self._send(400, b"bad reply route")
            if "nolength" not in query:
                return self._send_body(code, canned, query)
            self.send_response(code)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(canned)
            self.wfile.flush()
            self.close_connection = True
            return
        if path.startswith("/stall/"):
            fields = path[len("/stall/"):].split("/")
            try:
                announced = int(fields[0])
                sent = bytes.fromhex(fields[1] if len(fields) > 1 else "")
            except ValueError:
                return self._send(400, b"bad stall route")
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(announced))
            self.end_headers()
            self.wfile.write(sent)
            self.wfile.flush()
            time.sleep(60)
            self.close_connection = True
            return
        if path.startswith("/zeros/"):
            try:
                count = min(int(path[len("/zeros/"):]), 80 * 1024 * 1024)
            except ValueError:
                return self._send(400, b"bad zeros route")
            if "chunked" in query:
                return self._send_body(200, bytes(count), query)
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            if "nolength" in query:
                self.send_header("Connection", "close")
                self.close_connection = True
            else:
                self.send_header("Content-Length", str(count))
            self.end_headers()
            block = bytes(65536)
            while count > 0:
                self.wfile.write(block[:min(count, len(block))])
                count -= min(count, len(block))
            return
        if path.startswith("/trickle/"):
            fields = path[len("/trickle/"):].split("/")
            try:
                count, pause = int(fields[0]), max(int(fields[1]), 50)
            except (ValueError, IndexError):
                return self._send(400, b"bad trickle route")
            self.close_connection = True
            return self._trickle(count, pause, query)
        if path.startswith("/file/"):
            try:
                name = bytes.fromhex(path[len("/file/"):]).decode()
            except ValueError:
                return self._send(400, b"bad file route")
            if os.path.basename(os.path.dirname(os.path.abspath(name))) != SERVED_FOLDER:
                return self._send(403, b"not served")
            try:
                with open(name, "rb") as f:
                    content = f.read()
            except OSError:
                return self._send(404, b"no such file")
            return self._send_body(200, content, query)
        if path == "/bigheaders":
            filler = [("X-Filler-%02d" % i, "f" * 100) for i in range(60)]
            return self._send(200, b"big", extra=filler + [("Set-Cookie", "big=1; path=/")])
        return self._send(404, b"not found")

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = do_PATCH = do_OPTIONS = do_TRACE = _route
    do_CONNECT = _route


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    with open(sys.argv[1], "w") as f:
        f.write(str(server.server_address[1]))
    server.serve_forever()


if __name__ == "__main__":
    main()
