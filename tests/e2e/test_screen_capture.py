"""Screen capture and image cutting on a desktop of two monitors at a scale of
2 (Xft.dpi 192): the monitor whose logical origin is the given point is saved
at its full pixel size as fullscreen.png, any other point falls back to the
first monitor, and cut_image writes the clamped rectangle as cut.png. What is
on the screen comes from coloured rectangles that the test puts there."""
import os
import stat
import subprocess

import pytest

from support.desktop import Desktop
from support.png_file import Png
from support.program import IDENTIFIER, Program, ScriptError
from support.x_canvas import Canvas

LEFT, RIGHT = 0x203040, 0x405060
LEFT_MARK, RIGHT_MARK = 0x00FF00, 0xFF0000
# Screen pixels of each monitor's mark: (x, y, width, height) inside the monitor.
LEFT_MARK_AT, RIGHT_MARK_AT = (10, 20, 8, 6), (100, 50, 40, 30)


def rgba(rgb):
    return (rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, 255)


@pytest.fixture(scope="module")
def scaled_desktop():
    d = Desktop(screen="3840x1080x24")
    for name, x in (("left", 0), ("right", 1920)):
        subprocess.run(["xrandr", "--setmonitor", name, f"1920/508x1080/286+{x}+0", "none"], env=d.env, check=True)
    subprocess.run(["xrdb", "-merge"], input=b"Xft.dpi: 192\n", env=d.env, check=True)
    canvas = Canvas(d)
    canvas.fill(0, 0, 1920, 1080, LEFT)
    canvas.fill(1920, 0, 1920, 1080, RIGHT)
    canvas.fill(*LEFT_MARK_AT, LEFT_MARK)
    x, y, w, h = RIGHT_MARK_AT
    canvas.fill(1920 + x, y, w, h, RIGHT_MARK)
    yield d
    canvas.close()
    d.close()


@pytest.fixture
def capturer(scaled_desktop, collector):
    p = Program(scaled_desktop, args=["--silently"], endpoints={"analytics": collector.url}).start()
    p.wait_for_page("translator")
    yield p
    p.stop()


def folder(program):
    return program.home / ".cache" / IDENTIFIER / "ocr_images"


MESSAGES = ("No screen", "Failed to", "fullscreen.png", "cut rectangle", "error: ", '"')


def messages(program):
    """The capture commands' lines on standard error, leaving out what the toolkit may print."""
    return [line for line in program.stderr().splitlines() if line.startswith(MESSAGES)]


def mode(path):
    return stat.S_IMODE(os.stat(path).st_mode)


def assert_monitor(png, background, mark_at, mark):
    assert (png.width, png.height) == (1920, 1080)
    x, y, w, h = mark_at
    assert png.pixel(0, 0) == png.pixel(1919, 1079) == png.pixel(x - 1, y) == png.pixel(x + w, y + h) == rgba(background)
    assert png.pixel(x, y) == png.pixel(x + w - 1, y + h - 1) == rgba(mark)


def test_the_monitor_at_a_logical_origin_is_saved_at_full_pixel_size(capturer):
    assert capturer.invoke("translator", "screenshot", {"x": 960, "y": 0}) is None

    png = Png(folder(capturer) / "fullscreen.png")
    assert (png.bit_depth, png.colour_type, png.zlib_level) == (8, 6, 1)  # RGBA, fast compression
    assert_monitor(png, RIGHT, RIGHT_MARK_AT, RIGHT_MARK)
    assert mode(folder(capturer)) == 0o700 and mode(folder(capturer) / "fullscreen.png") == 0o600
    assert messages(capturer) == []

    capturer.invoke("translator", "screenshot", {"x": 0, "y": 0})
    assert_monitor(Png(folder(capturer) / "fullscreen.png"), LEFT, LEFT_MARK_AT, LEFT_MARK)
    assert messages(capturer) == []


@pytest.mark.parametrize("x, y", [(100, 100), (1920, 0), (-960, 0)])
def test_any_other_point_falls_back_to_the_first_monitor(capturer, x, y):
    capturer.invoke("translator", "screenshot", {"x": 960, "y": 0})
    capturer.invoke("translator", "screenshot", {"x": x, "y": y})
    assert messages(capturer) == [f"No screen found at ({x}, {y}), falling back to the first screen"]
    assert_monitor(Png(folder(capturer) / "fullscreen.png"), LEFT, LEFT_MARK_AT, LEFT_MARK)


def cut(program, left, top, width, height):
    return program.invoke("translator", "cut_image", {"left": left, "top": top, "width": width, "height": height})


def test_a_cut_writes_the_rectangle_clamped_to_the_capture(capturer):
    capturer.invoke("translator", "screenshot", {"x": 960, "y": 0})
    assert cut(capturer, 90, 40, 60, 50) is None

    png = Png(folder(capturer) / "cut.png")
    assert (png.width, png.height, png.colour_type, png.zlib_level) == (60, 50, 6, 2)  # default compression
    assert png.pixel(9, 9) == png.pixel(50, 40) == rgba(RIGHT)
    assert png.pixel(10, 10) == png.pixel(49, 39) == rgba(RIGHT_MARK)
    assert mode(folder(capturer) / "cut.png") == 0o600

    cut(capturer, 1900, 1000, 100, 100)
    png = Png(folder(capturer) / "cut.png")
    assert (png.width, png.height) == (20, 80)
    assert png.pixel(19, 79) == rgba(RIGHT)
    assert messages(capturer) == []


@pytest.mark.parametrize("rectangle, message", [
    ((1920, 0, 10, 10), "cut rectangle (1920, 0) is outside the screenshot (1920x1080)"),
    ((0, 1080, 0, 0), "cut rectangle (0, 1080) is outside the screenshot (1920x1080)"),
    ((10, 10, 0, 5), "cut rectangle is empty"),
])
def test_a_cut_that_cannot_be_made_says_why_and_leaves_no_cut(capturer, rectangle, message):
    capturer.invoke("translator", "screenshot", {"x": 960, "y": 0})
    cut(capturer, 0, 0, 10, 10)
    assert cut(capturer, *rectangle) is None
    assert messages(capturer) == [message]
    assert not (folder(capturer) / "cut.png").exists()


@pytest.mark.parametrize("left", [-1, 1.5, "0"])
def test_the_argument_reader_refuses_what_is_no_unsigned_integer(capturer, left):
    capturer.invoke("translator", "screenshot", {"x": 960, "y": 0})
    cut(capturer, 0, 0, 10, 10)
    before = (folder(capturer) / "cut.png").read_bytes()
    with pytest.raises(ScriptError) as refused:
        cut(capturer, left, 0, 10, 10)
    assert refused.value.text.startswith("invalid args `left` for command `cut_image`: ")
    assert (folder(capturer) / "cut.png").read_bytes() == before
    assert messages(capturer) == []


def test_without_a_capture_there_is_nothing_to_cut(capturer):
    assert capturer.invoke("translator", "start_ocr") is None
    assert capturer.invoke("translator", "finish_ocr") is None
    assert not folder(capturer).exists()
    cut(capturer, 0, 0, 10, 10)
    assert messages(capturer) == ["fullscreen.png does not exist, cannot cut image"]
    assert not folder(capturer).exists()


def test_files_that_cannot_be_written_are_reported(capturer):
    folder(capturer).parent.mkdir(parents=True, exist_ok=True)
    folder(capturer).write_bytes(b"in the way")  # the folder's path holds a regular file
    capturer.invoke("translator", "screenshot", {"x": 960, "y": 0})
    assert [m.split(": ", 1)[0] for m in messages(capturer)] == ["Failed to write screenshot file"]
    assert "os error 20" in messages(capturer)[0]  # not a directory

    folder(capturer).unlink()
    capturer.invoke("translator", "screenshot", {"x": 960, "y": 0})
    (folder(capturer) / "cut.png").mkdir()  # a cut cannot be saved over a folder
    cut(capturer, 0, 0, 10, 10)
    path = folder(capturer) / "cut.png"
    assert messages(capturer)[1:] == [f'"{path}: Is a directory (os error 21, EISDIR)"']
