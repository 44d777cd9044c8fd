"""Empties the page cache before a cold start, so that the program and the
baseline each read their files from the disk again. As root, the kernel drops
every clean cached page on the machine (`sync; echo 3 > drop_caches`).
Otherwise each file that the side's process tree mapped on an earlier run
(executables, libraries, the WebKit helper processes, fonts and caches; the
program's embedded assets are inside its executable) is dropped with
posix_fadvise(POSIX_FADV_DONTNEED). Either way a page that a running process
has mapped stays: other programs that run WebKit at the same time make both
sides' cold starts warmer."""
import os

DROP_CACHES = "/proc/sys/vm/drop_caches"


def mapped_files(pids):
    """The regular files that the given processes map, from /proc/<pid>/maps."""
    files = set()
    for pid in pids:
        try:
            with open(f"/proc/{pid}/maps") as f:
                for line in f:
                    parts = line.split(maxsplit=5)
                    if len(parts) == 6 and parts[5].startswith("/"):
                        files.add(parts[5].rstrip("\n").removesuffix(" (deleted)"))
        except OSError:
            continue
    return {path for path in files if os.path.isfile(path)}


def method():
    """How drop() empties the cache on this machine, in words."""
    if os.access(DROP_CACHES, os.W_OK):
        return "sync; echo 3 > /proc/sys/vm/drop_caches (the whole machine's page cache)"
    return "posix_fadvise(POSIX_FADV_DONTNEED) on each file the side's processes mapped on its warm runs"


def drop(files):
    """Empties the cache of `files` (the whole cache where that is allowed); answers the files it could not reach."""
    if os.access(DROP_CACHES, os.W_OK):
        os.sync()
        with open(DROP_CACHES, "w") as f:
            f.write("3\n")
        return []
    missed = []
    for path in sorted(files):
        try:
            fd = os.open(path, os.O_RDONLY)
        except OSError:
            missed.append(path)
            continue
        try:
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        finally:
            os.close(fd)
    return missed
