"""The translator page's clock against this process's wall clock, for the
benchmarks that compare a time taken in the page with one taken here."""
import time


def page_clock_offset_us(program, pings=300):
    """How far the page's clock (performance.timeOrigin + performance.now(),
    which WebKit floors to whole milliseconds) runs ahead of this process's
    wall clock, and the uncertainty of that figure. Each ping through the page
    driver bounds the offset: the page read its clock somewhere between the
    ping's start and end; the bounds of all pings are intersected."""
    low, high = float("-inf"), float("inf")
    for _ in range(pings):
        before = time.time_ns() / 1000
        page_us = program.js("translator", "return performance.timeOrigin + performance.now();") * 1000
        after = time.time_ns() / 1000
        low = max(low, page_us - after)
        high = min(high, page_us + 1000 - before)
    return (low + high) / 2, (high - low) / 2
