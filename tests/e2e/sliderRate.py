"""Measures how the plot follows a parameter's slider on the real program, with real input through
XTEST, and counts the frames from the program's own log: with KORVEX_PAINT_LOG set, korvex writes a
line per paint that shows a new complete picture, with the time of the paint and the time its
picture was begun (CLOCK_MONOTONIC, the clock of time.monotonic). The plot window is 1000 pixels
wide.

- A single curve, sin(a x) with a on the slider, and a family of 101 curves, b sin(a x) with b from
  -1 to 1 in steps of 0.02 and a on the slider: the hand drags the slider's handle a pixel every
  4 ms. Printed: the frames per second during the drag, and the input latency, the time from a move
  of the hand to the paint of the first picture begun after it (median, 95th percentile, longest).
- The animation of the 101-curve family at a set speed: the steps per second that the slider's value
  made and the frames per second, and the input latency meanwhile, the time from a move of the mouse
  over the plot to the caption that names the new position.

Targets: 60 frames/s for the single curve, 30 for the family, the animation at its set speed, every
latency at most 30 ms. Meant for a Release build on a quiet machine; the sanitizers' bookkeeping
would be measured too.

Run: sliderRate.py --korvex PATH [--seconds 3] [--speed 30]
"""

import argparse
import os
import statistics
import sys
import time

from Xlib import display as xdisplay

from desktop import Atspi, Desktop
from journeys import PLOT, TITLE, enter_formula, formula_rows, parameter_rows

PLOT_WIDTH = 1000
SLIDER_RANGE = ("0.5", "5.5", "0.005")  # 1000 steps
FAMILY_RANGE = ("-1", "1", "0.02")  # 101 curves


def set_sweep(d, name, start, end, step):
    """Types a parameter's sweep range and takes it with Enter."""
    d.press(name, "table cell", within="Variablen")
    for field, value in (("Startwert", start), ("Endwert", end), ("Schrittweite", step)):
        d.press(field, "text", within="Variablen")
        d.key("ctrl+a")
        d.type(value)
    d.key("Return")
    wanted = [float(start), float(end), float(step)]
    d.wait(lambda: any(row[0] == name and [float(v) for v in row[1:4]] == wanted for row in parameter_rows(d)),
           f"the list to show the sweep of {name}")


def put_on_slider(d, name):
    d.press(name, "table cell", within="Variablen")
    d.press("Regler", "radio button", within="Variablen")
    slider = d.control("Schieberegler", "slider", within="Variablen")
    d.wait(lambda: slider.get_state_set().contains(Atspi.StateType.ENABLED), "the slider")
    return slider


def to_start(d):
    """Types the start of the range beside the slider, which puts the handle at its left end."""
    d.press("Wert", "text", within="Variablen")
    d.key("ctrl+a")
    d.type(SLIDER_RANGE[0])
    d.key("Return")
    d.wait(lambda: float(slider_text(d)) == float(SLIDER_RANGE[0]), "the slider at its start")


def slider_text(d):
    return d.control("Wert", "text", within="Variablen").get_text(0, -1)


def paints(log):
    """The (paint, begun) times of the log so far."""
    with open(log) as file:
        return [tuple(map(float, line.split())) for line in file if len(line.split()) == 2]


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def latency_text(latencies):
    if not latencies:
        return "no latency measured"
    ms = [v * 1000 for v in latencies]
    return (f"input latency median {statistics.median(ms):.1f} ms, 95% {percentile(ms, 0.95):.1f} ms, "
            f"longest {max(ms):.1f} ms")


def drag_slider(d, slider, log, seconds):
    """Drags the handle from the slider's left end to the right; the frames per second and the
    latency of each move."""
    box = slider.get_extents(Atspi.CoordType.SCREEN)
    x, y = box.x + 4, box.y + box.height // 2
    d.button_down(x, y)
    time.sleep(0.3)
    moves = []
    started = time.monotonic()
    while time.monotonic() - started < seconds and x < box.x + box.width - 4:
        x += 1
        moves.append(time.monotonic())
        d.hand_to(x, y)
        time.sleep(0.004)  # the hand's pace, not a wait for the program
    ended = time.monotonic()
    d.button_up()
    time.sleep(0.5)
    shown = [p for p in paints(log) if started <= p[0] <= ended + 0.1]
    frames = sum(1 for painted, _ in shown if painted <= ended) / (ended - started)
    latencies = []
    for move in moves:
        after = [painted for painted, begun in shown if begun >= move]
        if after:
            latencies.append(min(after) - move)
    return frames, latencies


def caption_latencies(d, plot, seconds):
    """Moves the mouse over the plot every 50 ms and times until the caption names the position."""
    connection = xdisplay.Display(d.env["DISPLAY"])
    window = connection.create_resource_object("window", plot)
    name_atom, utf8 = connection.intern_atom("_NET_WM_NAME"), connection.intern_atom("UTF8_STRING")
    caption = lambda: window.get_full_property(name_atom, utf8).value.decode()
    left, top, width, height = d.geometry(plot)
    latencies = []
    started = time.monotonic()
    x = 100
    while time.monotonic() - started < seconds:
        x = 100 + (x - 99) % 200
        sent = time.monotonic()
        d.hand_to(left + x, top + height - 30)
        expected = f"Renderoutput ({x}/{height - 30})"
        while not caption().startswith(expected) and time.monotonic() - sent < 2:
            time.sleep(0.0005)
        latencies.append(time.monotonic() - sent)
        time.sleep(0.05)
    return latencies


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--korvex", required=True)
    parser.add_argument("--seconds", type=float, default=3)
    parser.add_argument("--speed", type=int, default=30, help="the animation's steps per second")
    options = parser.parse_args()
    with Desktop(os.path.abspath(options.korvex), None, "slider_rate") as d:
        log = os.path.join(d.home, "paints.log")
        d.start_korvex(extra_env={"KORVEX_PAINT_LOG": log})
        plot = d.find(PLOT)
        d._xdotool("windowmove", plot, 760, 60)
        d._xdotool("windowsize", plot, PLOT_WIDTH, 500)
        variables = d.find("Variablen")
        d._xdotool("windowmove", variables, 20, 400)
        d._xdotool("windowsize", variables, 700, 340)
        d.wait(lambda: d.geometry(plot)[2] == PLOT_WIDTH, f"the plot {PLOT_WIDTH} pixels wide")

        enter_formula(d, "sin(a*x)")
        d.wait(lambda: any(row[0] == "a" for row in parameter_rows(d)), "the row of a")
        set_sweep(d, "a", *SLIDER_RANGE)
        slider = put_on_slider(d, "a")
        time.sleep(1)
        frames, latencies = drag_slider(d, slider, log, options.seconds)
        print(f"single curve, {PLOT_WIDTH} columns, slider drag: {frames:.1f} frames/s; "
              f"{latency_text(latencies)}", flush=True)

        # The family takes the single curve's place.
        single = formula_rows(d)[0]
        enter_formula(d, "b*sin(a*x)")
        d.wait(lambda: len(formula_rows(d)) == 2, "the family's row")
        d.press(single, "table cell", within=TITLE)
        d.key("Delete")
        d.wait(lambda: len(formula_rows(d)) == 1, "the list without the single curve")
        set_sweep(d, "b", *FAMILY_RANGE)
        slider = put_on_slider(d, "a")
        to_start(d)
        time.sleep(1)
        frames, latencies = drag_slider(d, slider, log, options.seconds)
        print(f"101 curves, {PLOT_WIDTH} columns, slider drag: {frames:.1f} frames/s; "
              f"{latency_text(latencies)}", flush=True)

        to_start(d)
        d.press("Schritte pro Sekunde", "spin button", within="Variablen")
        d.key("ctrl+a")
        d.type(str(options.speed))
        d.key("Tab")
        time.sleep(0.5)
        d.press("Abspielen", "push button", within="Variablen")
        # From the first reading on, after the click has settled.
        first, started = float(slider_text(d)), time.monotonic()
        before = len(paints(log))
        latencies = caption_latencies(d, plot, options.seconds)
        last, ended = float(slider_text(d)), time.monotonic()
        frames = (len(paints(log)) - before) / (ended - started)
        d.press("Anhalten", "push button", within="Variablen")
        steps = (last - first) / float(SLIDER_RANGE[2]) / (ended - started)
        print(f"101 curves, animation at {options.speed} steps/s: the value made {steps:.1f} steps/s, "
              f"{frames:.1f} frames/s; {latency_text(latencies)}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
