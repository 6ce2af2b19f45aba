"""Measures the memory the real program takes to print a family of 5001 curves, sin(a x)/a with a
from -500 to 500 in steps of 0.2, to a printer queue (a CUPS scheduler of its own with a PDF
printer, printService.py): the peak resident size of the korvex process until the page is in the
queue. Meant for a Release build; the sanitizers' bookkeeping would be measured too.

Run: printingMemory.py --korvex PATH [--limit-mb 200]
"""

import argparse
import os
import sys
import time

from desktop import Desktop
from journeys import check, enter_formula, plot_menu, sweep_first_parameter
from printService import PrintService


def peak_resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no VmHWM")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--korvex", required=True)
    parser.add_argument("--limit-mb", type=float, default=200)
    options = parser.parse_args()
    with PrintService() as service, Desktop(os.path.abspath(options.korvex), None, "printing_memory") as d:
        d.start_korvex({"CUPS_SERVER": service.socket})
        enter_formula(d, "sin(a*x)/a")
        sweep_first_parameter(d, "-500", "500", "0.2")
        started = time.monotonic()
        plot_menu(d, "drucken")
        dialog = d.window("Drucken")
        d.activate(dialog)
        d.key("Return")
        d.gone("Drucken")
        d.wait(lambda: service.jobs("not-completed") or service.jobs("completed"), "the page in the queue",
               timeout=1200)
        handed_over = time.monotonic() - started
        peak = peak_resident_mb(d.app.pid)
        print(f"5001 curves to a printer queue: peak resident {peak:.0f} MB, in the queue after {handed_over:.0f} s")
        service._run(["cancel", "-a"])
        check(peak < options.limit_mb, f"printing took {peak:.0f} MB, more than {options.limit_mb:.0f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
