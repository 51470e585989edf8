"""The test sync service's seeded fault schedule: one behaviour per connection, and what each connection saw.

With a schedule the service draws, from a seeded generator, one behaviour out of a weighted
table for each click of its driver, and serves the click's connection that way: a whole
answer (Content-Length, chunked, to the close with TLS close_notify; 204; interim answers
first), an answer cut short by a bare TCP close, a refused or reset connection, a close
before, during or after reading the request, silence, 302, 500, 502, 504, an answer head over
a client's limits, or a drip slower than any deadline. A second connection within one click
gets a behaviour of its own, drawn from the same table (but "refuse").

The driver marks each click on the service's standard input:

    begin     the click starts: the service waits until the connections of the click before
              have ended, draws the click's behaviour, stops listening when it is "refuse"
              (listens again otherwise), and answers "CLICK <n> <behaviour>"
    finish    the click is over: the service waits until its connections have ended (at most
              a few seconds), listens again, and answers "FINISHED <n>"
    behaviours  answers "BEHAVIOURS" and the names of the behaviours it draws from, in the
              table's order

and reads, per connection, one JSON line in the record file, written when the connection ends:

    {"click": 3, "connection": 3, "behaviour": "200-to-close", "handshake": true,
     "received": "whole", "requests": 1, "extraBytes": 0, "method": "POST", "target": "/api/...",
     "sent": "status", "status": 200, "answerWhole": true, "ending": "close_notify",
     "clientClosedFirst": false}

"received" is "nothing", "part" or "whole" for the first request; "requests" counts the whole
requests the connection carried (a second one on the same connection is a repeat) and
"extraBytes" the bytes that came after the first; "sent" is "nothing", "status" (a final
answer's head went out; "status" is its code) or "unreadable head"; "answerWhole" whether the
whole answer went out as meant; "ending" is how the service ended the connection:
"close_notify", "bare close", "reset" or "refused" (nothing listened); "clientClosedFirst"
whether the client had closed before it. The service reads everything a connection sends
until it ends it.
"""

import json
import random
import select
import socket
import ssl
import struct
import sys
import threading
import time

# Each behaviour and what the service does with its connection.
BEHAVIOURS = {
    "200-length": "200 with a Content-Length body, then close_notify",
    "200-chunked": "200 with a chunked body, then close_notify",
    "200-to-close": "200 with a body read to the close, ended by close_notify",
    "204": "204 without a body, then close_notify",
    "interim-then-200": "100 and 103, then 200 with a Content-Length body, then close_notify",
    "refuse": "nothing listens: the connection is refused",
    "reset-in-handshake": "the TCP connection is reset during the TLS handshake",
    "close-before-request": "close_notify and a close before any of the request is read",
    "close-in-request": "the request line read, then close_notify and a close",
    "close-after-request": "the whole request read, then close_notify and a close without an answer",
    "reset-after-request": "the whole request read, then a reset without an answer",
    "silent-after-request": "the whole request read, then silence until the client goes",
    "200-length-cut": "200 with a Content-Length body cut short by a bare close",
    "200-chunked-cut": "200 with a chunked body cut short (no last chunk) by a bare close",
    "200-to-close-cut": "200 with a body read to the close, ended by a bare close",
    "302": "302 with a Location, then close_notify",
    "500": "500, then close_notify",
    "502": "502, then close_notify",
    "504": "504, then close_notify",
    "head-over-limits": "an answer head of 101 header fields (over a client's 100)",
    "drip-past-deadline": "200 with a 1 MiB body sent one byte at a time until the client goes",
}

REASONS = {200: "OK", 204: "No Content", 302: "Found", 500: "Internal Server Error", 502: "Bad Gateway",
           504: "Gateway Timeout"}
CUT_BODY_BYTES = 1000
MEANT_BODY_BYTES = 4096
DRIP_BODY_BYTES = 1 << 20
HEAD_FIELD_COUNT = 101
# How long a connection may stay open once its click is over, and how long a silent
# connection waits for its client.
CLICK_END_WAIT_SECONDS = 10
IDLE_LIMIT_SECONDS = 60
HANDSHAKE_TIMEOUT_SECONDS = 10


def parse_weights(text):
    """{name: weight} from "name=W,name=W"; every behaviour not named weighs 1."""
    weights = dict.fromkeys(BEHAVIOURS, 1.0)
    for item in filter(None, (part.strip() for part in (text or "").split(","))):
        name, separator, value = item.partition("=")
        if not separator or name not in BEHAVIOURS:
            raise ValueError("not a behaviour=weight pair: %r (behaviours: %s)" % (item, ", ".join(BEHAVIOURS)))
        weight = float(value)
        if weight < 0:
            raise ValueError("a weight must not be negative: %r" % item)
        weights[name] = weight
    if sum(weights.values()) <= 0:
        raise ValueError("every weight is 0")
    return weights


class Schedule:
    """Draws behaviours from the weighted table with a generator of its own seed."""

    def __init__(self, seed, weights):
        self.generator = random.Random(seed)
        self.names = [name for name in BEHAVIOURS if weights[name] > 0]
        self.weights = [weights[name] for name in self.names]

    def draw(self, refusal_possible=True):
        names, weights = self.names, self.weights
        if not refusal_possible and "refuse" in names:
            kept = [(n, w) for n, w in zip(names, weights) if n != "refuse"]
            if not kept:
                return "200-length"
            names, weights = [n for n, _ in kept], [w for _, w in kept]
        return self.generator.choices(names, weights)[0]


class RequestReader:
    """Reads requests off a TLS connection: the first one as far as its behaviour says, and
    everything that follows it."""

    def __init__(self, tls, record):
        self.tls = tls
        self.record = record
        self.buffer = b""
        self.first_length = None
        self.closed = False

    def more(self):
        try:
            data = self.tls.recv(65536)
        except (ssl.SSLError, OSError):
            data = b""
        if not data:
            self.closed = True
        self.buffer += data
        return bool(data)

    def request_line(self):
        while b"\r\n" not in self.buffer and self.more():
            pass
        if self.buffer:
            self.record["received"] = "part"

    def whole_request(self):
        """Reads the first request whole, if the client sends it; True when it came."""
        length = whole_request_length(self.buffer)
        while length is None and self.more():
            length = whole_request_length(self.buffer)
        if length is None:
            if self.buffer:
                self.record["received"] = "part"
            return False
        head = self.buffer[:length].split(b"\r\n", 1)[0].decode("latin-1", "replace").split(" ")
        self.record.update(received="whole", method=head[0], target=head[1] if len(head) > 1 else "")
        self.first_length = length
        self.count_requests()
        return True

    def count_requests(self):
        """Counts the whole requests in what came, the first one included, and the bytes after it."""
        rest = self.buffer[self.first_length:]
        self.record["extraBytes"] = len(rest)
        requests = 1
        length = whole_request_length(rest)
        while length:
            requests += 1
            rest = rest[length:]
            length = whole_request_length(rest)
        self.record["requests"] = requests

    def drain(self, wait_seconds):
        """Reads what the client sends within wait_seconds, or until it closes (None)."""
        deadline = time.monotonic() + (IDLE_LIMIT_SECONDS if wait_seconds is None else wait_seconds)
        while not self.closed:
            if not self.tls.pending():
                readable, _, _ = select.select([self.tls], [], [], max(0.0, deadline - time.monotonic()))
                if not readable:
                    break
            if not self.more():
                self.record["clientClosedFirst"] = True
        if self.first_length is not None:
            self.count_requests()


def whole_request_length(data):
    """The length of the whole request at the start of data, or None when it is not all there."""
    end = data.find(b"\r\n\r\n")
    if end < 0:
        return None
    length = 0
    for line in data[:end].split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            try:
                length = int(value.strip())
            except ValueError:
                length = 0
    total = end + 4 + length
    return total if len(data) >= total else None


def answer_head(status, fields):
    lines = ["HTTP/1.1 %d %s" % (status, REASONS.get(status, "Status"))] + fields + ["Connection: close", "", ""]
    return "\r\n".join(lines).encode("latin-1")


def json_body(status):
    return json.dumps({"status": "ok" if 200 <= status < 300 else "error", "code": status}).encode("utf-8")


class FaultServer:
    """The listener, the clicks and the connections of a service that runs a schedule. It is
    run as the service's plain server is: serve_forever(), stop(), server_close(), and the
    lines of the service's standard input handed to control()."""

    def __init__(self, port, context, schedule, record_path, drip_interval_ms):
        self.port = port
        self.context = context
        self.schedule = schedule
        self.record_file = open(record_path, "a", encoding="utf-8")
        self.record_lock = threading.Lock()
        self.drip_seconds = drip_interval_ms / 1000.0
        self.stopping = threading.Event()
        self.state = threading.Condition()
        self.listener = None
        self.want_listening = True
        self.click = 0
        self.click_behaviour = None
        self.click_connections = 0
        self.open_connections = {}
        self.connection_count = 0
        self.listen()

    # --- the listener, opened and closed by the accept loop alone ---

    def listen(self):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", self.port))
        listener.listen(64)
        self.port = listener.getsockname()[1]
        self.listener = listener

    @property
    def server_address(self):
        return ("127.0.0.1", self.port)

    def stop(self):
        self.stopping.set()

    def server_close(self):
        # The record stays open for connection threads that are still ending; every line is
        # flushed as it is written.
        pass

    def serve_forever(self, poll_interval=None):
        while not self.stopping.is_set():
            with self.state:
                if self.want_listening and self.listener is None:
                    self.listen()
                    self.state.notify_all()
                elif not self.want_listening and self.listener is not None:
                    self.listener.close()
                    self.listener = None
                    self.state.notify_all()
                listener = self.listener
            if listener is None:
                self.stopping.wait(0.005)
                continue
            readable, _, _ = select.select([listener], [], [], 0.005)
            if readable:
                try:
                    raw, _ = listener.accept()
                except OSError:
                    continue
                self.start_connection(raw)
        if self.listener is not None:
            self.listener.close()

    # --- the clicks, from the control thread ---

    def control(self, line):
        command = line.strip()
        if command == "begin":
            self.wait_for_click_end()
            with self.state:
                self.click += 1
                self.click_connections = 0
                self.click_behaviour = self.schedule.draw()
                refused = self.click_behaviour == "refuse"
                self.set_listening(not refused)
                if refused:
                    self.connection_count += 1
                    self.write_record(self.new_record(self.click, self.connection_count, "refuse", ending="refused"))
            reply = "CLICK %d %s" % (self.click, self.click_behaviour)
        elif command == "finish":
            self.wait_for_click_end()
            with self.state:
                self.set_listening(True)
            reply = "FINISHED %d" % self.click
        elif command == "behaviours":
            reply = " ".join(["BEHAVIOURS"] + self.schedule.names)
        else:
            reply = "ERROR unknown command %r" % command
        sys.stdout.write(reply + "\n")
        sys.stdout.flush()

    def set_listening(self, listening):
        # Called with self.state held; returns once the accept loop has done it.
        self.want_listening = listening
        while (self.listener is not None) != listening and not self.stopping.is_set():
            self.state.wait(0.1)

    def wait_for_click_end(self):
        deadline = time.monotonic() + CLICK_END_WAIT_SECONDS
        with self.state:
            while any(click == self.click for click in self.open_connections.values()):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or self.stopping.is_set():
                    break
                self.state.wait(remaining)

    # --- the connections, each in a thread of its own ---

    def start_connection(self, raw):
        with self.state:
            self.connection_count += 1
            number = self.connection_count
            first = self.click_connections == 0 and self.click_behaviour not in (None, "refuse")
            behaviour = self.click_behaviour if first else self.schedule.draw(refusal_possible=False)
            self.click_connections += 1
            self.open_connections[number] = self.click
            click = self.click
        threading.Thread(target=self.serve_connection, args=(raw, click, number, behaviour), daemon=True).start()

    @staticmethod
    def new_record(click, number, behaviour, ending=None):
        return {"click": click, "connection": number, "behaviour": behaviour, "handshake": False,
                "received": "nothing", "requests": 0, "extraBytes": 0, "method": None, "target": None,
                "sent": "nothing", "status": None, "answerWhole": False, "ending": ending,
                "clientClosedFirst": False}

    def write_record(self, record):
        with self.record_lock:
            self.record_file.write(json.dumps(record) + "\n")
            self.record_file.flush()

    def serve_connection(self, raw, click, number, behaviour):
        record = self.new_record(click, number, behaviour)
        try:
            self.run_behaviour(raw, record, behaviour)
        except (ssl.SSLError, OSError):
            if record["ending"] is None:
                record["clientClosedFirst"] = True
                end_bare(raw)
                record["ending"] = "bare close"
        finally:
            try:
                raw.close()
            except OSError:
                pass
            self.write_record(record)
            with self.state:
                self.open_connections.pop(number, None)
                self.state.notify_all()

    def run_behaviour(self, raw, record, behaviour):
        raw.settimeout(HANDSHAKE_TIMEOUT_SECONDS)
        if behaviour == "reset-in-handshake":
            raw.recv(5)
            end_reset(raw)
            record["ending"] = "reset"
            return
        tls = self.context.wrap_socket(raw, server_side=True)
        record["handshake"] = True
        tls.settimeout(IDLE_LIMIT_SECONDS)
        reader = RequestReader(tls, record)
        if behaviour == "close-before-request":
            return self.end(tls, reader, record, "close_notify", drain=False)
        if behaviour == "close-in-request":
            reader.request_line()
            return self.end(tls, reader, record, "close_notify", drain=False)
        if not reader.whole_request():
            return self.end(tls, reader, record, "close_notify", drain=False)
        if behaviour == "close-after-request":
            return self.end(tls, reader, record, "close_notify", drain=False)
        if behaviour == "reset-after-request":
            return self.end(tls, reader, record, "reset", drain=False)
        if behaviour == "silent-after-request":
            reader.drain(None)
            return self.end(tls, reader, record, "bare close", drain=False)
        if behaviour == "drip-past-deadline":
            return self.drip(tls, reader, record)
        ending, whole = "close_notify", True
        if behaviour == "head-over-limits":
            fields = ["X-Field-%d: x" % index for index in range(HEAD_FIELD_COUNT)]
            tls.sendall(answer_head(200, fields))
            record.update(sent="unreadable head", answerWhole=True)
            return self.end(tls, reader, record, ending)
        if behaviour == "interim-then-200":
            tls.sendall(b"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>; rel=preload\r\n\r\n")
        if behaviour in ("200-length", "interim-then-200", "302", "500", "502", "504"):
            status = 200 if behaviour.startswith(("200", "interim")) else int(behaviour)
            body = json_body(status)
            fields = ["Content-Type: application/json", "Content-Length: %d" % len(body)]
            if status == 302:
                fields.append("Location: https://localhost:%d/redirected" % self.port)
            data = answer_head(status, fields) + body
        elif behaviour == "204":
            status, data = 204, answer_head(204, [])
        elif behaviour in ("200-chunked", "200-chunked-cut"):
            status, body = 200, json_body(200)
            data = answer_head(200, ["Transfer-Encoding: chunked"]) + b"%x\r\n%s\r\n" % (len(body), body)
            if behaviour == "200-chunked":
                data += b"0\r\n\r\n"
            else:
                ending, whole = "bare close", False
        elif behaviour == "200-length-cut":
            status, ending, whole = 200, "bare close", False
            data = answer_head(200, ["Content-Length: %d" % MEANT_BODY_BYTES]) + b"x" * CUT_BODY_BYTES
        elif behaviour == "200-to-close":
            status, data = 200, answer_head(200, []) + json_body(200)
        elif behaviour == "200-to-close-cut":
            status, ending, whole = 200, "bare close", False
            data = answer_head(200, []) + b"x" * CUT_BODY_BYTES
        else:
            raise ValueError("no such behaviour: %s" % behaviour)
        record.update(sent="status", status=status)
        tls.sendall(data)
        record["answerWhole"] = whole
        # A body that runs to the close ends with the close itself; the others let the
        # client end first, so that whatever it sends after the request is read.
        to_close = behaviour in ("200-to-close", "200-to-close-cut") or not whole
        return self.end(tls, reader, record, ending, drain=not to_close)

    def drip(self, tls, reader, record):
        head = answer_head(200, ["Content-Type: application/octet-stream", "Content-Length: %d" % DRIP_BODY_BYTES])
        record.update(sent="status", status=200)
        tls.sendall(head)
        for _ in range(DRIP_BODY_BYTES):
            if self.stopping.wait(self.drip_seconds):
                break
            tls.sendall(b"x")
            reader.drain(0)
            if reader.closed:
                record["clientClosedFirst"] = True
                break
        return self.end(tls, reader, record, "bare close", drain=False)

    def end(self, tls, reader, record, ending, drain=True):
        """Ends the connection as ending says, having read what the client sent meanwhile
        (with drain, until the client closes)."""
        reader.drain(None if drain else 0)
        record["ending"] = ending
        if ending == "reset":
            end_reset(tls)
        elif ending == "close_notify":
            # The alert goes out at once; the client's own close_notify is not waited for.
            try:
                tls.setblocking(False)
                tls.unwrap()
            except (ssl.SSLError, OSError, ValueError):
                pass
            end_bare(tls)
        else:
            end_bare(tls)


def end_reset(sock):
    try:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        sock.close()
    except OSError:
        pass


def end_bare(sock):
    # Closing the TLS socket without unwrap() sends no close_notify.
    try:
        sock.close()
    except OSError:
        pass
