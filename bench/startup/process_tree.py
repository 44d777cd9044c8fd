"""The resident memory of a process and all its descendants (for a WebKit
program: the UI process, its web and network processes and whatever sandbox
helpers sit between them), in two measures. The proportional set size (from
/proc/<pid>/smaps_rollup; where that file cannot be read the resident set size
stands in) counts a page shared inside the tree once, but divides pages shared
with any other process on the machine as well, so it falls while other WebKit
programs run. The resident set size (/proc/<pid>/status) counts every mapped
page in each process that maps it, whatever else runs."""
import os
import signal
import time
from dataclasses import dataclass


@dataclass
class ProcessMemory:
    pid: int
    name: str
    pss_kib: int
    pss_kind: str  # "PSS", or "RSS" where the PSS could not be read
    rss_kib: int


def _fields_after_name(stat):
    # The command name may hold spaces and parentheses; the fields after it do not.
    return stat[stat.rindex(")") + 2:].split()


def descendants(root):
    """The root pid and every live process below it, parents before children."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        ppid = int(_fields_after_name(stat)[1])
        children.setdefault(ppid, []).append(int(entry))
    tree, queue = [], [root]
    while queue:
        pid = queue.pop(0)
        tree.append(pid)
        queue.extend(sorted(children.get(pid, [])))
    return tree


def _field_kib(path, field):
    try:
        with open(path) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def name(pid):
    # argv[0] rather than comm: comm is cut at 15 bytes and follows the main thread's name.
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return os.path.basename(f.read().split(b"\0")[0].decode(errors="replace")) or "?"
    except OSError:
        return "?"


def measure(root):
    """One ProcessMemory per process of the tree that is still there."""
    found = []
    for pid in descendants(root):
        rss = _field_kib(f"/proc/{pid}/status", "VmRSS")
        if rss is None:
            continue  # gone, or a kernel thread
        pss = _field_kib(f"/proc/{pid}/smaps_rollup", "Pss")
        found.append(ProcessMemory(pid, name(pid), rss if pss is None else pss, "RSS" if pss is None else "PSS", rss))
    return found


def start_time(pid):
    """When the process started (clock ticks since boot), which tells a pid from its reuse; None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
    except OSError:
        return None
    return int(_fields_after_name(stat)[19])


def end_leftovers(started, timeout=5.0):
    """Waits for the processes of a finished run ({pid: start time}) to end, then kills those still there."""
    deadline = time.monotonic() + timeout
    alive = dict(started)
    while alive and time.monotonic() < deadline:
        alive = {pid: t for pid, t in alive.items() if start_time(pid) == t}
        time.sleep(0.05)
    for pid, t in alive.items():
        try:
            if start_time(pid) == t:
                os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
