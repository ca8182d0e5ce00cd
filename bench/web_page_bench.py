#!/usr/bin/env python3
"""The web page's figures beside a minimal page's, measured in the same run of headless
Chromium on localhost:

- what a browser transfers: every file of the page, raw and gzipped (-6, as a web server sends
  them), against the goal of 160 KiB;
- load to first frame, each in a fresh browser (nothing cached): the first paint of anything and
  the animation frame after the first picture (the title card, which the page draws itself
  until the program draws its own over it), against a minimal page that draws one 720x400
  canvas on load; the goal is within twice the minimal page's. The frame after the program's
  own card (the program there, a key taken at once) is given beside it;
- key to frame: keys sent at random intervals (50 to 250 ms apart, so that they land anywhere
  in the 60 Hz frame), from the key handler to the animation frame after the picture it changed;
  on the main menu, Down and Up moving the bar; the minimal page draws one rectangle per key.
  The same intervals go to both pages; the goal is within twice the minimal page's median.

Run after make web:

  bench/web_page_bench.py [--page build/web] [--loads 10] [--keys 60] [--seed 1]
"""

import argparse
import gzip
import os
import random
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "frontend", "web"))
import chromium  # noqa: E402
from page_e2e import STATUS_TEXT, Page, serve  # noqa: E402

GOAL_BYTES = 160 * 1024

# A page with a 720x400 canvas enlarged by CSS, that draws it once on load and one rectangle for
# each key, and keeps the same times as the program's page.
MINIMAL_PAGE = b"""<!doctype html>
<html><head><meta charset="utf-8"><title>minimal</title>
<style>html,body{margin:0;height:100%;background:#000}
canvas{width:960px;height:720px;image-rendering:pixelated}</style></head>
<body><canvas id="c" width="720" height="400"></canvas>
<script>
const times = { keyToFrame: [] };
window.vkcTimes = times;
const c = document.getElementById('c').getContext('2d', { alpha: false });
c.fillStyle = '#0000aa';
c.fillRect(0, 0, 720, 400);
times.titleCard = performance.now();
requestAnimationFrame(() => (times.firstFrame = performance.now()));
let n = 0;
window.addEventListener('keydown', (e) => {
  const t = performance.now();
  e.preventDefault();
  c.fillStyle = n++ % 2 ? '#0000aa' : '#ffffff';
  c.fillRect(22 * 9, (17 + (n % 6)) * 16, 38 * 9, 16);
  requestAnimationFrame(() => times.keyToFrame.push(performance.now() - t));
});
</script></body></html>
"""


def transfer_sizes(folder):
    rows = []
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        rows.append((name, len(data), len(gzip.compress(data, compresslevel=6))))
    return rows


def median(values):
    return statistics.median(values) if values else float("nan")


def describe(values):
    if not values:
        return "none"
    return "median %.1f ms, min %.1f, max %.1f (%d)" % (
        statistics.median(values), min(values), max(values), len(values))


def first_paint(browser):
    return browser.evaluate(
        "(performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime || null")


def loads(url, count, program=False):
    """First paint and first frame after the first picture, each in a fresh browser; and with
    `program`, the frame after the program's own title card."""
    paints, frames, programs = [], [], []
    for _ in range(count):
        browser = chromium.Chromium(1024, 800)
        try:
            browser.navigate(url)
            browser.wait_for("window.vkcTimes && window.vkcTimes.firstFrame")
            frames.append(browser.evaluate("window.vkcTimes.firstFrame"))
            if program:
                programs.append(browser.wait_for("window.vkcTimes.programFrame"))
            paint = browser.wait_for("(performance.getEntriesByName('first-contentful-paint')[0]"
                                     " || {}).startTime")
            if paint:
                paints.append(paint)
        finally:
            browser.close()
    return paints, frames, programs


def key_frames(browser, intervals):
    browser.evaluate("window.vkcTimes.keyToFrame = []; window.vkcTimes.keyToPicture = []")
    for i, pause in enumerate(intervals):
        browser.key("ArrowDown" if i % 12 < 6 else "ArrowUp")
        time.sleep(pause)
    time.sleep(0.3)
    return browser.evaluate("window.vkcTimes.keyToFrame")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", default=os.path.join(HERE, "..", "build", "web"))
    parser.add_argument("--loads", type=int, default=10)
    parser.add_argument("--keys", type=int, default=60)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    rows = transfer_sizes(args.page)
    for name, raw, packed in rows:
        print("  %-16s %8d bytes, %7d gzipped" % (name, raw, packed))
    total = sum(packed for _, _, packed in rows)
    print("transfer: %d bytes, %d gzipped (%.1f KiB; goal 160 KiB: %s)"
          % (sum(raw for _, raw, _ in rows), total, total / 1024,
             "met" if total <= GOAL_BYTES else "NOT met"))

    minimal = tempfile.mkdtemp(prefix="vkc-minimal-page-")
    with open(os.path.join(minimal, "index.html"), "wb") as f:
        f.write(MINIMAL_PAGE)
    page_server, minimal_server = serve(args.page), serve(minimal)
    url = "http://127.0.0.1:%d/index.html?quiet" % page_server.server_address[1]
    minimal_url = "http://127.0.0.1:%d/index.html" % minimal_server.server_address[1]
    intervals = [random.Random(args.seed + i).uniform(0.05, 0.25) for i in range(args.keys)]
    try:
        m_paint, m_frame, _ = loads(minimal_url, args.loads)
        p_paint, p_frame, p_program = loads(url, args.loads, program=True)
        print("first paint, minimal page: " + describe(m_paint))
        print("first paint, the page:     " + describe(p_paint))
        print("first frame after the first picture, minimal page: " + describe(m_frame))
        print("first frame after the first picture (title card), the page: " + describe(p_frame))
        print("frame after the program's own title card, the page: " + describe(p_program))
        for what, ours, theirs in (("first paint", p_paint, m_paint),
                                   ("first picture's frame", p_frame, m_frame)):
            ratio = median(ours) / median(theirs)
            print("  %s: %.2fx the minimal page's (goal 2x: %s)"
                  % (what, ratio, "met" if ratio <= 2 else "NOT met"))

        browser = chromium.Chromium(1024, 800)
        try:
            browser.navigate(minimal_url)
            browser.wait_for("window.vkcTimes && window.vkcTimes.firstFrame")
            m_keys = key_frames(browser, intervals)
            page = Page(browser, url)
            page.open("?quiet")
            browser.wait_for("window.vkcTimes && window.vkcTimes.programTitle")
            browser.key("Enter")
            page.wait_for_text(STATUS_TEXT, timeout=20)
            time.sleep(0.5)
            p_keys = key_frames(browser, intervals)
            p_pictures = browser.evaluate("window.vkcTimes.keyToPicture")
        finally:
            browser.close()
        print("key to frame, minimal page: " + describe(m_keys))
        print("key to frame, the page:     " + describe(p_keys))
        print("key to its picture drawn, the page: " + describe(p_pictures))
        ratio = median(p_keys) / median(m_keys)
        print("  key to frame: %.2fx the minimal page's (goal 2x: %s)"
              % (ratio, "met" if ratio <= 2 else "NOT met"))
    finally:
        page_server.shutdown()
        minimal_server.shutdown()
        shutil.rmtree(minimal, ignore_errors=True)


if __name__ == "__main__":
    main()
