"""config.json as the running program keeps it: created, repaired, read
strictly, moved from the earlier directory, and saved by the pages."""
import os
import shutil
import stat
import subprocess
import tempfile
from pathlib import Path

import pytest

from support import local_socket, page_events
from support.program import IDENTIFIER, ScriptError

SECONDARY = "com.quolva.translator.desktop"


def fresh_home(desktop):
    return Path(tempfile.mkdtemp(prefix="quolva-home-", dir=desktop.tmp))


def config_dir(home):
    return Path(home) / ".config" / IDENTIFIER


def mode(path):
    return stat.S_IMODE(os.lstat(path).st_mode)


def test_a_fresh_home_gets_a_private_empty_configuration(program):
    assert program.invoke("translator", "get_config_content") == "{}"
    directory = config_dir(program.home)
    assert mode(directory) == 0o700
    assert (directory / "config.json").read_bytes() == b"{}"
    assert mode(directory / "config.json") == 0o600


def test_text_that_is_not_json_is_kept_aside_and_replaced(program):
    directory = config_dir(program.home)
    for bad in [b"\xef\xbb\xbf{}", b"", b"garbage", b'{"hotkey": ']:
        (directory / "config.json").write_bytes(bad)
        os.chmod(directory / "config.json", 0o644)
        assert program.invoke("translator", "get_config_content") == "{}"
        assert (directory / "config.json.corrupted").read_bytes() == bad
        assert mode(directory / "config.json.corrupted") == 0o600
        assert (directory / "config.json").read_bytes() == b"{}"
        assert mode(directory / "config.json") == 0o600


def test_a_number_beyond_a_double_keeps_every_setting_after_a_start(launch, desktop):
    home = fresh_home(desktop)
    config_dir(home).mkdir(parents=True, mode=0o700)
    text = '{"hotkey":"Ctrl+Q","x":1e400}'
    (config_dir(home) / "config.json").write_text(text)
    p = launch(home=home, args=["--silently"])
    p.wait_for_page("translator")
    assert p.invoke("translator", "get_config_content") == text
    assert (config_dir(home) / "config.json").read_text() == text
    assert not (config_dir(home) / "config.json.corrupted").exists()
    assert "does not match the expected schema" not in p.stdout()


@pytest.mark.parametrize("text, reason", [
    ('{"useCompactLookup": true, "hotkey": "Alt+T", "hotkey": "sekrit-duplicate"}',
     "duplicate field `hotkey` at line 1 column 47"),
    ('{"useCompactLookup": true,\n "proxy": {"port": 1080, "basicAuth": {"password": "sekrit-password"}}}',
     "invalid type: integer, expected a string at line 2 column 20"),
])
def test_a_file_that_does_not_fit_reads_as_all_unset_without_showing_its_values(launch, desktop, text, reason):
    home = fresh_home(desktop)
    config_dir(home).mkdir(parents=True, mode=0o700)
    (config_dir(home) / "config.json").write_text(text)
    p = launch(home=home, args=["--silently"])
    p.wait_for_output(f"config.json does not match the expected schema ({reason}), using defaults")
    assert "sekrit" not in p.stdout() + p.stderr()
    assert "1080" not in p.stdout()
    # useCompactLookup is unset with the rest: a posted text goes to the translator window.
    p.wait_for_page("translator")
    page_events.record(p, "translator", ["change-text", "show"])
    assert local_socket.post(p.home / "velmora.sock", b"hello") == (0, b"ok")
    assert page_events.wait_for(p, "translator", lambda seen: ["show", ""] in seen) == [
        ["change-text", "hello"], ["show", ""]]
    with pytest.raises(ScriptError, match="no window labelled inline_lookup"):
        p.js("inline_lookup", "return 1", timeout=2)
    # The file itself is left as it was.
    assert (config_dir(home) / "config.json").read_text() == text


def test_bytes_that_are_not_utf8_leave_the_file_untouched_and_the_program_running(launch, desktop):
    home = fresh_home(desktop)
    config_dir(home).mkdir(parents=True, mode=0o700)
    raw = b'{"hotkey": "\xff\xfe"}'
    (config_dir(home) / "config.json").write_bytes(raw)
    p = launch(home=home)
    p.wait_for_page("translator")
    assert p.invoke("translator", "get_config_content") == "{}"
    p.wait_for_output("get config failed: Failed to read config file")
    assert (config_dir(home) / "config.json").read_bytes() == raw
    assert not (config_dir(home) / "config.json.corrupted").exists()
    assert p.alive()


def test_the_earlier_directory_is_moved_into_place_whole(launch, desktop):
    home = fresh_home(desktop)
    earlier = home / ".config" / SECONDARY
    (earlier / "sub").mkdir(parents=True)
    (earlier / "config.json").write_text('{"hotkey":"Alt+T"}')
    (earlier / "sub" / "kept.txt").write_text("nested")
    p = launch(home=home)
    p.wait_for_page("translator")
    assert p.invoke("translator", "get_config_content") == '{"hotkey":"Alt+T"}'
    assert not earlier.exists()
    assert (config_dir(home) / "sub" / "kept.txt").read_text() == "nested"
    assert mode(config_dir(home)) == 0o700


def test_when_the_rename_fails_only_what_was_copied_leaves_the_earlier_directory(launch, desktop):
    home = fresh_home(desktop)
    earlier = home / ".config" / SECONDARY
    (earlier / "sub").mkdir(parents=True)
    (earlier / "config.json").write_text('{"hotkey":"Alt+T"}')
    (earlier / "notes.txt").write_text("notes")
    (earlier / "sub" / "nested.txt").write_text("nested")
    os.symlink("notes.txt", earlier / "link")
    # A mount point cannot be renamed: the move falls back to copying.
    if subprocess.run(["mount", "--bind", str(earlier), str(earlier)], capture_output=True).returncode != 0:
        pytest.skip("a bind mount is needed to make the rename fail, and this user may not mount")
    try:
        p = launch(home=home)
        p.wait_for_page("translator")
        assert p.invoke("translator", "get_config_content") == '{"hotkey":"Alt+T"}'
        moved = config_dir(home)
        assert sorted(x.name for x in moved.iterdir()) == ["config.json", "notes.txt"]
        assert (moved / "notes.txt").read_text() == "notes"
        # What was not copied stays where it was, and so does the folder holding it.
        assert sorted(x.name for x in earlier.iterdir()) == ["link", "sub"]
        assert (earlier / "sub" / "nested.txt").read_text() == "nested"
        p.wait_for_output(f"kept {earlier}", stream="stderr")
    finally:
        subprocess.run(["umount", str(earlier)], check=True)
    shutil.rmtree(earlier)


def test_the_pages_save_through_a_private_temporary_file(program):
    directory = config_dir(program.home)
    assert program.invoke("translator", "get_config_content") == "{}"
    program.js("translator", """
        const fs = window.__QUOLVA__.fs;
        await fs.writeTextFile('config.json.tmp', '{"hotkey":"Alt+Q"}', {baseDir: fs.BaseDirectory.AppConfig});
        await fs.rename('config.json.tmp', 'config.json', {baseDir: 'AppConfig'});
        return null;""")
    assert (directory / "config.json").read_text() == '{"hotkey":"Alt+Q"}'
    assert mode(directory / "config.json") == 0o600
    assert not (directory / "config.json.tmp").exists()
    assert program.invoke("translator", "get_config_content") == '{"hotkey":"Alt+Q"}'
    refused = program.js("translator", """
        try { await window.__QUOLVA__.fs.writeTextFile('notes.txt', 'x', {baseDir: 'AppConfig'}); return 'written'; }
        catch (e) { return String(e); }""")
    assert refused == f"forbidden path: {directory / 'notes.txt'}"
    assert not (directory / "notes.txt").exists()


def test_the_cache_holds_until_it_is_cleared(launch):
    p = launch(args=["--silently"])
    p.wait_for_page("translator")
    sock = p.home / "velmora.sock"
    page_events.record(p, "translator", ["change-text", "show"])
    (config_dir(p.home) / "config.json").write_text('{"useCompactLookup": true}')
    # Cached since start-up: the change has no effect yet.
    assert local_socket.post(sock, b"first") == (0, b"ok")
    page_events.wait_for(p, "translator", lambda seen: ["show", ""] in seen)
    assert p.invoke("translator", "clear_config_cache") is None
    assert local_socket.post(sock, b"second") == (0, b"ok")
    seen = page_events.wait_for(p, "translator", lambda seen: ["change-text", "second"] in seen)
    assert seen == [["change-text", "first"], ["show", ""], ["change-text", "second"]]
    p.wait_for_page("inline_lookup")
