"""Reads the PNG files the program writes: the header, the zlib level its data
was compressed at, and the pixels (decoded by gdk-pixbuf, a decoder of its own)."""
import struct
from pathlib import Path

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402


def chunks(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


class Png:
    def __init__(self, path):
        data = Path(path).read_bytes()
        parts = list(chunks(data))
        self.width, self.height, self.bit_depth, self.colour_type = struct.unpack(">IIBB", dict(parts)[b"IHDR"][:10])
        idat = next(body for kind, body in parts if kind == b"IDAT")
        # The FLEVEL bits of the zlib header: 0 fastest, 1 fast, 2 default, 3 best.
        self.zlib_level = idat[1] >> 6
        self.pixbuf = GdkPixbuf.Pixbuf.new_from_file(str(path))
        self.pixels = self.pixbuf.get_pixels()
        self.stride = self.pixbuf.get_rowstride()
        self.channels = self.pixbuf.get_n_channels()

    def pixel(self, x, y):
        at = y * self.stride + x * self.channels
        return tuple(self.pixels[at:at + self.channels])
