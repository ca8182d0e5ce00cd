// The page around the program: the canvas its picture goes on, the keys and the pointer it is
// handed, its sound, the files it saves, and the line under the picture. The program (the
// WebAssembly in vkcappgen.js) asks for all of this through `Module.page`; everything it
// decides itself (what a key is, where the picture goes, what to sound) it decides in C++.
'use strict';

// Milliseconds since the page began to load, for the figures in the bench notes; and from each
// key to the picture drawn after it, and to the animation frame that shows it.
const times = { script: performance.now(), keyToPicture: [], keyToFrame: [] };
let keyTime = null;
window.vkcTimes = times;

const screenBox = document.getElementById('screen');
const canvas = document.getElementById('picture');
const context = canvas.getContext('2d', { alpha: false });
const line = document.getElementById('line');
const fileList = document.getElementById('files');
const fullScreenButton = document.getElementById('full-screen');
const reader = document.getElementById('reader');

// The PC's page at its own size, as the program draws it: only the rows that changed are put
// in. The canvas on the page holds it enlarged pixel for pixel by whole factors, at least as big
// as the screen shows it; the browser smooths that last step down to the place on the screen.
const pageCanvas = document.createElement('canvas');
pageCanvas.width = 720;
pageCanvas.height = 400;
const pageContext = pageCanvas.getContext('2d', { alpha: false });
window.vkcPicture = pageCanvas;

// 'loading' until the title card is up, 'title' until the first key or click, 'starting'
// while the sound and the texts get ready, 'running', and 'ended' after the program's end.
let state = 'loading';
let quiet = false;
let wake = null; // ends the program's wait, when it waits
// Whether the program is there (its title card is up); a key pressed before waits for it.
let ready = false;
let becameReady;
const whenReady = new Promise((resolve) => (becameReady = resolve));
let keyBeforeReady = null;

// What the applicant did, for the program's next turn: [kind, ...fields] as page_calls.h has
// them. Taken from the front by moving an index, so a flood of events (a script's keys, a long
// paste) drains in time in step with its size; the array is cut back once it is half taken.
const events = {
  items: [],
  head: 0,
  get length() {
    return this.items.length - this.head;
  },
  push(event) {
    this.items.push(event);
  },
  last() {
    return this.length ? this.items[this.items.length - 1] : undefined;
  },
  shift() {
    if (this.head >= this.items.length) return undefined;
    const event = this.items[this.head];
    this.items[this.head++] = undefined;
    if (this.head === this.items.length) {
      this.items = [];
      this.head = 0;
    } else if (this.head > 1024 && this.head * 2 > this.items.length) {
      this.items = this.items.slice(this.head);
      this.head = 0;
    }
    return event;
  },
};

const Key = 1, Mouse = 2, Start = 4;
const Move = 0, Press = 1, Release = 2, Wheel = 3, Left = 4;

function push(event) {
  events.push(event);
  if (wake) wake();
}

// The news and the rules the viewer shows come from the page's own folder; a file that is not
// there is missing, as on a disk.
const textNames = ['VKCNEWS.NOT', 'VKCRULES.NOT'];
const textFiles = Promise.all(
  textNames.map((name) =>
    fetch(name, { cache: 'no-cache' })
      .then((response) => {
        const type = response.headers.get('content-type') || '';
        // A host that answers every address with a page of its own has no such file either.
        if (!response.ok || type.startsWith('text/html')) return null;
        return response.arrayBuffer().then((bytes) => ({ name, bytes: new Uint8Array(bytes) }));
      })
      .catch(() => null)
  )
);

// The line under the picture, with buttons after it: [{label, run}].
function setLine(text, ...actions) {
  line.textContent = text;
  for (const action of actions) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = action.label;
    button.addEventListener('click', () => {
      button.blur();
      action.run();
    });
    line.append(' ', button);
  }
}

// The picture in the largest 4:3 rectangle its place holds, centred, and the canvas enlarged by
// the least whole factors that reach the screen's pixels there.
function fitCanvas() {
  const W = screenBox.clientWidth, H = screenBox.clientHeight;
  let w = W, h = Math.floor((W * 3) / 4);
  if (h > H) {
    h = H;
    w = Math.floor((H * 4) / 3);
  }
  w = Math.max(w, 1);
  h = Math.max(h, 1);
  Object.assign(canvas.style, {
    width: w + 'px',
    height: h + 'px',
    left: Math.floor((W - w) / 2) + 'px',
    top: Math.floor((H - h) / 2) + 'px',
  });
  const ratio = window.devicePixelRatio || 1;
  const byX = Math.max(1, Math.ceil((w * ratio) / pageCanvas.width - 0.001));
  const byY = Math.max(1, Math.ceil((h * ratio) / pageCanvas.height - 0.001));
  if (canvas.width === pageCanvas.width * byX && canvas.height === pageCanvas.height * byY) return;
  canvas.width = pageCanvas.width * byX;
  canvas.height = pageCanvas.height * byY;
  enlarge(0, pageCanvas.height);
}
// Rows `top` to `top + rows` of the page onto the canvas, pixel for pixel.
function enlarge(top, rows) {
  const byX = canvas.width / pageCanvas.width, byY = canvas.height / pageCanvas.height;
  context.imageSmoothingEnabled = false;
  context.drawImage(pageCanvas, 0, top, pageCanvas.width, rows, 0, top * byY,
    pageCanvas.width * byX, rows * byY);
}
// The observer's first call, in the first frame's layout, fits the canvas to its place, so that
// nothing here asks for a layout before then.
new ResizeObserver(fitCanvas).observe(screenBox);

// The title card drawn by the page itself (title_cards.js) before the program is there to draw
// it, pixel for pixel the card the program draws, in the look the address gives it: the page
// reads the address's settings as the program does (page_options.h).
function setting(name) {
  let on = false;
  for (const item of location.search.replace(/^\?/, '').split('&')) {
    const eq = item.indexOf('=');
    if ((eq < 0 ? item : item.slice(0, eq)) !== name) continue;
    on = !['0', 'no', 'off', 'false'].includes(eq < 0 ? '' : item.slice(eq + 1));
  }
  return on;
}
// A card's tiles (card_tiles.h) into the page's picture at its own size.
function drawCard(card) {
  const [w, h] = card.cell;
  const width = w * 80, height = h * 25;
  const image = new ImageData(width, height);
  const pixels = new Uint32Array(image.data.buffer);
  // Each colour as the four bytes R, G, B, A are in one pixel of the picture.
  const colours = card.palette.map((hex) => {
    const rgba = [0, 2, 4].map((i) => parseInt(hex.substr(i, 2), 16)).concat(255);
    return new Uint32Array(new Uint8ClampedArray(rgba).buffer)[0];
  });
  const digits = Math.ceil(w / 4);
  const tiles = card.tiles.map((t) => ({
    one: colours[parseInt(t[0], 16)],
    zero: colours[parseInt(t[1], 16)],
    lines: Array.from({ length: h }, (_, l) => parseInt(t.substr(2 + l * digits, digits), 16)),
  }));
  function put(tile, left, top) {
    for (let line = 0; line < h; ++line) {
      const bits = tile.lines[line], at = (top + line) * width + left;
      for (let x = 0; x < w; ++x) pixels[at + x] = (bits >> (w - 1 - x)) & 1 ? tile.one : tile.zero;
    }
  }
  // The first tile everywhere: along the top row of cells, then that row down the picture.
  if (tiles[0].lines.every((bits) => bits === 0)) {
    pixels.fill(tiles[0].zero);
  } else {
    put(tiles[0], 0, 0);
    for (let line = 0; line < h; ++line)
      for (let left = w; left < width; left += w)
        pixels.copyWithin(line * width + left, line * width, line * width + w);
    for (let top = h; top < height; top += h) pixels.copyWithin(top * width, 0, h * width);
  }
  for (const [row, column, ...ids] of card.rows)
    ids.forEach((id, i) => put(tiles[id], (column + i) * w, row * h));
  pageCanvas.width = width;
  pageCanvas.height = height;
  pageContext.putImageData(image, 0, 0);
  canvas.textContent = card.text;
}
const ownCard =
  typeof titleCards === 'object' &&
  titleCards[(setting('quiet') ? 'quiet-' : 'sound-') + (setting('8-dot') ? '8' : '9')];
if (ownCard) {
  quiet = setting('quiet');
  drawCard(ownCard);
}
if (ownCard) titleUp();

// The program's script (fetched already, beside the page), run once the first frame is out, so
// that the picture is not held back by starting the program; at once without a card of the
// page's own, and after a fifth of a second at most where the page is hidden and puts out no
// frames.
let programStarted = false;
function startProgram() {
  if (programStarted) return;
  programStarted = true;
  const script = document.createElement('script');
  script.src = 'vkcappgen.js';
  document.body.append(script);
}
if (!ownCard) startProgram();
requestAnimationFrame(() => setTimeout(startProgram, 0));
setTimeout(startProgram, 200);

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (screenBox.requestFullscreen) screenBox.requestFullscreen().catch(() => {});
}
fullScreenButton.addEventListener('click', () => {
  fullScreenButton.blur();
  toggleFullScreen();
});

const audio = {
  context: null,
  sink: null,
  end: 0, // the context's time at which what is queued has played
  ready: Promise.resolve(),
  // Called from a key, a click or a tap: only then may a page start its sound. Some browsers
  // start it only for a sound begun in that same moment, so a moment of silence is played.
  start() {
    if (this.context) {
      if (this.context.state === 'suspended') this.context.resume();
      return this.ready;
    }
    try {
      const Context = window.AudioContext || window.webkitAudioContext;
      this.context = new Context();
      const silence = this.context.createBufferSource();
      silence.buffer = this.context.createBuffer(1, 1, this.context.sampleRate);
      silence.connect(this.context.destination);
      silence.start(0);
      if (this.context.state === 'suspended') this.context.resume();
    } catch (e) {
      return this.ready;
    }
    this.ready = this.openSink().catch(() => {
      this.sink = null;
    });
    return this.ready;
  },
  async openSink() {
    const c = this.context;
    if (c.audioWorklet && typeof AudioWorkletNode === 'function') {
      await c.audioWorklet.addModule('speaker.js');
      const node = new AudioWorkletNode(c, 'pc-speaker', {
        numberOfInputs: 0,
        outputChannelCount: [1],
      });
      node.connect(c.destination);
      this.sink = {
        queue: (samples) => node.port.postMessage(samples, [samples.buffer]),
        clear: () => node.port.postMessage(null),
      };
      return;
    }
    const queue = new SampleChunks();
    const node = c.createScriptProcessor(1024, 0, 1);
    node.onaudioprocess = (e) => queue.fill(e.outputBuffer.getChannelData(0));
    node.connect(c.destination);
    this.sink = { queue: (samples) => queue.push(samples), clear: () => queue.clear() };
  },
  rate() {
    return this.context && this.sink ? this.context.sampleRate : 0;
  },
  samplesQueued: 0,
  queue(samples) {
    if (!this.sink) return;
    this.samplesQueued += samples.length;
    const now = this.context.currentTime;
    this.end = Math.max(this.end, now) + samples.length / this.context.sampleRate;
    this.sink.queue(samples);
  },
  queuedMs() {
    return this.context ? Math.max(0, this.end - this.context.currentTime) * 1000 : 0;
  },
  clear() {
    if (!this.sink) return;
    this.sink.clear();
    this.end = this.context.currentTime;
  },
};

// The title card's line: how to start, with a button that starts the sound on every browser
// (a tap on a canvas does not everywhere), and answers kept from a form a reload cut short.
let answersChosen = ''; // the kept answers to type back, once the applicant chose so
function offerStart() {
  const start = { label: quiet ? 'Start' : 'Start with sound', run: begin };
  const kept = keptAnswers.kept();
  if (!kept) return setLine('Press a key or tap the picture to start.', start);
  setLine(
    'Your answers to the ' + kept.name + ' form from before are kept.',
    {
      label: 'Fill them in',
      run: () => {
        answersChosen = kept.record;
        begin();
      },
    },
    {
      label: 'Forget them',
      run: () => {
        keptAnswers.keep('', '');
        offerStart();
      },
    },
    start
  );
}

// Starts the program, from the first key or click on the title card or from "Start again".
function begin() {
  if (state !== 'title' && state !== 'ended') return;
  const first = state === 'title';
  state = 'starting';
  if (first) times.start = performance.now();
  setLine('Starting\u2026');
  const sound = quiet ? Promise.resolve() : audio.start();
  Promise.all([sound, textFiles, whenReady]).then(([, texts]) => {
    if (first) {
      Module.FS.mkdirTree('/text');
      for (const text of texts) if (text) Module.FS.writeFile('/text/' + text.name, text.bytes);
    }
    state = 'running';
    setLine('Alt-X on the main menu ends the program.');
    if (document.activeElement !== typing) canvas.focus();
    push([Start]);
  });
}

const offered = new Map(); // file name -> its link in the list
function offerFile(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  let link = offered.get(name);
  if (link) {
    URL.revokeObjectURL(link.href);
  } else {
    const item = document.createElement('li');
    const label = document.createElement('span');
    label.textContent = name + ' \u2014 saved, ';
    link = document.createElement('a');
    link.download = name;
    link.textContent = 'download again';
    item.append(label, link);
    fileList.append(item);
    offered.set(name, link);
  }
  link.href = url;
  link.click();
}

// What the program calls.
const page = {
  // `frame`: over as well once the browser has put out its next frame (its animation frame
  // has run, and the task after it).
  wait(ms, frame) {
    return new Promise((resolve) => {
      if (events.length) return resolve();
      let timer = null;
      const done = () => {
        if (wake !== done) return;
        wake = null;
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      wake = done;
      if (ms >= 0) timer = setTimeout(done, ms);
      if (frame) requestAnimationFrame(() => setTimeout(done, 0));
    });
  },
  takeEvent() {
    return events.shift();
  },
  // The page's pixels (width x height, R G B A) of which rows `top` to `top + rows` changed.
  show(image, top, rows) {
    if (pageCanvas.width !== image.width || pageCanvas.height !== image.height) {
      pageCanvas.width = image.width;
      pageCanvas.height = image.height;
      canvas.width = 0;
      fitCanvas();
    }
    pageContext.putImageData(image, 0, 0, 0, top, image.width, rows);
    enlarge(top, rows);
    if (state !== 'running') return;
    const now = performance.now();
    if (times.firstProgramFrame === undefined) times.firstProgramFrame = now;
    if (keyTime === null) return;
    const key = keyTime;
    keyTime = null;
    times.keyToPicture.push(now - key);
    requestAnimationFrame(() => times.keyToFrame.push(performance.now() - key));
  },
  showText(text) {
    canvas.textContent = text;
  },
  say(text) {
    reader.textContent = text;
  },
  keepAnswers(name, record) {
    keptAnswers.keep(name, record);
  },
  answersToFill() {
    return answersChosen;
  },
  hidePointer(hidden) {
    canvas.style.cursor = hidden ? 'none' : '';
  },
  audio,
  titleShown(silent) {
    times.programTitle = performance.now();
    requestAnimationFrame(() => (times.programFrame = performance.now()));
    const changed = silent !== quiet;
    quiet = silent;
    ready = true;
    becameReady();
    if (state === 'loading') titleUp();
    else if (state === 'title' && changed) offerStart();
    const key = keyBeforeReady;
    keyBeforeReady = null;
    if (key) pressKey(...key);
  },
  offerFile,
  refused(why, allowed) {
    state = 'refused';
    // The title card the page drew is not the program's.
    pageContext.fillStyle = '#000';
    pageContext.fillRect(0, 0, pageCanvas.width, pageCanvas.height);
    enlarge(0, pageCanvas.height);
    canvas.textContent = '';
    const notice = document.getElementById('notice');
    notice.querySelector('.why').textContent = 'This address cannot be used: ' + why + '.';
    notice.querySelector('.allowed').textContent = allowed;
    notice.hidden = false;
    setLine('The address needs mending; see above.');
  },
  ended(code, message) {
    canvas.style.cursor = '';
    state = 'ended';
    answersChosen = ''; // typed back once, not again on starting again
    times.ended = performance.now();
    const said = message ? ' ' + message : '';
    setLine('The program has ended.' + said, { label: 'Start again', run: begin });
    reader.textContent = 'The program has ended.' + said;
  },
};

// Keys. The program says at once what a key is to it; a key it takes is kept from the browser.
let keyPlace = 0; // the program's memory for a key's code and name, 2 x 64 bytes
function keyWord(code, key, modifiers) {
  if (!keyPlace) keyPlace = Module._malloc(128);
  Module.stringToUTF8(code || '', keyPlace, 64);
  Module.stringToUTF8(key || '', keyPlace + 64, 64);
  return Module._vkc_page_key(keyPlace, keyPlace + 64, modifiers);
}

// A key for the program, from the keyboard, the row of keys or typed text (modifiers as
// browser_keys.h has them); whether the program takes it, so that the browser must not.
function pressKey(code, key, modifiers) {
  if (state !== 'title' && state !== 'running' && state !== 'starting') return false;
  if (!ready) {
    // Which keys the program takes, it says once it is there: until then the key waits.
    keyBeforeReady = [code, key, modifiers];
    if (!quiet) audio.start();
    return false;
  }
  // The row's Alt, when latched, goes with the next key the program takes.
  const word = keyWord(code, key, modifiers | (altLatched ? 2 : 0));
  if (word < 0) return false;
  if (altLatched) setAltLatched(false);
  if (state === 'title') begin();
  if (state !== 'running') return true;
  if (!quiet) audio.start();
  if (keyTime === null) keyTime = performance.now();
  push([Key, (word >> 8) & 0xff, word & 0xff, (word >> 16) & 0xff]);
  return true;
}

window.addEventListener('keydown', (e) => {
  if (e.key === 'Enter' && e.altKey && !e.ctrlKey) {
    e.preventDefault();
    if (!e.repeat) toggleFullScreen();
    return;
  }
  const modifiers =
    (e.shiftKey ? 1 : 0) |
    (e.altKey ? 2 : 0) |
    (e.ctrlKey ? 4 : 0) |
    (e.metaKey ? 8 : 0) |
    (e.getModifierState && e.getModifierState('AltGraph') ? 16 : 0);
  // A key on a focused button of the page's own (the row of keys, the line's) is the button's.
  if (e.target instanceof HTMLButtonElement && (e.key === 'Enter' || e.key === ' ')) return;
  if (pressKey(e.code, e.key, modifiers)) e.preventDefault();
});

// The pointer, on the canvas's own pixels; the program finds the cell.
let buttonsDown = 0; // PointerEvent.buttons: 1 left, 2 right, 4 middle
let lastPlace = null;
const buttonBits = [1, 2, 4]; // the PC's left, right and middle buttons

// Where the pointer is on the page's own pixels.
function place(e) {
  const r = canvas.getBoundingClientRect();
  return [
    Math.floor(((e.clientX - r.left) * pageCanvas.width) / Math.max(r.width, 1)),
    Math.floor(((e.clientY - r.top) * pageCanvas.height) / Math.max(r.height, 1)),
  ];
}

function pointerEvent(e) {
  if (state === 'title' && e.type === 'pointerdown') {
    e.preventDefault();
    return begin();
  }
  if (state !== 'running') return;
  const [x, y] = place(e);
  if (!lastPlace || lastPlace[0] !== x || lastPlace[1] !== y) {
    lastPlace = [x, y];
    const last = events.last();
    // Moves the program has not taken yet are one move.
    if (last && last[0] === Mouse && last[1] === Move) {
      last[3] = x;
      last[4] = y;
    } else {
      push([Mouse, Move, 0, x, y]);
    }
  }
  const buttons = e.type === 'pointercancel' ? 0 : e.buttons;
  buttonBits.forEach((bit, button) => {
    if ((buttons & bit) === (buttonsDown & bit)) return;
    push([Mouse, buttons & bit ? Press : Release, button, x, y]);
  });
  buttonsDown = buttons;
  if (e.type === 'pointerdown') {
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    if (!quiet) audio.start();
  }
}
for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'])
  canvas.addEventListener(type, pointerEvent);
canvas.addEventListener('pointerleave', (e) => {
  if (state !== 'running') return;
  lastPlace = null;
  push([Mouse, Left, 0, ...place(e)]);
});

// The wheel in notches: browsers count a notch as 100 pixels, 3 lines or a page.
let wheelTurned = 0;
canvas.addEventListener(
  'wheel',
  (e) => {
    if (state !== 'running') return;
    e.preventDefault();
    const perNotch = [100, 3, 1][e.deltaMode] || 100;
    wheelTurned += e.deltaY / perNotch;
    const notches = Math.trunc(wheelTurned);
    if (notches === 0) return;
    wheelTurned -= notches;
    push([Mouse, Wheel, notches, ...place(e)]);
  },
  { passive: false }
);
canvas.addEventListener('contextmenu', (e) => e.preventDefault());

// The title card is up: the page's own until the program draws its own over it.
function titleUp() {
  state = 'title';
  times.titleCard = performance.now();
  requestAnimationFrame(() => (times.firstFrame = performance.now()));
  offerStart();
}

var Module = {
  page,
  noExitRuntime: true,
  onAbort(what) {
    setLine('The program stopped: ' + what);
  },
};
