"""A second start hands over to the running instance."""
import os
import shutil
import stat
import tempfile
import time
from pathlib import Path

import pytest

from support.notification_server import NotificationServer
from support.program import IDENTIFIER


@pytest.fixture
def notification_server(desktop, tmp_path):
    server = NotificationServer(desktop, tmp_path / "notifications.log")
    yield server
    server.close()


def test_second_start_hands_over_prints_and_notifies(program, notification_server):
    status, seconds = program.run_second(["--from-second", 'quote"d'])
    assert status == 0
    assert seconds < 2.5
    program.wait_for_output('Quolva Translator, ["')
    line = [l for l in program.stdout().splitlines() if l.startswith("Quolva Translator, [")][0]
    assert line.endswith(f'"--from-second", "quote\\"d"], {program.home}')
    log = notification_server.wait_for("This app is already running!")
    assert "Notify" in log and "This app is already running!" in log and "You can find it in the tray menu." in log
    assert program.alive()


def test_without_a_notification_server_the_first_instance_lives_on(program):
    status, _ = program.run_second()
    assert status == 0
    program.wait_for_output('Quolva Translator, ["')
    time.sleep(0.5)
    assert program.alive()
    assert program.invoke("translator", "get_update_result") == [False, None]


def leave_a_file(path, outside):
    path.write_text("left here by something else\n")


def leave_a_link_to_a_file_outside(path, outside):
    path.symlink_to(outside)


def leave_a_fifo(path, outside):
    os.mkfifo(path, 0o600)


@pytest.mark.parametrize("left_over", [leave_a_file, leave_a_link_to_a_file_outside, leave_a_fifo])
def test_something_left_at_the_socket_path_is_replaced(launch, desktop, left_over):
    home = Path(tempfile.mkdtemp(prefix="quolva-home-", dir=desktop.tmp))
    (home / "run").mkdir(mode=0o700)
    path = home / "run" / "com.quolva.translator-single-instance.sock"
    outside = home / "outside.txt"
    outside.write_text("not to be touched\n")
    left_over(path, outside)
    program = launch(home=home)
    program.wait_for_page("translator")
    assert stat.S_ISSOCK(os.lstat(path).st_mode)
    assert outside.read_text() == "not to be touched\n"
    status, _ = program.run_second(["--after-a-left-over"])
    assert status == 0
    program.wait_for_output('"--after-a-left-over"], ')
    assert "single instance unavailable" not in program.stderr()


def test_without_a_runtime_folder_the_socket_lives_in_a_private_folder_under_tmp(launch):
    folder = Path(f"/tmp/{IDENTIFIER}-{os.getuid()}")
    made_here = not folder.exists()
    program = launch(env={"XDG_RUNTIME_DIR": None})
    try:
        program.wait_for_page("translator")
        made = os.lstat(folder)
        assert stat.S_ISDIR(made.st_mode) and stat.S_IMODE(made.st_mode) == 0o700 and made.st_uid == os.getuid()
        sock = os.lstat(folder / f"{IDENTIFIER}-single-instance.sock")
        assert stat.S_ISSOCK(sock.st_mode) and stat.S_IMODE(sock.st_mode) == 0o600 and sock.st_uid == os.getuid()

        status, _ = program.run_second(["--without-a-runtime-folder"])
        assert status == 0
        program.wait_for_output('"--without-a-runtime-folder"], ')
        assert "single instance unavailable" not in program.stderr()
    finally:
        program.stop()
        if made_here:
            shutil.rmtree(folder, ignore_errors=True)
