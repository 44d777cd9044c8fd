"""One JSON request and its one-line JSON answer over a Unix socket, the
protocol of the page driver and of the fixture window."""
import json
import socket


def ask(path, request, timeout=None):
    """Sends `request` as one line to the socket at `path`; answers the decoded reply line."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        if timeout is not None:
            s.settimeout(timeout)
        s.connect(path)
        s.sendall((json.dumps(request) + "\n").encode())
        line = b""
        while not line.endswith(b"\n"):
            chunk = s.recv(65536)
            if not chunk:
                break
            line += chunk
    return json.loads(line)
