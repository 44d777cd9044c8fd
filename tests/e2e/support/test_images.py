"""Files for the image input: a PNG of English text drawn with cairo, a PNG
past the 1 MB limit (noise, which does not compress) and a one-page PDF."""
import random

import cairo

SENTENCE = "The quick brown fox jumps over the lazy dog"


def text_png(path, text=SENTENCE, width=1000, height=300):
    """Black text on white, in two lines, large enough to be read without doubt."""
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
    ctx = cairo.Context(surface)
    ctx.set_source_rgb(1, 1, 1)
    ctx.paint()
    ctx.set_source_rgb(0, 0, 0)
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(48)
    words = text.split()
    half = (len(words) + 1) // 2
    for row, line in enumerate((" ".join(words[:half]), " ".join(words[half:]))):
        ctx.move_to(40, 110 + row * 90)
        ctx.show_text(line)
    surface.write_to_png(str(path))
    return path


def large_png(path, size=2 * 1024 * 1024):
    """A PNG of random pixels of at least `size` bytes."""
    side = int((size / 3) ** 0.5) + 16
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, side, side)
    data = surface.get_data()
    data[:] = random.Random(7).randbytes(len(data))
    surface.mark_dirty()
    surface.write_to_png(str(path))
    assert path.stat().st_size >= size
    return path


def pdf(path):
    surface = cairo.PDFSurface(str(path), 200, 100)
    ctx = cairo.Context(surface)
    ctx.show_text("a document")
    surface.finish()
    return path
