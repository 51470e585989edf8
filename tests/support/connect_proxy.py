#!/usr/bin/env python3
"""An HTTP CONNECT proxy on 127.0.0.1 for the HTTPS exchange's tests.

Each CONNECT HOST:PORT is tunnelled to 127.0.0.1 at that PORT, whatever HOST names, so a
test can reach the test sync service by a name that resolves nowhere. With --answer N
every CONNECT gets the status N instead (403 refuses it; 407 asks for credentials that no
answer satisfies) and the connection closes.

Once listening it prints "PORT <n>" on a line of its own, then "CONNECT <target>" for each
request it receives. It stops when its standard input closes, or after --max-seconds.
"""

import argparse
import os
import socket
import socketserver
import sys
import threading

REASONS = {403: "Forbidden", 407: "Proxy Authentication Required"}
HEAD_LIMIT_BYTES = 16384
IDLE_TIMEOUT_SECONDS = 30

output_lock = threading.Lock()


def say(line):
    with output_lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def pipe(source, target):
    """Copies bytes one way until the source ends, then ends that way of the target."""
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            target.sendall(data)
    except OSError:
        pass
    try:
        target.shutdown(socket.SHUT_WR)
    except OSError:
        pass


class ProxyHandler(socketserver.BaseRequestHandler):
    def handle(self):
        client = self.request
        client.settimeout(IDLE_TIMEOUT_SECONDS)
        head = b""
        while b"\r\n\r\n" not in head:
            data = client.recv(4096)
            if not data or len(head) > HEAD_LIMIT_BYTES:
                return
            head += data
        request_line = head.split(b"\r\n", 1)[0].decode("latin-1")
        say(request_line)
        parts = request_line.split()
        if len(parts) != 3 or parts[0] != "CONNECT":
            client.sendall(b"HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n")
            return
        answer = self.server.answer
        if answer is not None:
            extra = b'Proxy-Authenticate: Basic realm="proxy"\r\n' if answer == 407 else b""
            client.sendall(("HTTP/1.1 %d %s\r\n" % (answer, REASONS.get(answer, "Refused"))).encode("latin-1")
                           + extra + b"Content-Length: 0\r\nConnection: close\r\n\r\n")
            return
        try:
            port = int(parts[1].rsplit(":", 1)[1])
            service = socket.create_connection(("127.0.0.1", port), timeout=IDLE_TIMEOUT_SECONDS)
        except (ValueError, IndexError, OSError):
            client.sendall(b"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n")
            return
        client.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
        client.settimeout(None)
        service.settimeout(None)
        back = threading.Thread(target=pipe, args=(service, client), daemon=True)
        back.start()
        pipe(client, service)
        back.join()
        service.close()


class ProxyServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main(argv):
    parser = argparse.ArgumentParser(description="HTTP CONNECT proxy on 127.0.0.1 for tests.")
    parser.add_argument("--answer", type=int, help="answer every CONNECT with this status")
    parser.add_argument("--max-seconds", type=float, default=300, help="stop by itself after this long")
    arguments = parser.parse_args(argv)
    server = ProxyServer(("127.0.0.1", 0), ProxyHandler)
    server.answer = arguments.answer
    lifetime = threading.Timer(arguments.max_seconds, server.shutdown)
    lifetime.daemon = True
    lifetime.start()

    def stop_at_end_of_input():
        try:
            while os.read(sys.stdin.fileno(), 4096):
                pass
        except (OSError, ValueError):
            pass
        server.shutdown()

    threading.Thread(target=stop_at_end_of_input, daemon=True).start()
    say("PORT %d" % server.server_address[1])
    try:
        server.serve_forever(poll_interval=0.05)
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
