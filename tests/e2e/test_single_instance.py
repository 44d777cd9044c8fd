"""A second start hands over to the running instance."""
import subprocess
import sys
import time

import pytest


@pytest.fixture
def notification_server(desktop, tmp_path):
    log = tmp_path / "notifications.log"
    proc = subprocess.Popen([sys.executable if "/usr/bin" in sys.executable else "/usr/bin/python3",
                             "-m", "dbusmock", "--session", "-t", "notification_daemon", "-l", str(log)],
                            env=desktop.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 10
    while time.time() < deadline:
        r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                            "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.Notifications"],
                           env=desktop.env, capture_output=True, text=True)
        if "boolean true" in r.stdout:
            break
        time.sleep(0.1)
    yield log
    proc.terminate()
    proc.wait(timeout=5)


def test_second_start_hands_over_prints_and_notifies(program, notification_server):
    status, seconds = program.run_second(["--from-second", 'quote"d'])
    assert status == 0
    assert seconds < 2.5
    program.wait_for_output('Quolva Translator, ["')
    line = [l for l in program.stdout().splitlines() if l.startswith("Quolva Translator, [")][0]
    assert line.endswith(f'"--from-second", "quote\\"d"], {program.home}')
    deadline = time.time() + 10
    while time.time() < deadline and "This app is already running!" not in notification_server.read_text():
        time.sleep(0.1)
    log = notification_server.read_text()
    assert "Notify" in log and "This app is already running!" in log and "You can find it in the tray menu." in log
    assert program.alive()


def test_without_a_notification_server_the_first_instance_lives_on(program):
    status, _ = program.run_second()
    assert status == 0
    program.wait_for_output('Quolva Translator, ["')
    time.sleep(0.5)
    assert program.alive()
    assert program.invoke("translator", "get_update_result") == [False, None]
