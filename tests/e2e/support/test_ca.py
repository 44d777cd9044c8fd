"""A throw-away certificate authority and a server certificate for the
loopback names (localhost, 127.0.0.1, ::1), made with the openssl tool.
The program trusts the authority through SSL_CERT_FILE, which OpenSSL reads
as the system's trusted certificates."""
import ssl
import subprocess
import tempfile
from pathlib import Path


class TestCA:
    __test__ = False  # a helper, not a test class
    def __init__(self):
        self.dir = Path(tempfile.mkdtemp(prefix="quolva-ca-"))
        d = self.dir
        self.ca_file = d / "ca.pem"
        self.cert_file = d / "server.pem"
        self.key_file = d / "server.key"
        run = lambda *args: subprocess.run(["openssl", *args], check=True, capture_output=True, cwd=d)
        run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
            "-days", "2", "-subj", "/CN=Quolva Test CA")
        run("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr",
            "-subj", "/CN=localhost")
        (d / "ext.cnf").write_text("subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1\n"
                                   "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
                                   "extendedKeyUsage=serverAuth\n")
        run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", "server.pem", "-days", "2", "-extfile", "ext.cnf")

    def server_context(self, alpn=("h2", "http/1.1")):
        """A TLS context for a loopback server; it offers ALPN so that a
        client's offer (or its absence) shows in selected_alpn_protocol()."""
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(self.cert_file, self.key_file)
        ctx.set_alpn_protocols(list(alpn))
        return ctx
