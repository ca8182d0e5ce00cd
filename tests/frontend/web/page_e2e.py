#!/usr/bin/env python3
"""The program in a web page, end to end: the page is built with emscripten (make web), served
on localhost with a news file beside it, and driven in headless Chromium with real key and
mouse events: the title card, the intro, the main menu in its VGA colours and places, a form,
F10's download against the terminal's file for the same keys, the news and rules viewer, Alt-X's exit
picture and starting again; then the address's settings. Exits 77 (skipped) where emscripten or
Chromium is not installed.

  page_e2e.py --source DIR [--program vkcappgen] [--screenshots DIR]
"""

import argparse
import base64
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium  # noqa: E402

SKIP = 77
NEWS = b"News of the group\r\n\r\nThe board is up again: call 555-0142.\r\n"
# Long enough (5 MiB) to be read the way long files are, on threads where there are any.
RULES = b"".join(b"Rule %d: be excellent to each other.\r\n" % n for n in range(1, 140000))
# How long a wait for the page to show something may last: far above what any step takes on an
# idle machine (well under a second), for a machine busy with other tests; a wait ends as soon as
# what it waits for shows.
LIMIT = 60.0
STATUS_TEXT = "Slap Enter Over Your Choice to Fill Out An App"
TOPICS = [
    "CODER    - Apply as a ZyNTH Coder",
    "COURiER  - Apply as a VaRKuLoN Courier",
    "MEMBER   - Apply as a MaLeFiK Member",
    "PAY SiTE - Apply to VKC as a Pay Site",
    "DiSTRO   - Apply to VKC as a Distro",
    "HQ BOARD - Apply to VKC as a HQ Board",
]
VGA = ["000000", "0000aa", "00aa00", "00aaaa", "aa0000", "aa00aa", "aa5500", "aaaaaa",
       "555555", "5555ff", "55ff55", "55ffff", "ff5555", "ff55ff", "ffff55", "ffffff"]

failures = []

# A script's function for the page's picture at its own size, its R, G, B, A bytes in base 64.
PICTURE_BYTES = """(() => { const c = window.vkcPicture;
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = ''; for (let i = 0; i < d.length; i += 8192)
      s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return btoa(s); })"""


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, flush=True)
    return condition


class Page:
    """The browser on the served page, and what the page shows."""

    def __init__(self, browser, url):
        self.browser = browser
        self.url = url

    def open(self, query=""):
        self.browser.navigate(self.url + query)

    def text(self):
        return self.browser.evaluate("document.getElementById('picture').textContent") or ""

    def rows(self):
        return self.text().split("\n")

    def line(self):
        return self.browser.evaluate("document.getElementById('line').textContent") or ""

    def times(self):
        return self.browser.evaluate("window.vkcTimes")

    def wait_for_text(self, words, timeout=LIMIT):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if words in self.text():
                return True
            time.sleep(0.02)
        return False

    def cell_colours(self, column, row):
        """The colours of a cell's pixels in the page as drawn (before scaling), as rrggbb."""
        return set(self.browser.evaluate(
            """(() => {
                 const c = window.vkcPicture, w = c.width / 80;
                 const d = c.getContext('2d').getImageData(%d * w, %d * 16, w, 16).data;
                 const seen = new Set();
                 for (let i = 0; i < d.length; i += 4)
                   seen.add(((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]).toString(16).padStart(6, '0'));
                 return [...seen];
               })()""" % (column, row)))

    def expect_cells(self, column, row, count, fore, back, what):
        """`count` cells from (column, row) drawn in exactly these colours, the back one there."""
        for c in range(column, column + count):
            colours = self.cell_colours(c, row)
            if not check(colours <= {VGA[fore], VGA[back]} and VGA[back] in colours,
                         "%s: cell %d,%d has %s, not %s on %s"
                         % (what, c, row, sorted(colours), VGA[fore], VGA[back])):
                return

    def cell_centre(self, column, row):
        """Where the middle of a cell is in the browser window, in its CSS pixels."""
        return self.browser.evaluate(
            """(() => {
                 const r = document.getElementById('picture').getBoundingClientRect();
                 return [r.left + (%d + 0.5) * r.width / 80, r.top + (%d + 0.5) * r.height / 25];
               })()""" % (column, row))

    def picture_bytes(self):
        """The page's picture at its own size, as R, G, B, A bytes."""
        return base64.b64decode(self.browser.evaluate(PICTURE_BYTES + "()"))

    def screenshot(self, folder, name):
        if folder:
            self.browser.screenshot(os.path.join(folder, name + ".png"))


def serve(folder):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def build_page(source):
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    done = subprocess.run(["make", "-C", source, "web"], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT)
    if done.returncode != 0:
        print(done.stdout.decode(errors="replace")[-4000:])
        return None
    return os.path.join(source, "build", "web")


def terminal_file(program, name):
    """The file the program in a terminal (tmux) saves for Enter, "Zip Zap" and F10."""
    if not program or not shutil.which("tmux"):
        return None
    program = os.path.abspath(program)
    folder = tempfile.mkdtemp(prefix="vkc-web-terminal-")
    tmux = ["tmux", "-f", "/dev/null", "-S", os.path.join(folder, "socket")]

    def screen():
        return subprocess.run(tmux + ["capture-pane", "-p", "-t", "t"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL).stdout.decode(errors="replace")

    def wait(condition):
        end = time.monotonic() + LIMIT
        while time.monotonic() < end and not condition():
            time.sleep(0.05)
        return condition()

    try:
        subprocess.run(tmux + ["new-session", "-d", "-x", "80", "-y", "25", "-s", "t",
                               "cd '%s' && '%s' --quiet --upload-dir ." % (folder, program)],
                       check=True)
        if not wait(lambda: STATUS_TEXT in screen()):
            return None
        subprocess.run(tmux + ["send-keys", "-t", "t", "Enter"], check=True)
        if not wait(lambda: "Handle" in screen()):
            return None
        subprocess.run(tmux + ["send-keys", "-t", "t", "-l", "Zip Zap"], check=True)
        subprocess.run(tmux + ["send-keys", "-t", "t", "F10"], check=True)
        path = os.path.join(folder, name)
        if not wait(lambda: os.path.exists(path) and STATUS_TEXT in screen()):
            return None
        with open(path, "rb") as f:
            return f.read()
    finally:
        subprocess.run(tmux + ["kill-server"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        shutil.rmtree(folder, ignore_errors=True)


def wait_for_download(folder, name, timeout=LIMIT):
    path = os.path.join(folder, name)
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if os.path.exists(path):
            with open(path, "rb") as f:
                return f.read()
        time.sleep(0.05)
    return None


def same_picture(page, reference, what):
    """The page's picture is the window's raster of the same screen, pixel for pixel."""
    if not reference:
        return
    with open(reference, "rb") as f:
        expected = f.read()
    end = time.monotonic() + LIMIT
    while True:
        shown = page.picture_bytes()
        if shown == expected or time.monotonic() > end:
            break
        time.sleep(0.05)
    if len(shown) != len(expected):
        check(False, "%s: the picture is %d bytes, the raster %d" % (what, len(shown), len(expected)))
        return
    differ = [i // 4 for i in range(0, len(shown), 4) if shown[i:i + 4] != expected[i:i + 4]]
    check(not differ, "%s: %d pixels differ from the window's raster, the first in cell %s"
          % (what, len(differ), differ and (differ[0] % 720 // 9, differ[0] // 720 // 16)))


def the_whole_program(page, shots, downloads, expected_file, rasters=None):
    browser = page.browser
    page.open()
    check(browser.wait_for("window.vkcTimes && window.vkcTimes.titleCard"), "no title card")
    check("Press a key or click to start" in page.text(), "the title card says how to start")
    page.expect_cells(25, 14, 29, 14, 0, "the title card's prompt")
    page.screenshot(shots, "title")

    browser.key("Enter")  # the first key starts the program, with sound
    check(page.wait_for_text("iNiTiALiZiNG..."), "the intro's first line")
    check(page.wait_for_text("EGA/VGA System Detected.."), "the intro's second line")
    rows = page.rows()
    check(rows[6].startswith("iNiTiALiZiNG..."), "the intro's first line on row 7: %r" % rows[6])
    check(rows[8].startswith("EGA/VGA System Detected.."), "the intro's second line on row 9")
    page.screenshot(shots, "intro")
    check(page.wait_for_text(STATUS_TEXT), "no main menu")
    started = page.times()["start"]
    menu_ms = browser.evaluate("performance.now()") - started
    time.sleep(0.3)  # the status line and the bar are drawn in the same turn as their text
    rows = page.rows()
    for i, topic in enumerate(TOPICS):
        check(rows[17 + i][22:22 + len(topic)] == topic, "topic %d: %r" % (i + 1, rows[17 + i]))
    page.expect_cells(0, 24, 14, 11, 3, "the status line's help")
    page.expect_cells(15, 24, 64, 11, 3, "the status line's text")
    page.expect_cells(22, 17, 38, 15, 1, "the light bar")
    page.expect_cells(21, 17, 1, 11, 1, "the bar's mark")
    page.expect_cells(22, 18, 38, 7, 0, "the second topic")
    audio = browser.evaluate("({state: Module.page.audio.context && Module.page.audio.context.state,"
                             " samples: Module.page.audio.samplesQueued})")
    check(audio["state"] == "running", "the sound runs: %r" % audio)
    check(audio["samples"] > 0.5 * 44100 * 0.3, "the intro's sweeps were sounded: %r" % audio)
    page.screenshot(shots, "menu")
    if rasters:
        same_picture(page, os.path.join(rasters, "menu.rgba"), "the main menu")
        browser.key("ArrowDown")
        same_picture(page, os.path.join(rasters, "menu-down.rgba"), "the menu after Down")
        browser.key("ArrowUp")
        page.expect_cells(22, 17, 38, 15, 1, "the bar back on the first topic")

    # The PC's pointer is drawn where the browser's is, and a click acts there.
    browser.key("F1")
    check(page.wait_for_text("Slide on..."), "F1 shows the help box")
    row = next(i for i, text in enumerate(page.rows()) if "Slide on..." in text)
    column = page.rows()[row].index("Slide on...") + 3
    plain = page.cell_colours(column, row)
    x, y = page.cell_centre(column, row)
    browser.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    check(browser.wait_for("document.getElementById('picture').style.cursor === 'none'"),
          "the browser's pointer is hidden while the PC shows its own")
    end = time.monotonic() + LIMIT
    while page.cell_colours(column, row) == plain and time.monotonic() < end:
        time.sleep(0.02)
    check(page.cell_colours(column, row) != plain, "the PC's pointer is drawn on the cell")
    page.screenshot(shots, "help-box-pointer")
    browser.click(x, y)
    end = time.monotonic() + LIMIT
    while "Slide on..." in page.text() and time.monotonic() < end:
        time.sleep(0.02)
    check("Slide on..." not in page.text(), "a click on the drawn pointer presses the button")
    check(page.wait_for_text(STATUS_TEXT), "back on the menu after the help box")

    # Keys the program takes are kept from the browser (F5 reloads no page); F12 is the browser's.
    browser.evaluate("window.vkcKept = []; window.addEventListener('keydown', (e) =>"
                     " window.vkcKept.push([e.key, e.ctrlKey, e.defaultPrevented]))")
    browser.key("F5")
    browser.key("F5", chromium.CTRL)
    browser.key("F12")
    check(browser.wait_for("window.vkcKept.length === 3"), "the keys reached the page")
    check(browser.evaluate("window.vkcKept") == [["F5", False, True], ["F5", True, True],
                                                 ["F12", False, False]],
          "F5 and Ctrl-F5 kept, F12 not: %r" % browser.evaluate("window.vkcKept"))
    check(browser.evaluate("window.vkcTimes.start") == started, "the page was not reloaded")

    browser.key("Enter")
    check(page.wait_for_text("Handle"), "Enter opens the first form")
    browser.type("Zip Zapx")
    browser.key("Backspace")
    browser.key("Tab")
    browser.key("Tab", chromium.SHIFT)
    check(page.wait_for_text("Zip Zap\u00b7"), "the handle shows as typed, less what went back")
    kept = browser.evaluate("window.vkcKept.slice(3).filter(k => k[0] === 'Backspace' ||"
                            " k[0] === 'Tab').map(k => k[2])")
    check(kept == [True, True, True], "Backspace and Tab kept from the browser: %r" % kept)
    page.screenshot(shots, "form")
    browser.key("F10")
    saved = wait_for_download(downloads, "ZipZ-cod.vkc")
    check(saved is not None, "F10 downloads ZipZ-cod.vkc")
    if saved is not None:
        check(saved.startswith(b"Zip Zap\r\n"), "the file holds the handle: %r" % saved[:20])
        if expected_file is not None:
            check(saved == expected_file, "the terminal saves the same bytes: %r, not %r"
                  % (expected_file, saved))
        else:
            print("(not compared with the terminal's file: no tmux or no program)")
    check(page.wait_for_text(STATUS_TEXT), "back on the menu after the save")
    files = browser.evaluate("document.getElementById('files').textContent")
    check("ZipZ-cod.vkc \u2014 saved, download again" in files, "the file is listed: %r" % files)

    browser.key("n", chromium.ALT)
    check(page.wait_for_text("The board is up again: call 555-0142."), "Alt-N shows the news")
    check("VKCNEWS.NOT" in page.text(), "the viewer is titled with the file's name")
    page.screenshot(shots, "viewer")
    browser.key("Escape")
    check(page.wait_for_text(STATUS_TEXT), "Esc closes the viewer")
    time.sleep(0.2)
    page.expect_cells(22, 17, 38, 15, 1, "the bar stays where it was after the viewer")
    browser.key("r", chromium.ALT)
    check(page.wait_for_text("Rule 1: be excellent to each other."), "Alt-R shows 5 MiB of rules")
    browser.key("Escape")
    check(page.wait_for_text(STATUS_TEXT), "Esc closes the rules")

    browser.key("x", chromium.ALT)
    check(page.wait_for_text("Upload your Application through the matrix"), "the exit picture")
    check(browser.wait_for("document.getElementById('line').textContent"
                           ".startsWith('The program has ended.')"), "the line says it ended")
    page.screenshot(shots, "exit")
    box = browser.evaluate("(() => { const r = document.querySelector('#line button')"
                           ".getBoundingClientRect(); return [r.x + r.width / 2,"
                           " r.y + r.height / 2]; })()")
    browser.click(box[0], box[1])
    check(page.wait_for_text("iNiTiALiZiNG..."), "Start again runs the program again")
    return page.times()["titleCard"], menu_ms


def the_pages_own_title_card(page, shots):
    """Until the program is there, the page draws its title card itself: the program's card,
    pixel for pixel, in each look, and a key pressed on it starts the program once it is there."""
    browser = page.browser
    for query in ("", "?quiet&8-dot"):
        browser.hold_requests("*vkcappgen.wasm*")
        browser.evaluate("window.vkcTimes = undefined")  # the page before leaves its own
        browser.go_to(page.url + query)
        drawn = browser.wait_for("window.vkcTimes && window.vkcTimes.titleCard")
        check(drawn, "%s: the page's own title card" % query)
        check(browser.held(), "%s: the program is held back" % query)
        check(not browser.evaluate("window.vkcTimes.programTitle"),
              "%s: the card is up before the program" % query)
        own = page.picture_bytes()
        check("Press a key or click to start" in page.text(), "%s: the card's text" % query)
        check(page.line().startswith("Press a key or tap the picture to start."),
              "%s: the card's line offers a start: %r" % (query, page.line()))
        page.screenshot(shots, "own-title" + query.replace("?", "-").replace("&", "-"))
        browser.key("Enter")  # before the program is there
        time.sleep(0.2)
        check(browser.evaluate("window.vkcTimes.start") is None,
              "%s: nothing starts before the program is there" % query)
        # The program's picture as it says its card is up, before that key starts it.
        browser.evaluate("(() => { const shown = Module.page.titleShown;"
                         " Module.page.titleShown = function (...a) {"
                         " window.vkcProgramsCard = (%s)(); return shown.apply(this, a); }; })()"
                         % PICTURE_BYTES)
        browser.let_go()
        check(browser.wait_for("window.vkcTimes.programTitle"), "%s: the program's card" % query)
        programs = base64.b64decode(browser.evaluate("window.vkcProgramsCard") or "")
        differ = sum(1 for i in range(0, min(len(own), len(programs)), 4)
                     if own[i:i + 4] != programs[i:i + 4])
        check(len(own) == len(programs) and not differ,
              "%s: the page's card is the program's (%d and %d bytes, %d pixels differ)"
              % (query, len(own), len(programs), differ))
        check(len(set(own[i:i + 4] for i in range(0, len(own), 4))) >= 3,
              "%s: the card is more than a blank" % query)
        check(page.wait_for_text("iNiTiALiZiNG..."),
              "%s: the key pressed before the program was there starts it" % query)


def the_address_settings(page, shots):
    browser = page.browser
    page.open("?quiet&8-dot")
    check(browser.wait_for("window.vkcTimes && window.vkcTimes.titleCard"), "no quiet title card")
    check("(without sound)" in page.text(), "?quiet: the title card says so")
    check(browser.evaluate("window.vkcPicture.width") == 640, "?8-dot: 8 pixels a character")
    page.screenshot(shots, "title-quiet-8-dot")
    browser.click(500, 300)  # a click starts it too
    check(page.wait_for_text("iNiTiALiZiNG..."), "a click starts the quiet page")
    check(browser.evaluate("Module.page.audio.context") is None, "?quiet: no sound at all")

    page.open("?free-memory=5")
    shown = browser.wait_for("!document.getElementById('notice').hidden &&"
                             " document.getElementById('notice').innerText")
    check(shown and "This address cannot be used: free-memory takes a whole number of KiB from 16"
          " to 8388608, not '5'." in shown, "a bad free-memory is said: %r" % shown)
    check(shown and "?quiet" in shown and "?8-dot" in shown, "with what the page takes")
    inside = browser.evaluate(
        "(() => { const n = document.getElementById('notice').getBoundingClientRect(),"
        " s = document.getElementById('screen').getBoundingClientRect();"
        " return n.width > 200 && n.left >= s.left && n.right <= s.right && n.top >= s.top &&"
        " n.bottom <= s.bottom; })()")
    check(inside, "the notice is over the picture's place")
    picture = page.picture_bytes()
    check(len(set(picture[i:i + 4] for i in range(0, len(picture), 4))) == 1,
          "no title card behind the notice")
    page.screenshot(shots, "refused")


def a_flood_of_keys(page):
    """200,000 keydowns queued during the intro: the page goes on answering and reaches the menu."""
    browser = page.browser
    page.open("?quiet")
    check(browser.wait_for("window.vkcTimes && window.vkcTimes.titleCard"), "no title card")
    browser.key("Enter")
    check(page.wait_for_text("iNiTiALiZiNG..."), "the intro before the flood")
    took = browser.evaluate(
        "(async () => { const t = performance.now();"
        " for (let i = 0; i < 200000; ++i) window.dispatchEvent(new KeyboardEvent('keydown',"
        " {key: 'a', code: 'KeyA', bubbles: true, cancelable: true}));"
        " for (let i = 0; i < 3; ++i) await new Promise(r => setTimeout(r, 0));"
        " await new Promise(r => requestAnimationFrame(r));"
        " return performance.now() - t; })()")
    print("200,000 queued keydowns: the page answered after %.0f ms" % took)
    # A limit far above what draining needs (about a second here); draining one at a time from
    # the front of an array took minutes.
    check(took < 30000, "the page answers after a flood of keys (%.0f ms)" % took)
    check(page.wait_for_text(STATUS_TEXT, timeout=2 * LIMIT), "the menu after the flood")


def the_shipped_texts(page, built):
    """The page as built, served as it is: the news and rules shipped with the program."""
    browser = page.browser
    for name in ("VKCNEWS.NOT", "VKCRULES.NOT"):
        with open(os.path.join(built, name), "rb") as f, \
                open(os.path.join(page.source, "assets", "text", name), "rb") as g:
            check(f.read() == g.read(), "make web puts the shipped %s beside the page" % name)
    page.open("?quiet")
    check(browser.wait_for("window.vkcTimes && window.vkcTimes.titleCard"), "no title card")
    browser.key("Enter")
    check(page.wait_for_text(STATUS_TEXT, timeout=2 * LIMIT), "the menu of the page as built")
    browser.key("n", chromium.ALT)
    check(page.wait_for_text("VKCNEWS.NOT"), "the shipped news open in the viewer")
    browser.key("Escape")
    check(page.wait_for_text(STATUS_TEXT), "Esc closes the shipped news")
    time.sleep(0.2)
    page.expect_cells(22, 17, 38, 15, 1, "the bar stays on the first topic after the news")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--program")
    parser.add_argument("--screenshots")
    parser.add_argument("--raster", help="vkc_menu_raster, for the window's picture of the menu")
    args = parser.parse_args()
    if not shutil.which("emcc"):
        print("emscripten is not installed")
        return SKIP
    if not chromium.find_chromium():
        print("chromium is not installed")
        return SKIP
    built = build_page(args.source)
    if not built:
        print("make web failed")
        return 1
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
    site = tempfile.mkdtemp(prefix="vkc-web-site-")
    downloads = tempfile.mkdtemp(prefix="vkc-web-downloads-")
    for name in os.listdir(built):
        if name in ("VKCNEWS.NOT", "VKCRULES.NOT"):
            continue  # this site's own, below
        os.symlink(os.path.join(built, name), os.path.join(site, name))
    for name, text in (("VKCNEWS.NOT", NEWS), ("VKCRULES.NOT", RULES)):
        with open(os.path.join(site, name), "wb") as f:
            f.write(text)
    expected_file = terminal_file(args.program, "ZipZ-cod.vkc")
    rasters = None
    if args.raster:
        rasters = tempfile.mkdtemp(prefix="vkc-web-raster-")
        if subprocess.run([args.raster, rasters]).returncode != 0:
            check(False, "the window's raster of the menu")
            rasters = None
    server = serve(site)
    as_built = serve(built)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    browser = chromium.Chromium(1024, 800, downloads=downloads)
    try:
        page = Page(browser, url)
        title_ms, menu_ms = the_whole_program(page, args.screenshots, downloads, expected_file,
                                              rasters)
        the_pages_own_title_card(page, args.screenshots)
        the_address_settings(page, args.screenshots)
        a_flood_of_keys(page)
        shipped = Page(browser, "http://127.0.0.1:%d/index.html" % as_built.server_address[1])
        shipped.source = args.source
        the_shipped_texts(shipped, built)
    finally:
        browser.close()
        server.shutdown()
        as_built.shutdown()
        shutil.rmtree(site, ignore_errors=True)
        shutil.rmtree(downloads, ignore_errors=True)
        if rasters:
            shutil.rmtree(rasters, ignore_errors=True)
    print("wasm %d bytes; title card at %.0f ms; menu %.0f ms after the first key"
          % (os.path.getsize(os.path.join(built, "vkcappgen.wasm")),
             title_ms, menu_ms))
    if failures:
        print("%d checks failed" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
