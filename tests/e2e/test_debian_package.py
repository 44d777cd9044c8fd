"""The Debian package that scripts/package builds from the release build:
dpkg installs it on this machine, the installed executable starts under the
test desktop and prints its ready line, and dpkg removes every file again.

It installs into /usr, so it needs root (as CI runs) and a machine where the
program is not installed already."""
import os
import shutil
import subprocess
from pathlib import Path

import pytest

from support.program import Program

ROOT = Path(__file__).resolve().parents[2]
NAME = "quolva-translator"

pytestmark = [
    pytest.mark.skipif(os.geteuid() != 0, reason="dpkg -i and -r need root; CI runs the suite as root"),
    pytest.mark.skipif(shutil.which("dpkg") is None, reason="no dpkg on this machine"),
]


def installed_version():
    r = subprocess.run(["dpkg-query", "-W", "-f=${Status} ${Version}", NAME], capture_output=True, text=True)
    return r.stdout if r.returncode == 0 and r.stdout.startswith("install ok installed") else None


@pytest.fixture(scope="module")
def package():
    if installed_version():
        pytest.skip(f"{NAME} {installed_version().split()[-1]} is installed here; the test would replace and remove it")
    built = subprocess.run([str(ROOT / "scripts" / "package")], capture_output=True, text=True, timeout=1800)
    assert built.returncode == 0, built.stderr[-4000:]
    return Path(built.stdout.strip().splitlines()[-1])


def test_the_package_installs_starts_from_its_path_and_goes_cleanly(package, desktop, collector):
    fields = subprocess.run(["dpkg-deb", "-f", str(package), "Package", "Version", "Depends"], capture_output=True,
                            text=True, check=True).stdout
    assert f"Package: {NAME}\nVersion: 1.0.0\n" in fields
    # The libraries it links, as dpkg-shlibdeps found their packages.
    for dependency in ["libgtk-3-0", "libwebkit2gtk-4.1-0", "libsodium23", "libcurl4", "libxdo3"]:
        assert dependency in fields, dependency

    subprocess.run(["dpkg", "-i", str(package)], check=True, capture_output=True)
    try:
        owned = subprocess.run(["dpkg", "-L", NAME], capture_output=True, text=True, check=True).stdout.split()
        for path in [f"/usr/lib/{NAME}/{NAME}", f"/usr/lib/{NAME}/libsherpa-onnx-c-api.so",
                     f"/usr/lib/{NAME}/libonnxruntime.so", f"/usr/share/applications/{NAME}.desktop",
                     f"/usr/share/icons/hicolor/32x32/apps/{NAME}.png",
                     f"/usr/share/icons/hicolor/128x128/apps/{NAME}.png",
                     f"/usr/share/icons/hicolor/256x256/apps/{NAME}.png"]:
            assert path in owned and Path(path).is_file(), path
        assert os.readlink(f"/usr/bin/{NAME}") == f"../lib/{NAME}/{NAME}"

        p = Program(desktop, endpoints={"analytics": collector.url, "updateManifest": ""},
                    executable=f"/usr/bin/{NAME}")
        try:
            p.start()
            p.wait_for_output("mouse event hook skipped in linux!", timeout=30)
            assert p.alive()
        finally:
            p.stop()
    finally:
        subprocess.run(["dpkg", "-r", NAME], check=True, capture_output=True)
    assert installed_version() is None
    left = [path for path in owned if Path(path).is_symlink() or (Path(path).exists() and not Path(path).is_dir())]
    assert left == []
    assert not Path(f"/usr/lib/{NAME}").exists()
