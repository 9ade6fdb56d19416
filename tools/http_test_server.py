#!/usr/bin/env python3
"""Loopback HTTP server for the tests.

Binds 127.0.0.1 on a port the system picks and writes that port to the file named on the
command line, which the tests read. It answers only loopback clients.

Routes:
  /hello              200, body "hello"
  /status/<n>         status n with a short body
  /echo               200, body: the request line and the raw header lines as received,
                      a blank line, then the request body
"""
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MAX_BODY = 16 * 1024 * 1024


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

    def setup(self):
        super().setup()
        self.rfile = RecordingReader(self.rfile)

    def handle_one_request(self):
        self.rfile.lines = []
        super().handle_one_request()

    def log_message(self, fmt, *args):
        pass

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

    def _route(self):
        if self.client_address[0] != "127.0.0.1":
            self.close_connection = True
            return
        body = self._body()
        path = self.path.split("?", 1)[0]
        if path == "/hello":
            return self._send(200, b"hello")
        if path.startswith("/status/"):
            try:
                code = int(path[len("/status/"):])
            except ValueError:
                code = 400
            return self._send(code, ("status %d" % code).encode())
        if path == "/echo":
            head = b"".join(self.rfile.lines).rstrip(b"\r\n") + b"\r\n"
            return self._send(200, head + b"\r\n" + body)
        return self._send(404, b"not found")

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = do_PATCH = do_OPTIONS = _route


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    with open(sys.argv[1], "w") as f:
        f.write(str(server.server_address[1]))
    server.serve_forever()


if __name__ == "__main__":
    main()
