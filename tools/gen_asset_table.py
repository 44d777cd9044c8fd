#!/usr/bin/env python3
"""Builds the embedded asset table from the front end's build output.

Every file under the build output becomes one entry keyed by its absolute
path ("/pages/index.html"). Each distinct file content is compressed once
with the brotli command-line tool (in parallel) and embedded with `.incbin`
from an assembler file; identical files share one stream. A C++ source
holds the entries, placed by a minimal perfect hash: SipHash-1-3 of the key
picks one of the displacement pairs, and the pair with the hash gives the
entry's index. The generator searches the pairs (and, if need be, the hash
key) so that every key lands on an entry of its own; the C++ lookup in
src/shell/asset_table.cpp computes the same index.

Compressed streams are kept in the output directory under the digest of
their source, so a rebuild only compresses files whose bytes changed.

Standard library only: it runs under any python3.
"""

import argparse
import concurrent.futures
import hashlib
import os
import random
import shutil
import subprocess
import sys
from pathlib import Path

MASK64 = (1 << 64) - 1

# Streams are built once per content, so the slowest setting costs little.
BROTLI_QUALITY = 11

# Keys per displacement pair: 76 assets give 16 pairs.
KEYS_PER_BUCKET = 5

# The search for hash keys starts from a fixed seed so that the same build
# output always gives the same table.
HASH_KEY_SEED = 0x51756F6C7661


def _rotl(x, b):
    return ((x << b) | (x >> (64 - b))) & MASK64


def _sip_round(v0, v1, v2, v3):
    v0 = (v0 + v1) & MASK64
    v1 = _rotl(v1, 13) ^ v0
    v0 = _rotl(v0, 32)
    v2 = (v2 + v3) & MASK64
    v3 = _rotl(v3, 16) ^ v2
    v0 = (v0 + v3) & MASK64
    v3 = _rotl(v3, 21) ^ v0
    v2 = (v2 + v1) & MASK64
    v1 = _rotl(v1, 17) ^ v2
    v2 = _rotl(v2, 32)
    return v0, v1, v2, v3


def siphash(k0, k1, data, c_rounds=1, d_rounds=3):
    """SipHash-c-d of `data` under the 128-bit key (k0, k1); 1-3 by default."""
    v0 = k0 ^ 0x736F6D6570736575
    v1 = k1 ^ 0x646F72616E646F6D
    v2 = k0 ^ 0x6C7967656E657261
    v3 = k1 ^ 0x7465646279746573
    tail_start = len(data) - len(data) % 8
    for i in range(0, tail_start, 8):
        m = int.from_bytes(data[i:i + 8], "little")
        v3 ^= m
        for _ in range(c_rounds):
            v0, v1, v2, v3 = _sip_round(v0, v1, v2, v3)
        v0 ^= m
    m = ((len(data) & 0xFF) << 56) | int.from_bytes(data[tail_start:], "little")
    v3 ^= m
    for _ in range(c_rounds):
        v0, v1, v2, v3 = _sip_round(v0, v1, v2, v3)
    v0 ^= m
    v2 ^= 0xFF
    for _ in range(d_rounds):
        v0, v1, v2, v3 = _sip_round(v0, v1, v2, v3)
    return v0 ^ v1 ^ v2 ^ v3


def key_hash(hash_key, key):
    """The three numbers the lookup derives from a key: bucket source, f1, f2."""
    h = siphash(hash_key, 0, key.encode("utf-8"))
    return h >> 32, h & 0xFFFFFFFF


def slot_of(f1, f2, d1, d2, n):
    return (f1 * d1 + f2 + d2) % n


def place_keys(keys, hash_key, bucket_count):
    """Displacement pairs and the slot of each key, or None if this hash key fails."""
    n = len(keys)
    buckets = [[] for _ in range(bucket_count)]
    for k in keys:
        high, low = key_hash(hash_key, k)
        buckets[high % bucket_count].append((k, low, high))
    order = sorted(range(bucket_count), key=lambda b: -len(buckets[b]))
    slots = [None] * n
    pairs = [(0, 0)] * bucket_count
    for b in order:
        members = buckets[b]
        if not members:
            continue
        placed = _displace(members, slots, n)
        if placed is None:
            return None
        pairs[b], chosen = placed
        for (k, _, _), s in zip(members, chosen):
            slots[s] = k
    return pairs, slots


def _displace(members, slots, n):
    for d1 in range(n):
        for d2 in range(n):
            chosen = [slot_of(low, high, d1, d2, n) for _, low, high in members]
            if len(set(chosen)) == len(chosen) and all(slots[s] is None for s in chosen):
                return (d1, d2), chosen
    return None


def build_perfect_hash(keys):
    bucket_count = (len(keys) + KEYS_PER_BUCKET - 1) // KEYS_PER_BUCKET
    rng = random.Random(HASH_KEY_SEED)
    for _ in range(1000):
        hash_key = rng.getrandbits(64)
        placed = place_keys(keys, hash_key, bucket_count)
        if placed is not None:
            return hash_key, placed[0], placed[1]
    sys.exit("gen_asset_table: no perfect hash found for %d keys" % len(keys))


def compress(source, target):
    """Compresses `source` into `target` unless a finished stream is already there."""
    if target.exists():
        return target
    partial = target.with_suffix(".partial")
    subprocess.run(
        ["brotli", "--force", "--quality=%d" % BROTLI_QUALITY, "--output=%s" % partial, str(source)],
        check=True,
    )
    os.replace(partial, target)
    return target


def asm_string(path):
    return '"' + str(path).replace("\\", "\\\\").replace('"', '\\"') + '"'


def cxx_string(text):
    out = []
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch in '"\\?' or byte < 0x20 or byte >= 0x7F:
            out.append("\\%03o" % byte)
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def write_if_changed(path, text):
    if path.exists() and path.read_text() == text:
        return
    path.write_text(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dist", required=True, type=Path, help="the front end's build output")
    parser.add_argument("--out", required=True, type=Path, help="directory of the generated files")
    args = parser.parse_args()

    if shutil.which("brotli") is None:
        sys.exit("gen_asset_table: the brotli command is missing (Debian package brotli)")
    files = sorted(p for p in args.dist.rglob("*") if p.is_file())
    if not files:
        sys.exit("gen_asset_table: %s holds no files; build the front end first" % args.dist)

    keys = {"/" + p.relative_to(args.dist).as_posix(): p for p in files}
    digests = {k: hashlib.sha256(p.read_bytes()).hexdigest() for k, p in keys.items()}

    stream_dir = args.out / "streams"
    stream_dir.mkdir(parents=True, exist_ok=True)
    unique = {}
    for k in sorted(keys):
        unique.setdefault(digests[k], keys[k])
    targets = {d: stream_dir / ("%s-q%d.br" % (d, BROTLI_QUALITY)) for d in unique}
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        jobs = [pool.submit(compress, unique[d], targets[d]) for d in unique]
        for job in jobs:
            job.result()
    for stale in stream_dir.iterdir():
        if stale not in targets.values():
            stale.unlink()

    stream_ids = {d: i for i, d in enumerate(sorted(unique))}
    hash_key, pairs, slots = build_perfect_hash(sorted(keys))

    asm = ["# Generated by tools/gen_asset_table.py; do not edit.",
           '\t.section .rodata.quolva_assets,"a",@progbits']
    for d, i in stream_ids.items():
        name = "quolva_asset_stream_%d" % i
        asm += ["\t.globl %s" % name, "\t.hidden %s" % name, "\t.type %s, @object" % name,
                "\t.balign 16", "%s:" % name, "\t.incbin %s" % asm_string(targets[d]),
                "\t.size %s, . - %s" % (name, name)]
    asm.append('\t.section .note.GNU-stack,"",@progbits')

    cxx = ["// Generated by tools/gen_asset_table.py; do not edit.",
           '#include "shell/detail/asset_table_data.h"', "", 'extern "C" {']
    cxx += ["extern const unsigned char quolva_asset_stream_%d[];" % i for i in stream_ids.values()]
    cxx += ["}", "", "namespace shell::detail {", "namespace {", "",
            "constinit const std::array<std::uint32_t, 2> displacements[] = {"]
    cxx += ["    {%du, %du}," % p for p in pairs]
    cxx += ["};", "", "constinit const EmbeddedAsset entries[] = {"]
    for k in slots:
        d = digests[k]
        cxx.append("    {%s, {quolva_asset_stream_%d, %d}}," % (
            cxx_string(k), stream_ids[d], targets[d].stat().st_size))
    cxx += ["};", "", "} // namespace", "",
            "constinit const AssetTableData asset_table_data{",
            "    0x%016xull," % hash_key, "    displacements,", "    entries,", "};", "",
            "} // namespace shell::detail", ""]

    args.out.mkdir(parents=True, exist_ok=True)
    write_if_changed(args.out / "asset_streams.S", "\n".join(asm) + "\n")
    write_if_changed(args.out / "asset_table_data.cpp", "\n".join(cxx))


if __name__ == "__main__":
    main()
