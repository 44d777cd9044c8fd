"""Start-up, silent start, the run-loop events and exit, as a user meets them."""
import json
import os
import resource
import signal
import socket
import subprocess
import time

import pytest

from support.program import EXECUTABLE

# Asks the program to exit just after the driver has had its answer.
EXIT_SOON = "setTimeout(() => window.__QUOLVA__.process.exit(0), 50); return null"


def active_window_name(desktop):
    win = desktop.xdotool("getactivewindow", check=False)
    return desktop.xdotool("getwindowname", win, check=False) if win else ""


def test_plain_start_maps_and_focuses_the_translator_window(program, desktop):
    program.wait_for_x_window("Quolva Translator")
    deadline = time.time() + 10
    while time.time() < deadline and active_window_name(desktop) != "Quolva Translator":
        time.sleep(0.1)
    assert active_window_name(desktop) == "Quolva Translator"
    program.wait_for_output("mouse event hook skipped in linux!")
    assert program.stdout().count("mouse event hook skipped in linux!") == 1


def test_ps_finds_the_process_by_its_name_and_its_threads_by_theirs(program):
    pid = program.proc.pid
    name = os.path.basename(EXECUTABLE)
    # The kernel keeps the first 15 bytes of a process's name.
    assert open(f"/proc/{pid}/comm").read().strip() == name[:15]
    listed = subprocess.run(["ps", "-C", name, "-o", "pid="], capture_output=True, text=True).stdout.split()
    assert str(pid) in listed
    threads = [open(f"/proc/{pid}/task/{tid}/comm").read().strip() for tid in os.listdir(f"/proc/{pid}/task")]
    assert "main" not in threads
    assert {"async-worker", "blocking-worker", "socket-server", "analytics"} <= set(threads)


def web_processes(pid):
    """The WebKit web processes below a process, however deep."""
    children = {}
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            stat = open(f"/proc/{entry}/stat").read()
        except OSError:
            continue
        children.setdefault(int(stat[stat.rindex(")") + 2:].split()[1]), []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            todo.append(child)
            if open(f"/proc/{child}/comm").read().strip().startswith("WebKitWebProces"):
                found.append(child)
    return found


@pytest.mark.parametrize("chosen, seen", [(None, "0"), ("2", "2")])
def test_web_processes_paint_without_painting_threads_unless_the_user_chose_a_count(launch, chosen, seen):
    p = launch(env=None if chosen is None else {"WEBKIT_SKIA_GPU_PAINTING_THREADS": chosen})
    p.wait_for_page("translator")
    web = web_processes(p.proc.pid)
    assert web
    for pid in web:
        assert f"WEBKIT_SKIA_GPU_PAINTING_THREADS={seen}" in open(f"/proc/{pid}/environ").read().split("\0")


def test_silent_start_maps_no_window_but_runs(launch, desktop, tmp_path):
    # A start at login: the entry passes "--silently" and the settings say so too,
    # since the translator page shows its window unless "runAtStartup" is on.
    home = tmp_path / "home"
    config = home / ".config" / "com.quolva.translator"
    config.mkdir(parents=True)
    (config / "config.json").write_text('{"runAtStartup": true}')
    p = launch(args=["--silently"], home=home)
    p.wait_for_page("translator")
    assert p.js("translator", "return document.visibilityState") in ("hidden", "visible")
    visible = desktop.xdotool("search", "--onlyvisible", "--pid", str(p.proc.pid), check=False)
    assert visible == ""
    assert p.alive()


def test_only_the_exact_flag_starts_silently(launch):
    # "--silent" and "--SILENTLY" are not the flag: the window is shown.
    p = launch(args=["--silent", "--SILENTLY", "extra"])
    p.wait_for_x_window("Quolva Translator")


def test_analytics_sees_start_and_exit_before_the_process_ends(program, collector):
    collector.wait_for("app_started")
    program.js("translator", EXIT_SOON)
    program.proc.wait(timeout=10)
    assert "app_exited" in collector.names()
    assert program.proc.returncode == 0


@pytest.mark.parametrize("sig", [signal.SIGTERM, signal.SIGINT])
def test_a_terminating_signal_ends_the_program_as_its_quit_does(program, collector, sig):
    collector.wait_for("app_started")
    os.kill(program.proc.pid, sig)
    program.proc.wait(timeout=10)
    assert program.proc.returncode == 0
    assert "app_exited" in collector.names()


def test_exit_is_not_held_up_by_a_collector_that_never_answers(launch, desktop):
    from support.collector import Collector
    silent = Collector(hang=True)
    try:
        p = launch(endpoints={"analytics": silent.url})
        p.wait_for_page("translator")
        started = time.monotonic()
        p.js("translator", EXIT_SOON)
        p.proc.wait(timeout=15)
        assert time.monotonic() - started < 3.5
    finally:
        silent.close()


def test_a_panicking_worker_task_is_reported_and_the_program_lives_on(program, collector):
    program.invoke("translator", "__test_panic_in_task", {"message": "deliberate failure"})
    event = collector.wait_for("panic")
    info = event["properties"]["info"]
    assert info.startswith("deliberate failure (")
    assert info.endswith(")") and ".cpp:" in info
    program.wait_for_output("panicked at", stream="stderr")
    assert program.invoke("translator", "get_update_result") == [False, None]


# The GUI thread carries the process's name, which the kernel cuts to 15 bytes.
@pytest.mark.parametrize("thread,name", [("gui", os.path.basename(EXECUTABLE)[:15]), ("task", "async-worker")])
def test_a_stack_overflow_is_reported_and_ends_the_process_by_its_signal(launch, thread, name):
    # The program's main thread may grow its stack up to the limit: keep that to the usual 8 MiB.
    soft, hard = resource.getrlimit(resource.RLIMIT_STACK)
    limit = 8 << 20 if hard == resource.RLIM_INFINITY else min(8 << 20, hard)
    resource.setrlimit(resource.RLIMIT_STACK, (limit, hard))
    try:
        program = launch()
    finally:
        resource.setrlimit(resource.RLIMIT_STACK, (soft, hard))
    program.wait_for_page("translator")
    # The process may end before the driver answers: the request is sent, and no answer awaited.
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as driver:
        driver.connect(program.driver_path)
        script = "await window.__QUOLVA__.core.invoke('__test_overflow_stack', %s)" % json.dumps({"thread": thread})
        driver.sendall((json.dumps({"window": "translator", "script": script}) + "\n").encode())
        assert program.proc.wait(timeout=20) == -signal.SIGSEGV
    report = [line for line in program.stderr().splitlines() if line.startswith("fatal signal ")]
    assert report == [f"fatal signal 11 (SIGSEGV) on thread '{name}': the process ends"]
