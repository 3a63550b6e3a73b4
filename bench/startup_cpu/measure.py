#!/usr/bin/env python3
"""CPU (user + system) of the reader from process start to its main window on screen, beside a bare Qt
Widgets window of three widgets started and ended the same way: same display and platform plugin, each
ended by SIGTERM once its window is mapped and a settling time has passed, its CPU taken from wait4.
Prints table rows: | measure | median | goal | ratio to anchor |
The reader's main window opens maximised; the same bare window maximised is measured beside it, for
information: the part of the reader's cost that any window of the screen's size pays. The floor is
that window after one derivation of a password key the way the store's gate derives it: what any
reader that checks its store's password and opens maximised pays before building a window of its own.

    measure.py BUILD_DIR [APP_FOLDER...]   (needs an X display; bench/process_startup provides one)
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 9
SETTLE_S = 0.4  # the start-up's last tick and the first paints; both programs wait the same
LIMIT_S = 20.0
GOAL_RATIO = 1.5
# A runtime folder of their own: a reader of a test or another benchmark holds the single-instance lock
# of the shared one.
RUNTIME = tempfile.mkdtemp(prefix="startup-cpu-")
ENV = dict(os.environ, XDG_RUNTIME_DIR=RUNTIME)


def window_shown(title):
    try:
        tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True, timeout=5).stdout
    except subprocess.TimeoutExpired:
        return False
    return ('"' + title) in tree


def cpu_to_window(program, title, cwd, tries=3, args=()):
    # A program that could not reach the display ends at once; a second start is measured instead.
    for attempt in range(tries):
        try:
            return one_start(program, title, cwd, args)
        except RuntimeError:
            if attempt == tries - 1:
                raise


def one_start(program, title, cwd, args=()):
    if window_shown(title):
        raise RuntimeError("a window of " + title + " is on screen already")
    process = subprocess.Popen([program, *args], cwd=cwd, env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.monotonic()
    while not window_shown(title):
        if process.poll() is not None:
            raise RuntimeError(program + " ended before its window showed")
        if time.monotonic() - start > LIMIT_S:
            process.kill()
            process.wait()
            raise RuntimeError("no window of " + program + " after %d s" % LIMIT_S)
        time.sleep(0.005)
    time.sleep(SETTLE_S)
    os.kill(process.pid, signal.SIGTERM)
    _, _, usage = os.wait4(process.pid, 0)
    process.returncode = 0
    return (usage.ru_utime + usage.ru_stime) * 1000.0


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-release")
    apps = [os.path.abspath(a) for a in sys.argv[2:]] or [os.path.join(build, "app")]
    bare = os.path.join(build, "bench", "startup", "bare_window")
    failed = False
    runs = {"bare": [], "bare maximised": [], "floor": []}
    try:
        # Interleaved, so that a busy moment of the machine falls on both.
        for _ in range(RUNS):
            runs["bare"].append(cpu_to_window(bare, "bare window", os.path.dirname(bare)))
            runs["bare maximised"].append(
                cpu_to_window(bare, "bare window", os.path.dirname(bare), args=("--maximised",)))
            runs["floor"].append(cpu_to_window(bare, "bare window", os.path.dirname(bare), args=("--floor",)))
            for app in apps:
                runs.setdefault(app, []).append(
                    cpu_to_window(os.path.join(app, "dexview"), "ASP.NET Dexlore    ", app))
    except RuntimeError as e:
        print("| startup_cpu | FAILED: %s | - | - |" % e)
        return 1
    anchor = statistics.median(runs["bare"])
    maximised = statistics.median(runs["bare maximised"])
    print("| startup_cpu_bare_window | %.1f ms | - | - |" % anchor)
    print("| startup_cpu_bare_window_maximised | %.1f ms | - | %.2fx |" % (maximised, maximised / anchor))
    floor = statistics.median(runs["floor"])
    print("| startup_cpu_floor_maximised_with_key | %.1f ms | - | %.2fx |" % (floor, floor / anchor))
    for app in apps:
        median = statistics.median(runs[app])
        name = "startup_cpu_reader_" + os.path.basename(os.path.normpath(app))
        print("| %s | %.1f ms | <= %.1fx startup_cpu_bare_window | %.2fx |" % (name, median, GOAL_RATIO, median / anchor))
        print("| %s_to_maximised_bare | %.1f ms | - | %.2fx |" % (name, median, median / maximised))
        failed = failed or median > GOAL_RATIO * anchor
    return 0


if __name__ == "__main__":
    sys.exit(main())
