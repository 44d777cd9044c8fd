"""The set-up scripts and the installed program, as a user on a plain machine meets them."""
import base64
import os
import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest

from support import program as program_module
from support.program import EXECUTABLE, IDENTIFIER

import make_tiny_models  # noqa: E402 (support.model_mirror puts tests/tts_models on the path)

REPO = Path(__file__).resolve().parents[2]
BUILD_DIR = Path(EXECUTABLE).resolve().parents[1]


def shim(folder, name, body):
    path = folder / name
    path.write_text("#!/bin/sh\n" + body + "\n")
    path.chmod(0o755)


@pytest.fixture
def scripts_tree():
    """A copy of scripts/ with a front end of one lock file, and a PATH whose apt-get, sudo, dpkg-query
    and npm are stand-ins that log their calls to calls.log (dpkg-query reports the packages named in
    missing.txt as not installed). It lies outside pytest's private folder, so another user can run it."""
    tmp_path = Path(tempfile.mkdtemp(prefix="quolva-scripts-"))
    tmp_path.chmod(0o755)
    tree = tmp_path / "tree"
    shutil.copytree(REPO / "scripts", tree / "scripts")
    (tree / "web").mkdir()
    (tree / "web" / "package-lock.json").write_text('{"lockfileVersion": 3}\n')
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    log = tmp_path / "calls.log"
    missing = tmp_path / "missing.txt"
    missing.write_text("")
    shim(bin_dir, "apt-get", f'echo "apt-get $*" >> {log}')
    shim(bin_dir, "sudo", f'echo "sudo $*" >> {log}; exec "$@"')
    shim(bin_dir, "dpkg-query",
         f'for last; do :; done\n'
         f'if grep -qx "$last" {missing}; then exit 1; fi\n'
         f'printf "install ok installed"')
    shim(bin_dir, "npm", f'echo "npm $*" >> {log}; mkdir -p node_modules')
    node = shutil.which("node")
    env = {"PATH": f"{bin_dir}:{Path(node).parent}:/usr/bin:/bin", "HOME": str(tmp_path)}
    yield tree, log, missing, env
    shutil.rmtree(tmp_path)


def run_install(tree, env, kind):
    return subprocess.run([str(tree / "scripts" / "install-deps"), kind], env=env, capture_output=True,
                          text=True, timeout=60)


def calls(log):
    return log.read_text().splitlines() if log.exists() else []


def test_install_deps_installs_only_what_is_missing_and_runs_npm_ci_once_per_lock_file(scripts_tree):
    tree, log, missing, env = scripts_tree
    missing.write_text("libwebkit2gtk-4.1-dev\nxvfb\n")

    r = run_install(tree, env, "run")
    assert r.returncode == 0, r.stderr
    installs = [c for c in calls(log) if " install " in c]
    # A plain run needs no test packages: xvfb is not asked for.
    assert len(installs) == 1 and installs[0].endswith(" libwebkit2gtk-4.1-dev")
    assert calls(log).count("npm ci --no-audit --no-fund") == 1

    missing.write_text("")
    log.unlink()
    r = run_install(tree, env, "test")
    assert r.returncode == 0, r.stderr
    # Nothing missing and the lock file unchanged: no apt-get, no sudo, no npm.
    assert calls(log) == []

    (tree / "web" / "package-lock.json").write_text('{"lockfileVersion": 3, "packages": {}}\n')
    r = run_install(tree, env, "test")
    assert calls(log) == ["npm ci --no-audit --no-fund"]


@pytest.mark.skipif(os.geteuid() != 0, reason="the stand-in for a user without sudo needs root to set the uid")
def test_a_user_without_sudo_is_told_what_to_install(scripts_tree):
    tree, log, missing, env = scripts_tree
    missing.write_text("libxdo-dev\n")
    (Path(env["PATH"].split(":")[0]) / "sudo").unlink()
    shutil.chown(tree, user="nobody")
    for path in tree.rglob("*"):
        shutil.chown(path, user="nobody")
    r = subprocess.run(["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                        str(tree / "scripts" / "install-deps"), "run"],
                       env=env, capture_output=True, text=True, timeout=60)
    assert r.returncode == 1
    assert "apt-get install libxdo-dev" in r.stderr
    assert calls(log) == []


@pytest.mark.parametrize("display, message", [
    ("", "Quolva Translator needs an X11 session: DISPLAY is not set."),
    (":987", 'Quolva Translator needs an X11 session: cannot open the display ":987".'),
])
def test_without_an_x11_display_the_program_says_so(tmp_path, display, message):
    env = {"PATH": "/usr/bin:/bin", "HOME": str(tmp_path), "DISPLAY": display, "XDG_RUNTIME_DIR": str(tmp_path),
           "QUOLVA_SOCKET_PATH": str(tmp_path / "velmora.sock")}
    r = subprocess.run([EXECUTABLE], env=env, capture_output=True, text=True, timeout=30)
    assert r.returncode == 1
    assert message in r.stderr


def runpath(executable):
    dynamic = subprocess.run(["readelf", "-d", executable], capture_output=True, text=True, check=True).stdout
    entries = [line.split("[", 1)[1].rstrip("]") for line in dynamic.splitlines() if "(RUNPATH)" in line]
    assert len(entries) == 1
    return entries[0].split(":")


def test_the_built_program_looks_for_libraries_in_no_relative_folder():
    # An empty entry would make the loader look in the working directory.
    assert all(entry.startswith("$ORIGIN") for entry in runpath(EXECUTABLE))


def test_the_installed_program_starts_and_speaks_from_a_moved_prefix(launch, tmp_path, monkeypatch):
    prefix = tmp_path / "prefix"
    r = subprocess.run(["cmake", "--install", str(BUILD_DIR), "--prefix", str(prefix)], capture_output=True,
                       text=True, timeout=120)
    assert r.returncode == 0, r.stderr
    assert (prefix / "bin/quolva-translator").is_symlink()
    for path in ["bin/quolva-translator",
                 "lib/quolva-translator/quolva-translator",
                 "lib/quolva-translator/libsherpa-onnx-c-api.so",
                 "lib/quolva-translator/libonnxruntime.so",
                 "share/applications/quolva-translator.desktop",
                 "share/icons/hicolor/32x32/apps/quolva-translator.png",
                 "share/icons/hicolor/256x256/apps/quolva-translator.png"]:
        assert (prefix / path).is_file(), path
    entry = (prefix / "share/applications/quolva-translator.desktop").read_text()
    assert "Exec=quolva-translator" in entry and "Icon=quolva-translator" in entry

    assert runpath(prefix / "lib/quolva-translator/quolva-translator") == ["$ORIGIN"]

    moved = tmp_path / "moved"
    prefix.rename(moved)

    # Started from the moved prefix, it speaks with the speech library installed beside it.
    monkeypatch.setattr(program_module, "EXECUTABLE", str(moved / "bin" / "quolva-translator"))
    home = tmp_path / "home"
    make_tiny_models.write_melo(home / ".local" / "share" / IDENTIFIER / "tts" / make_tiny_models.MELO_NAME)
    p = launch(home=home)
    p.wait_for_page("translator")
    audio = p.invoke("translator", "synthesize_local_tts", {"text": "你好", "lang": "zh-Hans", "rate": 1.0})
    assert base64.b64decode(audio)[:4] == b"RIFF"
