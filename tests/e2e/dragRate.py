"""Measures how the plot follows a continuous drag on the real program, with real input through
XTEST: a family of 5001 curves, sin(a x)/a with a from -500 to 500 in steps of 0.2, beside one of
21 curves, a from -10 to 10. The hand moves 2 pixels to the right every 8 ms for a few seconds while
a second connection to the X server reads the plot's pixels as fast as it can. It prints, for each
family, how often the window's picture changed and its longest still gap, and how often a complete
picture came and the longest gap between two: a complete picture is the moment the strip that the
pan uncovered at the left edge gets narrower, or a changed picture without such a strip. Meant for a Release build; the sanitizers' bookkeeping
would be measured too.

Run: dragRate.py --korvex PATH [--seconds 4]
"""

import argparse
import os
import sys
import threading
import time

from Xlib import X, display as xdisplay

from desktop import Desktop
from journeys import PLOT, curves_at_both_edges, enter_formula, screen_of, settled_screen, sweep_first_parameter

FAMILIES = (("5001 curves", ("-500", "500", "0.2")), ("21 curves", ("-10", "10", "1")))


def uncovered_strip(data, width, height, background_row):
    """The width of the strip at the left edge that shows nothing but the background, in the band
    around the horizontal axis where the curves lie. Each row's first other pixel is found by halving
    the prefix compared, so that reading keeps pace with the screen."""
    stride = width * 4
    strip = width
    for y in range(height // 2 - 40, height // 2 + 40):
        row = data[y * stride:(y + 1) * stride]
        same, differs = 0, strip * 4
        if row[:differs] == background_row[:differs]:
            continue
        while differs - same > 1:
            middle = (same + differs) // 2
            if row[:middle] == background_row[:middle]:
                same = middle
            else:
                differs = middle
        strip = same // 4
    return strip


def follow_drag(d, plot, seconds):
    """The samples (time, picture, uncovered strip) read during a drag of the plot, and its length."""
    left, top, width, height = d.geometry(plot)
    screen = xdisplay.Display(d.env["DISPLAY"]).screen().root
    read = lambda: screen.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF).data
    corner = read()[(width - 1) * 4:width * 4]
    background_row = corner * width
    samples = []
    reading = threading.Event()
    reading.set()

    def read_pixels():
        while reading.is_set():
            data = read()
            samples.append((time.monotonic(), hash(data), uncovered_strip(data, width, height, background_row)))

    hand = [left + 20, top + height // 2 + 100]
    d.button_down(*hand)
    reader = threading.Thread(target=read_pixels)
    reader.start()
    started = time.monotonic()
    while time.monotonic() - started < seconds:
        hand[0] += 2
        d.hand_to(*hand)
        time.sleep(0.008)  # the hand's pace, not a wait for the program
    ended = time.monotonic()
    reading.clear()
    reader.join()
    d.button_up()
    d.move(left + width + 200, top + height + 200)
    return [s for s in samples if started <= s[0] <= ended], ended - started


def rate_and_gap(times, duration):
    gaps = [b - a for a, b in zip(times, times[1:])]
    return len(times) / duration, max(gaps, default=duration)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--korvex", required=True)
    parser.add_argument("--seconds", type=float, default=4)
    options = parser.parse_args()
    figures = {}
    with Desktop(os.path.abspath(options.korvex), None, "drag_rate") as d:
        d.start_korvex()
        enter_formula(d, "sin(a*x)/a")
        plot = d.find(PLOT)
        left, top, width, height = d.geometry(plot)
        for name, sweep in FAMILIES:
            before = screen_of(d, plot)
            sweep_first_parameter(d, *sweep)
            # In front of the parameter window, which covers its left edge.
            d.activate(plot)
            d.move(left + width + 200, top + height + 200)
            d.wait(lambda: screen_of(d, plot) != before and curves_at_both_edges(d, plot, width, height),
                   f"the family of {name} to be drawn", timeout=600)
            settled_screen(d, plot)
            samples, duration = follow_drag(d, plot, options.seconds)
            changes = [now for (now, picture, _), (_, last, _) in zip(samples[1:], samples) if picture != last]
            complete = [now for (now, picture, strip), (_, last, before) in zip(samples[1:], samples)
                        if picture != last and (strip < 2 or strip < before - 1)]
            change_rate, still = rate_and_gap(changes, duration)
            complete_rate, waited = rate_and_gap(complete, duration)
            figures[name] = change_rate, complete_rate
            print(f"{name}: {len(samples) / duration:.0f} readings/s; the picture changed {change_rate:.1f}/s, "
                  f"longest still {still * 1000:.0f} ms; complete pictures {complete_rate:.1f}/s, "
                  f"longest between two {waited * 1000:.0f} ms", flush=True)
    (big, small) = (figures[name] for name, _ in FAMILIES)
    print(f"5001 against 21 curves: picture changes {big[0] / small[0]:.2f}x, complete pictures "
          f"{big[1] / max(small[1], 1e-9):.2f}x")
    return 0


if __name__ == "__main__":
    sys.exit(main())
