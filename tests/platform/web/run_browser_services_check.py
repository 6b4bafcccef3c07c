#!/usr/bin/env python3
"""Builds BrowserServicesCheck with emscripten, serves it on loopback with a WebSocket echo beside it, and
loads it in headless Chromium: the page reports every finding here, reloads itself once, and this script
says which expectations held. Exit status 0 only when all did.

usage: run_browser_services_check.py SOURCE_ROOT WORK_DIR
"""
import base64
import hashlib
import http.server
import os
import shutil
import socket
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time

ROOT, WORK = sys.argv[1], sys.argv[2]
PLATFORM = os.path.join(ROOT, "src", "platform")
SOURCES = [os.path.join(ROOT, "tests", "platform", "web", "BrowserServicesCheck.cpp")] + [
    os.path.join(PLATFORM, name) for name in (
        "web/HttpClient.cpp", "web/TcpClient.cpp", "web/StorageSync.cpp", "web/DataFolderStandard.cpp",
        "AtomicFile.cpp", "DataFolder.cpp")]
DEADLINE_SECONDS = 90

reports = []
reports_changed = threading.Condition()


def build():
    os.makedirs(WORK, exist_ok=True)
    command = ["em++", "-std=c++20", "-O1", "-sASSERTIONS=1", "-I" + os.path.join(ROOT, "src"), *SOURCES,
               "-sFETCH=1", "-lwebsocket.js", "-lidbfs.js",
               "--pre-js", os.path.join(PLATFORM, "web", "DataFolder.pre.js"),
               "-o", os.path.join(WORK, "check.js")]
    # Debian's acorn for emscripten's JavaScript tools, as deps/wasm-env sets it.
    environment = dict(os.environ, NODE_PATH="/usr/share/nodejs" + (":" + os.environ["NODE_PATH"] if "NODE_PATH" in os.environ else ""))
    subprocess.run(command, check=True, env=environment)
    with open(os.path.join(WORK, "check.html"), "w") as page:
        page.write('<!doctype html><html><body><script>\n'
                   'function tell(t) { navigator.sendBeacon("/report", "0 " + t); }\n'
                   'window.onerror = function(m) { tell("page error " + m); };\n'
                   'var Module = {onAbort: function(w) { tell("abort " + w); }, printErr: function(t) { tell("stderr " + t); }};\n'
                   '</script><script src="check.js"></script></body></html>\n')


class Page(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=WORK, **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path == "/hello":
            self.answer(200, b"hello", {"X-Tessarion-Refused": "signature"})
        elif self.path == "/missing":
            self.answer(404, b"nope")
        elif self.path == "/slow":
            time.sleep(5)
            self.answer(200, b"late")
        else:
            super().do_GET()

    def do_POST(self):
        line = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode()
        number, _, text = line.partition(" ")
        with reports_changed:
            reports.append((self.headers.get("Referer", "").find("phase=2") >= 0, int(number), text))
            reports.sort()
            reports_changed.notify_all()
        self.answer(204, b"")

    def answer(self, status, body, headers=None):
        try:
            self.send_response(status)
            for key, value in (headers or {}).items():
                self.send_header(key, value)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the page gave up on it (the time-out case)


class Echo(socketserver.BaseRequestHandler):
    """A WebSocket server that sends every binary message back and closes after the framed word "bye"."""

    def handle(self):
        stream = self.request.makefile("rb")
        key = None
        while True:
            line = stream.readline().decode().strip()
            if not line:
                break
            if line.lower().startswith("sec-websocket-key:"):
                key = line.split(":", 1)[1].strip()
        accept = base64.b64encode(hashlib.sha1((key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11").encode()).digest())
        self.request.sendall(b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                             b"Sec-WebSocket-Accept: " + accept + b"\r\n\r\n")
        while True:
            head = stream.read(2)
            if len(head) < 2:
                return
            opcode, length = head[0] & 0x0F, head[1] & 0x7F
            if length == 126:
                length = struct.unpack(">H", stream.read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", stream.read(8))[0]
            mask = stream.read(4) if head[1] & 0x80 else b"\0\0\0\0"
            payload = bytes(b ^ mask[i % 4] for i, b in enumerate(stream.read(length)))
            if opcode == 8:
                return
            if opcode != 2:
                continue
            if payload.endswith(b"bye"):
                self.request.sendall(b"\x88\x02" + struct.pack(">H", 1000))
                return
            self.request.sendall(bytes([0x82]) + self.length(len(payload)) + payload)

    @staticmethod
    def length(n):
        return bytes([n]) if n < 126 else bytes([126]) + struct.pack(">H", n)


class Threading(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True


def closed_port():
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def main():
    build()
    page = Threading(("127.0.0.1", 0), Page)
    echo = Threading(("127.0.0.1", 0), Echo)
    for server in (page, echo):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/check.html?phase=1&http=%d&ws=%d&closed=%d" % (
        page.server_address[1], page.server_address[1], echo.server_address[1], closed_port())
    profile = tempfile.mkdtemp(prefix="tessarion-browser-check-")
    # Nothing but the page: no updates, sync or other traffic off the loopback.
    browser = subprocess.Popen(["chromium", "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                "--disable-default-apps", "--no-default-browser-check",
                                "--user-data-dir=" + profile, "--enable-logging=stderr", url],
                               stdout=subprocess.DEVNULL, stderr=open(os.path.join(WORK, "browser.log"), "w"))
    deadline = time.monotonic() + DEADLINE_SECONDS
    with reports_changed:
        while not any(r.startswith("phase 2 ") and r.endswith((" done", " waiting")) for _, _, r in reports):
            left = deadline - time.monotonic()
            if left <= 0:
                break
            reports_changed.wait(left)
    browser.terminate()
    browser.wait(10)
    shutil.rmtree(profile, ignore_errors=True)
    lines = [text for _, _, text in reports]
    for line in lines:
        print("page:", line)

    expected = [
        ("the first load finds an empty data folder", "phase 1 data none"),
        ("writes are atomic files in the data folder", "write ok"),
        ("a GET answers with its body and the refusal header", "http hello error=none status=200 body=hello refusal=signature"),
        ("an error status keeps its body", "http missing error=status status=404 body=nope refusal="),
        ("nobody listening is a network error", "http refused error=network status=0 body= refusal="),
        ("a slow server times out", "http slow error=timedout status=0 body= refusal="),
        ("the WebSocket opens", "ws connect connected"),
        ("writes before it opened are kept", "ws write ok"),
        ("the echo is the same bytes", "ws echo same"),
        ("the server's close is the end of the stream", "ws end closed"),
        ("the first load ends with its data saved", "phase 1 done"),
        ("after the reload the data folder holds the first load's file", "phase 2 data written in phase 1"),
        ("the reloaded page ends", "phase 2 done"),
    ]
    failed = 0
    for what, line in expected:
        held = line in lines
        failed += not held
        print(("ok      " if held else "FAILED  ") + what)
    if "cancelled request completed" in lines:
        failed += 1
        print("FAILED  a cancelled request ran its completion")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
