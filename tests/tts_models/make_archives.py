"""Builds the speech-model archives of the tests: tar archives in one bzip2
stream, as the program downloads them.

  make_archives.py models --out DIR
      the archives of the tiny models (make_tiny_models.py), byte for byte the
      same on every run, so that the test build can compile their digests
      (app/endpoints.test.json); prints "<archive> <sha256>" per archive.
  make_archives.py layout LAYOUT.json OUT
      an archive from a list of entries, hostile ones included, for the
      extraction tests. LAYOUT is {"entries": [...], "end": true, "after": "",
      "cut": null, "level": 9}: each entry {"name", "type": "file" | "dir" | "symlink" |
      "hardlink" | "fifo" | "zero-block", "data", "target", "mode", "mtime"};
      "end" writes the two end blocks, "after" is text appended behind the
      bzip2 stream, "cut" keeps only that many bytes of the result, "level"
      is bzip2's block size in 100 kB (1 makes a large archive many blocks).

Run with /usr/bin/python3 (Debian's python3-onnx for the models).
"""

import argparse
import bz2
import hashlib
import io
import json
import pathlib
import sys
import tarfile
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
FIXED_MTIME = 1_700_000_000
BLOCK = 512


def _header(name, kind, size=0, mode=None, mtime=FIXED_MTIME, target=""):
    info = tarfile.TarInfo(name)
    info.type = kind
    info.size = size
    info.mode = mode if mode is not None else (0o755 if kind == tarfile.DIRTYPE else 0o644)
    info.mtime = mtime
    info.linkname = target
    info.uid = info.gid = 0
    info.uname = info.gname = ""
    return info.tobuf(tarfile.GNU_FORMAT, "utf-8", "surrogateescape")


def _member(name, kind, data=b"", **fields):
    padding = b"\0" * (-len(data) % BLOCK)
    return _header(name, kind, size=len(data), **fields) + data + padding


def tar_of_folder(folder):
    """The tar bytes of `folder` under its own name: folders first in sorted
    order, fixed times and owners, so the bytes depend on the content only."""
    folder = pathlib.Path(folder)
    out = [_member(folder.name + "/", tarfile.DIRTYPE)]
    for path in sorted(folder.rglob("*")):
        name = folder.name + "/" + path.relative_to(folder).as_posix()
        if path.is_dir():
            out.append(_member(name + "/", tarfile.DIRTYPE))
        else:
            out.append(_member(name, tarfile.REGTYPE, path.read_bytes()))
    out.append(b"\0" * (2 * BLOCK))
    return b"".join(out)


def model_archives(out):
    """Writes the two model archives into `out`; answers {archive name: sha256}."""
    sys.path.insert(0, str(HERE))
    import make_tiny_models
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    digests = {}
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        make_tiny_models.write_melo(work / make_tiny_models.MELO_NAME)
        make_tiny_models.write_kokoro(work / make_tiny_models.KOKORO_NAME)
        for name in (make_tiny_models.MELO_NAME, make_tiny_models.KOKORO_NAME):
            data = bz2.compress(tar_of_folder(work / name), 9)
            (out / f"{name}.tar.bz2").write_bytes(data)
            digests[f"{name}.tar.bz2"] = hashlib.sha256(data).hexdigest()
    return digests


KINDS = {"file": tarfile.REGTYPE, "dir": tarfile.DIRTYPE, "symlink": tarfile.SYMTYPE,
         "hardlink": tarfile.LNKTYPE, "fifo": tarfile.FIFOTYPE}


def archive_from_layout(layout):
    parts = []
    for entry in layout["entries"]:
        if entry["type"] == "zero-block":
            parts.append(b"\0" * BLOCK)
            continue
        fields = {k: entry[k] for k in ("mode", "mtime") if k in entry}
        parts.append(_member(entry["name"], KINDS[entry["type"]], entry.get("data", "").encode(),
                             target=entry.get("target", ""), **fields))
    if layout.get("end", True):
        parts.append(b"\0" * (2 * BLOCK))
    data = bz2.compress(b"".join(parts), layout.get("level", 9)) + layout.get("after", "").encode()
    if layout.get("cut") is not None:
        data = data[:layout["cut"]]
    return data


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    models = sub.add_parser("models")
    models.add_argument("--out", required=True, type=pathlib.Path)
    one = sub.add_parser("layout")
    one.add_argument("layout", type=pathlib.Path)
    one.add_argument("out", type=pathlib.Path)
    args = parser.parse_args()
    if args.command == "models":
        for name, digest in model_archives(args.out).items():
            print(name, digest)
    else:
        args.out.write_bytes(archive_from_layout(json.loads(args.layout.read_text())))


if __name__ == "__main__":
    main()
