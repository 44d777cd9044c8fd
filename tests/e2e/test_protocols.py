"""The pages' two schemes: app:// serves the embedded front end, asset://
serves files of the application's cache directory and nothing else."""
import hashlib
import json
import os
from pathlib import Path

import pytest

from support.program import IDENTIFIER

DIST = Path(__file__).resolve().parents[2] / "web" / "dist"
TYPES = {".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".svg": "image/svg+xml",
         ".png": "image/png", ".gif": "image/gif", ".jpg": "image/jpeg", ".ttf": "font/ttf",
         ".woff": "font/woff", ".woff2": "font/woff2", ".wasm": "application/wasm"}

FETCH = """
  try {
    const r = await fetch(%s);
    const bytes = new Uint8Array(await r.arrayBuffer());
    const digest = await crypto.subtle.digest('SHA-256', bytes);
    return {status: r.status, type: r.headers.get('content-type'), size: bytes.length,
            sha: Array.from(new Uint8Array(digest)).map(b => b.toString(16).padStart(2, '0')).join('')};
  } catch (e) { return {error: String(e)}; }
"""


def fetch(program, url):
    return program.js("translator", FETCH % json.dumps(url))


def test_every_built_file_is_served_byte_identical_with_its_type(program):
    files = [p for p in DIST.rglob("*") if p.is_file()]
    assert files
    for f in files:
        key = "/" + f.relative_to(DIST).as_posix()
        got = fetch(program, "app://localhost" + key)
        assert got.get("status") == 200, (key, got)
        assert got["sha"] == hashlib.sha256(f.read_bytes()).hexdigest(), key
        assert got["type"].split(";")[0] == TYPES.get(f.suffix, "application/octet-stream"), key


@pytest.mark.parametrize("path", ["/", "/index.html", "/nothing-here.js"])
def test_paths_without_an_asset_are_not_found(program, path):
    got = fetch(program, "app://localhost" + path)
    assert "error" in got or got["status"] == 404


def test_a_page_name_without_its_extension_finds_the_page(program):
    got = fetch(program, "app://localhost/pages/dummy")
    assert got["status"] == 200
    assert got["sha"] == hashlib.sha256((DIST / "pages" / "dummy.html").read_bytes()).hexdigest()


def png(width, height):
    """A real PNG of the given size, so the page's image loader accepts it."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + b"\xff\x00\x00" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


LOAD_IMAGE = """
  return await new Promise((resolve) => {
    const img = new Image();
    img.onload = () => resolve({width: img.naturalWidth, height: img.naturalHeight});
    img.onerror = () => resolve({error: 'refused'});
    img.src = %s;
  });
"""


@pytest.fixture
def cache_files(program):
    cache = program.home / ".cache" / IDENTIFIER
    (cache / "ocr_images").mkdir(parents=True, exist_ok=True)
    inside = cache / "ocr_images" / "fullscreen.png"
    inside.write_bytes(png(7, 5))
    secret = program.home / "secret.png"
    secret.write_bytes(png(3, 3))
    link = cache / "escape.png"
    if not link.exists():
        os.symlink(secret, link)
    return cache, inside, secret


def asset_url(path):
    from urllib.parse import quote
    return "asset://localhost/" + quote(str(path), safe="")


def load_image(program, url):
    return program.js("translator", LOAD_IMAGE % json.dumps(url))


def test_asset_protocol_serves_a_file_of_the_cache_directory(program, cache_files):
    cache, inside, _ = cache_files
    assert load_image(program, asset_url(inside)) == {"width": 7, "height": 5}
    assert load_image(program, "asset://localhost" + str(inside)) == {"width": 7, "height": 5}


def test_asset_protocol_refuses_escapes(program, cache_files):
    cache, _, secret = cache_files
    attempts = [
        asset_url(cache / ".." / ".." / "secret.png"),
        "asset://localhost/" + str(cache).replace("/", "%2F") + "%2F%2e%2e%2F%2e%2e%2Fsecret.png",
        "asset://localhost" + str(cache) + "/%2e%2e%2f%2e%2e%2fsecret.png",
        asset_url(cache / "escape.png"),
        asset_url(secret),
    ]
    for url in attempts:
        assert load_image(program, url) == {"error": "refused"}, url
