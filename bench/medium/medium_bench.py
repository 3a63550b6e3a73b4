"""Making a medium from the 100,000-record store, and installing from it (setup to the completion
message, the wizard answered at once), each against `cp -r` of the same data in the same run.

    medium_bench.py BUILD_DIR

Prints one table row per measure: | measure | wall and CPU | goal | ratio to cp -r |. Each figure
is one run: a run copies about 1.6 GB. Run it under an X server and a session bus (bench/medium/run).
"""

import os
import resource
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/endtoend"))
import endtoend as e  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def process_cpu(pid):
    """CPU seconds of a process that is not our child (the installer, started by setup)."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def timed(argv, env=None):
    cpu = children_cpu()
    start = time.monotonic()
    subprocess.run(argv, check=True, env=env, stdout=subprocess.DEVNULL)
    return time.monotonic() - start, children_cpu() - cpu


def store(build):
    """The 100,000-record store of the bench data, generated once (the installer's bench shares it)."""
    folder = os.path.join(build, "bench-data/medium100k")
    if not os.path.isfile(os.path.join(folder, "orvane/9800990069/ovjs.mdb")):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(
            [os.path.join(build, "tools/scalegen/scalegen"), folder],
            check=True,
            env=dict(os.environ, QT_QPA_PLATFORM="offscreen"),
            stdout=subprocess.DEVNULL,
        )
    return folder


def install(build, medium, work):
    """Setup from the medium to the completion message: wall seconds, CPU seconds of setup and installer."""
    machine = e.Machine(build, medium=medium, parent=work)
    try:
        cpu = children_cpu()
        start = time.monotonic()
        app = e.run_setup(machine)
        pid = e.installer_pid(app)
        e.walk_to_copy(app, "E:\\dexview")
        # The reader is copied last: till then the copy is left alone, with no questions to its window.
        reader = machine.host("e/dexview/dexview.exe")
        while not os.path.exists(reader):
            time.sleep(0.2)
        box = e.message_box(app, e.PRODUCT + "安装完成!", 600)
        wall = time.monotonic() - start
        cpu = children_cpu() - cpu + process_cpu(pid)
        e.answer(box, "OK")
        return wall, cpu
    finally:
        machine.close()


def row(name, figure, anchor=None):
    wall, cpu = figure
    ratio = "%.2f x %s" % (wall / anchor[1][0], anchor[0]) if anchor else "-"
    print("| %s | %.0f ms wall, %.0f ms CPU | - | %s |" % (name, wall * 1000, cpu * 1000, ratio), flush=True)


def main():
    build = os.path.abspath(sys.argv[1])
    source = store(build)
    work = os.path.join(build, "bench-data/medium-bench")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    try:
        medium = os.path.join(work, "medium")
        copy = timed(["cp", "-r", source, os.path.join(work, "store-copy")])
        made = timed([os.path.join(e.SOURCE, "scripts/medium"), source, medium], dict(os.environ, DEX_BUILD_DIR=build))
        shutil.rmtree(os.path.join(work, "store-copy"))
        copy_dxlr = timed(["cp", "-r", os.path.join(medium, "dxlr"), os.path.join(work, "dxlr-copy")])
        shutil.rmtree(os.path.join(work, "dxlr-copy"))
        installed = install(build, medium, work)
        row("cp_r_100k_store", copy)
        row("medium_from_100k_store", made, ("cp_r_100k_store", copy))
        row("cp_r_100k_medium_dxlr", copy_dxlr)
        row("install_100k_setup_to_completion", installed, ("cp_r_100k_medium_dxlr", copy_dxlr))
    except e.Failed as problem:
        print("| medium_bench | FAILED: %s | - | - |" % problem)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
