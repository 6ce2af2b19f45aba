"""The journeys of a user through the real program on a real desktop, one per test.

Every check waits for the state it expects, up to a deadline, and a check that something does not
happen watches for a while; menu entries and controls are found by their text in the accessibility
tree and clicked with the mouse.

Run one: journeys.py --korvex PATH --probe PATH [--screenshots DIR] NAME
"""

import argparse
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import time

from desktop import Atspi, Desktop, JourneyFailed

TITLE = "Korvex 0.13 BETA"
PLOT = r"Renderoutput.*"
PLOT_BACKGROUND = (255, 237, 202)
PAGE_HEADER = "Korvex by Velmor Quistrand"

journeys = {}


def journey(function):
    journeys[function.__name__] = function
    return function


def check(condition, message):
    if not condition:
        raise JourneyFailed(message)


def screen_of(d, window):
    """The window's client area as the X server sends it: for comparing pictures quickly."""
    return bytes(d.screen_bytes(window, (0, 0, *d.geometry(window)[2:])))


def settled_screen(d, window):
    """The window's picture once two readings a moment apart agree: a picture drawn to the end."""
    last = [None]

    def same_again():
        screen = screen_of(d, window)
        same, last[0] = screen == last[0], screen
        return same and screen

    return d.wait(lambda: time.sleep(0.2) or same_again(), "the picture to settle")


def settled_pixels(d, window):
    """The window's pixels once its picture is drawn to the end."""
    settled_screen(d, window)
    return d.pixels(window)


# ---- helpers that speak the program's language -------------------------------------------------
def saturated(pixel):
    """A curve colour: far from the grey of axes, labels and grid and from the plot's background."""
    return max(pixel) - min(pixel) > 100 and pixel != PLOT_BACKGROUND


def enter_formula(d, text):
    d.activate(d.find_main())
    d.key("ctrl+a")
    if text:
        d.type(text)
    else:
        d.key("BackSpace")
    d.key("Return", delay=0.5)


def message_boxes(d):
    """The message boxes on the screen: windows under the application title besides the main one."""
    main = d.find_main()
    return [w for w, t in d.visible_windows().items() if t == TITLE and w != main]


def wait_message_box(d):
    boxes = d.wait(lambda: message_boxes(d), "a message box")
    check(len(boxes) == 1, f"{len(boxes)} message boxes at once")
    return boxes[0]


def dismiss(d, box, how):
    if how == "mouse":
        d.press("OK", "push button", within=TITLE)
    else:
        d.activate(box)
        d.key(how)
    d.wait(lambda: not message_boxes(d), f"the message box to close with {how}")
    d.expect_running(f"after the message box was closed with {how}")


def plot_origin(d):
    """The plot's origin in client pixels, from the world positions that the caption shows."""
    plot = d.find(PLOT)
    x0, y0 = caption_world(d, plot, 200, 200)
    x1, y1 = caption_world(d, plot, 250, 250)
    return round(200 - x0 * 50 / (x1 - x0)), round(200 - y0 * 50 / (y1 - y0))


def axes_crossing(d):
    """Where the black axes cross, in client pixels, read from the picture alone."""
    pixels = d.pixels(d.find(PLOT))
    height, width = len(pixels), len(pixels[0])
    dark = lambda p: max(p) < 60
    column = max(range(width), key=lambda x: sum(dark(pixels[y][x]) for y in range(height)))
    row = max(range(height), key=lambda y: sum(dark(pixels[y][x]) for x in range(width)))
    return column, row


def caption_world(d, plot, x, y):
    """Moves the mouse to client pixel (x, y) of the plot and reads the world position from the caption."""
    left, top, _, _ = d.geometry(plot)
    d.move(left + x, top + y)
    pattern = re.compile(rf"Renderoutput \({x}/{y}\) \(([-0-9.E+]+)/([-0-9.E+]+)\)")
    match = d.wait(lambda: pattern.fullmatch(d._xdotool("getwindowname", plot).strip()),
                   f"the caption for pixel {x}/{y}")
    return float(match.group(1)), float(match.group(2))


def open_plot_menu(d):
    plot = d.find(PLOT)
    _, _, width, height = d.geometry(plot)
    d.click_in(plot, width // 3, height // 3, button=3)


def plot_menu(d, entry):
    """Chooses the entry with this text from the plot's right-click menu."""
    d.menu_entry(lambda: open_plot_menu(d), entry)


def near(pixels, x, y, predicate, reach=1):
    return any(predicate(pixels[y + dy][x + dx]) for dy in range(-reach, reach + 1)
               for dx in range(-reach, reach + 1))


def formula_rows(d):
    """The formulas of the list, as it shows them."""
    return d.cell_texts(TITLE)[::4]


def parameter_rows(d):
    """The rows of the parameter list, each as its texts: name, start, end, step, colour."""
    cells = d.cell_texts("Variablen")
    return [cells[i:i + 5] for i in range(0, len(cells), 5)]


def sweep_first_parameter(d, start, end, step):
    """Types a sweep range for the first parameter of the sorted list and takes it with Enter."""
    name = d.wait(lambda: next((row[0] for row in parameter_rows(d) if row[0] != "x"), None), "a parameter")
    d.press(name, "table cell", within="Variablen")
    for field, value in (("Startwert", start), ("Endwert", end), ("Schrittweite", step)):
        d.press(field, "text", within="Variablen")
        d.key("ctrl+a")
        d.type(value)
    d.key("Return")

    def taken():
        for row in parameter_rows(d):
            if row[0] == name:
                try:
                    return [float(v) for v in row[1:4]] == [float(start), float(end), float(step)]
                except ValueError:
                    return False
        return False

    d.wait(taken, f"the list to show the sweep of {name}")


def menu_of_main(d, entry):
    """Chooses the entry with this text from the formula window's right-click menu."""
    d.menu_entry(lambda: d.click_in(d.find_main(), 20, 120, button=3), entry)


# ---- journeys -----------------------------------------------------------------------------------
@journey
def formulas_and_errors(d):
    d.start_korvex()
    plot = d.find(PLOT)
    enter_formula(d, "a*x+b")
    d.wait(lambda: d.count(plot, saturated) > 2000, "the family of a*x+b to be drawn")
    picture = settled_screen(d, plot)
    d.screenshot("family")

    for text, how in (("2+*3", "Return"), ("a+b+", "Escape"), ("", "mouse")):
        enter_formula(d, text)
        box = wait_message_box(d)
        check(d.transient_for(box) == d.find_main(), f"the box for {text!r} does not belong to the formula window")
        d.screenshot("error")
        dismiss(d, box, how)
        d.holds(lambda: screen_of(d, plot) == picture, f"the plot changed after the error of {text!r}")

    enter_formula(d, "x^2")
    d.wait(lambda: screen_of(d, plot) != picture, "the formula entered after the errors to be drawn")


@journey
def painting_error(d):
    d.start_korvex()
    enter_formula(d, "1/a")
    box = wait_message_box(d)
    d.holds(lambda: len(message_boxes(d)) == 1, "the painting error is shown more than once")
    dismiss(d, box, "Return")
    d.holds(lambda: not message_boxes(d), "the painting error came back after it was dismissed")
    enter_formula(d, "x")
    d.wait(lambda: d.count(d.find(PLOT), lambda p: max(p) < 60) > 0, "the program to go on drawing")


@journey
def deleting_rows(d):
    d.start_korvex()
    # Horizontal lines at y = 1, 2, 3 in the first three colours: black, red, blue.
    for text in ("1", "2", "3"):
        enter_formula(d, text)
    d.wait(lambda: formula_rows(d) == ["1", "2", "3"], "the three rows")
    plot = d.find(PLOT)
    ox, oy = plot_origin(d)
    colours = {1: (0, 0, 0), 2: (255, 0, 0), 3: (0, 0, 255)}

    def lines():
        pixels = d.pixels(plot)
        return {y for y, colour in colours.items() if near(pixels, ox + 120, oy - 50 * y, lambda p: p == colour)}

    d.wait(lambda: lines() == {1, 2, 3}, "the lines y = 1, 2, 3")
    # The first row of the list, then Delete pressed twice: the second waits for a new selection.
    d.press("1", "table cell", within=TITLE)
    d.key("Delete", "Delete")
    d.wait(lambda: formula_rows(d) == ["2", "3"], "the list without its first row")
    d.wait(lambda: lines() == {2, 3}, "the picture without the line y = 1")
    d.holds(lambda: formula_rows(d) == ["2", "3"] and lines() == {2, 3},
            f"the second Delete removed a row too: rows {formula_rows(d)}, lines {lines()}")


def menu_bar_height(d):
    """The height of the formula window's menu bar, by which the window grew above its controls."""
    return d.geometry(d.find_main())[3] - 189


def swatch_rows(d):
    """How many rows the formula list shows, counted by their colour swatches: the Farbe column
    without the accessibility tree, whose key handling would stand between X and the program."""
    main = d.find_main()
    column = [row[0] for row in d.pixels(main, (382, 52 + menu_bar_height(d), 1, 128))]
    runs, inside = 0, False
    for pixel in column:
        coloured = pixel != (255, 255, 255) and max(pixel) - min(pixel) > 60 or max(pixel) < 60
        runs += coloured and not inside
        inside = coloured
    return runs


@journey
def holding_enter(d):
    """One press of Enter adds one formula, however long the key is held: X repeats a held key as
    releases and presses, which Qt marks as repeats only now and then. On a bad formula the held
    key's repeats close the message box: they must not bring it back again and again."""
    d.start_korvex(accessible=False)
    # The plot window goes off the list, wherever the first start placed it.
    d._xdotool("windowmove", "--sync", d.find(PLOT), 700, 700)
    for text, rows in (("x^2", 1), ("x+", 1), ("2x", 2)):
        d.activate(d.find_main())
        d.key("ctrl+a")
        d.type(text)
        d._xdotool("keydown", "Return")
        time.sleep(1.5)  # the key is held meanwhile: this is the input, not a wait for the program
        d._xdotool("keyup", "Return")
        d.wait(lambda: swatch_rows(d) == rows, f"{rows} rows after holding Enter on {text!r}")
        d.holds(lambda: swatch_rows(d) == rows and len(message_boxes(d)) <= 1,
                f"holding Enter on {text!r}: {swatch_rows(d)} rows in the list, {len(message_boxes(d))} boxes")
        boxes = message_boxes(d)
        if boxes:
            dismiss(d, boxes[0], "Return")


@journey
def parameters(d):
    d.start_korvex()
    enter_formula(d, "a*x")
    plot = d.find(PLOT)
    ox, oy = plot_origin(d)
    # At x = 0.5 the curves pass y = a / 2: before the change also below the axis.
    below = lambda: near(d.pixels(plot), ox + 25, oy + 25, saturated)
    d.wait(below, "the default family's curve for a = -1")

    sweep_first_parameter(d, "1", "3", "1")
    d.wait(lambda: not below(), "the curves below the axis to go after the range became 1 to 3")
    pixels = settled_pixels(d, plot)
    d.screenshot("family")
    for a in (1, 2, 3):
        check(near(pixels, ox + 25, oy - 25 * a, saturated), f"no curve for a = {a}")


@journey
def plot_view(d):
    d.start_korvex()
    enter_formula(d, "x^2-1")
    plot = d.find(PLOT)
    ox, oy = axes_crossing(d)
    left, top, width, height = d.geometry(plot)

    d.drag((left + 100, top + 100), (left + 160, top + 140))
    d.wait(lambda: axes_crossing(d) == (ox + 60, oy + 40), "panning to move the axes by 60, 40")

    def world_per_50_pixels():
        a = caption_world(d, plot, 200, 200)
        b = caption_world(d, plot, 250, 200)
        return b[0] - a[0]

    check(abs(world_per_50_pixels() - 1.0) < 1e-9, "the scale at start is not 50 pixels per unit")
    d.wheel(left + width // 2, top + height // 2, -1)
    d.wait(lambda: abs(world_per_50_pixels() - 2.0) < 1e-9, "one wheel notch out to halve the scale")
    d.wheel(left + width // 2, top + height // 2, 1)
    d.wait(lambda: abs(world_per_50_pixels() - 1.0) < 1e-9, "one notch in to undo one notch out")

    grey = lambda p: p == (128, 128, 128)
    before = d.count(plot, grey)
    plot_menu(d, "Gitter")
    d.wait(lambda: d.count(plot, grey) > before + 1000, "Gitter to draw the grid")
    lime = lambda p: p == (0, 255, 0)
    d.wait(lambda: d.count(plot, lime) > 0, "the extremum mark at the vertex of x^2-1")
    plot_menu(d, "Extrema zeigen")
    d.wait(lambda: d.count(plot, lime) == 0, "Extrema zeigen to hide the marks")
    black = lambda p: p == (0, 0, 0)
    ox, oy = plot_origin(d)
    check(not near(d.pixels(plot), ox + 50, oy - 100, black), "something black at (1 | 2) already")
    plot_menu(d, "Ableitung zeigen")
    d.wait(lambda: near(d.pixels(plot), ox + 50, oy - 100, black), "the derivative 2x drawn through (1 | 2)")
    # Return on a menu with nothing chosen closes it.
    d.popup_menu(lambda: open_plot_menu(d))
    d.key("Return")
    d.expect_running("after the menu")


@journey
def zoom_dialog(d):
    d.start_korvex()
    plot = d.find(PLOT)
    plot_menu(d, "Zoomeinstellungen")
    dialog = d.window("Einstellungen")
    check(d.transient_for(dialog) == plot, "the zoom dialog does not belong to the plot window")
    d.key("ctrl+a")
    d.type("0")
    d.key("Return")
    box = wait_message_box(d)
    dismiss(d, box, "Return")
    d.holds(lambda: d.find("Einstellungen") == dialog, "the zoom dialog closed on a refused value")
    d.press("Skalierung x", "text", within="Einstellungen")
    d.key("ctrl+a")
    d.type("100")
    d.key("Return")
    d.gone("Einstellungen")

    def world_per_50_pixels():
        a = caption_world(d, plot, 200, 200)
        b = caption_world(d, plot, 250, 200)
        return b[0] - a[0]

    d.wait(lambda: abs(world_per_50_pixels() - 0.5) < 1e-9, "the new scale x of 100: 50 pixels for 0.5")


@journey
def print_preview(d):
    d.start_korvex()
    enter_formula(d, "sin(x)")
    plot = d.find(PLOT)
    for close in ("Return", "close button", "alt+F4"):
        plot_menu(d, "Druckvorschau")
        preview = d.window("Druckvorschau")
        check(d.transient_for(preview) == plot, "the preview does not belong to the plot window")
        d.screenshot("preview")
        if close == "close button":
            d.close(preview)
        else:
            d.activate(preview)
            d.key(close)
        d.gone("Druckvorschau")
        d.expect_running(f"after the preview was closed with {close}")
    check(d.find(PLOT) and d.find("Variablen"), "a window went with the preview")


def print_page(d, opener_keys):
    pdf = os.path.join(d.home, "Korvex.pdf")
    if os.path.exists(pdf):
        os.remove(pdf)
    opener_keys()
    dialog = d.window("Drucken")
    d.screenshot("print dialog")
    d.activate(dialog)
    d.key("Return")
    d.gone("Drucken")
    d.wait(lambda: pdf_text(pdf) is not None, "the PDF file", timeout=60)
    d.expect_running("after printing")
    return pdf


def pdf_text(pdf):
    """The text of a whole PDF file; None while there is none or it is still being written."""
    if not os.path.exists(pdf):
        return None
    result = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True)
    return result.stdout if result.returncode == 0 else None


def page_image(pdf, dpi, crop=None):
    """The page rendered by poppler, as rows of (r, g, b)."""
    arguments = ["pdftoppm", "-r", str(dpi), "-singlefile"]
    if crop:
        x, y, w, h = crop
        arguments += ["-x", str(x), "-y", str(y), "-W", str(w), "-H", str(h)]
    ppm = subprocess.run(arguments + [pdf], capture_output=True, check=True).stdout
    parts = ppm.split(maxsplit=4)
    width, height = int(parts[1]), int(parts[2])
    data = parts[4][-width * height * 3:]
    return [[tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)] for y in range(height)]


@journey
def printing(d):
    d.start_korvex()
    enter_formula(d, "a*x")
    plot = d.find(PLOT)
    for job in (1, 2):
        pdf = print_page(d, lambda: plot_menu(d, "drucken"))
        text = pdf_text(pdf)
        check(PAGE_HEADER in text, f"job {job}: the page header is missing: {text!r}")
        page = page_image(pdf, 50)
        check(sum(saturated(p) for row in page for p in row) > 200, f"job {job}: no curves on the page")
        # The header is black in every job, not in the colour of a curve of the job before.
        header = [p for row in page[: len(page) // 12] for p in row if max(p) < 200]
        check(header and all(max(p) - min(p) < 40 for p in header), f"job {job}: the header is not black")
    # Lines about 0.25 mm wide: at 300 dpi three dots across, where a hairline takes one.
    page = page_image(pdf, 300, crop=(0, 1200, 2480, 1))
    runs, run = [], 0
    for p in page[0]:
        run = run + 1 if max(p) < 100 else 0
        if run:
            runs.append(run)
    check(max(runs) >= 2, f"printed lines are hairlines: widest dark run {max(runs)} dots")

    # The preview's own Drucken button prints as well, with the dialog above the preview.
    plot_menu(d, "Druckvorschau")
    d.window("Druckvorschau")
    pdf = print_page(d, lambda: d.press("Drucken", within="Druckvorschau"))
    d.activate(d.find("Druckvorschau"))
    d.key("Return")
    d.gone("Druckvorschau")
    d.expect_running("after the preview was closed")


@journey
def printer_setup(d):
    d.start_korvex()
    plot_menu(d, "Druckvorschau")
    preview = d.window("Druckvorschau")
    d.press("Druckereinstellungen", within="Druckvorschau")
    dialog = d.window("Druckereinstellungen")
    check(d.transient_for(dialog) == preview, "the set-up dialog does not belong to the preview")
    d.screenshot("setup")
    d.activate(dialog)
    d.key("Return")
    d.gone("Druckereinstellungen")
    d.holds(lambda: not os.path.exists(os.path.join(d.home, "Korvex.pdf")), "confirming the set-up printed a page")
    d.expect_running("after the set-up")
    d.activate(preview)
    d.key("Return")
    d.gone("Druckvorschau")


def about_windows(d):
    main = d.find_main()
    return [w for w, t in d.visible_windows().items() if t == TITLE and w != main]


@journey
def about_box(d):
    d.start_korvex()
    d.activate(d.find_main())
    d.key("F1")
    about = d.wait(lambda: about_windows(d), "the about window")[0]
    check(d.transient_for(about) == d.find_main(), "the about window does not belong to the formula window")
    d.screenshot("about")
    d.key("Return")  # OK has the focus
    d.wait(lambda: not about_windows(d), "the about window to close")
    d.expect_running("after the about window was closed with OK")

    menu_of_main(d, "About")
    d.wait(lambda: about_windows(d), "the about window from the menu")
    d.key("Escape")
    d.wait(lambda: not about_windows(d), "the about window to close with Escape")
    d.expect_running("after the about window was closed with Escape")


def probe(d):
    output = subprocess.run([d.probe], env=d.env, capture_output=True, text=True, check=True).stdout
    return json.loads(output)


def open_about(d):
    d.activate(d.find_main())
    d.key("F1")
    return d.wait(lambda: about_windows(d), "the about window")[0]


def solve_puzzle(d, about, layout):
    labels = {label["name"]: label for label in layout["labels"]}
    puzzle = labels["_eeAccess1"]
    left, top, _, _ = d.geometry(about)
    # Double-click on the picture opens the puzzle: "E----- --G".
    before = d.pixels(about)
    d.move(left + 60, top + 40)
    d._xdotool("click", "--repeat", "2", "--delay", "80", "1")
    d.wait(lambda: d.pixels(about) != before, "the puzzle to open")
    target = "EASTER EGG"
    for position, wanted in enumerate(target):
        if position in (0, len(target) - 1) or wanted == " ":
            continue
        source = None
        for name in ("Label5", "Label2", "Label1", "mailLink", "siteLink", "Label3", "Label4"):
            text = labels[name]["text"].upper()
            if wanted in text:
                source = labels[name]
                index = text.index(wanted)
                break
        check(source is not None, f"no caption offers {wanted}")
        press = (left + source["x"] + source["rightEdges"][index] - 2, top + source["y"] + source["height"] // 2)
        drop_zone_width = layout["puzzleLetterWidth"]  # the puzzle's font has a fixed pitch
        drop = (left + puzzle["x"] + position * drop_zone_width + 1, top + puzzle["y"] + puzzle["height"] // 2)
        before = d.pixels(about)
        d.drag(press, drop, steps=12)
        d.wait(lambda: d.pixels(about) != before, f"dropping {wanted} to change the puzzle")
    d.screenshot("solved")


@journey
def puzzle(d):
    d.start_korvex()
    layout = probe(d)
    about = open_about(d)
    solve_puzzle(d, about, layout)
    # The solved words turn blue: clicking them starts the game, which paints the window black.
    labels = {label["name"]: label for label in layout["labels"]}
    blue = lambda p: p[2] > 150 and p[0] < 80 and p[1] < 80
    words = (labels["_eeAccess1"]["x"], labels["_eeAccess1"]["y"], 90, 17)
    d.wait(lambda: any(blue(p) for row in d.pixels(about, words) for p in row), "the solved puzzle to turn blue")
    d.key("Return")
    d.wait(lambda: not about_windows(d), "the about window to close")
    d.expect_running("after the solved puzzle's window was closed")


class Board:
    """Reads the game's cells from the about window's pixels. The snake steps every 150 ms, so a
    reading compares the cells' bytes as the X server sends them, without making pixels of them."""

    def __init__(self, d, about, layout):
        self.d, self.about = d, about
        self.size = layout["tileSize"]
        self.columns, self.rows = layout["columns"], layout["rows"]
        self.stride = self.columns * self.size * 4
        # The X server's bytes of a pixel: blue, green, red and a cleared pad byte.
        tile = lambda k: b"".join(bytes(((v & 255), (v >> 8) & 255, (v >> 16) & 255, 0)) for v in layout["tiles"][k])
        self.heads = {tile(layout["tileHead"] + direction): direction for direction in range(4)}
        self.egg = tile(layout["tileEgg"])

    def grab(self):
        return self.d.screen_bytes(self.about, (0, 0, self.columns * self.size, self.rows * self.size))

    def read(self, data=None):
        """The head's cell and direction (None when there is no head) and the cells of the eggs."""
        data = data or self.grab()
        row_bytes = self.size * 4
        head, eggs = None, []
        for cy in range(self.rows):
            for cx in range(self.columns):
                start = cy * self.size * self.stride + cx * row_bytes
                cell = b"".join(data[start + y * self.stride:start + y * self.stride + row_bytes]
                                for y in range(self.size))
                if cell in self.heads:
                    head = ((cx, cy), self.heads[cell])
                elif cell == self.egg:
                    eggs.append((cx, cy))
        return head, eggs

    def game_over(self, data=None):
        """Whether the red "GAME OVER" covers the board."""
        data = data or self.grab()
        red = sum(1 for i in range(0, len(data), 4) if data[i + 2] > 200 and data[i + 1] < 60 and data[i] < 60)
        return red > 1000


def start_game(d):
    layout = probe(d)
    about = open_about(d)
    solve_puzzle(d, about, layout)
    puzzle = next(label for label in layout["labels"] if label["name"] == "_eeAccess1")
    left, top, _, _ = d.geometry(about)
    d.click(left + puzzle["x"] + 30, top + puzzle["y"] + 8)
    board = Board(d, about, layout)
    d.wait(lambda: board.read()[0] is not None, "the game to start")
    return about, board


KEYS = {0: "Right", 1: "Down", 2: "Left", 3: "Up"}
STEP = {0: (1, 0), 1: (0, 1), 2: (-1, 0), 3: (0, -1)}


def steer_to_egg(d, board):
    """Steers the snake with arrow keys to the egg; False when the game ended first."""
    _, eggs = board.read()
    check(eggs, "the game shows no egg")
    egg = eggs[0]
    ex, ey = egg
    # The last turn is taken onto the egg's row or column; away from the walls a late key costs a
    # detour, next to a wall the game.
    rows_first = 2 <= ey <= board.rows - 3
    pressed = None
    end = time.monotonic() + 30
    while time.monotonic() < end:
        data = board.grab()
        head, eggs = board.read(data)
        if head is None and board.game_over(data):
            return False
        if egg not in eggs:
            return True
        if head is None:
            continue
        (hx, hy), direction = head
        vertical = 1 if ey > hy else 3
        horizontal = 0 if ex > hx else 2
        if rows_first:
            want = vertical if hy != ey else horizontal
        else:
            want = horizontal if hx != ex else vertical
        if (want + 2) % 4 == direction:  # no reversal: go round
            want = (1 if hy < board.rows // 2 else 3) if want in (0, 2) else (0 if hx < board.columns // 2 else 2)
        if want != direction and want != pressed:
            d.tap(KEYS[want])
            pressed = want
        elif want == direction:
            pressed = None
        time.sleep(0.02)
    return False


@journey
def snake(d):
    d.start_korvex()
    for attempt in range(3):
        about, board = start_game(d)
        head, eggs = board.read()
        check(head is not None and eggs, "the game did not start")
        d.screenshot("game")
        if steer_to_egg(d, board):
            break
        # The egg lay where a late key ends the game: a new game puts it elsewhere.
        d.key("Escape")
        d.wait(lambda: not about_windows(d), "the about window to close after GAME OVER")
    else:
        raise JourneyFailed("the snake did not eat the egg in three games")
    d.screenshot("eaten")

    # Straight up into the wall: GAME OVER, then Escape closes the window.
    d.tap("Up")
    d.wait(board.game_over, "the red GAME OVER")
    d.screenshot("game over")
    d.key("Escape")
    d.wait(lambda: not about_windows(d), "the about window to close after GAME OVER")
    d.expect_running("after Escape on GAME OVER")


def png_complete(path):
    """Whether a whole PNG file is there: it ends with its end chunk."""
    if not os.path.exists(path):
        return False
    with open(path, "rb") as file:
        return file.read().endswith(b"IEND\xaeB`\x82")


def png_size(path):
    with open(path, "rb") as file:
        header = file.read(24)
    check(header[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG file")
    return int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")


@journey
def picture_tools(d):
    d.start_korvex()
    enter_formula(d, "x^2-1")
    plot = d.find(PLOT)
    left, top, width, height = d.geometry(plot)
    ox, oy = plot_origin(d)
    # Resting on the minimum's mark brings a tooltip with its coordinates.
    d.move(left + ox + 30, top + oy + 150)
    d.move(left + ox, top + oy + 40)
    d.wait(d.tooltip_shown, "the tooltip at the minimum", timeout=10)
    d.screenshot("tooltip")

    # Sprünge auslassen: the sample sequence of tan(x) turns at its pole x = pi/2, which draws an
    # extremum mark there; across a jump there is no extremum to mark.
    enter_formula(d, "tan(x)")
    pole = ox + round(50 * 3.14159265 / 2)
    lime = lambda p: p == (0, 255, 0)
    marked = lambda: sum(lime(row[x]) for row in d.pixels(plot) for x in range(pole - 2, pole + 3))
    d.wait(lambda: marked() > height // 4, "the mark at the pole of tan(x) to leave out")
    plot_menu(d, "Sprünge auslassen")
    d.wait(lambda: marked() == 0, "the mark at the pole to go")

    # Bild speichern …: the real file dialog, a PNG of the window's size, then a path that is refused.
    path = os.path.join(d.home, "plot.png")
    plot_menu(d, "Bild speichern …")
    dialog = d.window("Bild speichern")
    check(d.transient_for(dialog) == plot, "the file dialog does not belong to the plot window")
    d.key("ctrl+a")
    d.type(path)
    d.key("Return")
    d.gone("Bild speichern")
    d.wait(lambda: png_complete(path), "the PNG file")
    check(png_size(path) == (width, height), f"the PNG is {png_size(path)}, the window {width} x {height}")

    # A path under a plain file cannot be written; its folder lists few names for the dialog's
    # completer, which could take the keys of a long listing.
    blocker = os.path.join(d.home, "blocker")
    open(blocker, "w").close()
    plot_menu(d, "Bild speichern …")
    d.window("Bild speichern")
    d.key("ctrl+a")
    d.type(os.path.join(blocker, "plot.png"))
    d.key("Return")
    box = wait_message_box(d)
    dismiss(d, box, "Return")


@journey
def sharp_on_hidpi(d):
    d.start_korvex({"QT_SCALE_FACTOR": "2"})
    enter_formula(d, "x^2")
    plot = d.find(PLOT)
    left, top, width, height = d.geometry(plot)
    dark = lambda p: max(p) < 60
    d.wait(lambda: d.count(plot, dark) > 2000, "the parabola to be drawn")
    pixels = settled_pixels(d, plot)
    ox, oy = axes_crossing(d)
    check(abs(ox - width // 2) <= 2 and abs(oy - height // 2) <= 2, f"the axes cross at {ox}, {oy}")
    # Drawn at the device's resolution the axis is one device pixel wide; a picture drawn at the
    # logical resolution and scaled up would make it two.
    for y in (oy - 137, oy + 163):
        run = [x for x in range(ox - 4, ox + 5) if dark(pixels[y][x])]
        check(run == [ox], f"the axis at row {y} covers the columns {run}")
    # The caption counts logical pixels.
    d.move(left + 200, top + 200)
    d.wait(lambda: d._xdotool("getwindowname", plot).startswith("Renderoutput (100/100) ("),
           "the caption to show logical pixel 100/100")


def cancel_progress(d, what):
    """Waits for the progress dialog of a long job and presses its Abbrechen button."""
    wait_message_box(d)
    d.screenshot(f"{what} progress")
    d.press("Abbrechen", "push button", within=TITLE)
    d.wait(lambda: not message_boxes(d), f"the progress of {what} to close")
    d.expect_running(f"after {what} was cancelled")


@journey
def large_family(d):
    """Printing and saving a family of 1001 curves show their progress, and Abbrechen stops them."""
    d.start_korvex()
    enter_formula(d, "sin(a*x)/a")
    sweep_first_parameter(d, "-500", "500", "1")

    pdf = os.path.join(d.home, "Korvex.pdf")
    plot_menu(d, "drucken")
    d.activate(d.window("Drucken"))
    d.key("Return")
    d.gone("Drucken")
    cancel_progress(d, "printing")
    d.holds(lambda: not os.path.exists(pdf), "a cancelled print job left its file")

    picture = os.path.join(d.home, "family.pdf")
    plot_menu(d, "Bild speichern …")
    d.window("Bild speichern")
    d.key("ctrl+a")
    d.type(picture)
    d.key("Return")
    d.gone("Bild speichern")
    cancel_progress(d, "saving")
    d.holds(lambda: not os.path.exists(picture), "the cancelled picture was written")
    check(d.find(PLOT) and d.find("Variablen"), "a window went with the cancelled jobs")


def frame(d, window):
    """The window's outer rectangle on the screen, its border and title bar included."""
    left, top, width, height = d.geometry(window)
    extents = d._property(d.x.create_resource_object("window", window), "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
    return left - extents[0], top - extents[2], width + extents[0] + extents[1], height + extents[2] + extents[3]


def overlap(one, other):
    return (one[0] < other[0] + other[2] and other[0] < one[0] + one[2] and
            one[1] < other[1] + other[3] and other[1] < one[1] + one[3])


def stacking(d):
    """The program's windows from the bottom to the top, as the window manager stacks them."""
    order = d._property(d.x.screen().root, "_NET_CLIENT_LIST_STACKING") or []
    return [window for window in order if window in d.visible_windows()]


def vertical_axis(d, plot, width):
    """The columns that are black all the way down a band at the plot's top, where no curve of the
    sine family comes: the vertical axis."""
    rows = 24
    data = d.screen_bytes(plot, (0, 8, width, rows))
    stride = width * 4
    return [x for x in range(width)
            if all(max(data[y * stride + 4 * x:y * stride + 4 * x + 3]) < 60 for y in range(rows))]


def curves_at_both_edges(d, plot, width, height):
    """Curves of the sine family reach the three columns at both side edges of the plot: no strip of
    that width uncovered by a pan is left in the window's colour."""
    return all(any(saturated(pixel) for row in d.pixels(plot, (x, height // 2 - 40, 3, 80)) for pixel in row)
               for x in (0, width - 3))


@journey
def dragging_a_large_family(d):
    """A family of 1001 curves moves with the mouse while it is dragged, and where the drag ends the
    exact picture of the view comes: the same as a fresh one."""
    d.start_korvex()
    enter_formula(d, "sin(a*x)/a")
    sweep_first_parameter(d, "-500", "500", "1")
    plot = d.find(PLOT)
    # In front of the parameter window, which covers its left edge.
    d.activate(plot)
    left, top, width, height = d.geometry(plot)
    d.move(left + width + 200, top + height + 200)
    d.wait(lambda: curves_at_both_edges(d, plot, width, height) and len(vertical_axis(d, plot, width)) == 1,
           "the family to be drawn", timeout=120)
    axis = vertical_axis(d, plot, width)[0]

    # The hand goes on moving, back and forth, until the picture has followed it several times.
    start = (left + width // 3, top + height // 2 + 80)
    d.button_down(*start)
    offsets, followed = set(), set()
    offset, direction = 0, 1
    end = time.monotonic() + 120
    # Steps of 3 pixels: a picture of an earlier view, moved, uncovers 3 columns at least.
    while len(followed) < 4:
        check(time.monotonic() < end, f"the picture did not follow the hand: it showed the axis moved by {followed}")
        offset += 3 * direction
        direction = -1 if offset >= 150 else 1 if offset <= 20 else direction
        d.hand_to(start[0] + offset, start[1])
        offsets.add(offset)
        columns = vertical_axis(d, plot, width)
        if len(columns) == 1 and columns[0] - axis in offsets:
            followed.add(columns[0] - axis)
    d.screenshot("during the drag")
    # The drag ends to the right of where it began, so that the pan uncovers a strip at the left.
    while offset < 120:
        offset += 3
        d.hand_to(start[0] + offset, start[1])
    d.button_up()
    d.move(left + width + 200, top + height + 200)
    d.wait(lambda: vertical_axis(d, plot, width) == [axis + offset] and curves_at_both_edges(d, plot, width, height),
           "the picture of the view where the drag ended", timeout=120)
    after = settled_screen(d, plot)
    d.screenshot("after the drag")

    # A fresh picture of the same view: the grid on and off again.
    grid = lambda p: p == (128, 128, 128)
    plot_menu(d, "Gitter")
    d.move(left + width + 200, top + height + 200)
    d.wait(lambda: d.count(plot, grid) > 1000, "the grid to be drawn", timeout=120)
    plot_menu(d, "Gitter")
    d.move(left + width + 200, top + height + 200)
    d.wait(lambda: screen_of(d, plot) == after, "a fresh picture of the view, the same as after the drag", timeout=120)


@journey
def windows(d):
    d.start_korvex()
    main = d.find_main()
    plot, parameters = d.find(PLOT), d.find("Variablen")
    check(d.window_type(main)[0] == "_NET_WM_WINDOW_TYPE_NORMAL", f"the formula window is {d.window_type(main)}")
    check(d.transient_for(main) is None, "the formula window belongs to another window")
    check("_NET_WM_STATE_SKIP_TASKBAR" not in d.state(main), "the formula window has no taskbar entry")
    check("_NET_WM_ACTION_MINIMIZE" in d.allowed_actions(main), "the formula window cannot be minimised")
    check(d.has_property(main, "_NET_WM_ICON"), "the formula window has no icon")
    for window in (plot, parameters):
        check(d.transient_for(window) is None, "the plot or parameter window belongs to another window")
        check("_NET_WM_STATE_SKIP_TASKBAR" in d.state(window), "the plot or parameter window has a taskbar entry")
    # The screen has room: no window covers another.
    frames = {name: frame(d, window) for name, window in (("formula", main), ("plot", plot), ("parameters", parameters))}
    for one, other in (("formula", "plot"), ("formula", "parameters"), ("plot", "parameters")):
        check(not overlap(frames[one], frames[other]), f"the {one} window covers the {other} window: {frames}")

    # Clicking a window brings it to the front, also the formula window over the plot window.
    left, top, _, _ = d.geometry(main)
    d._xdotool("windowmove", "--sync", plot, left + 100, top + 60)
    d.activate(plot)
    d.wait(lambda: stacking(d)[-1] == plot, "the plot window in front")
    d.click_in(main, 12, menu_bar_height(d) + 60)
    d.wait(lambda: stacking(d)[-1] == main, "the formula window in front after a click")
    check(stacking(d).index(main) > stacking(d).index(plot), "the plot window stays above the formula window")
    d.click_in(parameters, 20, 125)  # beside the fields, on the label "Startwert:"
    d.wait(lambda: stacking(d)[-1] == parameters, "the parameter window in front after a click")
    d.click_in(plot, 300, 300)
    d.wait(lambda: stacking(d)[-1] == plot, "the plot window in front after a click")

    # Minimising the formula window minimises all three; restoring it brings them back.
    d._xdotool("windowminimize", "--sync", main)
    for window in (main, plot, parameters):
        d.wait(lambda: "_NET_WM_STATE_HIDDEN" in d.state(window), "every window minimised")
    d._xdotool("windowactivate", "--sync", main, check=False)
    d.wait(lambda: all(d.find(title) for title in (TITLE, PLOT, "Variablen"))
           and not any("_NET_WM_STATE_HIDDEN" in d.state(w) for w in (main, plot, parameters)),
           "every window back after restoring the formula window")

    # The plot window minimised alone has no taskbar entry to come back from: the formula window's
    # menu bar brings it back.
    d._xdotool("windowminimize", "--sync", plot)
    d.wait(lambda: "_NET_WM_STATE_HIDDEN" in d.state(plot), "the plot window minimised")
    menu_command(d, "alt+a", "r")
    d.wait(lambda: d.find(PLOT) and "_NET_WM_STATE_HIDDEN" not in d.state(plot), "the minimised plot window back")

    enter_formula(d, "a*x")
    d.close(plot)
    d.gone(PLOT)
    d.close(parameters)
    d.gone("Variablen")
    d.expect_running("after the plot and parameter windows were closed")
    menu_of_main(d, "Renderoutput zeigen")
    plot = d.window(PLOT)
    check("_NET_WM_STATE_SKIP_TASKBAR" in d.state(plot), "the plot window shown again has a taskbar entry")
    menu_of_main(d, "Variablen zeigen")
    d.window("Variablen")
    d.wait(lambda: d.count(d.find(PLOT), saturated) > 1000, "the shown plot window's curves")

    d.close(main)
    status = d.wait_exit()
    check(status == 0, f"korvex ended with status {status}\n{d.korvex_output()}")


def edit_menu_entries(d):
    return menu_bar_entry_names(d, "Bearbeiten")


def open_row_editor(d, open_it):
    """Opens the formula of a row for editing in its cell with `open_it` and returns the field,
    known by the event of its showing."""
    from gi.repository import GLib
    d.shown.clear()
    open_it()

    def editor():
        for source in reversed(d.shown):
            try:
                if source.get_name() == "Formel bearbeiten" and d._showing(source):
                    return source
            except GLib.Error:
                continue  # gone already
        return None

    return d.wait(editor, "the formula open for editing in its row")


def select_formula(d, text):
    d.press(text, "table cell", within=TITLE)


@journey
def undo_redo(d):
    d.start_korvex()
    plot = d.find(PLOT)
    for text in ("1", "2"):
        enter_formula(d, text)
    d.wait(lambda: formula_rows(d) == ["1", "2"], "the two rows")
    both = settled_screen(d, plot)
    check("Rückgängig: Formel hinzufügen" in edit_menu_entries(d), "the menu does not name the step to undo")

    # A delete, undone and redone, by Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y.
    select_formula(d, "1")
    d.key("Delete")
    d.wait(lambda: formula_rows(d) == ["2"], "the list without the first row")
    check("Rückgängig: Formel löschen" in edit_menu_entries(d), "the menu does not name the delete")
    without = settled_screen(d, plot)
    d.key("ctrl+z")
    d.wait(lambda: formula_rows(d) == ["1", "2"], "the deleted row back")
    d.wait(lambda: screen_of(d, plot) == both, "the picture with both lines again")
    check("Wiederholen: Formel löschen" in edit_menu_entries(d), "the menu does not name the step to redo")
    d.key("ctrl+shift+z")
    d.wait(lambda: formula_rows(d) == ["2"], "the row deleted again by Ctrl+Shift+Z")
    d.wait(lambda: screen_of(d, plot) == without, "the picture without the first line again")
    d.key("ctrl+z")
    d.wait(lambda: formula_rows(d) == ["1", "2"], "the deleted row back once more")
    d.key("ctrl+y")
    d.wait(lambda: formula_rows(d) == ["2"], "the row deleted again by Ctrl+Y")
    d.key("ctrl+z")
    d.wait(lambda: formula_rows(d) == ["1", "2"], "the row back for the edit")

    # An edit in the row, undone and redone; the row keeps its colour.
    select_formula(d, "2")
    open_row_editor(d, lambda: d.key("F2"))
    d.key("ctrl+a")
    d.type("3")
    d.key("Return")
    d.wait(lambda: formula_rows(d) == ["1", "3"], "the edited row")
    edited = settled_screen(d, plot)
    check(edited != both, "the edit did not change the picture")
    d.key("ctrl+z")
    d.wait(lambda: formula_rows(d) == ["1", "2"], "the edit undone")
    d.wait(lambda: screen_of(d, plot) == both, "the picture before the edit")
    d.key("ctrl+y")
    d.wait(lambda: formula_rows(d) == ["1", "3"], "the edit redone")
    d.wait(lambda: screen_of(d, plot) == edited, "the picture of the edit again")
    ox, oy = plot_origin(d)
    d.wait(lambda: near(d.pixels(plot), ox + 120, oy - 150, lambda p: p == (255, 0, 0)),
           "the edited line y = 3 in the row's red")


@journey
def editing_in_row(d):
    d.start_korvex()
    plot = d.find(PLOT)
    enter_formula(d, "x^2")
    d.wait(lambda: formula_rows(d) == ["x^2"], "the row")
    picture = settled_screen(d, plot)

    # A double-click opens the formula; a formula with an error shows the message, and the text
    # stays in the cell for correction; Escape leaves the row as it was.
    left, top = d.centre(d.control("x^2", "table cell", within=TITLE))
    d.move(left, top)
    editor = open_row_editor(d, lambda: d._xdotool("click", "--repeat", "2", "--delay", "80", "1"))
    d.key("ctrl+a")
    d.type("x^+")
    d.key("Return")
    box = wait_message_box(d)
    d.screenshot("error")
    dismiss(d, box, "Return")
    check(editor.get_text(0, -1) == "x^+", f"the cell lost the text to correct: {editor.get_text(0, -1)!r}")
    d.key("Escape")
    d.wait(lambda: formula_rows(d) == ["x^2"], "the row unchanged after Escape")
    d.holds(lambda: screen_of(d, plot) == picture, "the picture changed after Escape")

    # F2 opens it too; Escape after typing leaves the row as it was.
    open_row_editor(d, lambda: d.key("F2"))
    d.key("ctrl+a")
    d.type("x^3")
    d.key("Escape")
    d.wait(lambda: formula_rows(d) == ["x^2"], "the row unchanged after typing and Escape")
    d.holds(lambda: screen_of(d, plot) == picture and not message_boxes(d), "Escape changed the picture")

    # Enter takes a correct formula in place.
    open_row_editor(d, lambda: d.key("F2"))
    d.key("ctrl+a")
    d.type("x^3")
    d.key("Return")
    d.wait(lambda: formula_rows(d) == ["x^3"], "the row with the new formula")
    d.wait(lambda: screen_of(d, plot) != picture, "the picture of the new formula")
    check(len(formula_rows(d)) == 1, "the edit added a row")


def popups(d):
    """The windows on the screen that the window manager does not manage and that are large enough to
    be a menu: Qt marks the type of a menu's window only now and then."""
    from Xlib import X
    found = set()
    for child in d.x.screen().root.query_tree().children:
        try:
            if child.get_attributes().map_state == X.IsViewable and child.get_attributes().override_redirect:
                size = child.get_geometry()
                if size.width > 40 and size.height > 20:
                    found.add(child.id)
        except Exception:
            continue  # gone since the tree was read
    return found


def menu_command(d, mnemonic, *letters):
    """Opens a menu of the menu bar by its mnemonic and, once it is open, chooses an entry by its own."""
    # A window that was just shown or minimised moves the focus too: the formula window must be the
    # active one, and stay it.
    def active():
        d.activate(d.find_main())
        d.settle(0.3)
        return d.active_title() == TITLE

    before = popups(d)
    # Alt is held a moment before the letter, as a person does: Qt may not yet know of Alt when the
    # letter comes at once, the first time after the start. The window manager names the formula
    # window active a moment before the keyboard's focus follows on a busy machine, and keys sent in
    # between go to the window before: as a person would, the journey presses them again when the
    # menu does not open.
    modifier, key = mnemonic.split("+")
    for attempt in range(4):
        d.wait(active, "the formula window to be active")
        d._xdotool("keydown", modifier)
        d.settle(0.1)
        d.key(key)
        d._xdotool("keyup", modifier)
        try:
            menu = d.wait(lambda: popups(d) - before, f"the menu of {mnemonic} to open", timeout=8.0)
            break
        except JourneyFailed:
            if attempt == 3:
                raise
    # Further letters choose in the submenus the letters before them open.
    for letter in letters:
        d.key(letter)
    d.wait(lambda: not (popups(d) - before), f"the menu of {mnemonic} to close")


def menu_bar_entries(d, title):
    """The entries of a menu of the menu bar, read from the accessibility tree, opened or not."""
    item = d.control(title, "menu item", within=TITLE)
    return list(d._children(item.get_child_at_index(0)))


def menu_bar_entry_names(d, title):
    return [entry.get_name() for entry in menu_bar_entries(d, title)]


def checked(d, title, name):
    """Whether an entry of the menu bar shows a check mark."""
    for entry in menu_bar_entries(d, title):
        if entry.get_name() == name:
            return entry.get_state_set().contains(Atspi.StateType.CHECKED)
    raise JourneyFailed(f"the menu {title} has no entry {name!r}")


@journey
def menu_bar(d):
    """Every command of the menu bar, reached by its standard shortcut or, where it has none, by its
    menu's mnemonics."""
    d.start_korvex()
    plot = d.find(PLOT)
    main = d.find_main()
    names = {menu: menu_bar_entry_names(d, menu) for menu in ("Datei", "Bearbeiten", "Ansicht", "Hilfe")}
    expected = {"Datei": ["Neu", "Öffnen …", "Zuletzt geöffnet", "Speichern", "Speichern unter …", "Bild speichern …", "Druckvorschau",
                          "Drucken …", "Beenden"],
                "Bearbeiten": ["Rückgängig", "Wiederholen", "Formel bearbeiten", "Formel löschen"],
                "Ansicht": ["Renderoutput", "Variablen", "Gitter", "Ableitung zeigen", "Extrema zeigen",
                            "Ortskurve der Extrema", "Sprünge auslassen", "Legende", "Reset", "Zurück"],
                "Hilfe": ["About"]}
    for menu, entries in expected.items():
        shown = [name for name in names[menu] if name]
        check(shown == entries, f"the menu {menu} shows {shown}")

    enter_formula(d, "x^2-1")
    picture = settled_screen(d, plot)
    # The plot's switches, by mnemonic: each changes the picture and shows its check mark, which the
    # plot's right-click menu mirrors.
    for key, name, start in (("g", "Gitter", False), ("l", "Ableitung zeigen", False), ("e", "Extrema zeigen", True),
                             ("o", "Ortskurve der Extrema", False), ("s", "Sprünge auslassen", False),
                             ("n", "Legende", False)):
        check(checked(d, "Ansicht", name) == start, f"{name} starts {'un' if start else ''}checked")
        d.activate(main)
        menu_command(d, "alt+a", key)
        d.wait(lambda: checked(d, "Ansicht", name) != start, f"the check mark of {name} to turn")
    d.wait(lambda: screen_of(d, plot) != picture, "the picture to change with the switches")
    # Reset after a pan brings the origin back to the centre.
    d.activate(main)
    _, _, width, height = d.geometry(plot)
    left, top, _, _ = d.geometry(plot)
    d.drag((left + 200, top + 200), (left + 260, top + 240))
    centred = lambda: all(abs(a - b) <= 1 for a, b in zip(plot_origin(d), (width / 2, height / 2)))
    d.wait(lambda: not centred(), "the pan")
    d.activate(main)
    menu_command(d, "alt+a", "t")
    d.wait(centred, "the origin back in the centre after Reset")

    # Renderoutput and Variablen bring closed windows back.
    d.close(plot)
    d.gone(PLOT)
    d.close(d.find("Variablen"))
    d.gone("Variablen")
    d.activate(main)
    menu_command(d, "alt+a", "r")
    d.window(PLOT)
    d.wait(lambda: d.active_title().startswith("Renderoutput"), "the plot window shown again to be active")
    d.activate(main)
    menu_command(d, "alt+a", "v")
    d.window("Variablen")

    # Datei: Bild speichern and Druckvorschau by mnemonic, Drucken by Ctrl+P, Öffnen by Ctrl+O and
    # Speichern unter by Ctrl+Shift+S (Neu and Speichern have journeys of their own).
    for keys, title, close in ((("alt+d", "b"), "Bild speichern", "Escape"), (("alt+d", "v"), "Druckvorschau", "Return"),
                               (("ctrl+p",), "Drucken", "Escape"), (("ctrl+o",), "Öffnen", "Escape"),
                               (("ctrl+shift+s",), "Speichern unter", "Escape")):
        d.activate(main)
        if len(keys) == 2:
            menu_command(d, *keys)
        else:
            d.key(*keys)
        window = d.window(title)
        d.activate(window)
        d.key(close)
        d.gone(title)
        d.expect_running(f"after {title}")

    # Bearbeiten: F2 edits, Delete (from the menu's own shortcut, with the focus outside the list)
    # deletes, Ctrl+Z and Ctrl+Shift+Z undo and redo; Formel löschen and bearbeiten by mnemonic too.
    select_formula(d, "x^2-1")
    open_row_editor(d, lambda: d.key("F2"))
    d.key("ctrl+a")
    d.type("x")
    d.key("Return")
    d.wait(lambda: formula_rows(d) == ["x"], "the formula edited after F2")
    select_formula(d, "x")
    d.press("lange Variablen", "check box", within=TITLE)
    d.press("lange Variablen", "check box", within=TITLE)
    d.key("Delete")
    d.wait(lambda: formula_rows(d) == [], "the formula deleted by the menu's Delete")
    d.key("ctrl+z")
    d.wait(lambda: formula_rows(d) == ["x"], "the delete undone by Ctrl+Z")
    d.key("ctrl+shift+z")
    d.wait(lambda: formula_rows(d) == [], "the delete redone by Ctrl+Shift+Z")
    d.activate(main)
    menu_command(d, "alt+b", "r")
    d.wait(lambda: formula_rows(d) == ["x"], "the delete undone from the menu")
    menu_command(d, "alt+b", "w")
    d.wait(lambda: formula_rows(d) == [], "the delete redone from the menu")
    d.key("ctrl+z")
    d.wait(lambda: formula_rows(d) == ["x"], "the row back")
    select_formula(d, "x")
    open_row_editor(d, lambda: menu_command(d, "alt+b", "b"))
    d.key("Escape")
    menu_command(d, "alt+b", "l")
    d.wait(lambda: formula_rows(d) == [], "the formula deleted from the menu")

    # Hilfe: About by F1 and by mnemonic.
    for keys in (("F1",), ("alt+h", "a")):
        d.activate(main)
        if len(keys) == 2:
            menu_command(d, *keys)
        else:
            d.key(*keys)
        d.wait(lambda: about_windows(d), f"the about window from {keys}")
        d.key("Escape")
        d.wait(lambda: not about_windows(d), "the about window to close")

    # Beenden by Ctrl+Q ends the program.
    d.activate(main)
    d.key("ctrl+q")
    status = d.wait_exit()
    check(status == 0, f"korvex ended with status {status}\n{d.korvex_output()}")


@journey
def printer_queue(d):
    """A page goes to the printer chosen in the print dialog: a queue of a printer service that the
    journey starts itself. Abbrechen while a large family is printed leaves no job and no sheet."""
    from printService import PrintService, Unavailable
    try:
        service = PrintService().__enter__()
    except Unavailable as reason:
        print(f"journey printer_queue skipped: {reason}")
        sys.exit(77)
    try:
        d.start_korvex({"CUPS_SERVER": service.socket})
        enter_formula(d, "a*x")

        def print_to_queue():
            plot_menu(d, "drucken")
            dialog = d.window("Drucken")
            d.screenshot("print dialog")
            d.activate(dialog)
            d.key("Return")
            d.gone("Drucken")

        print_to_queue()
        printed = service.wait_printed(1)
        check(len(printed) == 1, f"{len(printed)} sheets for one page")
        # The printer's driver embeds the fonts anew, without their character codes: the header is
        # read as black dots at the top of the sheet.
        page = page_image(printed[0], 50)
        header = [p for row in page[: len(page) // 12] for p in row if max(p) < 200]
        check(header and all(max(p) - min(p) < 40 for p in header), "the header is not black")
        info = subprocess.run(["pdfinfo", printed[0]], capture_output=True, text=True).stdout
        check(re.search(r"Pages:\s+1\n", info) and "595 x 842" in info, f"not one A4 sheet:\n{info}")
        check(sum(saturated(p) for row in page for p in row) > 200, "no curves on the printed page")
        check(not os.path.exists(os.path.join(d.home, "Korvex.pdf")), "the page went to a file, not the queue")
        first_job = service.jobs("completed")[0]

        enter_formula(d, "sin(a*x)/a")
        sweep_first_parameter(d, "-500", "500", "1")
        print_to_queue()
        cancel_progress(d, "printing")

        # A small page after the cancelled one: the queue's next job must be that page.
        sweep_first_parameter(d, "1", "2", "1")
        print_to_queue()
        printed = service.wait_printed(2)
        jobs = service.jobs("completed")
        check(jobs == [first_job, first_job + 1] and not service.jobs("not-completed"),
              f"the cancelled page reached the queue: jobs {jobs}")
        check(len(printed) == 2, f"{len(printed)} sheets for two pages")
        d.expect_running("after printing to the queue")
    finally:
        service.__exit__(None, None, None)


@journey
def tooltip_beside_other_windows(d):
    """The plot's tooltip comes while the formula or the parameter window is the active one."""
    d.start_korvex()
    enter_formula(d, "x^2-1")
    plot = d.find(PLOT)
    left, top, _, _ = d.geometry(plot)
    ox, oy = plot_origin(d)
    for title, window in (("Variablen", d.find("Variablen")), (TITLE, d.find_main())):
        d.move(left + ox + 30, top + oy + 150)  # nothing lies there
        d.wait(lambda: not d.tooltip_shown(), "the last tooltip to go")
        d.activate(window)
        d.wait(lambda: d.active_title() == title, f"the window {title!r} to be active")
        d.move(left + ox + 100, top + oy - 150)  # the curve at (2 | 3)
        d.wait(d.tooltip_shown, f"the tooltip while {title!r} is active", timeout=10)
        d.screenshot(f"tooltip beside {title}")
        check(d.active_title() == title, f"the tooltip took the focus from {title!r}")


@journey
def hover_answers(d):
    """Resting on the crossing of two curves and on an inflection point names each in the tooltip."""
    d.start_korvex()
    for text in ("sin(x)", "cos(x)", "x^3-3*x^2"):
        enter_formula(d, text)
    d.wait(lambda: len(formula_rows(d)) == 3, "the three rows")
    plot = d.find(PLOT)
    left, top, _, _ = d.geometry(plot)
    ox, oy = plot_origin(d)
    points = (
        # sin and cos cross at (pi/4 | sqrt(1/2)).
        ((math.pi / 4, math.sqrt(0.5)),
         r"Schnittpunkt \(0\.78539816339744\d \| 0\.70710678118654\d\)\nf\(x\) = sin\(x\)\nf\(x\) = cos\(x\)"),
        # x^3 - 3x^2 turns at (1 | -2).
        ((1, -2), r"Wendepunkt \(1 \| -2\)\nf\(x\) = x\^3-3\*?x\^2"),
    )
    for (x, y), expected in points:
        d.move(left + ox - 150, top + oy + 150)  # nothing lies there
        d.wait(lambda: d.tooltip_text() is None, "the last tooltip to go")
        d.move(left + ox + round(50 * x), top + oy - round(50 * y))
        text = d.wait(d.tooltip_text, f"the tooltip at ({x:.3f} | {y:.3f})", timeout=10)
        d.screenshot(f"tooltip at ({x:.3f} | {y:.3f})")
        check(re.fullmatch(expected, text), f"the tooltip reads {text!r}")


def plot_description(d):
    """The plot window's accessible description: the legend's text while it is shown."""
    try:
        window = next(d.accessibles(PLOT), None)
        return window.get_description() if window is not None else None
    except Exception:  # went while the tree was read
        return None


def white_columns(d, plot):
    """The columns of the plot where white pixels stand: the legend's box, which nothing else paints."""
    pixels = d.pixels(plot)
    return [x for x in range(len(pixels[0])) if any(pixels[y][x] == (255, 255, 255) for y in range(len(pixels)))]


@journey
def legend(d):
    """The legend, turned on in the plot's menu, names each formula and the family's curves, and
    moves to the other corner when the mouse comes onto it."""
    d.start_korvex()
    enter_formula(d, "sin(x)")
    enter_formula(d, "a*x")
    sweep_first_parameter(d, "-2", "2", "1")
    plot = d.find(PLOT)
    left, top, width, height = d.geometry(plot)
    settled_screen(d, plot)
    check(not white_columns(d, plot), "something white in the plot before the legend")
    check(not plot_description(d), f"the plot describes {plot_description(d)!r} before the legend")

    plot_menu(d, "Legende")
    expected = re.compile(r"f\(x\) = sin\(x\)\nf\(x\) = a\*?x\na: -2 … 2\n5 Kurven")
    text = d.wait(lambda: (lambda t: t if t and expected.fullmatch(t) else None)(plot_description(d)),
                  "the legend's text in the plot's description")
    columns = d.wait(lambda: white_columns(d, plot), "the legend's box")
    d.screenshot("legend")
    check(min(columns) > width // 2, f"the legend stands in columns {min(columns)} to {max(columns)}, not on the right")

    # The mouse on the legend, as when it asks about a curve beneath: the legend makes room.
    d.move(left + (min(columns) + max(columns)) // 2, top + 15)
    columns = d.wait(lambda: (lambda c: c if c and max(c) < width // 2 else None)(white_columns(d, plot)),
                     "the legend to move to the left")
    d.screenshot("legend moved")

    plot_menu(d, "Legende")
    d.wait(lambda: not white_columns(d, plot), "the legend to go")
    d.wait(lambda: not plot_description(d), "the description to go with the legend")
    check(text, "the legend had no text")


def mouse_off_plot(d):
    """Puts the mouse on the formula window, away from the plot's tooltips."""
    left, top, _, _ = d.geometry(d.find_main())
    d.move(left + 20, top + 60)


@journey
def zoom_to_box(d):
    """Ctrl+drag marks a box that is drawn while the hand moves and fills the plot when released;
    Alt+Left and Backspace step back through the views to the very first picture."""
    d.start_korvex()
    enter_formula(d, "x^2-1")
    plot = d.find(PLOT)
    left, top, width, height = d.geometry(plot)
    ox, oy = axes_crossing(d)
    mouse_off_plot(d)
    first = settled_screen(d, plot)

    # From (-2 | 2) to (2 | -1).
    x0, y0, x1, y1 = ox - 100, oy - 100, ox + 100, oy + 50
    d._xdotool("keydown", "ctrl")
    try:
        d.button_down(left + x0, top + y0)
        for step in range(1, 9):
            d.hand_to(left + x0 + (x1 - x0) * step // 8, top + y0 + (y1 - y0) * step // 8)
            time.sleep(0.05)
        dark = lambda p: max(p) < 60
        d.wait(lambda: sum(dark(p) for p in d.pixels(plot)[y0][x0 + 5:x1 - 5]) > (x1 - x0) // 4,
               "the box drawn while the mouse is held")
        d.screenshot("box marked")
        d.button_up()
    finally:
        d._xdotool("keyup", "ctrl")

    def world(x, y):
        return caption_world(d, plot, x, y)

    for x, y in ((width // 4, height // 4), (3 * width // 4, 2 * height // 3)):
        expected = (-2 + 4 * x / width, 2 - 3 * y / height)
        d.wait(lambda: all(abs(a - b) <= 2 * 4 / width for a, b in zip(world(x, y), expected)),
               f"pixel {x}/{y} to show ({expected[0]:.3f} | {expected[1]:.3f}) after the zoom")
    mouse_off_plot(d)
    boxed = settled_screen(d, plot)
    check(boxed != first, "the picture did not change with the zoom")

    d.drag((left + 200, top + 200), (left + 260, top + 230))
    mouse_off_plot(d)
    d.wait(lambda: settled_screen(d, plot) not in (boxed, first), "the pan")

    for keys, picture, what in (("alt+Left", boxed, "the zoomed view"), ("BackSpace", first, "the first view")):
        d.activate(plot)
        d.wait(lambda: d.active_title().startswith("Renderoutput"), "the plot window to be active")
        d.key(keys)
        mouse_off_plot(d)
        d.wait(lambda: screen_of(d, plot) == picture, f"{keys} to step back to {what}")
    d.expect_running("after stepping back")


def slider_value(d):
    """The value that the field beside the slider shows, once it is a number."""

    def number():
        try:
            return [float(d.control("Wert", "text", within="Variablen").get_text(0, -1))]
        except ValueError:
            return None

    return d.wait(number, "a number beside the slider")[0]


def on_slider(d, start, end, step):
    """a·x with a on a slider over the range; returns the plot, its origin and the slider."""
    d.start_korvex()
    enter_formula(d, "a*x")
    sweep_first_parameter(d, start, end, step)
    d.press("Regler", "radio button", within="Variablen")
    slider = d.control("Schieberegler", "slider", within="Variablen")
    d.wait(lambda: slider.get_state_set().contains(Atspi.StateType.ENABLED), "the slider to be enabled")
    plot = d.find(PLOT)
    origin = plot_origin(d)
    # Away from the plot, whose tooltip would cover the lines.
    left, top, width, height = d.geometry(plot)
    d.move(left + width + 200, top + height + 200)
    return plot, origin, slider


def line_at(d, plot, origin, a):
    """Whether the plot shows a line a·x at x = 1 and x = -1 (50 pixels per unit), away from the axes
    for the ranges of the sliders here: a single line in the formula's black, or a family's member."""
    ox, oy = origin
    pixels = d.pixels(plot)
    rise = round(50 * a)
    drawn = lambda pixel: saturated(pixel) or max(pixel) < 100
    return near(pixels, ox + 50, oy - rise, drawn, 2) and near(pixels, ox - 50, oy + rise, drawn, 2)


@journey
def dragging_a_slider(d):
    """A parameter on its slider draws one curve; the curve follows a drag of the slider, its keys
    and a value typed beside it."""
    plot, origin, slider = on_slider(d, "1", "3", "0.01")
    d.wait(lambda: slider_value(d) == 1, "the slider at the start of the range")
    # The family of 201 lines filled the plot between a = 1 and 3; the line at a = 1 is left.
    d.wait(lambda: line_at(d, plot, origin, 1) and not line_at(d, plot, origin, 2),
           "the family to go for the one line of the slider")

    box = slider.get_extents(Atspi.CoordType.SCREEN)
    x, y = box.x + 4, box.y + box.height // 2
    d.drag((x, y), (x + 60, y))
    value = slider_value(d)
    check(value > 1.3, f"dragging the slider to the right gave {value}")
    d.wait(lambda: line_at(d, plot, origin, value), f"the line for a = {value}")
    check(not line_at(d, plot, origin, 1), "the line at a = 1 stayed")
    d.screenshot("dragged")

    # The slider has the keyboard after the drag.
    d.key("Right")
    d.wait(lambda: abs(slider_value(d) - (value + 0.01)) < 1e-9, "the arrow key to move by one step")
    d.key("Prior")
    d.wait(lambda: abs(slider_value(d) - (value + 0.21)) < 1e-9, "Page Up to move by a tenth of the range")

    d.press("Wert", "text", within="Variablen")
    d.key("ctrl+a")
    d.type("2.5")
    d.key("Return")
    d.wait(lambda: line_at(d, plot, origin, 2.5), "the line for the typed value 2.5")
    check(not line_at(d, plot, origin, value + 0.21), "the line of the slider's last place stayed")
    d.press("Wert", "text", within="Variablen")
    d.key("ctrl+a")
    d.type("7")
    d.key("Return")
    d.wait(lambda: slider_value(d) == 3, "a value beyond the range to be held at its end")


@journey
def animating_a_slider(d):
    """"Abspielen" runs the slider's value through its range while the plot follows; "Anhalten"
    leaves it where it stands."""
    plot, origin, _ = on_slider(d, "1", "3", "0.1")
    seen = set()
    d.press("Abspielen", "push button", within="Variablen")
    d.control("Anhalten", "push button", within="Variablen")
    d.wait(lambda: seen.add(slider_value(d)) or len(seen) >= 5, "the value to change while playing")
    d.press("Anhalten", "push button", within="Variablen")
    d.control("Abspielen", "push button", within="Variablen")
    value = slider_value(d)
    d.holds(lambda: slider_value(d) == value, "the value moved after the animation stopped", seconds=1.5)
    d.wait(lambda: line_at(d, plot, origin, value), f"the line for a = {value}, where the animation stopped")
    d.screenshot("stopped")


@journey
def zooming_at_300_percent(d):
    """Zooming in on a 300 % desktop stops at the view's limits without a message."""
    d.start_korvex({"QT_SCALE_FACTOR": "3"})
    enter_formula(d, "x^2")
    plot = d.find(PLOT)
    # The screen has no room for the windows side by side at 300 %: the plot comes to the front.
    d.activate(plot)
    left, top, width, height = d.geometry(plot)
    # Each notch moves the point halfway to the mouse, 64 logical pixels, to the centre; the centre's
    # world x goes to 64 / 50 (1 + 0.8 + 0.4 + 0.2) / 0.9 = 3.4, so that at the scale 2.5E8 the
    # origin lies 8.5E8 logical pixels out: beyond the 32-bit range at three device pixels a
    # logical one.
    d.wheel(left + width // 2 + 3 * 128, top + height // 2, 40)
    d.holds(lambda: not message_boxes(d), "a message box came while zooming in", seconds=2)
    d.expect_running("after zooming in at 300 %")
    # The view went far in: the caption, in logical pixels, shows the world 50 of them apart.
    def world_x(x):
        d.move(left + 3 * x, top + 300)
        pattern = re.compile(rf"Renderoutput \({x}/100\) \(([-0-9.E+]+)/[-0-9.E+]+\)")
        caption = d.wait(lambda: pattern.fullmatch(d._xdotool("getwindowname", plot).strip()),
                         f"the caption for pixel {x}/100")
        return float(caption.group(1))
    scale = 50 / (world_x(150) - world_x(100))
    check(scale > 1E6, f"the scale is only {scale} pixels a unit")


# ---- plot files and the session -----------------------------------------------------------------
MAIN = Desktop.MAIN_TITLE


def main_formula_rows(d):
    """The formulas of the list, whatever file the formula window's title names."""
    return d.cell_texts(MAIN)[::4]


def main_title(d):
    return d.visible_windows().get(d.find_main(), "")


def plot_state(d):
    """What a plot shows: the formula list, the parameter list and the settled picture, with the
    plot window in front of the windows that may overlap it."""
    plot = d.find(PLOT)
    d.activate(plot)
    return main_formula_rows(d), parameter_rows(d), settled_screen(d, plot)


def differing_pixels(d, window, first, second):
    """Where two screens of the window differ: the count of pixels and their bounding box."""
    width = d.geometry(window)[2]
    places = [i // 4 for i in range(0, min(len(first), len(second)), 4) if first[i:i + 4] != second[i:i + 4]]
    if not places:
        return f"sizes {len(first)} and {len(second)}"
    xs, ys = [p % width for p in places], [p // width for p in places]
    return f"{len(places)} pixels in x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}"


def choose_file(d, dialog_title, path):
    """Types the path into the program's file dialog and takes it."""
    d.window(dialog_title)
    d.key("ctrl+a")
    d.type(path)
    d.key("Return")
    d.gone(dialog_title)


def close_korvex(d):
    d.close(d.find_main())
    status = d.wait_exit()
    check(status == 0, f"korvex ended with status {status}\n{d.korvex_output()}")


@journey
def plot_file_round_trip(d):
    # The formulas come from the command line, in their order.
    d.start_korvex(arguments=("--neu", "-e", "sin(a x)/a", "-e", "x^2 - 1"))
    d.wait(lambda: len(main_formula_rows(d)) == 2, "the two formulas of the command line")
    sweep_first_parameter(d, "-3", "3", "0.5")
    plot_menu(d, "Gitter")
    plot_menu(d, "Sprünge auslassen")
    plot = d.find(PLOT)
    left, top, width, height = d.geometry(plot)
    d.drag((left + width // 2, top + height // 2), (left + width // 2 + 60, top + height // 2 - 40))
    saved = plot_state(d)

    # Ctrl+S on a plot without a file asks where to save it.
    path = os.path.join(d.home, "sinus.korvex")
    d.activate(d.find_main())
    d.key("ctrl+s")
    choose_file(d, "Speichern unter", path)
    d.wait(lambda: main_title(d) == f"sinus.korvex – {TITLE}", "the title to name the file")
    with open(path, encoding="utf-8") as file:
        content = json.load(file)
    check(content["korvex"] == 1 and len(content["formulas"]) == 2, f"the file holds {content}")
    # A change marks the title, and taking it back takes the mark back.
    plot_menu(d, "Gitter")
    d.wait(lambda: main_title(d) == f"sinus.korvex* – {TITLE}", "the mark of an unsaved change")
    plot_menu(d, "Gitter")
    d.wait(lambda: main_title(d) == f"sinus.korvex – {TITLE}", "the mark to go with the change")
    # Ctrl+S saves to the same file without asking.
    enter_formula(d, "cos(x)")
    d.wait(lambda: main_title(d) == f"sinus.korvex* – {TITLE}", "the mark of a new formula")
    d.key("ctrl+s")
    d.wait(lambda: main_title(d) == f"sinus.korvex – {TITLE}", "the mark to go after saving")
    saved = plot_state(d)
    close_korvex(d)

    d.start_korvex(arguments=("--neu", path))
    check(main_title(d) == f"sinus.korvex – {TITLE}", f"the title is {main_title(d)!r}")
    rows, parameters, picture = plot_state(d)
    check(rows == saved[0], f"the formulas are {rows}, saved were {saved[0]}")
    check(parameters == saved[1], f"the parameters are {parameters}, saved were {saved[1]}")
    if picture != saved[2]:
        d.screenshot("opened")
        raise JourneyFailed("the opened plot's picture differs from the saved one: " +
                            differing_pixels(d, d.find(PLOT), picture, saved[2]))

    # "Neu" empties the plot; "Zuletzt geöffnet" brings the file back.
    d.activate(d.find_main())
    d.key("ctrl+n")
    d.wait(lambda: main_title(d) == TITLE and main_formula_rows(d) == [], "an empty plot after Neu")
    menu_command(d, "alt+d", "z", "1")
    d.wait(lambda: main_title(d) == f"sinus.korvex – {TITLE}", "the file opened from Zuletzt geöffnet")
    check(plot_state(d)[:2] == saved[:2], "the file's lists are back")


@journey
def session_restored(d):
    # An empty state folder starts as the program always did.
    d.start_korvex(arguments=())
    check(main_formula_rows(d) == [] and main_title(d) == TITLE, "a first start shows a plot")
    enter_formula(d, "a x^2 - 2")
    sweep_first_parameter(d, "1", "3", "1")
    plot_menu(d, "Ableitung zeigen")
    plot, parameters = d.find(PLOT), d.find("Variablen")
    first = d.geometry(plot)
    d._xdotool("windowmove", "--sync", plot, 700, 420)
    d._xdotool("windowmove", "--sync", parameters, 60, 650)
    d.wait(lambda: d.geometry(plot) != first, "the plot window to move")
    places = {title: d.geometry(d.find(title)) for title in (PLOT, "Variablen")}
    places["main"] = d.geometry(d.find_main())
    kept = plot_state(d)
    close_korvex(d)
    session = os.path.join(d.home, ".local", "share", "korvex", "session.korvex")
    check(os.path.exists(session), "no session was kept")

    d.start_korvex(arguments=())
    d.wait(lambda: {title: d.geometry(d.find(title)) for title in (PLOT, "Variablen")} |
           {"main": d.geometry(d.find_main())} == places, "the windows at their places")
    restored = plot_state(d)
    check(restored[:2] == kept[:2], f"the session came back as {restored[:2]}, kept was {kept[:2]}")
    if restored[2] != kept[2]:
        d.screenshot("restored")
        raise JourneyFailed("the restored plot's picture differs from the kept one: " +
                            differing_pixels(d, d.find(PLOT), restored[2], kept[2]))

    # Neu (Ctrl+N) empties the plot; --neu starts empty whatever the session holds.
    d.activate(d.find_main())
    d.key("ctrl+n")
    d.wait(lambda: main_formula_rows(d) == [] and [row[0] for row in parameter_rows(d)] == ["x"],
           "Neu to empty the lists")
    enter_formula(d, "x")
    close_korvex(d)
    d.start_korvex()
    check(main_formula_rows(d) == [], "--neu opened the session")


@journey
def broken_plot_file(d):
    d.start_korvex()
    enter_formula(d, "sin(a x)")
    before = plot_state(d)
    title = main_title(d)
    broken = {
        "neuer.korvex": '{"korvex": 2, "formulas": []}',
        "formel.korvex": json.dumps({"korvex": 1, "formulas": [
            {"text": "x^2", "longVariables": False, "checked": True, "color": "clRed"},
            {"text": "2+*3", "longVariables": False, "checked": True, "color": "clRed"}],
            "parameters": [],
            "view": {"originX": 0, "originY": 0, "scaleX": 50, "scaleY": -50, "gridX": 50, "gridY": 50,
                     "zoomSteps": 0, "centered": True},
            "toggles": {"grid": True, "derivatives": False, "extrema": True, "doubleBuffer": True,
                        "simpleZoom": False, "extremaLocus": False, "skipJumps": False}}),
        "kaputt.korvex": '{"korvex": 1,\n  "formulas": [\n',
    }
    for name, text in broken.items():
        path = os.path.join(d.home, name)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)
        d.activate(d.find_main())
        d.key("ctrl+o")
        choose_file(d, "Öffnen", path)
        box = wait_message_box(d)
        check(d.transient_for(box) == d.find_main(), "the message does not belong to the formula window")
        d.wait(lambda: any(path in (node.get_name() or "") for node in d.accessibles(TITLE)),
               f"the message to name {path}")
        d.holds(lambda: len(message_boxes(d)) == 1, "a second message box came")
        dismiss(d, box, "Return")
        check(plot_state(d) == before, f"opening {name} changed the plot")
        check(main_title(d) == title, f"opening {name} changed the title to {main_title(d)!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--korvex", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--screenshots")
    parser.add_argument("journey", choices=sorted(journeys))
    options = parser.parse_args()
    with Desktop(os.path.abspath(options.korvex), options.screenshots, options.journey) as d:
        d.probe = os.path.abspath(options.probe)
        journeys[options.journey](d)
        if d.running():
            d.close(d.find_main())
            status = d.wait_exit()
            check(status == 0, f"korvex ended with status {status}\n{d.korvex_output()}")
    print(f"journey {options.journey}: passed")


if __name__ == "__main__":
    main()
