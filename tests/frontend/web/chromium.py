"""Headless Chromium driven over the DevTools protocol on a pipe (--remote-debugging-pipe), with
nothing but the standard library: one page, its keys and clicks, what its script says, its
screenshots and its downloads."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class ProtocolError(Exception):
    pass


# Input.dispatchKeyEvent's modifier bits.
ALT, CTRL, META, SHIFT = 1, 2, 4, 8

# Windows virtual key codes of the named keys the tests press.
_VIRTUAL_KEYS = {
    "Enter": 13, "Tab": 9, "Backspace": 8, "Escape": 27, "ArrowUp": 38, "ArrowDown": 40,
    "ArrowLeft": 37, "ArrowRight": 39, "Home": 36, "End": 35, "PageUp": 33, "PageDown": 34,
    "Insert": 45, "Delete": 46, " ": 32,
}
_VIRTUAL_KEYS.update({"F%d" % n: 111 + n for n in range(1, 13)})


def _code_of(key):
    if len(key) == 1 and key.isalpha():
        return "Key" + key.upper()
    if len(key) == 1 and key.isdigit():
        return "Digit" + key
    if key == " ":
        return "Space"
    return key


class Chromium:
    def __init__(self, width=1024, height=800, downloads=None):
        binary = find_chromium()
        if not binary:
            raise FileNotFoundError("no chromium")
        self.profile = tempfile.mkdtemp(prefix="vkc-chromium-")
        self.downloads = downloads
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        args = [
            binary, "--headless", "--disable-gpu", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + self.profile, "--remote-debugging-pipe",
            "--window-size=%d,%d" % (width, height), "--hide-scrollbars", "about:blank",
        ]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")

        def pipes_on_3_and_4():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        self.process = subprocess.Popen(
            args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            close_fds=False, preexec_fn=pipes_on_3_and_4)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._next_id = 0
        self._answers = {}
        self._events = []
        self._lock = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.send("Page.enable")
        self.send("Runtime.enable")
        if downloads:
            self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads,
                      eventsEnabled=True)

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_browser, 65536)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                data = json.loads(message)
                with self._lock:
                    if "id" in data:
                        self._answers[data["id"]] = data
                    else:
                        self._events.append(data)
                    self._lock.notify_all()
        with self._lock:
            self._answers[None] = None
            self._lock.notify_all()

    def call(self, method, session=None, timeout=30, **params):
        self._next_id += 1
        ident = self._next_id
        message = {"id": ident, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        end = time.monotonic() + timeout
        with self._lock:
            while ident not in self._answers:
                if None in self._answers:
                    raise ProtocolError("the browser went away")
                left = end - time.monotonic()
                if left <= 0:
                    raise ProtocolError("no answer to " + method)
                self._lock.wait(left)
            answer = self._answers.pop(ident)
        if "error" in answer:
            raise ProtocolError("%s: %s" % (method, answer["error"]))
        return answer.get("result", {})

    def send(self, method, **params):
        """A command to the page."""
        return self.call(method, session=self.session, **params)

    def events(self, method):
        with self._lock:
            return [e for e in self._events if e.get("method") == method]

    def navigate(self, url, timeout=15.0):
        """Opens `url` and waits until its page has loaded."""
        loads = len(self.events("Page.loadEventFired"))
        self.send("Page.navigate", url=url)
        end = time.monotonic() + timeout
        while len(self.events("Page.loadEventFired")) == loads:
            if time.monotonic() > end:
                raise ProtocolError("%s did not load" % url)
            time.sleep(0.01)

    def go_to(self, url):
        """Opens `url` without waiting for it to load."""
        self.send("Page.navigate", url=url)

    def hold_requests(self, pattern):
        """Requests for addresses that match `pattern` (* for any characters) wait, unanswered,
        until let_go()."""
        self._held = set()
        self.send("Fetch.enable", patterns=[{"urlPattern": pattern}])

    def held(self):
        """The addresses of the requests held so far."""
        return [e["params"]["request"]["url"] for e in self.events("Fetch.requestPaused")]

    def let_go(self):
        """Lets the held requests go on, and those that come after."""
        def go_on():
            for e in self.events("Fetch.requestPaused"):
                ident = e["params"]["requestId"]
                if ident not in self._held:
                    self._held.add(ident)
                    try:
                        self.send("Fetch.continueRequest", requestId=ident)
                    except ProtocolError:
                        pass  # gone with its page
        go_on()
        self.send("Fetch.disable")
        go_on()  # held after the first look

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise ProtocolError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60.0, interval=0.02):
        """Evaluates `expression` until it is true; its last value."""
        end = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except ProtocolError:
                value = None  # not yet: the page's script has not got that far
            if value or time.monotonic() > end:
                return value
            time.sleep(interval)

    def key(self, key, modifiers=0, code=None):
        """Presses and lets go of a key, as the keyboard sends it."""
        params = {"key": key, "code": code or _code_of(key), "modifiers": modifiers}
        virtual = _VIRTUAL_KEYS.get(key)
        if virtual is None and len(key) == 1:
            virtual = ord(key.upper())
        if virtual is not None:
            params["windowsVirtualKeyCode"] = virtual
        down = dict(params, type="keyDown")
        if len(key) == 1 and not modifiers & (ALT | CTRL | META):
            down["text"] = key
        self.send("Input.dispatchKeyEvent", **down)
        self.send("Input.dispatchKeyEvent", **dict(params, type="keyUp"))

    def type(self, text):
        for c in text:
            self.key(c, SHIFT if c.isupper() else 0)

    def click(self, x, y, button="left"):
        self.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
                      clickCount=1)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except ProtocolError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        shutil.rmtree(self.profile, ignore_errors=True)
