"""Clients of the program's local socket endpoint, as other programs use it."""
import os
import stat
import subprocess


def post(path, body=b"", method="POST", target="/", user=None, timeout=20, headers=()):
    """Sends `body` with curl over the Unix socket; answers (exit status, reply).
    With `user`, curl runs as that user; `headers` are extra request header lines."""
    argv = ["curl", "-sS", "--max-time", str(timeout), "--unix-socket", str(path), "-X", method,
            "--data-binary", "@-", "http://localhost" + target]
    for line in headers:
        argv[1:1] = ["-H", line]
    if user:
        argv = ["runuser", "-u", user, "--"] + argv
    r = subprocess.run(argv, input=body, capture_output=True, timeout=timeout + 5)
    return r.returncode, r.stdout


def mode_text(path):
    """As `stat -c '%a %F'` says it, e.g. "600 socket"."""
    st = os.lstat(path)
    kind = "socket" if stat.S_ISSOCK(st.st_mode) else "regular file" if stat.S_ISREG(st.st_mode) else "other"
    return f"{stat.S_IMODE(st.st_mode):o} {kind}"
