#!/usr/bin/env python3
"""A test sync service: HTTPS on 127.0.0.1 only, for tests and the demo.

It answers POST /api/sync/sync-zev with 200 and a small JSON body, and records every
request it receives as one JSON line in the --record file, flushed before it answers:

    {"method": "POST", "target": "/api/sync/sync-zev?f=%2Fa", "path": "/api/sync/sync-zev",
     "query": "f=%2Fa", "headers": [["Host", "localhost:55862"], ...], "body": "..."}

"target" and "query" are exactly as they came on the wire ("query" is null when the
target has no "?"). The body is decoded as UTF-8 (undecodable bytes become U+FFFD).
"sessionReused" tells whether the connection resumed an earlier TLS session (one of the
tickets the service issues, whose keys are new at every start).

With --accept-credentials USER:PASSWORD (or the environment variable
ZEV_SYNC_ACCEPT_CREDENTIALS, which keeps them out of the process list), a request to
--signin-path carrying HTTP Basic credentials equal to those gets 200, any other 401.
Credentials are never recorded: an Authorization header is recorded as "<scheme>
<redacted>", and sign-in requests carry "credentialsMatched": true or false.

Modes: --status N answers every request with status N (a 3xx answer carries a Location
header that points at /redirected on this same service, so a client that followed it
would be recorded again); --drop reads and records the request, then closes the
connection without answering; --stall reads and records it and never answers; --drip
answers 200 with a body of --drip-bytes bytes sent one byte every --drip-interval-ms,
so that the connection is never silent for long. --body-bytes N makes every answer's
body N bytes of "x" instead of the small JSON (sent in 64 KiB pieces, so the service
itself never holds it whole).

How an answer ends, for the client's tests: --body-to-close leaves Content-Length out, so
the body runs to the close; --close-notify ends each answered connection with the TLS
close_notify alert (without it the connection ends with a bare TCP close, no alert);
--record-client-end (without --close-notify) waits a few seconds after each answer for the
client's own end and records it as a line of its own, {"connectionEnd": END}, END being
"close_notify", "close" (a bare TCP close), "reset" or "none" (nothing came in time).

How a request is read: --read-pause-ms N pauses that long before each 64 KiB piece of a
request body (a service that reads slowly); --close-after-bytes N reads the head and N
bytes of the body, then closes the connection without answering or recording.

Answers that no sound service sends, for the client's tests: --status-line TEXT answers
with that status line as it stands (such as "HTTP/1.1 000 OK") and an empty body;
--interim N (repeatable) sends the interim answer "HTTP/1.1 N ..." before the real one;
--delay-ms N holds the real answer back that long; --endless WHAT sends, after the
request, a status line that never ends ("status-line"), a status line and then one header
line that never ends ("header-line") or header lines without end ("headers"), in 64 KiB
pieces until the client goes away, the service stops or 1 GiB has been sent.

How a request is read: --close-after-bytes N reads the head and N bytes of the body, then
closes the connection without answering or recording.

A fault schedule (--fault-seed N, see fault_schedule.py) serves each click of its driver
with one behaviour drawn from a weighted table (--fault-weights NAME=W,...; each behaviour
weighs 1 unless named) and records each connection in --fault-record; its driver marks the
clicks on standard input. The modes above, and the request record, do not apply to it.

Once listening it prints "PORT <n>" on a line of its own. It stops on
SIGTERM or SIGINT, by itself after --max-seconds, and with --stop-on-stdin-eof when its
standard input closes (so it ends with the process that started it, even one that crashed).
"""

import argparse
import base64
import binascii
import hmac
import http.server
import json
import os
import signal
import ssl
import sys
import threading
import time

import fault_schedule

SYNC_PATH = "/api/sync/sync-zev"
HANDSHAKE_TIMEOUT_SECONDS = 10
IDLE_TIMEOUT_SECONDS = 30
BODY_PIECE = b"x" * 65536
ENDLESS_LIMIT_BYTES = 1 << 30
CLIENT_END_WAIT_SECONDS = 3
INTERIM_REASONS = {100: "Continue", 102: "Processing", 103: "Early Hints"}


class Recorder:
    """Appends one JSON line per request to a file, flushed at once."""

    def __init__(self, path):
        self.lock = threading.Lock()
        self.file = open(path, "a", encoding="utf-8") if path else None

    def record(self, entry):
        if not self.file:
            return
        line = json.dumps(entry, ensure_ascii=False)
        with self.lock:
            self.file.write(line + "\n")
            self.file.flush()


def redacted(name, value):
    if name.lower() not in ("authorization", "proxy-authorization"):
        return value
    scheme = value.strip().split(" ", 1)[0]
    return (scheme + " <redacted>") if scheme else "<redacted>"


def basic_credentials(header):
    """The decoded "user:password" bytes of a Basic Authorization header, or None."""
    if not header:
        return None
    parts = header.strip().split(None, 1)
    if len(parts) != 2 or parts[0].lower() != "basic":
        return None
    try:
        return base64.b64decode(parts[1].strip(), validate=True)
    except (binascii.Error, ValueError):
        return None


class SyncServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, port, context, settings, recorder):
        self.context = context
        self.settings = settings
        self.recorder = recorder
        self.stopping = threading.Event()
        super().__init__(("127.0.0.1", port), SyncHandler)

    def finish_request(self, request, client_address):
        # The TLS handshake runs in the connection's own thread, so a client that never
        # finishes it cannot hold up the others.
        request.settimeout(HANDSHAKE_TIMEOUT_SECONDS)
        try:
            tls = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        try:
            tls.settimeout(IDLE_TIMEOUT_SECONDS)
            self.RequestHandlerClass(tls, client_address, self)
        except (ssl.SSLError, OSError):
            pass
        finally:
            try:
                tls.close()
            except OSError:
                pass

    def handle_error(self, request, client_address):
        # A client that went away is not the service's problem; stay quiet.
        pass

    def stop(self):
        if not self.stopping.is_set():
            self.stopping.set()
            threading.Thread(target=self.shutdown, daemon=True).start()


class SyncHandler(http.server.BaseHTTPRequestHandler):
    server_version = "ZevTestSyncService/1"
    sys_version = ""

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self.serve()

    def do_POST(self):
        self.serve()

    def do_PUT(self):
        self.serve()

    def do_DELETE(self):
        self.serve()

    def do_HEAD(self):
        self.serve()

    def read_body(self):
        length = self.headers.get("Content-Length")
        if length is None:
            return b""
        try:
            remaining = int(length)
        except ValueError:
            return b""
        settings = self.server.settings
        if settings.close_after_bytes is not None:
            remaining = min(remaining, settings.close_after_bytes)
        chunks = []
        while remaining > 0:
            if settings.read_pause_ms and self.server.stopping.wait(settings.read_pause_ms / 1000.0):
                break
            chunk = self.rfile.read(min(remaining, 65536))
            if not chunk:
                break
            chunks.append(chunk)
            remaining -= len(chunk)
        return b"".join(chunks)

    def serve(self):
        settings = self.server.settings
        body = self.read_body()
        if settings.close_after_bytes is not None:
            self.close_connection = True
            return
        target = self.path
        path, separator, query = target.partition("?")
        entry = {
            "method": self.command,
            "target": target,
            "path": path,
            "query": query if separator else None,
            "headers": [[name, redacted(name, value)] for name, value in self.headers.items()],
            "body": body.decode("utf-8", errors="replace"),
            "sessionReused": self.connection.session_reused,
        }
        signin = settings.credentials is not None and path == settings.signin_path
        matched = False
        if signin:
            given = basic_credentials(self.headers.get("Authorization"))
            matched = given is not None and hmac.compare_digest(given, settings.credentials)
            entry["credentialsMatched"] = matched
        self.server.recorder.record(entry)

        if settings.stall:
            self.server.stopping.wait()
            self.close_connection = True
            return
        if settings.drop:
            self.close_connection = True
            return
        if settings.drip:
            self.drip(settings)
            return
        if settings.endless:
            self.endless(settings.endless)
            return
        for interim in settings.interim:
            reason = INTERIM_REASONS.get(interim, "Interim")
            self.wfile.write(("HTTP/1.1 %d %s\r\n\r\n" % (interim, reason)).encode("latin-1"))
        if settings.delay_ms and self.server.stopping.wait(settings.delay_ms / 1000.0):
            self.close_connection = True
            return
        if settings.status_line is not None:
            self.wfile.write(settings.status_line.encode("latin-1") + b"\r\n"
                             b"Content-Length: 0\r\nConnection: close\r\n\r\n")
            self.close_connection = True
            return

        if settings.status is not None:
            status = settings.status
        elif signin:
            status = 200 if matched else 401
        elif path != SYNC_PATH:
            status = 404
        elif self.command != "POST":
            status = 405
        else:
            status = 200
        self.answer(status, signin)

    def answer(self, status, signin):
        ok = 200 <= status < 300
        body_bytes = self.server.settings.body_bytes
        payload = b""
        if body_bytes is None:
            payload = json.dumps({"status": "ok" if ok else "error", "code": status}).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json" if body_bytes is None else "application/octet-stream")
        if not self.server.settings.body_to_close:
            self.send_header("Content-Length", str(len(payload) if body_bytes is None else body_bytes))
        if 300 <= status < 400:
            self.send_header("Location", "https://%s/redirected" % self.headers.get("Host", "localhost"))
        if status == 401 and signin:
            self.send_header("WWW-Authenticate", 'Basic realm="sync"')
        self.send_header("Connection", "close")
        self.end_headers()
        if self.command != "HEAD":
            if body_bytes is None:
                self.wfile.write(payload)
            else:
                remaining = body_bytes
                while remaining > 0:
                    piece = BODY_PIECE[:min(remaining, len(BODY_PIECE))]
                    self.wfile.write(piece)
                    remaining -= len(piece)
        self.close_connection = True
        self.end_connection()

    def end_connection(self):
        """Ends an answered connection with close_notify, or records how the client ends it."""
        settings = self.server.settings
        if settings.close_notify:
            try:
                self.connection.unwrap()
            except (ssl.SSLError, OSError):
                pass
            return
        if not settings.record_client_end:
            return
        self.connection.settimeout(CLIENT_END_WAIT_SECONDS)
        # A bare close then raises, instead of reading as the end of the data.
        self.connection.suppress_ragged_eofs = False
        try:
            end = "close_notify" if self.connection.recv(1) == b"" else "none"
        except ssl.SSLEOFError:
            end = "close"
        except ConnectionResetError:
            end = "reset"
        except (ssl.SSLError, OSError):
            end = "none"
        self.server.recorder.record({"connectionEnd": end})

    def endless(self, what):
        head = {"status-line": b"HTTP/1.1 200 ", "header-line": b"HTTP/1.1 200 OK\r\nX-Endless: ",
                "headers": b"HTTP/1.1 200 OK\r\n"}[what]
        piece = b"X-Endless: x\r\n" * (65536 // 14) if what == "headers" else BODY_PIECE
        self.close_connection = True
        try:
            self.wfile.write(head)
            sent = 0
            while sent < ENDLESS_LIMIT_BYTES and not self.server.stopping.is_set():
                self.wfile.write(piece)
                sent += len(piece)
        except OSError:
            pass

    def drip(self, settings):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(settings.drip_bytes))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.flush()
        for _ in range(settings.drip_bytes):
            if self.server.stopping.wait(settings.drip_interval_ms / 1000.0):
                break
            self.wfile.write(b"x")
        self.close_connection = True


class Settings:
    def __init__(self, arguments):
        self.status = arguments.status
        self.drop = arguments.drop
        self.stall = arguments.stall
        self.drip = arguments.drip
        self.drip_bytes = arguments.drip_bytes
        self.drip_interval_ms = arguments.drip_interval_ms
        self.body_bytes = arguments.body_bytes
        self.body_to_close = arguments.body_to_close
        self.close_notify = arguments.close_notify
        self.record_client_end = arguments.record_client_end
        self.read_pause_ms = arguments.read_pause_ms
        self.close_after_bytes = arguments.close_after_bytes
        self.status_line = arguments.status_line
        self.interim = arguments.interim or []
        self.delay_ms = arguments.delay_ms
        self.endless = arguments.endless
        self.signin_path = arguments.signin_path
        credentials = arguments.accept_credentials
        if credentials is None:
            credentials = os.environ.get("ZEV_SYNC_ACCEPT_CREDENTIALS")
        self.credentials = credentials.encode("utf-8") if credentials is not None else None


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description="HTTPS test sync service on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=0, help="port to listen on (0: any free port)")
    parser.add_argument("--cert", required=True, help="server certificate (PEM)")
    parser.add_argument("--key", required=True, help="server private key (PEM)")
    parser.add_argument("--record", help="file to append one JSON line per request to")
    modes = parser.add_mutually_exclusive_group()
    modes.add_argument("--status", type=int, help="answer every request with this HTTP status")
    modes.add_argument("--drop", action="store_true", help="close each connection without answering")
    modes.add_argument("--stall", action="store_true", help="read each request and never answer")
    modes.add_argument("--drip", action="store_true", help="answer 200, sending the body one byte at a time")
    modes.add_argument("--status-line", help="answer with this status line as it stands, and no body")
    modes.add_argument("--endless", choices=("status-line", "header-line", "headers"),
                       help="send an answer head that never ends")
    parser.add_argument("--interim", type=int, action="append", help="send this 1xx answer first (repeatable)")
    parser.add_argument("--delay-ms", type=int, default=0, help="hold the answer back this long")
    parser.add_argument("--drip-bytes", type=int, default=300, help="body length of a --drip answer")
    parser.add_argument("--drip-interval-ms", type=int, default=100, help="pause before each byte of a --drip answer")
    parser.add_argument("--body-bytes", type=int, help="answer with a body of this many bytes")
    parser.add_argument("--body-to-close", action="store_true", help="answer without Content-Length")
    parser.add_argument("--close-notify", action="store_true", help="end answered connections with close_notify")
    parser.add_argument("--record-client-end", action="store_true",
                        help="record how the client ends each answered connection")
    parser.add_argument("--read-pause-ms", type=int, default=0, help="pause before each 64 KiB of a request body")
    parser.add_argument("--close-after-bytes", type=int,
                        help="read this many bytes of a request body, then close without answering")
    parser.add_argument("--accept-credentials", metavar="USER:PASSWORD",
                        help="Basic credentials the sign-in path accepts")
    parser.add_argument("--signin-path", default="/endpoint_uri", help="path of the sign-in check")
    parser.add_argument("--fault-seed", type=int, help="serve each click by the fault schedule with this seed")
    parser.add_argument("--fault-weights", metavar="NAME=W,...", help="the fault schedule's weights")
    parser.add_argument("--fault-record", help="file to append one JSON line per connection to (fault schedule)")
    parser.add_argument("--fault-drip-interval-ms", type=int, default=40,
                        help="pause before each byte of the fault schedule's drip")
    parser.add_argument("--max-seconds", type=float, default=600, help="stop by itself after this long")
    parser.add_argument("--stop-on-stdin-eof", action="store_true", help="stop when standard input closes")
    arguments = parser.parse_args(argv)
    if not 0 <= arguments.port <= 65535:
        parser.error("--port must be between 0 and 65535")
    if arguments.status is not None and not 100 <= arguments.status <= 599:
        parser.error("--status must be between 100 and 599")
    if arguments.accept_credentials is not None and ":" not in arguments.accept_credentials:
        parser.error("--accept-credentials needs USER:PASSWORD")
    if arguments.drip_bytes < 0 or arguments.drip_interval_ms < 0:
        parser.error("--drip-bytes and --drip-interval-ms must not be negative")
    if any(not 100 <= code <= 199 for code in arguments.interim or []):
        parser.error("--interim must be between 100 and 199")
    if arguments.delay_ms < 0:
        parser.error("--delay-ms must not be negative")
    if arguments.status_line is not None and any(c in arguments.status_line for c in "\r\n"):
        parser.error("--status-line must be one line")
    if arguments.body_bytes is not None and arguments.body_bytes < 0:
        parser.error("--body-bytes must not be negative")
    if arguments.read_pause_ms < 0 or (arguments.close_after_bytes is not None and arguments.close_after_bytes < 0):
        parser.error("--read-pause-ms and --close-after-bytes must not be negative")
    if arguments.max_seconds <= 0:
        parser.error("--max-seconds must be positive")
    if arguments.fault_seed is not None:
        if not arguments.fault_record:
            parser.error("--fault-seed needs --fault-record")
        try:
            arguments.fault_weights = fault_schedule.parse_weights(arguments.fault_weights)
        except ValueError as error:
            parser.error("--fault-weights: %s" % error)
    return arguments


def stop_at_end_of_input(server):
    # The raw descriptor, not sys.stdin: a read blocked in the buffered reader would hold
    # up the interpreter's exit. A server that takes commands gets each line.
    control = getattr(server, "control", None)
    pending = b""
    try:
        data = os.read(sys.stdin.fileno(), 4096)
        while data:
            *lines, pending = (pending + data).split(b"\n")
            for line in lines if control else ():
                control(line.decode("utf-8", "replace"))
            data = os.read(sys.stdin.fileno(), 4096)
    except (OSError, ValueError):
        pass
    server.stop()


def main(argv):
    arguments = parse_arguments(argv)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    try:
        context.load_cert_chain(arguments.cert, arguments.key)
    except (OSError, ssl.SSLError) as error:
        sys.stderr.write("sync_service: cannot load %s and %s: %s\n" % (arguments.cert, arguments.key, error))
        return 1

    try:
        recorder = Recorder(arguments.record)
    except OSError as error:
        sys.stderr.write("sync_service: cannot write %s: %s\n" % (arguments.record, error.strerror))
        return 1
    try:
        if arguments.fault_seed is not None:
            schedule = fault_schedule.Schedule(arguments.fault_seed, arguments.fault_weights)
            server = fault_schedule.FaultServer(arguments.port, context, schedule, arguments.fault_record,
                                                arguments.fault_drip_interval_ms)
        else:
            server = SyncServer(arguments.port, context, Settings(arguments), recorder)
    except OSError as error:
        sys.stderr.write("sync_service: cannot listen on 127.0.0.1:%d: %s\n" % (arguments.port, error.strerror))
        return 1
    for signal_number in (signal.SIGTERM, signal.SIGINT):
        signal.signal(signal_number, lambda *_: server.stop())
    lifetime = threading.Timer(arguments.max_seconds, server.stop)
    lifetime.daemon = True
    lifetime.start()
    if arguments.stop_on_stdin_eof or arguments.fault_seed is not None:
        threading.Thread(target=stop_at_end_of_input, args=(server,), daemon=True).start()

    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.flush()
    try:
        server.serve_forever(poll_interval=0.05)
    finally:
        server.stopping.set()
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
