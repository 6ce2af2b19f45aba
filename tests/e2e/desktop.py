"""A real desktop for the end-to-end journeys: Xvfb with the openbox window manager, the real
korvex executable, real input through XTEST (xdotool) and results read from the X server. A session
bus of the desktop's own carries the accessibility tree, through which the journeys find menu
entries and controls by their text and read lists; the clicks and keys stay real input."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

import gi
import Xlib.error
from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402 (the version is chosen first)


class JourneyFailed(AssertionError):
    pass


class Desktop:
    # Room for the windows at twice the pixel density too.
    WIDTH, HEIGHT = 2560, 2048
    # The formula window's title: the application title, after the plot file's name and its mark of
    # unsaved changes.
    MAIN_TITLE = r"(.+ – )?Korvex 0\.13 BETA"

    def __init__(self, korvex, screenshots, name):
        self.korvex = korvex
        self.screenshots = screenshots
        self.name = name
        self.shots = []
        self.home = tempfile.mkdtemp(prefix="korvex-e2e-")
        self.server = None
        self.bus = None
        self.wm = None
        self.app = None
        self.x = None

    # ---- life cycle -------------------------------------------------------------------------
    def __enter__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.WIDTH}x{self.HEIGHT}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise JourneyFailed("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.env = dict(os.environ)
        self.env.update({"DISPLAY": ":" + number.decode().strip(), "HOME": self.home,
                         "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                         "XDG_RUNTIME_DIR": self.home, "QT_QPA_PLATFORM": "xcb",
                         "LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"})
        self.env.pop("QT_SCALE_FACTOR", None)
        # No page of a journey may reach a printer of this machine: the program finds no printer
        # service unless the journey starts one of its own (printService.py).
        self.env["CUPS_SERVER"] = os.path.join(self.home, "no-printer-service")
        self._start_accessibility()
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.x = xdisplay.Display(self.env["DISPLAY"])
        self.wait(lambda: self._wm_running(), "the window manager to start")
        return self

    def _start_accessibility(self):
        """A session bus of the desktop's own: the accessibility bus and its registry start on it
        when first asked for, and end with it."""
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = self.bus.stdout.readline().strip()
        if not address:
            raise JourneyFailed("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # Qt offers its accessibility tree only when asked to, or when a screen reader runs.
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        # The journey reads the tree through the same bus.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["DISPLAY"] = self.env["DISPLAY"]
        Atspi.init()
        # The program answers from its event loop, which a large page being printed visits once a
        # curve: a question waits for the answer rather than fail after the library's 0.8 s.
        Atspi.set_timeout(20000, 20000)
        # Listened for from the start: the program sends only the events that someone listens for,
        # and learns of a new listener only a while later.
        self.shown = []
        self._listener = Atspi.EventListener.new(lambda event: event.detail1 == 1 and self.shown.append(event.source))
        self._listener.register("object:state-changed:showing")

    def __exit__(self, kind, value, trace):
        if kind is not None:
            self.screenshot("failure")
            print(f"journey {self.name} failed; screenshots: {', '.join(self.shots)}")
        else:
            # Only a failing journey leaves its screenshots behind.
            for path in self.shots:
                os.remove(path)
        if self.app and self.app.poll() is None:
            self.app.kill()
            self.app.wait()
        for process in (self.wm, self.bus, self.server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.home, ignore_errors=True)
        return False

    def _wm_running(self):
        root = self.x.screen().root
        atom = self.x.intern_atom("_NET_SUPPORTING_WM_CHECK")
        return root.get_full_property(atom, X.AnyPropertyType) is not None

    def start_korvex(self, extra_env=None, accessible=True, arguments=("--neu",)):
        """Starts the program; without `accessible` it offers no accessibility tree and takes its
        keys straight from the X server, as on a desktop without a screen reader. With --neu, as
        the journeys start it unless they say otherwise, it does not open the session that an
        earlier start in the journey kept (the desktop's home is the journey's own in any case)."""
        env = dict(self.env)
        env.update(extra_env or {})
        if not accessible:
            for name in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "DBUS_SESSION_BUS_ADDRESS"):
                env.pop(name, None)
        self.log = open(os.path.join(self.home, "korvex.log"), "w+")
        self.app = subprocess.Popen([self.korvex, *arguments], env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                    cwd=self.home)
        self.wait(self.find_main, "the formula window")
        self.window("Renderoutput")
        self.window("Variablen")
        self.settle()

    def korvex_output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()

    # ---- waiting ----------------------------------------------------------------------------
    def wait(self, condition, what, timeout=30.0):
        """Polls until the condition holds and returns its value; fails at the deadline."""
        end = time.monotonic() + timeout
        while True:
            self._pump()
            result = condition()
            if result:
                return result
            if time.monotonic() > end:
                raise JourneyFailed(f"timed out waiting for {what}")
            time.sleep(0.05)

    def holds(self, condition, what, seconds=1.0):
        """Checks that the condition holds all the time for a while: the check of something that
        must not happen, such as a second message box. A slow machine makes it miss a late fault,
        never fail on a sound program."""
        end = time.monotonic() + seconds
        while True:
            self._pump()
            if not condition():
                raise JourneyFailed(what)
            if time.monotonic() > end:
                return
            time.sleep(0.05)

    def settle(self, seconds=0.3):
        """Lets the program handle what was sent; X input is asynchronous."""
        self.x.sync()
        time.sleep(seconds)

    def running(self):
        return self.app.poll() is None

    def expect_running(self, why):
        try:
            self.holds(self.running, "", 0.5)
        except JourneyFailed:
            raise JourneyFailed(f"korvex ended ({self.app.returncode}) {why}\n{self.korvex_output()}") from None

    def wait_exit(self, timeout=15.0):
        try:
            return self.app.wait(timeout)
        except subprocess.TimeoutExpired:
            raise JourneyFailed("korvex did not end")

    # ---- windows ----------------------------------------------------------------------------
    def _xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise JourneyFailed(f"xdotool {' '.join(map(str, args))}: {result.stderr.strip()}")
        return result.stdout

    def _property(self, window, name):
        value = window.get_full_property(self.x.intern_atom(name), X.AnyPropertyType)
        return value.value if value else None

    def visible_windows(self):
        """Title of every shown top-level window of korvex that the window manager manages, by id."""
        windows = {}
        for window_id in self._property(self.x.screen().root, "_NET_CLIENT_LIST") or []:
            window = self.x.create_resource_object("window", window_id)
            try:
                pid = self._property(window, "_NET_WM_PID")
                if not pid or pid[0] != self.app.pid or window.get_attributes().map_state != X.IsViewable:
                    continue
                title = self._property(window, "_NET_WM_NAME")
                windows[window_id] = title.decode("utf-8") if title is not None else ""
            except Xlib.error.BadWindow:
                continue  # gone since the list was read
        return windows

    def find(self, title):
        pattern = re.compile(title)
        for window, name in self.visible_windows().items():
            if pattern.fullmatch(name):
                return window
        return None

    def window(self, title, timeout=20.0):
        return self.wait(lambda: self.find(title), f"a window titled {title!r}", timeout)

    def gone(self, title, timeout=10.0):
        self.wait(lambda: self.find(title) is None, f"the window {title!r} to close", timeout)

    def find_main(self):
        """The formula window: the one titled with the application title, after the name of its
        plot file if it has one, that belongs to no other."""
        for window, name in self.visible_windows().items():
            if re.fullmatch(self.MAIN_TITLE, name) and self.transient_for(window) is None:
                return window
        return None

    def tooltip_shown(self):
        """Whether a tooltip window is on the screen."""
        for child in self.x.screen().root.query_tree().children:
            try:
                if child.get_attributes().map_state != X.IsViewable:
                    continue
                if "_NET_WM_WINDOW_TYPE_TOOLTIP" in self.window_type(child.id):
                    return True
            except Xlib.error.BadWindow:
                continue  # gone since the tree was read
        return False

    def tooltip_text(self):
        """The text of korvex's tooltip on the screen, read from the accessibility tree; None without one."""
        try:
            for node in self.accessibles():
                if node.get_role() == Atspi.Role.TOOL_TIP:
                    return node.get_name()
        except GLib.Error:
            pass  # went while the tree was read
        return None

    def has_property(self, window, name):
        atom = self.x.intern_atom(name)
        return self.x.create_resource_object("window", window).get_full_property(atom, X.AnyPropertyType) is not None

    def allowed_actions(self, window):
        atom = self.x.intern_atom("_NET_WM_ALLOWED_ACTIONS")
        value = self.x.create_resource_object("window", window).get_full_property(atom, X.AnyPropertyType)
        return {self.x.get_atom_name(a) for a in (value.value if value else [])}

    def titles(self):
        return sorted(self.visible_windows().values())

    def geometry(self, window):
        """Position and size of a window's client area on the screen."""
        client = self.x.create_resource_object("window", window)
        size = client.get_geometry()
        corner = client.translate_coords(self.x.screen().root, 0, 0)
        return -corner.x, -corner.y, size.width, size.height

    def activate(self, window):
        self._xdotool("windowactivate", "--sync", window, check=False)
        self.settle(0.2)

    def active_title(self):
        window = self._xdotool("getactivewindow", check=False).strip()
        return self._xdotool("getwindowname", window, check=False).strip() if window else ""

    def state(self, window):
        atom = self.x.intern_atom("_NET_WM_STATE")
        value = self.x.create_resource_object("window", window).get_full_property(atom, X.AnyPropertyType)
        return {self.x.get_atom_name(a) for a in (value.value if value else [])}

    def window_type(self, window):
        atom = self.x.intern_atom("_NET_WM_WINDOW_TYPE")
        value = self.x.create_resource_object("window", window).get_full_property(atom, X.AnyPropertyType)
        return [self.x.get_atom_name(a) for a in (value.value if value else [])]

    def transient_for(self, window):
        value = self.x.create_resource_object("window", window).get_wm_transient_for()
        return value.id if value else None

    # ---- the accessibility tree --------------------------------------------------------------
    def _pump(self):
        """Lets the accessibility library take the events that came in."""
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def application(self):
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            child = desktop.get_child_at_index(index)
            try:
                if child is not None and child.get_process_id() == self.app.pid:
                    return child
            except GLib.Error:
                continue
        return None

    @staticmethod
    def _showing(accessible):
        return accessible.get_state_set().contains(Atspi.StateType.SHOWING)

    @staticmethod
    def _children(node):
        for index in range(node.get_child_count()):
            child = node.get_child_at_index(index)
            if child is not None:
                yield child

    def accessibles(self, within=None, into_lists=False):
        """The accessible objects of korvex's shown windows, or of the windows titled `within`, depth
        first, the newest window first; the cells of lists only with `into_lists`. Each object read
        is a call to the program, which answers from its event loop: the walk reads no more than it
        is asked for."""

        def walk(node):
            yield node
            if node.get_role() == Atspi.Role.TABLE and not into_lists:
                return
            for child in self._children(node):
                yield from walk(child)

        application = self.application()
        if application is None:
            return
        for window in reversed(list(self._children(application))):
            try:
                if (within is None or re.fullmatch(within, window.get_name())) and self._showing(window):
                    yield from walk(window)
            except GLib.Error:
                continue  # went while the tree was read

    def control(self, name, role=None, within=None, timeout=30.0):
        """Waits for a shown control with this accessible name (and role) and returns it."""

        def lookup():
            try:
                for node in self.accessibles(within, into_lists=role == "table cell"):
                    if (node.get_name() == name and (role is None or node.get_role_name() == role)
                            and self._showing(node)):
                        return node
            except GLib.Error:
                pass  # went while the tree was read: the next look finds it or not
            return None

        return self.wait(lookup, f"a control named {name!r}" + (f" in {within!r}" if within else ""), timeout)

    @staticmethod
    def centre(accessible):
        box = accessible.get_extents(Atspi.CoordType.SCREEN)
        return box.x + box.width // 2, box.y + box.height // 2

    def press(self, name, role=None, within=None):
        """Clicks the control with this accessible name, as a user does."""
        self.click(*self.centre(self.control(name, role, within)))

    def cell_texts(self, within):
        """The texts of the cells of the lists in a window, row by row."""
        try:
            return [node.get_name() for node in self.accessibles(within, into_lists=True)
                    if node.get_role() == Atspi.Role.TABLE_CELL]
        except GLib.Error:
            return []  # went while the tree was read

    def popup_menu(self, open_menu):
        """Opens a popup menu with `open_menu` and returns it once it is shown. A popup menu belongs
        to no window in the tree; it is known by the event of its showing."""
        self.shown.clear()

        def menu():
            for source in reversed(self.shown):
                try:
                    if source.get_role() == Atspi.Role.POPUP_MENU:
                        return source
                except GLib.Error:
                    continue  # gone already
            return None

        open_menu()
        return self.wait(menu, "the popup menu")

    def menu_entry(self, open_menu, entry):
        """Opens a popup menu with `open_menu` and clicks the entry with this text."""
        menu = self.popup_menu(open_menu)
        for item in self._children(menu):
            if item.get_name() == entry:
                self.click(*self.centre(item))
                return
        raise JourneyFailed(f"the menu has no entry {entry!r}: {[i.get_name() for i in self._children(menu)]}")

    # ---- input ------------------------------------------------------------------------------
    def key(self, *keys, delay=0.15):
        for key in keys:
            self._xdotool("key", "--delay", "30", key)
            self.settle(delay)

    def tap(self, key):
        """A key press and release through XTEST without a helper program: for steering in time."""
        code = self.x.keysym_to_keycode(XK.string_to_keysym(key))
        xtest.fake_input(self.x, X.KeyPress, code)
        xtest.fake_input(self.x, X.KeyRelease, code)
        self.x.sync()

    def type(self, text):
        # "--" ends the options, so that a text like "-2500" is typed.
        self._xdotool("type", "--delay", "20", "--", text)
        self.settle(0.2)

    def move(self, x, y):
        self._xdotool("mousemove", x, y)
        self.settle(0.05)

    def click(self, x, y, button=1):
        self.move(x, y)
        self._xdotool("click", button)
        self.settle()

    def click_in(self, window, x, y, button=1):
        left, top, _, _ = self.geometry(window)
        self.click(left + x, top + y, button)

    def drag(self, start, end, steps=8, button=1):
        self.move(*start)
        self._xdotool("mousedown", button)
        self.settle(0.1)
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(0.05)
        self._xdotool("mouseup", button)
        self.settle()

    def button_down(self, x, y, button=1):
        """Presses a mouse button at (x, y) and holds it, for a drag that the journey steers itself."""
        self.move(x, y)
        xtest.fake_input(self.x, X.ButtonPress, button)
        self.x.sync()

    def button_up(self, button=1):
        xtest.fake_input(self.x, X.ButtonRelease, button)
        self.x.sync()

    def hand_to(self, x, y):
        """Moves the mouse to (x, y) through XTEST at once, as a hand does in a continuous drag."""
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        self.x.sync()

    def wheel(self, x, y, notches):
        self.move(x, y)
        button = 5 if notches < 0 else 4
        for _ in range(abs(notches)):
            self._xdotool("click", button)
            self.settle(0.15)

    def close(self, window):
        """Closes a window as its title bar's close button does (WM_DELETE_WINDOW)."""
        subprocess.run(["wmctrl", "-i", "-c", hex(window)], env=self.env, check=True)
        self.settle()

    # ---- pixels -----------------------------------------------------------------------------
    def screen_bytes(self, window, area):
        """The part (x, y, width, height) of the window's client area as the X server sends it: four
        bytes a pixel, blue, green, red and a pad byte, which is cleared."""
        left, top, _, _ = self.geometry(window)
        x, y, width, height = area
        data = bytearray(self.x.screen().root.get_image(left + x, top + y, width, height, X.ZPixmap,
                                                        0xFFFFFFFF).data)
        data[3::4] = bytes(len(data) // 4)
        return data

    def pixels(self, window, area=None):
        """The window's client area, or the part (x, y, width, height) of it, as rows of (r, g, b),
        read from the screen."""
        if not area:
            area = (0, 0, *self.geometry(window)[2:])
        width, height = area[2], area[3]
        data = self.screen_bytes(window, area)
        stride = width * 4
        rows = []
        for y in range(height):
            row = data[y * stride:(y + 1) * stride]
            rows.append(list(zip(row[2::4], row[1::4], row[0::4])))
        return rows

    def count(self, window, predicate):
        return sum(1 for row in self.pixels(window) for pixel in row if predicate(pixel))

    def screenshot(self, label):
        if not self.screenshots:
            return
        os.makedirs(self.screenshots, exist_ok=True)
        path = os.path.join(self.screenshots, f"{self.name}-{len(self.shots):02d}-{label}.png")
        subprocess.run(["import", "-window", "root", path], env=self.env, capture_output=True)
        self.shots.append(path)
        return path
