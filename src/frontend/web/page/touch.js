// For a phone or a tablet, and for anyone without the keys the program needs: a row of keys
// under the picture, the on-screen keyboard raised by a tap on the picture (a hidden text box
// kept in focus, whose typing reaches the program as keys), and pasted text typed in.
'use strict';

const keyRow = document.getElementById('keys');
const typing = document.getElementById('typing');

// Alt held for the next key, from the row's Alt; a second press lets go of it.
let altLatched = false;
const altButton = keyRow.querySelector('[data-latch="alt"]');
function setAltLatched(on) {
  altLatched = on;
  altButton.setAttribute('aria-pressed', on ? 'true' : 'false');
}

// A press on the row acts on the pointer's press, without taking the focus from where the
// typing goes, so the on-screen keyboard stays up.
keyRow.addEventListener('pointerdown', (e) => {
  const button = e.target.closest('button');
  if (!button) return;
  e.preventDefault();
  if (button === altButton) return setAltLatched(!altLatched);
  if (!quiet) audio.start();
  const shift = button.dataset.shift ? 1 : 0;
  pressKey(button.dataset.code, button.dataset.key, shift);
});
// A keyboard's Enter or Space on a focused button of the row (a screen reader's way) acts too.
keyRow.addEventListener('click', (e) => {
  const button = e.target.closest('button');
  if (!button || e.detail !== 0) return;
  if (button === altButton) return setAltLatched(!altLatched);
  pressKey(button.dataset.code, button.dataset.key, (button.dataset.shift ? 1 : 0));
});

// One character of typed or pasted text as the key that types it on a US keyboard, where there
// is one; the program turns the others into their code page character, or drops them.
function codeOf(c) {
  if (/^[a-z]$/i.test(c)) return 'Key' + c.toUpperCase();
  if (/^[0-9]$/.test(c)) return 'Digit' + c;
  if (c === ' ') return 'Space';
  return '';
}
function typeText(text) {
  for (const c of text.replace(/\r\n?/g, '\n')) {
    if (c === '\n') pressKey('Enter', 'Enter', 0);
    else if (c === '\t') pressKey('Tab', 'Tab', 0);
    else pressKey(codeOf(c), c, 0);
  }
}

// What the hidden box held after the last input event, all of it typed into the program. An
// on-screen keyboard may compose a word and change it as it goes (predictive text, accents):
// each change is typed as Backspaces over what changed and the new characters after them.
let typed = '';
function typeChange() {
  const now = typing.value;
  let same = 0;
  while (same < typed.length && same < now.length && typed[same] === now[same]) ++same;
  for (let i = [...typed.slice(same)].length; i > 0; --i) pressKey('Backspace', 'Backspace', 0);
  typeText(now.slice(same));
  typed = now;
}
function emptyTyping() {
  typing.value = '';
  typed = '';
}
let composing = false;
typing.addEventListener('compositionstart', () => (composing = true));
typing.addEventListener('compositionend', () => {
  composing = false;
  typeChange();
  emptyTyping();
});
typing.addEventListener('input', (e) => {
  if (state !== 'running' && state !== 'title') return emptyTyping();
  if (state === 'title') {
    emptyTyping();
    return begin();
  }
  // A Backspace on an empty box changes nothing in it, so it is said by the event alone.
  if (e.inputType === 'deleteContentBackward' && typed === '' && typing.value === '')
    pressKey('Backspace', 'Backspace', 0);
  else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph')
    pressKey('Enter', 'Enter', 0);
  else typeChange();
  if (!composing && !e.isComposing) emptyTyping();
});

// Pasted text is typed, as far as the program's type-ahead holds it.
window.addEventListener('paste', (e) => {
  if (state !== 'running') return;
  const text = e.clipboardData && e.clipboardData.getData('text/plain');
  if (!text) return;
  e.preventDefault();
  typeText(text);
});

// A tap on the picture raises the on-screen keyboard, besides being a click where it lands.
canvas.addEventListener('pointerup', (e) => {
  if (e.pointerType !== 'mouse' && (state === 'running' || state === 'starting'))
    typing.focus({ preventScroll: true });
});
