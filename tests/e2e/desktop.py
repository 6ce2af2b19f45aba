"""A real desktop for the end-to-end journeys: Xvfb with the openbox window manager, the real
korvex executable, real input through XTEST (xdotool) and results read from the X server."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

import Xlib.error
from Xlib import X, display as xdisplay


class JourneyFailed(AssertionError):
    pass


class Desktop:
    # Room for the windows at twice the pixel density too.
    WIDTH, HEIGHT = 2560, 2048

    def __init__(self, korvex, screenshots, name):
        self.korvex = korvex
        self.screenshots = screenshots
        self.name = name
        self.shots = []
        self.home = tempfile.mkdtemp(prefix="korvex-e2e-")
        self.server = None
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
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.x = xdisplay.Display(self.env["DISPLAY"])
        self.wait(lambda: self._wm_running(), "the window manager to start")
        return self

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
        for process in (self.wm, self.server):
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

    def start_korvex(self, extra_env=None):
        env = dict(self.env)
        env.update(extra_env or {})
        self.log = open(os.path.join(self.home, "korvex.log"), "w+")
        self.app = subprocess.Popen([self.korvex], env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                    cwd=self.home)
        self.window("Korvex 0.13 BETA")
        self.window("Renderoutput")
        self.window("Variablen")
        self.settle()

    def korvex_output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()

    # ---- waiting ----------------------------------------------------------------------------
    def wait(self, condition, what, timeout=20.0):
        end = time.monotonic() + timeout
        while True:
            result = condition()
            if result:
                return result
            if time.monotonic() > end:
                raise JourneyFailed(f"timed out waiting for {what}")
            time.sleep(0.05)

    def settle(self, seconds=0.3):
        """Lets the program handle what was sent; X input is asynchronous."""
        self.x.sync()
        time.sleep(seconds)

    def running(self):
        return self.app.poll() is None

    def expect_running(self, why):
        self.settle(0.5)
        if not self.running():
            raise JourneyFailed(f"korvex ended ({self.app.returncode}) {why}\n{self.korvex_output()}")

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

    def visible_windows(self):
        """Title of every mapped top-level client window of korvex, by window id."""
        output = self._xdotool("search", "--onlyvisible", "--pid", self.app.pid, "--name", ".", check=False)
        windows = {}
        for line in output.split():
            title = self._xdotool("getwindowname", line, check=False).strip()
            windows[int(line)] = title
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
        """The formula window: the one titled with the application title that belongs to no other."""
        for window, name in self.visible_windows().items():
            if name == "Korvex 0.13 BETA" and self.transient_for(window) is None:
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

    # ---- input ------------------------------------------------------------------------------
    def key(self, *keys, delay=0.15):
        for key in keys:
            self._xdotool("key", "--delay", "30", key)
            self.settle(delay)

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
    def pixels(self, window):
        """The window's client area as rows of (r, g, b), read from the screen."""
        left, top, width, height = self.geometry(window)
        root = self.x.screen().root
        image = root.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        return [[(data[(y * width + x) * 4 + 2], data[(y * width + x) * 4 + 1], data[(y * width + x) * 4])
                 for x in range(width)] for y in range(height)]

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
