"""Runs a command while an HTTP and an FTP server listen on loopback.

HTTP_SERVER, FTP_SERVER and DEAD_SERVER (which refuses every connection) tell it "host:port".
"""

import base64
import http.server
import logging
import os
import pathlib
import socket
import subprocess
import sys
import tempfile
import threading

from pyftpdlib import authorizers, handlers, servers

LOOPBACK = ("127.0.0.1", 0)
PASSWORD = "Basic " + base64.b64encode(b"ann:sesame").decode()


class HttpHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        path, _, query = self.path.partition("?")
        if path == "/echo":
            self.answer(200, f"{self.requestline}\n{self.headers}".encode())
        elif path == "/page":
            self.answer(200, b"line\r\n" * 1000)
        elif path == "/secret" and self.headers["Authorization"] == PASSWORD:
            self.answer(200, b"treasure")
        elif path == "/secret":
            self.answer(401, b"denied", {"WWW-Authenticate": 'Basic realm="vault"'})
        elif path == "/broken":
            self.answer(200, b"half", {"Content-Length": 8})
        elif path[1:].isdigit():
            location = {"Location": query} if query else {}
            self.answer(int(path[1:]), b"status page", {"Content-Location": "/here", **location})
        else:
            self.answer(404, b"not found")

    def answer(self, status, body, headers=()):
        self.send_response(status)
        for name, value in {"Content-Length": len(body), **dict(headers)}.items():
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *_):
        pass


def make_ftp_server(folder):
    (folder / "a file.txt").write_bytes(b"one\ntwo\r\n")
    handlers.FTPHandler.authorizer = authorizers.DummyAuthorizer()
    handlers.FTPHandler.authorizer.add_anonymous(str(folder))
    return servers.FTPServer(LOOPBACK, handlers.FTPHandler)


def serve(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return address_of(server.socket)


def address_of(listener):
    return "%s:%d" % listener.getsockname()


def main():
    logging.basicConfig(level=logging.WARNING)
    with tempfile.TemporaryDirectory() as folder, socket.socket() as dead:
        dead.bind(LOOPBACK)
        environment = {k: v for k, v in os.environ.items() if not k.lower().endswith("_proxy")}
        environment.update(
            HTTP_SERVER=serve(http.server.ThreadingHTTPServer(LOOPBACK, HttpHandler)),
            FTP_SERVER=serve(make_ftp_server(pathlib.Path(folder))),
            DEAD_SERVER=address_of(dead),
        )
        return subprocess.call(sys.argv[1:], env=environment)


if __name__ == "__main__":
    sys.exit(main())
