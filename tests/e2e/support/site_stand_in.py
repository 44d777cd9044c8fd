"""A stand-in for services that the program reaches at built-in https
addresses: a loopback SseServer speaking TLS with a certificate for those
host names, issued by the test authority that the program trusts through
SSL_CERT_FILE, and a loopback proxy that tunnels every CONNECT to it,
whatever host the CONNECT names. The program reaches it when its proxy
setting names that proxy (`proxy_setting()`)."""
import socket
import ssl
import subprocess
import tempfile
import threading
from pathlib import Path

from support.http_wire import Closed, Listener, Reader
from support.proxy_server import ProxyServer
from support.sse_server import SseServer


def issue_certificate(test_ca, names):
    """A server certificate and key for the host names, signed by the test authority."""
    d = Path(tempfile.mkdtemp(prefix="quolva-site-"))
    run = lambda *args: subprocess.run(["openssl", *args], check=True, capture_output=True, cwd=d)
    run("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "site.key", "-out", "site.csr", "-subj", f"/CN={names[0]}")
    (d / "ext.cnf").write_text("subjectAltName=" + ",".join(f"DNS:{n}" for n in names) + "\n"
                               "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
                               "extendedKeyUsage=serverAuth\n")
    run("x509", "-req", "-in", "site.csr", "-CA", str(test_ca.ca_file), "-CAkey", str(test_ca.dir / "ca.key"),
        "-CAcreateserial", "-out", "site.pem", "-days", "2", "-extfile", "ext.cnf")
    return d / "site.pem", d / "site.key"


class SiteStandIn:
    def __init__(self, test_ca, names):
        cert, key = issue_certificate(test_ca, list(names))
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(cert, key)
        ctx.set_alpn_protocols(["http/1.1"])
        self.server = SseServer(tls_context=ctx)
        self.tunnels = []
        self.lock = threading.Lock()
        self.listener = Listener(self._tunnel)

    def proxy_setting(self):
        """The `proxy` setting that sends every request of the program through the stand-in."""
        return {"enabled": True, "protocol": "HTTP", "server": "127.0.0.1", "port": str(self.listener.port),
                "noProxy": ""}

    def close(self):
        self.listener.close()
        self.server.close()

    def _tunnel(self, conn):
        with conn:
            try:
                reader = Reader(conn)
                _, method, target, _, _ = reader.head()
                with self.lock:
                    self.tunnels.append(f"{method} {target}")
                if method != "CONNECT":
                    conn.sendall(b"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n")
                    return
                with socket.create_connection(("127.0.0.1", self.server.port)) as upstream:
                    conn.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
                    if reader.buf:
                        upstream.sendall(reader.buf)
                    ProxyServer._pipe(conn, upstream)
            except (Closed, OSError, ValueError):
                pass
