"""The page in headless Chromium, from file://, against the native simulator.

Plays the example's key script on a page made by `formwick-cli web`, clicking
the keys on the face and typing on the keyboard, and checks that every screen
the script prints is pixel for pixel the native run's PNG, that the record the
page stores is byte for byte the native run's, that the page makes no network
request and logs no error, that the "Data files" panel shows that record and
offers it as the CSV `formwick-cli records` writes, that a barcode entered
through "Scan…" reaches the form with the face zoomed, that the space bar
held as the trigger types nothing into the scan field, and that texts holding
HTML change only the display.

usage: /usr/bin/python3 browser_test.py --cli FORMWICK_CLI --module MODULE.js
       --examples DIR --work DIR
Exit status 77 (skipped) when the module, Chromium or selenium is missing.
"""
import argparse
import csv
import io
import json
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

KEYS = {"ENTER": 131, "CLR": 132, "UP": 129, "DOWN": 130, "BS": 133, "F1": 144, "F2": 145, "F3": 146}
SKIP = 77


def png_gray(path):
    """The pixels of an 8-bit greyscale PNG, row by row."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 0), "greyscale PNG expected"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, rows, previous = zlib.decompress(idat), [], bytearray(width)
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(width):
            left = row[x - 1] if x else 0
            up, corner = previous[x], previous[x - 1] if x else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(row)
        previous = row
    return width, height, [p for row in rows for p in row]


def script_steps(path):
    """The key script's lines as (line number, command words)."""
    steps = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = shlex.split(line, comments=True)
            if words:
                steps.append((number, words))
    return steps


class Page:
    def __init__(self, driver, path):
        self.driver = driver
        # What the browser logged before (its start page) is not this page's.
        driver.get_log("browser")
        driver.get_log("performance")
        driver.get("file://" + path)
        self.until(lambda: driver.execute_script("return !!window.formwickTest && window.formwickTest.ready()"),
                   "the page starts")

    def until(self, condition, what, limit=20):
        end = time.monotonic() + limit
        while not condition():
            if time.monotonic() > end:
                raise AssertionError("timed out: " + what)
            time.sleep(0.01)

    def js(self, code, *args):
        return self.driver.execute_script(code, *args)

    def settle(self):
        """Waits until the terminal waits for a key and shows no new frame."""
        state = {"frames": -1, "quiet": 0}

        def quiet():
            frames = self.js("return window.formwickTest.frames()")
            waiting = self.js("return window.formwickTest.waiting()")
            state["quiet"] = state["quiet"] + 1 if waiting and frames == state["frames"] else 0
            state["frames"] = frames
            return state["quiet"] >= 3

        self.until(quiet, "the terminal settles")

    def click_key(self, code):
        from selenium.webdriver.common.action_chains import ActionChains
        x, y = self.js("return window.formwickTest.keyPoint(arguments[0])", code)
        face = self.driver.find_element("id", "face")
        size = face.size
        ActionChains(self.driver).move_to_element_with_offset(face, x - size["width"] / 2,
                                                              y - size["height"] / 2).click().perform()
        self.settle()

    def type(self, text):
        face = self.driver.find_element("id", "face")
        for c in text:
            face.send_keys(c)
            self.settle()

    def screen(self):
        return self.js("return window.formwickTest.screen()")


def start_chromium(work):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    options = webdriver.ChromeOptions()
    # The window holds the whole face: the driver aims at the middle of the
    # part of an element in view.
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=1280,1400",
                     "--user-data-dir=" + tempfile.mkdtemp(dir=work)):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    return webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)


def check_quiet_logs(driver, page_url):
    """No error in the console, no request other than the page itself."""
    errors = [e for e in driver.get_log("browser") if e["level"] in ("SEVERE", "WARNING")]
    assert not errors, "the page logged: %s" % errors
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] != "Network.requestWillBeSent":
            continue
        url = message["params"]["request"]["url"]
        # The browser's own pages (its start page) may still be loading.
        if url.startswith("chrome://") or message["params"].get("documentURL", "").startswith("chrome://"):
            continue
        assert url == page_url or url.startswith("data:image/"), "the page asked for " + url


def native_run(args, work):
    pictures, ramdisk = os.path.join(work, "png"), os.path.join(work, "ramdisk")
    for folder in (pictures, ramdisk):
        shutil.rmtree(folder, ignore_errors=True)
    subprocess.run([args.cli, "run", os.path.join(args.examples, "stock.json"), "--script",
                    os.path.join(args.examples, "stock.keys"), "--file", os.path.join(args.examples, "Articles.txt"),
                    "--png", pictures, "--ramdisk", ramdisk], check=True, stdout=subprocess.DEVNULL)
    return pictures, ramdisk


def make_page(args, definition, page):
    subprocess.run([args.cli, "web", definition, "--file", os.path.join(args.examples, "Articles.txt"), "-o", page],
                   check=True)


def play_example(args, driver, work, pictures, ramdisk):
    page_path = os.path.join(work, "stock.html")
    make_page(args, os.path.join(args.examples, "stock.json"), page_path)
    page = Page(driver, page_path)
    shown = 0
    for number, words in script_steps(os.path.join(args.examples, "stock.keys")):
        command = words[0]
        if command == "CLOCK":
            year, month, day = (int(v) for v in words[1].split("-"))
            hour, minute, second = (int(v) for v in words[2].split(":"))
            assert page.js("return window.formwickTest.setClock(...arguments)", year, month, day, hour, minute, second)
        elif command in ("EXPECT", "FILE"):
            continue
        elif command == "SCREEN":
            page.settle()
            shown += 1
            name = "screen-%02d-line%d.png" % (shown, number)
            width, height, gray = png_gray(os.path.join(pictures, name))
            scale = width // 128  # the native PNGs may be enlarged
            assert (width, height) == (128 * scale, 128 * scale), name
            want = [1 if gray[(y * width + x) * scale] == 0 else 0 for y in range(128) for x in range(128)]
            got = page.screen()
            differ = sum(1 for a, b in zip(want, got) if a != b)
            if differ:
                art = lambda pixels: "\n".join("".join("#" if pixels[y * 128 + x] else "." for x in range(0, 128, 2))
                                               for y in range(0, 128, 4))
                print("native:\n%s\npage:\n%s" % (art(want), art(got)))
            assert differ == 0, "%s: %d pixels differ from the native run" % (name, differ)
        elif command == "WAIT":
            before = page.js("return window.formwickTest.frames()")
            time.sleep(float(words[1]))
            page.until(lambda: page.js("return window.formwickTest.frames()") != before, "the wait ends")
            page.settle()
        elif command == "TYPE":
            page.type(words[1])
        elif command in KEYS:
            page.click_key(KEYS[command])
        elif command.isdigit():
            page.type(command)
        else:
            raise AssertionError("line %d: the test does not play %s" % (number, command))
    assert shown == len(os.listdir(pictures)), "every native screen was compared"
    for name in os.listdir(ramdisk):
        if name.lower() == "counts.txt":
            with open(os.path.join(ramdisk, name), "rb") as f:
                native = f.read()
    stored = page.js("return window.formwickTest.file('Counts.txt')")
    assert stored is not None and bytes(stored) == native, "the stored records differ: %r" % stored
    check_record_panel(args, page, ramdisk)
    check_quiet_logs(driver, "file://" + page_path)


def check_record_panel(args, page, ramdisk):
    """The panel's table of Counts.txt and its CSV download are what
    `formwick-cli records` makes of the native run's file."""
    name = next(n for n in os.listdir(ramdisk) if n.lower() == "counts.txt")
    cli_csv = subprocess.run([args.cli, "records", os.path.join(args.examples, "stock.json"), name], cwd=ramdisk,
                             check=True, stdout=subprocess.PIPE).stdout.decode("utf-8")
    cli_rows = list(csv.reader(io.StringIO(cli_csv, newline="")))
    file_column = cli_rows[0].index("File")
    want = [row[:file_column] + row[file_column + 1:] for row in cli_rows]
    page.js("window.formwickTest.listFiles()")
    shown = page.js("""
        const section = document.querySelector('#record-view section[data-file="Counts.txt"]');
        if (!section || document.getElementById('record-view').hidden) return null;
        return Array.from(section.querySelectorAll('tr'), (row) => Array.from(row.cells, (cell) => cell.textContent));
    """)
    assert shown == want, "the panel shows %r, the command line %r" % (shown, want)
    assert [row[0] for row in shown[1:]] == ["8712345678913", "999"] and shown[0][-1] == "Line", shown
    # The CSV button's blob, caught before the browser would save it.
    offered = page.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const create = URL.createObjectURL, click = HTMLAnchorElement.prototype.click;
        HTMLAnchorElement.prototype.click = function () {
          HTMLAnchorElement.prototype.click = click;
          URL.createObjectURL = create;
          window.formwickOffered.text().then((text) => done([this.download, text]));
        };
        URL.createObjectURL = (blob) => { window.formwickOffered = blob; return 'blob:caught'; };
        const row = Array.from(document.querySelectorAll('#files tbody tr'))
          .find((r) => r.cells[0].textContent === 'Counts.txt');
        Array.from(row.querySelectorAll('button')).find((b) => b.textContent === 'Download as CSV').click();
    """)
    assert offered == ["Counts.csv", cli_csv], "the page offers %r, the command line prints %r" % (offered, cli_csv)


def play_scan_at_200_percent(args, driver, work):
    """A barcode through "Scan…", with the keys clicked on a face twice the size."""
    page_path = os.path.join(work, "scan.html")
    make_page(args, os.path.join(args.examples, "stock.json"), page_path)
    page = Page(driver, page_path)
    driver.find_element("css selector", "button[data-zoom='2']").click()
    assert page.js("return document.getElementById('face').getBoundingClientRect().width") == 2 * 231
    page.settle()
    before = page.js("return window.formwickTest.frames()")
    page.until(lambda: page.js("return window.formwickTest.frames()") != before, "the main menu", 15)
    page.settle()
    page.click_key(KEYS["ENTER"])
    page.click_key(KEYS["ENTER"])
    driver.find_element("id", "scan").click()
    driver.find_element("id", "scan-text").send_keys("8712345678913")
    driver.find_element("id", "scan-ok").click()
    page.settle()
    page.type("7")
    page.click_key(KEYS["ENTER"])
    stored = page.js("return window.formwickTest.file('Counts.txt')")
    assert stored is not None and bytes(stored) == b"8712345678913;000007\r\n", "stored: %r" % stored
    check_quiet_logs(driver, "file://" + page_path)


def hold_trigger_with_unmarked_repeats(args, driver, work):
    """The space bar held as the trigger, repeated as keyup and keydown pairs
    with no repeat mark (as some X servers do): no space reaches the scan
    dialog's field, and the barcode typed reaches the form whole; a space
    typed once the trigger is up does reach the field."""
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
    page_path = os.path.join(work, "held.html")
    make_page(args, os.path.join(args.examples, "stock.json"), page_path)
    page = Page(driver, page_path)
    # The test's steps may come slower than a server's repeats on a loaded
    # machine; the grace only has to outlast the gaps between them.
    page.js("window.formwickTest.setTriggerGrace(5000)")
    page.settle()
    before = page.js("return window.formwickTest.frames()")
    page.until(lambda: page.js("return window.formwickTest.frames()") != before, "the main menu", 15)
    page.settle()
    page.click_key(KEYS["ENTER"])
    page.click_key(KEYS["ENTER"])
    hold = ActionChains(driver).key_down(Keys.SPACE)
    for _ in range(6):
        hold = hold.key_up(Keys.SPACE).key_down(Keys.SPACE)
    hold.perform()
    field = driver.find_element("id", "scan-text")
    assert page.js("return document.getElementById('scan-dialog').open")
    assert field.get_attribute("value") == "", "the held trigger typed %r" % field.get_attribute("value")
    assert page.js("return window.formwickTest.triggerHeld()")
    page.js("window.formwickTest.setTriggerGrace(50)")
    ActionChains(driver).key_down(Keys.SPACE).key_up(Keys.SPACE).perform()
    page.until(lambda: not page.js("return window.formwickTest.triggerHeld()"), "the trigger comes up")
    ActionChains(driver).send_keys(" ").perform()
    assert field.get_attribute("value") == " ", "a space typed with the trigger up: %r" % field.get_attribute("value")
    ActionChains(driver).send_keys(Keys.BACKSPACE + "8712345678913").perform()
    assert field.get_attribute("value") == "8712345678913", field.get_attribute("value")
    driver.find_element("id", "scan-ok").click()
    page.settle()
    page.type("7")
    page.click_key(KEYS["ENTER"])
    stored = page.js("return window.formwickTest.file('Counts.txt')")
    assert stored is not None and bytes(stored) == b"8712345678913;000007\r\n", "stored: %r" % stored
    check_quiet_logs(driver, "file://" + page_path)


def play_markup(args, driver, work):
    """Texts holding HTML: shown on the display as text, nothing else changes."""
    with open(os.path.join(args.examples, "stock.json"), encoding="utf-8") as f:
        definition = json.load(f)
    definition["startup"]["splashLines"] = ["<script>", "x=1</script>", "<b>bold</b>", "", "", ""]
    folder = os.path.join(work, "<i>markup")
    os.makedirs(folder, exist_ok=True)
    hostile = os.path.join(folder, "<img src=x>.json")
    with open(hostile, "w", encoding="utf-8") as f:
        json.dump(definition, f)
    plain = os.path.join(work, "plain.html")
    make_page(args, os.path.join(args.examples, "stock.json"), plain)
    marked = os.path.join(work, "marked.html")
    make_page(args, hostile, marked)
    count = "return document.getElementsByTagName('*').length"
    plain_page = Page(driver, plain)
    plain_page.settle()
    elements, plain_screen = plain_page.js(count), plain_page.screen()
    page = Page(driver, marked)
    page.settle()
    assert page.js(count) == elements, "the texts added elements to the page"
    assert page.js("return document.title").startswith("<img src=x>")
    assert "<img src=x>" in page.js("return document.getElementById('caption').textContent")
    assert page.screen() != plain_screen, "the display shows the other texts"
    check_quiet_logs(driver, "file://" + marked)


def main():
    parser = argparse.ArgumentParser()
    for option in ("--cli", "--module", "--examples", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    try:
        import selenium  # noqa: F401
    except ImportError:
        print("skipped: python3-selenium is not installed")
        return SKIP
    if not os.path.isfile(args.module) or not shutil.which("chromedriver"):
        print("skipped: the web terminal module or chromedriver is missing")
        return SKIP
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    os.environ["FORMWICK_WEB_MODULE"] = args.module
    pictures, ramdisk = native_run(args, args.work)
    driver = start_chromium(args.work)
    try:
        play_example(args, driver, args.work, pictures, ramdisk)
        play_scan_at_200_percent(args, driver, args.work)
        hold_trigger_with_unmarked_repeats(args, driver, args.work)
        play_markup(args, driver, args.work)
    finally:
        driver.quit()
    print("the page plays the example like the native simulator")
    return 0


if __name__ == "__main__":
    sys.exit(main())
