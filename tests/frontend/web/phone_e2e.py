#!/usr/bin/env python3
"""The web page on a phone, end to end: headless Chromium with a 390x844 touch screen, the page
built with emscripten (make web) and served on localhost. Taps on the title card's button, on the
picture's cells and on the row of keys; typing, composed text and a paste through the hidden box
that the on-screen keyboard types into; the answers kept over a reload and typed back; F10 from
the row saving the form; the text copy a screen reader reads; the layout upright and on its side;
a finger's drag moving a window.
Exits 77 (skipped) where emscripten or Chromium is not installed.

  phone_e2e.py --source DIR [--screenshots DIR]
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium  # noqa: E402
import page_e2e  # noqa: E402
from page_e2e import LIMIT, SKIP, STATUS_TEXT, Page, check, serve, wait_for_download  # noqa: E402


class Phone(Page):
    """The page on an emulated phone: taps instead of clicks."""

    def emulate(self, width, height):
        self.browser.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                          deviceScaleFactor=2, mobile=True)
        self.browser.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def tap(self, x, y):
        self.browser.send("Input.dispatchTouchEvent", type="touchStart",
                          touchPoints=[{"x": x, "y": y}])
        self.browser.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def touch(self, kind, column=None, row=None):
        """A finger put on, moved to or lifted from a cell of the picture."""
        points = [] if column is None else [dict(zip("xy", self.cell_centre(column, row)))]
        self.browser.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def wait_until(self, condition, timeout=LIMIT):
        end = time.monotonic() + timeout
        while not condition() and time.monotonic() < end:
            time.sleep(0.02)
        return condition()

    def centre_of(self, selector):
        return self.browser.evaluate(
            "(() => { const r = document.querySelector(%r).getBoundingClientRect();"
            " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % selector)

    def tap_on(self, selector):
        self.tap(*self.centre_of(selector))

    def press(self, key):
        """Taps the row's key for `key` (a KeyboardEvent's name of it)."""
        self.tap_on("#keys button[data-key='%s']:not([data-shift])" % key)

    def said(self):
        return self.browser.evaluate("document.getElementById('reader').textContent") or ""

    def wait_said(self, words, timeout=LIMIT):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if words in self.said():
                return True
            time.sleep(0.02)
        return check(False, "the text copy says %r, not %r" % (self.said(), words))

    def typing_focused(self):
        return self.browser.evaluate("document.activeElement.id") == "typing"

    def field_shows(self, text):
        return self.wait_for_text(text + "\u00b7")


def fits(phone, what):
    """The picture and the row of keys are both whole on the screen."""
    inside = phone.browser.evaluate(
        "(() => { const v = [window.innerWidth, window.innerHeight];"
        " return ['#picture', '#keys'].map(s => { const r = document.querySelector(s)"
        ".getBoundingClientRect(); return r.width > 100 && r.left >= 0 && r.top >= 0 &&"
        " r.right <= v[0] + 0.5 && r.bottom <= v[1] + 0.5; }); })()")
    check(inside == [True, True], "%s: the picture and the keys fit the screen: %r" % (what, inside))


def a_form_on_the_phone(phone, shots, downloads):
    browser = phone.browser
    phone.emulate(390, 844)
    phone.open()
    check(browser.wait_for("window.vkcTimes && window.vkcTimes.titleCard"), "no title card")
    fits(phone, "upright")
    phone.screenshot(shots, "phone-title")
    check(browser.evaluate("document.querySelector('#line button').textContent")
          == "Start with sound", "the title card's line has a button that starts the sound")
    phone.tap_on("#line button")
    check(phone.wait_for_text(STATUS_TEXT, timeout=2 * LIMIT), "the button starts the program")
    check(browser.evaluate("Module.page.audio.context.state") == "running",
          "the button started the sound")
    phone.wait_said("Main menu: CODER - Apply as a ZyNTH Coder")

    # The row's keys act as keys: Down moves the bar, F1 opens the help box, a tap on its
    # button closes it.
    phone.press("ArrowDown")
    phone.wait_said("Main menu: COURiER - Apply as a VaRKuLoN Courier")
    phone.press("ArrowUp")
    phone.wait_said("Main menu: CODER")
    phone.press("F1")
    check(phone.wait_for_text("Slide on..."), "F1 of the row shows the help box")
    phone.wait_said("Slide on...")  # a box: its title and its lines
    row = next(i for i, text in enumerate(phone.rows()) if "Slide on..." in text)
    phone.tap(*phone.cell_centre(phone.rows()[row].index("Slide on...") + 3, row))
    end = time.monotonic() + LIMIT
    while "Slide on..." in phone.text() and time.monotonic() < end:
        time.sleep(0.02)
    check("Slide on..." not in phone.text(), "a tap on the box's button presses it")
    check(phone.wait_for_text(STATUS_TEXT), "back on the menu after the box")

    # A tap on a topic chooses it, and raises the on-screen keyboard.
    phone.tap(*phone.cell_centre(30, 17))
    check(phone.wait_for_text("Handle"), "a tap on CODER opens its form")
    check(phone.typing_focused(), "a tap on the picture puts the typing box in focus")
    phone.wait_said("Handle: empty")
    phone.wait_said("Enter your handle")  # the field's help line
    browser.send("Input.insertText", text="Zip Zap")
    check(phone.field_shows("Zip Zap"), "text typed on the on-screen keyboard reaches the field")
    phone.wait_said("Handle: Zip Zap")

    # Composed text that the keyboard changes as it goes (a guess, then the word meant).
    phone.press("Tab")
    phone.wait_said("Affiliations: empty")
    browser.send("Input.imeSetComposition", text="Mal", selectionStart=3, selectionEnd=3)
    browser.send("Input.imeSetComposition", text="Male", selectionStart=4, selectionEnd=4)
    browser.send("Input.imeSetComposition", text="MaLeFiK", selectionStart=7, selectionEnd=7)
    browser.send("Input.insertText", text="MaLeFiK")
    check(phone.field_shows("MaLeFiK"), "composed text ends as the word chosen: %r"
          % phone.rows()[7][:40])

    # A paste: its lines go to the fields in turn; a character the code page has reaches the
    # field as that character, one it has not is left out.
    phone.press("Tab")
    phone.wait_said("City, ST.: empty")
    browser.evaluate(
        "(() => { const d = new DataTransfer(); d.setData('text/plain', 'Montr\u00e9al \u20ac\\r\\nJo');"
        " document.activeElement.dispatchEvent(new ClipboardEvent('paste',"
        " {clipboardData: d, bubbles: true, cancelable: true})); })()")
    check(phone.field_shows("Montr\u00e9al "), "a paste fills the field")
    phone.wait_said("Real Name: Jo")
    phone.screenshot(shots, "phone-form")

    # A reload mid-form: the answers are offered back and typed into the same form.
    phone.open()
    check(browser.wait_for("window.vkcTimes && window.vkcTimes.titleCard"), "no title card again")
    check(browser.wait_for("document.getElementById('line').textContent.includes("
                           "'Your answers to the CODER form from before are kept.')", LIMIT),
          "the answers are offered after a reload: %r" % phone.line())
    phone.screenshot(shots, "phone-answers-offered")
    phone.tap_on("#line button")  # Fill them in
    check(phone.wait_for_text("Handle", timeout=2 * LIMIT), "the form opens again")
    for answer in ("Zip Zap", "MaLeFiK", "Montr\u00e9al ", "Jo"):
        check(phone.field_shows(answer), "the answer %r is typed back" % answer)

    # F10 on the row saves the form and downloads the file; the kept answers go with it.
    phone.press("F10")
    saved = wait_for_download(downloads, "ZipZ-cod.vkc")
    check(saved is not None and saved.startswith(b"Zip Zap\r\nMaLeFiK\r\nMontr\x82al \r\nJo\r\n"),
          "F10 of the row saves the answers: %r" % (saved or b"")[:40])
    check(phone.wait_for_text(STATUS_TEXT), "back on the menu after the save")
    check(browser.wait_for("!localStorage.length"), "a saved form's answers are no longer kept")


def alt_and_landscape(phone, shots):
    browser = phone.browser
    phone.emulate(844, 390)
    phone.open("?quiet")
    check(browser.wait_for("window.vkcTimes && window.vkcTimes.titleCard"), "no title card")
    fits(phone, "on its side")
    phone.tap(*phone.centre_of("#picture"))
    check(phone.wait_for_text(STATUS_TEXT, timeout=2 * LIMIT), "a tap on the picture starts it")
    # Alt latched on the row goes with the next key typed: Alt-N shows the news.
    phone.tap_on("#keys [data-latch='alt']")
    check(browser.wait_for("document.querySelector('[data-latch=alt]').ariaPressed == 'true'",
                           LIMIT), "Alt shows as held")
    check(phone.typing_focused(), "the tap that started it raised the on-screen keyboard")
    browser.send("Input.insertText", text="n")
    check(phone.wait_for_text("VKCNEWS.NOT"), "Alt latched and n typed show the news")
    check(browser.evaluate("document.querySelector('[data-latch=alt]').ariaPressed") == "false",
          "Alt lets go after one key")
    phone.screenshot(shots, "phone-landscape-news")

    # A finger dragged over the picture is the mouse dragged: the viewer's window follows its
    # top line while the finger is down, and stays where it is let go.
    def title_at():
        rows = phone.rows()
        return next(((rows[i].index("VKCNEWS.NOT"), i) for i in range(len(rows))
                     if "VKCNEWS.NOT" in rows[i]), None)
    column, row = title_at()
    phone.touch("touchStart", column + 2, row)
    for step in range(1, 6):
        phone.touch("touchMove", column + 2 - step, row + (1 if step > 2 else 0))
    check(phone.wait_until(lambda: title_at() == (column - 5, row + 1)),
          "the window follows the finger: its title at %r, from %r" % (title_at(), (column, row)))
    phone.touch("touchEnd")
    phone.screenshot(shots, "phone-landscape-news-dragged")
    time.sleep(0.2)
    check(title_at() == (column - 5, row + 1), "the window stays where the finger let go")
    check("Yo, fellow modem junkies!" in phone.text(), "the news still shows in the moved window")
    phone.press("Escape")
    check(phone.wait_for_text(STATUS_TEXT), "Esc of the row closes the news")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--screenshots")
    args = parser.parse_args()
    if not shutil.which("emcc") or not chromium.find_chromium():
        print("emscripten or chromium is not installed")
        return SKIP
    built = page_e2e.build_page(os.path.abspath(args.source))
    if not built:
        print("make web failed")
        return 1
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
    downloads = tempfile.mkdtemp(prefix="vkc-phone-downloads-")
    server = serve(built)
    browser = chromium.Chromium(1024, 900, downloads=downloads)
    try:
        phone = Phone(browser, "http://127.0.0.1:%d/index.html" % server.server_address[1])
        a_form_on_the_phone(phone, args.screenshots, downloads)
        alt_and_landscape(phone, args.screenshots)
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(downloads, ignore_errors=True)
    if page_e2e.failures:
        print("%d checks failed" % len(page_e2e.failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
