"""The whole installation as a user goes through it, on a drive table of its own.

A medium is made with scripts/medium and put on D:, the system folder lies on C:, the product goes
to E:. Every program runs as its own process; the test sees and works their windows through the
desktop's accessibility interface (AT-SPI), as assistive technology does: it reads the texts a
user reads, presses buttons, types and clicks with the X test extension.

    endtoend.py BUILD_DIR REGISTRATION_MODULE [SCREENSHOT]

Run it under an X server and a session bus (tests/endtoend/run does both).
"""

import configparser
import os
import shlex
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

import pyatspi

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PRODUCT = "dexview"
MAIN_CAPTION = "ASP.NET Dexlore    全程服务\u3000编程无忧"
failures = []
started = time.monotonic()


def step(text):
    print("%6.1f s  %s" % (time.monotonic() - started, text), flush=True)


class Failed(Exception):
    pass


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, flush=True)
    return condition


# The suite runs in parallel on machines of any speed; a wait ends as soon as its probe holds, so a
# generous margin costs nothing when the programs are quick.
PATIENCE = float(os.environ.get("DEX_ENDTOEND_PATIENCE", "4"))


def wait_for(what, probe, timeout=40.0):
    """The first true result of probe within timeout seconds (times PATIENCE)."""
    end = time.monotonic() + timeout * PATIENCE
    problem = ""
    while True:
        try:
            result = probe()
        except Exception as e:  # an object that went away while it was read
            result, problem = None, " (last: %s)" % e
        if result:
            return result
        if time.monotonic() > end:
            raise Failed("waited in vain for " + what + problem)
        time.sleep(0.1)


# --- the accessibility tree ---------------------------------------------------------------------


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            # Windows come and go under the test: every question goes to the program itself.
            app.setCacheMask(pyatspi.cache.NONE)
            return app
    return None


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def descendants(acc, depth=0):
    if depth > 14:
        return
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child, depth + 1)


def find(root, role=None, name=None, prefix=None, description=None, visible=True):
    for acc in descendants(root):
        if role and acc.getRoleName() != role:
            continue
        if name is not None and acc.name != name:
            continue
        if prefix is not None and not acc.name.startswith(prefix):
            continue
        if description is not None and acc.description != description:
            continue
        if visible and not showing(acc):
            continue
        return acc
    return None


def texts(root):
    """Every text shown below root: names of labels and buttons, contents of text fields."""
    found = []
    for acc in descendants(root):
        if not showing(acc):
            continue
        if acc.name:
            found.append(acc.name)
        if acc.getRoleName() in ("text", "label"):
            try:
                t = acc.queryText()
                found.append(t.getText(0, t.characterCount))
            except NotImplementedError:
                pass
    return found


def shows_text(root, text):
    return any(text in t for t in texts(root))


def press(button):
    check(button.getState().contains(pyatspi.STATE_ENABLED), "the button %r is enabled" % button.name)
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def click(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = box.x + box.width // 2, box.y + box.height // 2
    if acc.getRoleName() in ("radio button", "check box"):
        x = box.x + min(box.height, box.width) // 2  # on the indicator: the rest of the row is no target
    pyatspi.Registry.generateMouseEvent(x, y, pyatspi.MOUSE_ABS)
    time.sleep(0.1)
    pyatspi.Registry.generateMouseEvent(x, y, "b1c")
    time.sleep(0.2)


def type_into(field, text):
    """Clicks into the field, selects what it holds and types text over it, key by key."""
    click(field)
    pyatspi.Registry.generateKeyboardEvent(0xFF57, "", pyatspi.KEY_SYM)  # End
    try:
        length = field.queryText().characterCount
    except NotImplementedError:
        length = 0
    for _ in range(length):
        pyatspi.Registry.generateKeyboardEvent(0xFF08, "", pyatspi.KEY_SYM)  # BackSpace
    for ch in text:
        pyatspi.Registry.generateKeyboardEvent(0, ch, pyatspi.KEY_STRING)
    wait_for("the typed text %r" % text, lambda: field.queryText().getText(0, -1) == text, 10)


def message_box(app, text, timeout=60.0):
    """The shown message box that says text."""

    def probe():
        for acc in descendants(app):
            if acc.getRoleName() in ("alert", "dialog") and showing(acc) and shows_text(acc, text):
                return acc
        return None

    return wait_for("the message %r" % text, probe, timeout)


def answer(box, caption):
    for acc in descendants(box):
        if acc.getRoleName() == "push button" and acc.name.replace("&", "") == caption:
            press(acc)
            return
    raise Failed("no button %r in the message box" % caption)


# --- the machine ----------------------------------------------------------------------------------


class Machine:
    """Drives C:, D: (the medium) and E: in a temporary folder, a home and a runtime folder.

    Without medium, one is made from the build with scripts/medium; module, when given, goes onto
    it as a component that setup registers."""

    def __init__(self, build, module=None, medium=None, parent=None):
        self.build = build
        self.dir = tempfile.mkdtemp(prefix="dexview-endtoend-", dir=parent)
        for folder in ("c/WINDOWS/system32", "e", "home/.config", "home/.local/share", "runtime"):
            os.makedirs(self.host(folder))
        os.chmod(self.host("runtime"), 0o700)
        self.medium = medium or self.host("d")
        self.env = dict(os.environ)
        self.env.update(
            {
                "DEXLORE_DRIVES": "C=%s,D=%s,E=%s" % (self.host("c"), self.medium, self.host("e")),
                "DEXLORE_SYSTEM_DIR": self.host("c/WINDOWS/system32"),
                "DEX_REGISTER_MARKER": self.host("registered.txt"),
                "HOME": self.host("home"),
                "XDG_CONFIG_HOME": self.host("home/.config"),
                "XDG_DATA_HOME": self.host("home/.local/share"),
                "XDG_RUNTIME_DIR": self.host("runtime"),
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                "QT_ACCESSIBILITY": "1",
            }
        )
        self.env.pop("QT_QPA_PLATFORM", None)
        # In the sanitizer build the programs' reports go to files, as their output is not kept.
        os.makedirs(self.host("sanitizer"))
        for variable in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if variable in self.env:
                self.env[variable] += ":log_path=" + self.host("sanitizer/" + variable[:-8].lower())
        if medium is None:
            subprocess.run(
                [os.path.join(SOURCE, "scripts/medium"), self.medium],
                env=dict(self.env, DEX_BUILD_DIR=build),
                check=True,
                stdout=subprocess.DEVNULL,
            )
        self.module = module
        if module:
            shutil.copy(module, os.path.join(self.medium, "dxlr/dll/wmp.ocx"))
        self.processes = []

    def host(self, relative):
        return os.path.join(self.dir, relative)

    def start(self, argv, cwd):
        process = subprocess.Popen(argv, cwd=cwd, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def close(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait()
        reports = sorted(os.listdir(self.host("sanitizer")))
        for name in reports:
            with open(self.host("sanitizer/" + name), errors="replace") as f:
                print(f.read(), flush=True)
        check(not reports, "no sanitizer reports from the programs: %s" % reports)
        shutil.rmtree(self.dir, ignore_errors=True)


def pid_running(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split()[2] != "Z"
    except OSError:
        return False


def installer_pid(app):
    return app.get_process_id()


# --- the wizard -----------------------------------------------------------------------------------


def run_setup(machine):
    """Starts setup from the medium and returns the installer it hands over to."""
    if os.path.exists(machine.env["DEX_REGISTER_MARKER"]):
        os.remove(machine.env["DEX_REGISTER_MARKER"])
    step("setup")
    setup = machine.start([os.path.join(machine.medium, "setup")], cwd=machine.medium)
    setup.wait(timeout=60 * PATIENCE)
    check(setup.returncode == 0, "setup ends normally (exit %s)" % setup.returncode)
    system = machine.host("c/WINDOWS/system32")
    if machine.module:
        check(os.path.isfile(os.path.join(system, "wmp.ocx")), "setup copied the component into the system folder")
        with open(machine.env["DEX_REGISTER_MARKER"]) as f:
            check(f.read() == "registration_module\n", "setup registered the component")
    with open(os.path.join(system, "vozido/installpath.ini"), "rb") as f:
        check(f.read() == b"D:\\\r\n", "the hand-off file names the medium")
    return wait_for("the installer's welcome page", lambda: welcome_page(application("install")))


def welcome_page(app):
    if app is None:
        return None
    return app if find(app, "label", name="欢迎使用 " + PRODUCT) else None


def next_page(app, page_text, leaves=True):
    """Presses "下一步" on the page that shows page_text."""
    step("page " + page_text)
    wait_for("the page that shows %r" % page_text, lambda: shows_text(app, page_text), 20)
    # The button of the page before may linger in the tree for a moment after its page went.
    wait_for("its next button pressed", lambda: press(find(app, "push button", prefix="下一步")) or True, 20)
    if leaves:
        wait_for("the page after %r" % page_text, lambda: not shows_text(app, page_text), 20)


def walk_to_copy(app, destination):
    """Walks the wizard from the welcome page to the copy page, as a user fills it in."""
    next_page(app, "欢迎使用 " + PRODUCT)

    wait_for("the agreement page", lambda: shows_text(app, "请仔细阅读以下协议"), 20)
    check(not find(app, "push button", prefix="下一步").getState().contains(pyatspi.STATE_ENABLED),
          "the agreement page waits for the agreement")
    agree = find(app, "radio button", name="我同意该许可协议的条款：")
    click(agree)
    wait_for("the agreement chosen", lambda: agree.getState().contains(pyatspi.STATE_CHECKED), 10)
    next_page(app, "请仔细阅读以下协议")

    wait_for("the user page", lambda: shows_text(app, "用户信息："), 20)
    type_into(find(app, "text"), "Tester")
    next_page(app, "用户信息：")

    next_page(app, "选择安装方式")

    wait_for("the destination page", lambda: shows_text(app, "安装文件夹"), 20)
    check(shows_text(app, "软件安装所需空间：600MB"), "the destination page shows the space needed")
    type_into(find(app, "text"), destination)
    next_page(app, "安装文件夹")

    next_page(app, "请选择安装桌面快捷方式、程序组快捷方式。")

    wait_for("the summary page", lambda: shows_text(app, "准备安装"), 20)
    check(shows_text(app, destination), "the summary shows the destination %s" % destination)
    # The copy starts as its page shows; what follows is up to the caller.
    next_page(app, "准备安装", leaves=False)


def install(machine, destination, messages=()):
    """One installation from setup to "dexview安装完成!"; messages are answered with OK on the way."""
    app = run_setup(machine)
    pid = installer_pid(app)
    walk_to_copy(app, destination)
    for text in messages:
        answer(message_box(app, text), "确定")
    answer(message_box(app, PRODUCT + "安装完成!", 120), "确定")
    wait_for("the installer's end", lambda: not pid_running(pid), 20)


# --- the reader -----------------------------------------------------------------------------------


def desktop_launcher(machine):
    desktop = subprocess.run(["xdg-user-dir", "DESKTOP"], env=machine.env, capture_output=True, text=True).stdout.strip()
    path = os.path.join(desktop or machine.host("home"), PRODUCT + ".desktop")
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path, encoding="utf-8")
    return entry["Desktop Entry"]


def start_reader(machine):
    """Starts the reader the way the desktop launcher does and waits for its main window."""
    launcher = desktop_launcher(machine)
    argv = shlex.split(launcher["Exec"])
    step("the reader")
    reader = machine.start(argv, cwd=launcher.get("Path", machine.host("e")))
    frame = wait_for(
        "the reader's main window",
        lambda: (lambda app: app and find(app, "filler", name=MAIN_CAPTION))(application(PRODUCT)),
        60,
    )
    return reader, application(PRODUCT), frame


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=10 * PATIENCE)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def catalogue(app):
    tree = wait_for("the catalogue", lambda: find(app, "tree"), 20)
    return tree, [c.name for c in descendants(tree) if c.getRoleName() == "table cell"]


def store_titles(database):
    """Every record title of every table in a database of the installed store."""
    titles = set()
    with sqlite3.connect("file:%s?mode=ro" % database, uri=True) as db:
        for (table,) in db.execute("select name from sqlite_master where type = 'table'"):
            columns = [row[1] for row in db.execute("pragma table_info('%s')" % table.replace("'", "''"))]
            if "name" in columns and "xxbh" in columns:
                titles.update(row[0] for row in db.execute('select name from "%s"' % table.replace('"', '""')))
    return titles


def first_document(tree):
    """A catalogue entry below the first heading that leads to a document."""
    cells = [c for c in descendants(tree) if c.getRoleName() == "table cell" and showing(c)]
    return cells[2]


def add_favourite_and_note(app, name, note):
    tree, _ = catalogue(app)
    entry = first_document(tree)
    title = entry.name
    click(entry)
    browser_text = wait_for(
        "the document %r" % title,
        lambda: next((t for t in texts(app) if len(t) > 20 and title in t), None),
        20,
    )
    check(bool(browser_text), "the document shows its title")

    click(find(app, "label", name="收藏"))
    press(wait_for("the favourites panel", lambda: find(app, "push button", name="添加新收藏"), 10))
    dialog = wait_for(
        "the favourite's name box",
        lambda: next(
            (d for d in descendants(app) if d.getRoleName() == "dialog" and showing(d)
             and shows_text(d, "请输入要收藏的内容名称")),
            None,
        ),
        10,
    )
    type_into(find(dialog, "text"), name)
    answer(dialog, "确定")
    wait_for("the favourite in the list", lambda: find(app, "list item", name=name) or find(app, "label", name=name), 10)

    click(find(app, "label", name="心得"))
    wait_for("the notes panel", lambda: find(app, "push button", name="添加开发心得"), 10)
    notes = [t for t in descendants(app) if t.getRoleName() == "text" and showing(t)
             and t.getState().contains(pyatspi.STATE_MULTI_LINE)]
    type_into(notes[0], note)
    press(find(app, "push button", name="添加开发心得"))
    answer(message_box(app, "已添加成功!!", 10), "确定")
    return title


def kept_records(machine, destination_host):
    """The favourites and notes in the installed store, read with SQLite."""
    favourites = []
    db_path = os.path.join(destination_host, "orvane/5678909090/109089090991.htm")
    with sqlite3.connect("file:%s?mode=ro" % db_path, uri=True) as db:
        favourites = [row for row in db.execute("select * from cellection")]
    notes = []
    main = os.path.join(destination_host, "orvane/9800990069/ovjs.mdb")
    with sqlite3.connect("file:%s?mode=ro" % main, uri=True) as db:
        for (table,) in db.execute("select name from sqlite_master where type = 'table'"):
            columns = [row[1] for row in db.execute("pragma table_info('%s')" % table.replace("'", "''"))]
            if "bz" in columns:
                notes += [row for row in db.execute(
                    "select name, bz from \"%s\" where bz is not null and bz <> '' and bz <> 'e'" % table)]
    return favourites, notes


# --- the scenario ---------------------------------------------------------------------------------


def screenshot(path):
    subprocess.run(["import", "-window", "root", path], check=False)


def main():
    build, module = sys.argv[1], sys.argv[2]
    shot = sys.argv[3] if len(sys.argv) > 3 else None
    machine = Machine(build, module)
    try:
        installed = machine.host("e/dexview")
        install(machine, "E:\\dexview")
        check(os.access(os.path.join(installed, "dexview.exe"), os.X_OK), "the reader is installed")
        check(os.path.isfile(os.path.join(installed, "orvane/9800990069/ovjs.mdb")), "the content is installed")
        launcher = desktop_launcher(machine)
        check(shlex.split(launcher["Exec"]) == [os.path.join(installed, "dexview.exe"), "0"],
              "the desktop launcher starts the installed reader with 0: %s" % launcher["Exec"])

        reader, app, frame = start_reader(machine)
        _, shown = catalogue(app)
        titles = store_titles(os.path.join(installed, "orvane/9800990069/ovjs.mdb"))
        check(len(shown) > 3 and shown[0] == "编程课堂", "the start-up module's catalogue is shown: %s" % shown[:4])
        check(all(t in titles or t == "编程课堂" for t in shown if t and t != "1"),
              "every catalogue entry is a record of the installed store")
        if shot:
            screenshot(shot)
        title = add_favourite_and_note(app, "Kept favourite", "Kept note")
        stop(reader)
        favourites, notes = kept_records(machine, installed)
        check(any("Kept favourite" in [str(v) for v in row] for row in favourites), "the favourite is stored")
        check(any(name == title and bz.startswith("Kept note") for name, bz in notes), "the note is stored")

        # Reinstalling over it: the old content folder goes after a notice, the user's records stay.
        install(machine, "E:\\dexview", ["文件已经存在，安装程序将删除这些文件，然后继续安装！！"])
        favourites, notes = kept_records(machine, installed)
        check(any("Kept favourite" in [str(v) for v in row] for row in favourites), "the favourite survives a reinstall")
        check(any(name == title and bz.startswith("Kept note") for name, bz in notes), "the note survives a reinstall")

        # A medium with a large folder first, so that the copy runs long enough to be cancelled.
        bulk = os.path.join(machine.medium, "dxlr/orvane/1000000000")
        os.makedirs(bulk)
        for i in range(20000):
            with open(os.path.join(bulk, "%05d.htm" % i), "w") as f:
                f.write("<html><body>%d</body></html>" % i)

        # A cancelled reinstall leaves the installation it was to replace as it was.
        app = run_setup(machine)
        pid = installer_pid(app)
        walk_to_copy(app, "E:\\dexview")
        answer(message_box(app, "文件已经存在，安装程序将删除这些文件，然后继续安装！！"), "确定")
        step("cancelling the reinstall")
        press(wait_for("the cancel button", lambda: find(app, "push button", description="取消安装"), 10))
        answer(message_box(app, "确实要退出安装吗？", 20), "是(Y)")
        wait_for("the installer's end after the clean-up", lambda: not pid_running(pid), 30)
        check(not os.path.exists(os.path.join(bulk.replace(machine.medium + "/dxlr", installed))),
              "the cancelled copy is not in the installation")
        check(not os.path.exists(os.path.join(installed, "dexview.new")), "the cancelled copy's folder is gone")
        favourites, notes = kept_records(machine, installed)
        check(any("Kept favourite" in [str(v) for v in row] for row in favourites),
              "the favourite survives a cancelled reinstall")
        reader, app, frame = start_reader(machine)
        stop(reader)

        # The uninstaller, from the installation folder; the user's records are kept aside.
        step("uninstalling")
        machine.start([os.path.join(installed, "dexview.exe"), "--uninstall"], cwd=installed)
        uninstaller = wait_for("the uninstaller", lambda: application("install"), 30)
        answer(message_box(uninstaller, "确实要从您的计算机中删除 dexview 及其所有组件吗？"), "是(Y)")
        answer(message_box(uninstaller, "是否保留您的收藏、心得、阅读历史和设置？"), "是(Y)")
        answer(message_box(uninstaller, "dexview已从您的计算机中删除。"), "确定")
        wait_for("the uninstaller's end", lambda: not os.path.exists(os.path.join(installed, "dexview-uninstall.exe")), 20)
        time.sleep(1)
        # The kept records, and the personal code folder, which is the user's.
        check(sorted(os.listdir(installed)) == ["dexview.userdata", "个人资源管理"],
              "only the kept records stay: %s" % sorted(os.listdir(installed)))
        applications = machine.host("home/.local/share/applications")
        check(not os.path.exists(os.path.join(applications, "dexview.desktop"))
              and not os.path.exists(os.path.join(applications, "dexview-uninstall.desktop")),
              "the menu entries are gone")
        desktop = subprocess.run(["xdg-user-dir", "DESKTOP"], env=machine.env, capture_output=True,
                                 text=True).stdout.strip() or machine.host("home")
        check(not os.path.exists(os.path.join(desktop, PRODUCT + ".desktop")), "the desktop launcher is gone")

        # An aborted installation into a folder that held a file of its own leaves just that file.
        own = machine.host("e/mine")
        os.makedirs(own)
        with open(os.path.join(own, "letter.txt"), "w") as f:
            f.write("mine")
        app = run_setup(machine)
        pid = installer_pid(app)
        walk_to_copy(app, "E:\\mine")
        step("cancelling the copy")
        press(wait_for("the cancel button", lambda: find(app, "push button", description="取消安装"), 10))
        answer(message_box(app, "确实要退出安装吗？", 20), "是(Y)")
        wait_for("the installer's end after the clean-up", lambda: not pid_running(pid), 30)
        check(sorted(os.listdir(own)) == ["letter.txt"], "the aborted folder holds only its own file: %s"
              % sorted(os.listdir(own)))
        with open(os.path.join(own, "letter.txt")) as f:
            check(f.read() == "mine", "the file keeps its content")
    except Exception as e:  # a failed wait, or an object that went away under the test
        failures.append(str(e))
        print("FAILED:", e, flush=True)
        if shot:
            screenshot(shot + ".failed.png")
    finally:
        machine.close()
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("the installation went through end to end")
    return 0


if __name__ == "__main__":
    sys.exit(main())
