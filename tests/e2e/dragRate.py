"""Measures how the plot follows a continuous drag on the real program, with real input through
XTEST: a family of 5001 curves, sin(a x)/a with a from -500 to 500 in steps of 0.2, beside one of
21 curves, a from -10 to 10. First the hand makes pan steps of 10 pixels, one at a time, and the
time from each step to its complete picture on the screen is taken. Then the hand moves 2 pixels to the right every 8 ms for a few seconds while
a second connection to the X server reads the band of the plot around the axis, where the curves
lie, every 4 ms. It prints, for each family, how often the window's picture changed and its longest
still gap, and how often a complete picture came and the longest gap between two: a complete picture
is the moment the strip that the pan uncovered at the left edge gets narrower, or a changed picture
without such a strip. Reading the band and not the whole plot, at a bounded pace, keeps the
measurement from taking one of the program's cores for itself. Meant for a Release build; the
sanitizers' bookkeeping would be measured too.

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


BAND = 80  # rows around the horizontal axis
READING_PERIOD = 0.004


def uncovered_strip(data, width, background_row):
    """The width of the strip at the left edge of the band that shows nothing but the background.
    Each row's first other pixel is found by halving the prefix compared, so that reading keeps pace
    with the screen."""
    stride = width * 4
    strip = width
    for y in range(BAND):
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


class BandReader:
    """Reads the band of the plot every READING_PERIOD on a connection of its own, while it runs:
    the samples (the time the reading ended, the picture, the uncovered strip)."""

    def __init__(self, d, plot):
        left, top, width, height = d.geometry(plot)
        screen = xdisplay.Display(d.env["DISPLAY"]).screen().root
        band_top = top + height // 2 - BAND // 2
        self.read = lambda: screen.get_image(left, band_top, width, BAND, X.ZPixmap, 0xFFFFFFFF).data
        self.width = width
        self.background_row = self.read()[(width - 1) * 4:width * 4] * width
        self.samples = []
        self.reading = threading.Event()
        self.thread = threading.Thread(target=self.read_pixels)

    def read_pixels(self):
        while self.reading.is_set():
            begun = time.monotonic()
            data = self.read()
            self.samples.append((time.monotonic(), hash(data), uncovered_strip(data, self.width, self.background_row)))
            time.sleep(max(0.0, begun + READING_PERIOD - time.monotonic()))  # the measurement's pace

    def __enter__(self):
        self.reading.set()
        self.thread.start()
        return self

    def __exit__(self, *_):
        self.reading.clear()
        self.thread.join()


def follow_drag(d, plot, seconds):
    """The samples (time, picture, uncovered strip) read during a drag of the plot, and its length."""
    left, top, width, height = d.geometry(plot)
    hand = [left + 20, top + height // 2 + 100]
    d.button_down(*hand)
    with BandReader(d, plot) as reader:
        started = time.monotonic()
        while time.monotonic() - started < seconds:
            hand[0] += 2
            d.hand_to(*hand)
            time.sleep(0.008)  # the hand's pace, not a wait for the program
        ended = time.monotonic()
    d.button_up()
    d.move(left + width + 200, top + height + 200)
    return [s for s in reader.samples if started <= s[0] <= ended], ended - started


def pan_step_times(d, plot, steps):
    """For pan steps of 10 pixels, one at a time with the button held, the time from each step to
    its complete picture on the screen: the first reading that shows the picture the plot settles on."""
    left, top, width, height = d.geometry(plot)
    hand = [left + 20, top + height // 2 + 100]
    d.button_down(*hand)
    # Out of the press's dead zone first; the steps go to and fro beyond it.
    hand[0] += 20
    d.hand_to(*hand)
    times = []
    with BandReader(d, plot) as reader:
        for step in range(steps):
            hand[0] += 10 if step % 2 == 0 else -10
            stepped = time.monotonic()
            d.hand_to(*hand)

            def settled():
                """The last reading once the picture has not changed for 300 ms."""
                after = [s for s in reader.samples if s[0] > stepped]
                if not after:
                    return None
                last = after[-1]
                still_since = max((s[0] for s in after if s[1] != last[1]), default=stepped)
                return last if last[0] - still_since > 0.3 else None

            final = d.wait(settled, "the picture of the pan step to settle")
            times.append(next(s[0] for s in reader.samples if s[0] > stepped and s[1] == final[1]) - stepped)
    d.button_up()
    d.move(left + width + 200, top + height + 200)
    return times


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
            steps = sorted(pan_step_times(d, plot, 9))
            figures[name + " step"] = steps[len(steps) // 2]
            print(f"{name}: a pan step to the complete picture on the screen: median {steps[len(steps) // 2] * 1000:.0f} ms, "
                  f"longest {steps[-1] * 1000:.0f} ms", flush=True)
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
    print(f"5001 against 21 curves: a pan step to the complete picture {figures['5001 curves step'] / figures['21 curves step']:.2f}x")
    print(f"5001 against 21 curves: picture changes {big[0] / small[0]:.2f}x, complete pictures "
          f"{big[1] / max(small[1], 1e-9):.2f}x")
    return 0


if __name__ == "__main__":
    sys.exit(main())
