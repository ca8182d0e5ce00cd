#!/usr/bin/env python3
"""The web page's figures: what a browser transfers (raw and gzipped), the time from the page's
start to its first frame (the title card), from the first key to the main menu, and from a key
to the picture drawn for it and to the animation frame that shows it, in headless Chromium on
localhost. Run after make web:

  bench/web_page_bench.py [--page build/web] [--loads 10] [--keys 40]
"""

import argparse
import gzip
import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "frontend", "web"))
import chromium  # noqa: E402
from page_e2e import STATUS_TEXT, Page, serve  # noqa: E402


def transfer_sizes(folder):
    raw = packed = 0
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, compresslevel=6))
    return raw, packed


def describe(values):
    return "median %.1f ms, min %.1f, max %.1f (%d)" % (
        statistics.median(values), min(values), max(values), len(values))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", default=os.path.join(HERE, "..", "build", "web"))
    parser.add_argument("--loads", type=int, default=10)
    parser.add_argument("--keys", type=int, default=40)
    args = parser.parse_args()
    raw, packed = transfer_sizes(args.page)
    print("transfer: %d bytes, %d with gzip -6 (%.2f MiB)" % (raw, packed, packed / 2**20))
    print("wasm: %d bytes" % os.path.getsize(os.path.join(args.page, "vkcappgen.wasm")))
    server = serve(args.page)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]

    # A fresh browser for each cold load: nothing cached, no compiled code kept.
    cold, warm, from_script = [], [], []
    for _ in range(args.loads):
        browser = chromium.Chromium(1024, 800)
        try:
            page = Page(browser, url)
            for kind in (cold, warm):
                page.open()
                browser.wait_for("window.vkcTimes && window.vkcTimes.titleCard")
                times = page.times()
                kind.append(times["titleCard"])
                if kind is cold:
                    from_script.append(times["titleCard"] - times["script"])
        finally:
            browser.close()
    print("title card after the page's start, cold: " + describe(cold))
    print("title card after the page's start, cached: " + describe(warm))
    print("title card after page.js starts, cold: " + describe(from_script))

    browser = chromium.Chromium(1024, 800)
    try:
        page = Page(browser, url)
        page.open("?quiet")
        browser.wait_for("window.vkcTimes && window.vkcTimes.titleCard")
        browser.key("Enter")
        page.wait_for_text(STATUS_TEXT, timeout=20)
        times = page.times()
        menu = browser.evaluate("performance.now()") - times["start"]
        print("first key to the main menu (polled every 20 ms): %.0f ms; to the program's first"
              " picture: %.1f ms" % (menu, times["firstProgramFrame"] - times["start"]))
        browser.evaluate("window.vkcTimes.keyToPicture = []; window.vkcTimes.keyToFrame = []")
        for i in range(args.keys):
            browser.key("ArrowDown" if i % 12 < 6 else "ArrowUp")
            time.sleep(0.1)
        times = page.times()
        print("key to its picture drawn: " + describe(times["keyToPicture"]))
        print("key to the animation frame after it: " + describe(times["keyToFrame"]))
        frame = browser.evaluate(
            "new Promise(r => { const t = []; const f = (n) => { t.push(n); if (t.length < 61)"
            " requestAnimationFrame(f); else r((t[60] - t[0]) / 60); }; requestAnimationFrame(f);"
            " })")
        print("the browser's animation frame: %.1f ms" % frame)
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    main()
