"""A printer service of the journey's own: a CUPS scheduler with its own configuration folder and
socket, and one queue that writes each job it prints as a PDF file into a folder of the journey
(the cups-pdf backend). Nothing reaches the printers of the machine, and the machine's own
scheduler, if any, is left alone."""

import os
import shutil
import subprocess
import tempfile
import time

QUEUE = "KorvexQueue"
CUPS_PDF_PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"


class Unavailable(Exception):
    """This machine cannot run a scheduler of the journey's own."""


class PrintService:
    def __init__(self):
        self.folder = None
        self.scheduler = None
        self.config_file = None

    def __enter__(self):
        try:
            return self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise

    def _start(self):
        if os.geteuid() != 0:
            raise Unavailable("the scheduler and its PDF backend run as root")
        if not shutil.which("cupsd") or not os.path.exists(CUPS_PDF_PPD):
            raise Unavailable("cupsd or cups-pdf is missing: scripts/setup.sh installs them")
        self.folder = tempfile.mkdtemp(prefix="korvex-cups-")
        os.chmod(self.folder, 0o755)  # the filters run as the scheduler's user
        self.socket = os.path.join(self.folder, "cups.sock")
        self.printed = os.path.join(self.folder, "printed")
        root = os.path.join(self.folder, "root")
        for name in ("root", "spool", "cache", "state", "log", "printed"):
            os.makedirs(os.path.join(self.folder, name))
        self._write(os.path.join(root, "cups-files.conf"), [
            f"ServerRoot {root}",
            f"RequestRoot {self.folder}/spool",
            f"CacheDir {self.folder}/cache",
            f"StateDir {self.folder}/state",
            f"TempDir {self.folder}/spool",
            f"AccessLog {self.folder}/log/access_log",
            f"ErrorLog {self.folder}/log/error_log",
            f"PageLog {self.folder}/log/page_log",
            "SystemGroup root",
        ])
        self._write(os.path.join(root, "cupsd.conf"), [
            f"Listen {self.socket}",
            "LogLevel info",
            "Browsing No",
            "WebInterface No",
            "DefaultAuthType None",
            "PreserveJobHistory Yes",
            "<Location />", "  Order allow,deny", "  Allow all", "</Location>",
            "<Policy default>", "  <Limit All>", "    Order deny,allow", "  </Limit>", "</Policy>",
        ])
        # cups-pdf reads its settings from the machine's CUPS folder only, by the name in the queue's
        # device address: a file of the journey's own name, removed again at the end.
        name = "korvex" + os.path.basename(self.folder).replace("korvex-cups-", "").replace("_", "")
        self.config_file = f"/etc/cups/cups-pdf-{name}.conf"
        self._write(self.config_file, [f"Out {self.printed}", f"AnonDirName {self.printed}", "Label 0",
                                       "UserUMask 0000"])
        self.env = dict(os.environ, CUPS_SERVER=self.socket)
        self.scheduler = subprocess.Popen(
            ["cupsd", "-f", "-c", os.path.join(root, "cupsd.conf"), "-s", os.path.join(root, "cups-files.conf")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._wait(lambda: "is running" in self._run(["lpstat", "-r"]).stdout, "the scheduler to start")
        self._run(["lpadmin", "-p", QUEUE, "-E", "-v", f"cups-pdf:/{name}", "-P", CUPS_PDF_PPD], check=True)
        self._run(["lpadmin", "-d", QUEUE], check=True)
        return self

    def __exit__(self, kind, value, trace):
        if self.scheduler and self.scheduler.poll() is None:
            self.scheduler.terminate()
            try:
                self.scheduler.wait(10)
            except subprocess.TimeoutExpired:
                self.scheduler.kill()
                self.scheduler.wait()
        if self.config_file and os.path.exists(self.config_file):
            os.remove(self.config_file)
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
        return False

    # ---- what the journeys ask ------------------------------------------------------------------
    def jobs(self, which):
        """The queue's job ids that are "not-completed" or "completed"."""
        listing = self._run(["lpstat", "-W", which, "-o", QUEUE]).stdout
        return sorted(int(line.split()[0].rsplit("-", 1)[1]) for line in listing.splitlines() if line.strip())

    def wait_printed(self, count, timeout=60.0):
        """Waits until count jobs were printed to the end and returns the printed files, oldest first."""
        self._wait(lambda: len(self.jobs("completed")) >= count and not self.jobs("not-completed"),
                   f"{count} printed jobs", timeout)
        files = [os.path.join(self.printed, f) for f in os.listdir(self.printed) if f.endswith(".pdf")]
        return sorted(files, key=os.path.getmtime)

    # ---- helpers -------------------------------------------------------------------------------
    def _run(self, arguments, check=False):
        return subprocess.run(arguments, env=self.env, capture_output=True, text=True, check=check)

    @staticmethod
    def _write(path, lines):
        with open(path, "w") as file:
            file.write("\n".join(lines) + "\n")

    @staticmethod
    def _wait(condition, what, timeout=20.0):
        end = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > end:
                raise TimeoutError(f"timed out waiting for {what}")
            time.sleep(0.1)
