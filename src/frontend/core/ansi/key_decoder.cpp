/*
 * Bytes are collected in pending_ and cut from its front piece by piece: Parse picks the paste or
 * the key path for each piece, and the Csi and Ss3 parsers find where a sequence ends before its
 * meaning is looked up. Each parser returns how many bytes it used, and 0 means that the piece is
 * unfinished and stays in pending_ for the next Feed. Expire settles a piece that has waited too
 * long, and Deadline tells the caller when that is due. Events go straight to the caller's vector,
 * while answers to terminal queries are kept aside until a Take call fetches them.
 */
#include "frontend/core/ansi/key_decoder.h"

#include <array>
#include <utility>

#include "frontend/core/loop/bios_keys.h"
#include "text/cp437.h"

namespace frontend::core {

namespace {

constexpr unsigned char Esc = 0x1B;
// Held as a whole so that Parse_Paste can test both ways: whether the input starts with the
// marker, and whether the marker starts with the little input there is.
constexpr std::string_view Paste_End = "\x1b[201~";
// A sequence that has not ended after this many bytes is garbage, and is dropped.
constexpr std::size_t Longest_Sequence = 64;

// A CSI sequence is parameter bytes, then intermediate bytes, then one final byte. The three
// ranges do not overlap, so one forward scan finds the end.
bool Is_Final(unsigned char c) {
  return c >= 0x40 && c <= 0x7E;
}
bool Is_Parameter(unsigned char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool Is_Intermediate(unsigned char c) {
  return c >= 0x20 && c <= 0x2F;
}
bool Is_Digit(unsigned char c) {
  return c >= '0' && c <= '9';
}

// Numbers separated by ';' (sub-parameters after ':' are ignored); missing ones take a default.
struct Params {
  std::array<int, 4> value{};
  // Tells a number that was sent from one left out: for ";5", Get(0, 1) falls back to 1 and Get(1,
  // 1) is 5, while an explicit 0 stays 0.
  std::array<bool, 4> given{};
  int count = 0;

  int Get(int i, int fallback) const { return i < count && given[i] ? value[i] : fallback; }
};

Params Parse_Params(std::string_view s) {
  Params p;
  // An empty string still counts as one parameter, though one not given, so count - 1 is a valid
  // index from the start.
  p.count = 1;
  bool sub = false;
  for (char c : s) {
    if (c == ';') {
      // A fifth number and what follows it are dropped, which keeps the index below inside the
      // arrays.
      if (p.count == static_cast<int>(p.value.size())) break;
      ++p.count;
      sub = false;
    } else if (c == ':') {
      // Digits are skipped until the next ';', so "97:65;5" reads as 97 and 5.
      sub = true;
    } else if (Is_Digit(static_cast<unsigned char>(c)) && !sub) {
      int& v = p.value[p.count - 1];
      // Stops an endless run of digits from overflowing int: the largest value reached is 99999 *
      // 10 + 9 = 999999, and further digits leave it alone.
      if (v < 100000) v = v * 10 + (c - '0');
      p.given[p.count - 1] = true;
    }
  }
  return p;
}

// Terminals send 1 + the modifier bits.
unsigned Modifiers(int parameter) {
  // A parameter of 6 gives bits 5; 0 and 1 give none. The mask drops the higher bits, where kitty
  // reports Caps Lock and Num Lock, so that a lock does not turn a plain key into a modified one.
  return parameter > 1 ? static_cast<unsigned>(parameter - 1) & 0x0F : 0;
}

// The outcome of reading one character. When complete is false the caller must wait for more bytes
// and ignore the rest; when valid is false it skips length bytes and types nothing.
struct Utf8Char {
  std::size_t length = 1;
  bool complete = true;
  bool valid = true;
  char32_t code = 0;
};

Utf8Char Read_Utf8(std::string_view s, std::size_t at) {
  Utf8Char ch;
  const auto lead = static_cast<unsigned char>(s[at]);
  if (lead < 0x80) {
    ch.code = lead;
    return ch;
  }
  // C0 and C1 could only begin overlong forms, and F5 and up lie beyond Unicode. Together with
  // stray continuation bytes they get length 0 and are skipped one byte at a time.
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0) {
    ch.valid = false;
    return ch;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (at + k >= s.size()) {
      ch.complete = false;
      return ch;
    }
    if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) {
      // Only the bytes before the offending one are skipped, so that one is read afresh: C3 41
      // drops C3 and still types 'A'.
      ch.length = k;
      ch.valid = false;
      return ch;
    }
  }
  std::size_t i = at;
  ch.code = text::Decode_Utf8(s, i);
  ch.length = length;
  // An overlong form (a slash in three bytes), a surrogate or a code beyond Unicode is no
  // character: it must not pass for the one it spells.
  constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  // Least is indexed by the byte count. E0 80 AF would spell 2Fh in three bytes, which is below
  // 0x800 and so refused.
  if (ch.code < Least[length] || (ch.code >= 0xD800 && ch.code <= 0xDFFF) || ch.code > 0x10FFFF)
    ch.valid = false;
  return ch;
}

// Shared by the two protocols that send a key as a character number. Numbers that stand for named
// keys are mapped first, since as characters they would lose that identity. A missing number
// arrives as 0 and gives no key.
std::optional<KeyEvent> Code_Point_Key(int code, unsigned modifiers) {
  switch (code) {
    case 9:
      return Bios_Key(NamedKey::Tab, modifiers);
    case 13:
      return Bios_Key(NamedKey::Enter, modifiers);
    case 27:
      return Bios_Key(NamedKey::Esc, modifiers);
    case 8:
    case 127:
      return Bios_Key(NamedKey::BackSpace, modifiers);
    default:
      break;
  }
  if (code <= 0 || code > 0x10FFFF) return std::nullopt;
  if (code >= 0xE000 && code <= 0xF8FF) return std::nullopt;  // kitty's own function keys
  return Character_Key(static_cast<char32_t>(code), modifiers);
}

// Reports count cells from 1 and events from 0, so column 10 becomes 9. A 0 or a negative number
// is held at 0.
MouseEvent Mouse(MouseEvent::Kind kind, pc::MouseButton button, int x, int y) {
  return {kind, button, x > 1 ? x - 1 : 0, y > 1 ? y - 1 : 0};
}

// Button bits of a mouse report: 0 left, 1 middle, 2 right, 3 none; +4 Shift, +8 Meta, +16 Ctrl;
// +32 motion; +64 the wheel (64 up, 65 down, 66 and 67 sideways); +128 buttons 8 to 11.
void Mouse_Report(int b, bool release, int x, int y, std::vector<InputEvent>& out) {
  using Kind = MouseEvent::Kind;
  // The high bits must be tested before the low two, because those two name a wheel direction or a
  // plain button depending on the bits above them.
  if (b & 128) return;  // extra buttons mean nothing to the PC's mouse
  if (b & 64) {
    // A notch has no release, and the PC's wheel turns only up and down.
    const int wheel = b & 3;
    if (!release && wheel < 2) {
      MouseEvent turned = Mouse(Kind::Wheel, pc::MouseButton::Left, x, y);
      // 64 has low bits 0 and gives -1 (up); 65 has low bits 1 and gives +1 (down).
      turned.notches = wheel == 0 ? -1 : 1;
      out.push_back(turned);
    }
    return;
  }
  // Motion is settled before the "no button" test below: 35 is 32 + 3, a move with nothing held,
  // and would otherwise be taken for a release. The Left passed here only fills the field.
  if (b & 32) {
    out.push_back(Mouse(Kind::Move, pc::MouseButton::Left, x, y));
    return;
  }
  constexpr std::array<pc::MouseButton, 3> Buttons = {
      pc::MouseButton::Left, pc::MouseButton::Middle, pc::MouseButton::Right};
  if ((b & 3) == 3) {  // an X10 release does not say which button
    if (!release) return;
    // As the button is not known, a release is sent for all three, so none is left held down.
    for (auto button : Buttons) out.push_back(Mouse(Kind::Release, button, x, y));
    return;
  }
  // The low bits are 0 to 2 here, as 3 has returned above, so the index stays within Buttons.
  out.push_back(Mouse(release ? Kind::Release : Kind::Press, Buttons[b & 3], x, y));
}

}  // namespace

// Overdue input is settled before the new bytes are joined to it. With the default times, an Esc
// at 0 ms and "[A" at 30 ms give the Esc key and then two typed characters; joined first, they
// would pass for the Up key.
void KeyDecoder::Feed(std::string_view bytes, pc::Duration now, std::vector<InputEvent>& out) {
  Expire(now, out);
  pending_.append(bytes);
  Parse(out);
  // The wait starts over with each Feed that leaves something unfinished, so a sequence arriving
  // in slow pieces gets the full time after each piece.
  if (!pending_.empty()) pending_since_ = now;
  if (paste_) paste_input_ = now;
}

// The two waits are separate: a paste can have unfinished bytes thrown away by Flush_Head and
// still go on until its own pause is over.
void KeyDecoder::Expire(pc::Duration now, std::vector<InputEvent>& out) {
  if (!pending_.empty() &&
      now >= pending_since_ + (Head_Is_Lone_Esc() ? times_.lone_esc : times_.sequence))
    Flush_Head(out);
  if (paste_ && now >= paste_input_ + Paste_Pause) {
    paste_ = false;
    paste_blank_ = false;
    pending_.clear();  // the start of an end marker that never came
  }
}

// Uses the same sums as Expire and must be changed along with it; otherwise a caller sleeping
// until this time would wake to find nothing due, or wake too late. Empty when nothing is waiting,
// else the earlier of the two times.
std::optional<pc::Duration> KeyDecoder::Deadline() const {
  std::optional<pc::Duration> at;
  if (!pending_.empty())
    at = pending_since_ + (Head_Is_Lone_Esc() ? times_.lone_esc : times_.sequence);
  if (paste_) {
    const pc::Duration pause_over = paste_input_ + Paste_Pause;
    if (!at || pause_over < *at) at = pause_over;
  }
  return at;
}

// The exchange leaves an empty list, so an answer is handed out once. It also makes room again,
// since Dispatch_Csi stops storing when the list is full.
std::vector<std::string> KeyDecoder::Take_Device_Attributes() {
  return std::exchange(device_attributes_, {});
}

std::vector<KeyDecoder::CursorReport> KeyDecoder::Take_Cursor_Reports() {
  return std::exchange(cursor_reports_, {});
}

// Two Escs count too, as they may be Alt-Esc or the start of an Alt-prefixed sequence. Within a
// paste an Esc may open the end marker, so it gets the longer sequence time.
bool KeyDecoder::Head_Is_Lone_Esc() const {
  return !paste_ && (pending_ == "\x1b" || pending_ == "\x1b\x1b");
}

void KeyDecoder::Parse(std::vector<InputEvent>& out) {
  std::size_t at = 0;
  while (at < pending_.size()) {
    // paste_ is looked at anew for each piece, because one buffer may hold the start marker, the
    // text, the end marker and further keys.
    const Step step = paste_ ? Parse_Paste(at, out) : Parse_One(at, out);
    if (step.length == 0) break;
    at += step.length;
  }
  pending_.erase(0, at);
}

void KeyDecoder::Flush_Head(std::vector<InputEvent>& out) {
  // What is left is one unfinished piece. A few of them are keys in their own right.
  if (!paste_) {
    if (pending_ == "\x1b") out.push_back(Bios_Key(NamedKey::Esc, 0));
    if (pending_ == "\x1b\x1b") out.push_back(Bios_Key(NamedKey::Esc, modifier::Alt));
    // Alt-[ and Alt-O send the same two bytes that open a CSI or SS3 sequence. Only when nothing
    // followed in time are they taken as those keys.
    if (pending_ == "\x1b[" || pending_ == "\x1bO") {
      if (auto key = Character_Key(static_cast<unsigned char>(pending_[1]), modifier::Alt))
        out.push_back(*key);
    }
  }
  pending_.clear();
}

void KeyDecoder::Typed(const KeyEvent& key, std::vector<InputEvent>& out) {
  out.push_back(key);
}

// Blanks made from line breaks count towards the limit as well. Past it the text is still parsed
// but not typed, so that the end marker is still found.
void KeyDecoder::Pasted(const KeyEvent& key, std::vector<InputEvent>& out) {
  if (pasted_ >= Longest_Paste) return;
  ++pasted_;
  out.push_back(key);
}

KeyDecoder::Step KeyDecoder::Parse_One(std::size_t at, std::vector<InputEvent>& out) {
  const auto c = static_cast<unsigned char>(pending_[at]);
  if (c == Esc) return Parse_Escape(at, out);
  // Must come before the control bytes below, which would otherwise take 7Fh.
  if (c == 0x7F && keys_ == KeySet::AnsiBbs) {
    Typed(Bios_Key(NamedKey::Del, 0), out);
    return {1};
  }
  if (c < 0x20 || c == 0x7F) {
    Typed(Control_Byte(c), out);
    return {1};
  }
  return Parse_Character(at, 0, out);
}

KeyDecoder::Step KeyDecoder::Parse_Character(std::size_t at, unsigned modifiers,
                                             std::vector<InputEvent>& out) {
  const auto c = static_cast<unsigned char>(pending_[at]);
  // On a code page 437 terminal a high byte is a whole character by itself, so it must not be read
  // as the lead of a UTF-8 one. Bytes below 80h read the same either way.
  if (c >= 0x80 && !utf8_) {
    if (auto key = Character_Key(text::Cp437_Unicode[c], modifiers)) Typed(*key, out);
    return {1};
  }
  const Utf8Char ch = Read_Utf8(pending_, at);
  if (!ch.complete) return {0};
  if (ch.valid) {
    if (auto key = Character_Key(ch.code, modifiers)) Typed(*key, out);
  }
  // A malformed or unmapped character is used up without a key; returning 0 here would leave Parse
  // waiting on it.
  return {ch.length};
}

KeyDecoder::Step KeyDecoder::Parse_Paste(std::size_t at, std::vector<InputEvent>& out) {
  const std::string_view rest = std::string_view(pending_).substr(at);
  const auto c = static_cast<unsigned char>(rest[0]);
  if (c == Esc) {
    if (rest.starts_with(Paste_End)) {
      paste_ = false;
      paste_blank_ = false;  // a line break at the end types nothing
      return {Paste_End.size()};
    }
    // The input so far may be a marker cut in two, for instance ESC [ 2 0, so wait for the rest.
    if (Paste_End.starts_with(rest)) return {0};
    // Only the Esc itself is dropped; what follows it is read as ordinary text.
    return {1};  // an Esc inside pasted text is not typed
  }
  if (c == '\r' || c == '\n' || c == '\t') {
    // Only noted here, so a run of breaks and tabs becomes one blank: "a", CR, LF, Tab, "b" types
    // "a b".
    paste_blank_ = true;
    return {1};
  }
  if (c < 0x20 || c == 0x7F) return {1};
  std::optional<KeyEvent> key;
  std::size_t length = 1;
  if (c >= 0x80 && !utf8_) {
    key = Character_Key(text::Cp437_Unicode[c], 0);
  } else {
    const Utf8Char ch = Read_Utf8(pending_, at);
    if (!ch.complete) return {0};
    if (ch.valid) key = Character_Key(ch.code, 0);
    length = ch.length;
  }
  if (key) {
    // The blank goes out only now that a character follows it. The dereference relies on
    // Character_Key having a key for a blank.
    if (paste_blank_) Pasted(*Character_Key(' ', 0), out);
    paste_blank_ = false;
    Pasted(*key, out);
  }
  return {length};
}

// Decides what an Esc belongs to from the byte after it. The lengths returned include the Esc, and
// where another Esc stands before '[' or 'O', the sequence parsers are given the first one as
// their start so that both are used up.
KeyDecoder::Step KeyDecoder::Parse_Escape(std::size_t at, std::vector<InputEvent>& out) {
  const std::size_t n = pending_.size();
  if (at + 1 >= n) return {0};
  const auto d = static_cast<unsigned char>(pending_[at + 1]);
  if (d == '[') return Parse_Csi(at, at + 2, 0, out);
  if (d == 'O') return Parse_Ss3(at, at + 2, 0, out);
  if (d == Esc) {
    // rxvt puts Esc before a whole sequence for Alt; otherwise this is Alt-Esc.
    if (at + 2 >= n) return {0};
    const auto e = static_cast<unsigned char>(pending_[at + 2]);
    if (e == '[') return Parse_Csi(at, at + 3, modifier::Alt, out);
    if (e == 'O') return Parse_Ss3(at, at + 3, modifier::Alt, out);
    Typed(Bios_Key(NamedKey::Esc, modifier::Alt), out);
    // Only the two Escs are used; the third byte is parsed next as a piece of its own.
    return {2};
  }
  switch (d) {
    case '\t':  // the Linux console's Shift-Tab
      Typed(Bios_Key(NamedKey::Tab, modifier::Shift), out);
      return {2};
    case '\r':
      Typed(Bios_Key(NamedKey::Enter, modifier::Alt), out);
      return {2};
    case 8:
    case 0x7F:
      Typed(Bios_Key(NamedKey::BackSpace, modifier::Alt), out);
      return {2};
    default:
      break;
  }
  if (d < 0x20) {
    // Ctrl with a letter arrives as 1 to 26, so Esc and 01h is Ctrl-Alt-A ('a' + 1 - 1). Tab,
    // Enter and BackSpace share this range and were taken out above. Other control bytes are used
    // up without a key.
    if (d >= 1 && d <= 26) {
      if (auto key =
              Character_Key(static_cast<char32_t>('a' + d - 1), modifier::Alt | modifier::Ctrl))
        Typed(*key, out);
    }
    return {2};
  }
  const Step ch = Parse_Character(at + 1, modifier::Alt, out);
  // An unfinished character must be passed on as 0. Adding 1 for the Esc would use up the Esc
  // alone and lose the Alt.
  if (ch.length == 0) return {0};
  return {ch.length + 1};
}

// Finds the end of the sequence that opens at start, with body just past its '['. Nothing is acted
// on until the sequence is complete, because an unfinished one is parsed again from start at the
// next Feed and would otherwise take effect twice.
KeyDecoder::Step KeyDecoder::Parse_Csi(std::size_t start, std::size_t body, unsigned alt,
                                       std::vector<InputEvent>& out) {
  const std::size_t n = pending_.size();
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(pending_[i]); };
  std::size_t k = body;
  if (k >= n) return {0};
  if (byte(k) == '[') {  // the Linux console's F1..F5: CSI [ A .. CSI [ E
    if (k + 1 >= n) return {0};
    const unsigned char f = byte(k + 1);
    if (f >= 'A' && f <= 'E') Typed(Function_Key(f - 'A' + 1, alt), out);
    // Used up even when the letter is not A to E, so that it is not typed as text.
    return {k + 2 - start};
  }
  bool digits_only = true;
  while (k < n && Is_Parameter(byte(k))) {
    digits_only = digits_only && Is_Digit(byte(k));
    ++k;
  }
  const std::size_t params_end = k;
  // rxvt ends a shifted key with '$', which is otherwise an intermediate byte.
  const bool rxvt_shift = k < n && byte(k) == '$' && digits_only && k > body;
  if (!rxvt_shift) {
    while (k < n && Is_Intermediate(byte(k))) ++k;
  }
  if (k >= n) {
    // Without this limit, a sequence that never ends would hold back the keys after it for as long
    // as bytes kept coming.
    if (n - start > Longest_Sequence) return {n - start};
    return {0};
  }
  const unsigned char f = byte(k);
  // The byte that broke the sequence is not counted, so ESC [ 1 ESC uses three bytes and the
  // second Esc can start a sequence of its own.
  if (!rxvt_shift && !Is_Final(f)) return {k - start};  // broken off: drop what came so far
  if (f == 'M' && k == body) {                          // X10 mouse: CSI M and three bytes
    // The three bytes are data and may have any value, so they are awaited by count and not
    // scanned for an end.
    if (k + 3 >= n) return {0};
    if (alt) Typed(Bios_Key(NamedKey::Esc, 0), out);  // no Alt prefix: the Esc was a key
    // Each value is sent with 32 added: a blank is button 0 and '!' (33) is column or row 1.
    // Taking off 32 does not alter the low two bits, so the release test can use the raw byte.
    Mouse_Report(byte(k + 1) - 32, (byte(k + 1) & 3) == 3, byte(k + 2) - 32, byte(k + 3) - 32, out);
    return {k + 4 - start};
  }
  if (params_end == k || rxvt_shift) {  // sequences with intermediates are no keys
    // The parameters are passed as a view into pending_, so Dispatch_Csi must not change that
    // buffer.
    Dispatch_Csi(std::string_view(pending_).substr(body, params_end - body), static_cast<char>(f),
                 alt, out);
  }
  return {k + 1 - start};
}

// Gives a complete sequence its meaning. The order of the tests matters, since the same final byte
// can be a mouse report, an answer or a key depending on prefix, parameters and what is awaited. A
// sequence that matches nothing is dropped.
void KeyDecoder::Dispatch_Csi(std::string_view params, char final, unsigned alt,
                              std::vector<InputEvent>& out) {
  char prefix = 0;
  if (!params.empty() && std::string_view("<=>?").find(params[0]) != std::string_view::npos) {
    prefix = params[0];
    params.remove_prefix(1);
  }
  const Params p = Parse_Params(params);
  // Mouse reports and pastes never come Alt-prefixed: an Esc before one was the Esc key.
  const bool no_alt = (prefix == '<' && (final == 'M' || final == 'm')) ||
                      (prefix == 0 && final == '~' && p.Get(0, 0) == 200);
  if (no_alt && alt) Typed(Bios_Key(NamedKey::Esc, 0), out);
  if (prefix == '<' && (final == 'M' || final == 'm')) {
    Mouse_Report(p.Get(0, 0), final == 'm', p.Get(1, 1), p.Get(2, 1), out);
    return;
  }
  if (prefix != 0) {  // answers to queries, and private reports
    constexpr std::size_t Kept = 4;
    if (final == 'c' && device_attributes_.size() < Kept)
      device_attributes_.push_back(prefix + std::string(params));
    return;
  }
  // Each answer lowers the count, so once the expected number has come, "1;2R" is a function key
  // again.
  if (prefix == 0 && final == 'R' && reports_awaited_ > 0 && p.count == 2 && !alt) {
    --reports_awaited_;
    cursor_reports_.push_back({p.Get(0, 1), p.Get(1, 1)});
    return;
  }
  // Only without parameters: CSI @ is Ins, while CSI 7 @ is rxvt's Ctrl-Shift-Home and is handled
  // further down.
  if (params.empty()) {  // the ANSI-BBS keys
    switch (final) {
      case 'K':
        return Typed(Bios_Key(NamedKey::End, alt), out);
      case 'V':
        return Typed(Bios_Key(NamedKey::PgUp, alt), out);
      case 'U':
        return Typed(Bios_Key(NamedKey::PgDn, alt), out);
      case '@':
        return Typed(Bios_Key(NamedKey::Ins, alt), out);
      default:
        break;
    }
  }
  unsigned mods = Modifiers(p.Get(1, 1)) | alt;
  // Both helpers capture mods by reference, so modifiers added in the switches below still reach
  // the key.
  const auto grey = [&](NamedKey key) { Typed(Bios_Key(key, mods), out); };
  const auto fkey = [&](int number) { Typed(Function_Key(number, mods), out); };
  // rxvt puts the modifier in the final byte where others send '~': CSI 3 ^ is Ctrl-Del. It is
  // added first so that the number table below can serve all four endings.
  switch (final) {
    case '^':
      mods |= modifier::Ctrl;
      break;
    case '@':
      mods |= modifier::Ctrl | modifier::Shift;
      break;
    case '$':
      mods |= modifier::Shift;
      break;
    default:
      break;
  }
  switch (final) {
    case '~':
    case '^':
    case '@':
    case '$': {
      const int number = p.Get(0, 0);
      switch (number) {
        case 1:
        case 7:
          grey(NamedKey::Home);
          return;
        case 2:
          grey(NamedKey::Ins);
          return;
        case 3:
          grey(NamedKey::Del);
          return;
        case 4:
        case 8:
          grey(NamedKey::End);
          return;
        case 5:
          grey(NamedKey::PgUp);
          return;
        case 6:
          grey(NamedKey::PgDn);
          return;
        case 23:
          fkey(11);
          return;
        case 24:
          fkey(12);
          return;
        case 200:
          // Takes effect with the next piece in Parse, even within the same buffer. The count and
          // the pending blank are reset so that nothing carries over from an earlier paste.
          paste_ = true;
          paste_blank_ = false;
          pasted_ = 0;
          return;
        case 27:  // xterm's modifyOtherKeys: CSI 27 ; modifiers ; character ~
          if (auto key = Code_Point_Key(p.Get(2, 0), Modifiers(p.Get(1, 1)) | alt))
            Typed(*key, out);
          return;
        default:
          break;
      }
      // The numbering has gaps, hence the different offsets: 15 is F5, 17 is F6 and 21 is F10.
      if (number >= 11 && number <= 15) return fkey(number - 10);
      if (number >= 17 && number <= 21) return fkey(number - 11);
      // F13..F20 of a VT220, which rxvt and xterm send for Shift-F3..Shift-F10.
      mods |= modifier::Shift;
      // 25 gives F3, 28 gives F5 and 31 gives F7, each with the Shift added above.
      if (number == 25 || number == 26) return fkey(number - 22);
      if (number == 28 || number == 29) return fkey(number - 23);
      if (number >= 31 && number <= 34) return fkey(number - 24);
      return;
    }
    case 'A':
      return grey(NamedKey::Up);
    case 'B':
      return grey(NamedKey::Down);
    case 'C':
      return grey(NamedKey::Right);
    case 'D':
      return grey(NamedKey::Left);
    case 'H':
      return grey(NamedKey::Home);
    case 'F':
      return grey(NamedKey::End);
    case 'P':
      return fkey(1);
    case 'Q':
      return fkey(2);
    case 'R':
      return fkey(3);
    case 'S':
      return fkey(4);
    case 'Z':
      mods |= modifier::Shift;
      return grey(NamedKey::Tab);
    case 'a':
      mods |= modifier::Shift;
      return grey(NamedKey::Up);  // rxvt's Shift-arrows
    case 'b':
      mods |= modifier::Shift;
      return grey(NamedKey::Down);
    case 'c':
      mods |= modifier::Shift;
      return grey(NamedKey::Right);
    case 'd':
      mods |= modifier::Shift;
      return grey(NamedKey::Left);
    case 'u':  // kitty's keyboard protocol: CSI character ; modifiers u
      if (auto key = Code_Point_Key(p.Get(0, 0), mods)) Typed(*key, out);
      return;
    default:
      return;
  }
}

// Works like Parse_Csi with a simpler body of digits and ';' only. A byte that cannot end the
// sequence is left to be read again.
KeyDecoder::Step KeyDecoder::Parse_Ss3(std::size_t start, std::size_t body, unsigned alt,
                                       std::vector<InputEvent>& out) {
  const std::size_t n = pending_.size();
  std::size_t k = body;
  while (k < n && (Is_Digit(static_cast<unsigned char>(pending_[k])) || pending_[k] == ';')) ++k;
  if (k >= n) {
    if (n - start > Longest_Sequence) return {n - start};
    return {0};
  }
  const auto f = static_cast<unsigned char>(pending_[k]);
  if (!Is_Final(f)) return {k - start};
  // Some terminals put the modifier parameter right after SS3 (ESC O 5 P).
  const Params p = Parse_Params(std::string_view(pending_).substr(body, k - body));
  // The modifier is the last number, whether sent alone or after another: "5" and "1;5" both give
  // 5. With no number the fallback 1 means no modifiers.
  unsigned mods = Modifiers(p.Get(p.count - 1, 1)) | alt;
  const auto grey = [&](NamedKey key) { Typed(Bios_Key(key, mods), out); };
  const auto fkey = [&](int number) { Typed(Function_Key(number, mods), out); };
  constexpr std::string_view Keypad = "*+,-./0123456789";  // SS3 j .. SS3 y
  switch (f) {
    case 'A':
      grey(NamedKey::Up);
      break;
    case 'B':
      grey(NamedKey::Down);
      break;
    case 'C':
      grey(NamedKey::Right);
      break;
    case 'D':
      grey(NamedKey::Left);
      break;
    case 'H':
      grey(NamedKey::Home);
      break;
    case 'F':
      grey(NamedKey::End);
      break;
    case 'P':
      fkey(1);
      break;
    case 'Q':
      fkey(2);
      break;
    case 'R':
      fkey(3);
      break;
    case 'S':
      fkey(4);
      break;
    case 'M':
      grey(NamedKey::Enter);
      break;
    case 'X':
      if (auto key = Character_Key('=', mods)) Typed(*key, out);
      break;
    case 'a':  // rxvt's Ctrl-arrows
    case 'b':
    case 'c':
    case 'd': {
      mods |= modifier::Ctrl;
      constexpr std::array<NamedKey, 4> Arrows = {NamedKey::Up, NamedKey::Down, NamedKey::Right,
                                                  NamedKey::Left};
      // Arrows follows the order of the letters a to d, and Ctrl must be in mods before this call.
      grey(Arrows[f - 'a']);
      break;
    }
    default:
      if (f >= 'j' && f <= 'y') {
        // 'p' is 6 places after 'j' and so gives '0'; 'y' is the sixteenth and last, '9'.
        if (auto key = Character_Key(static_cast<char32_t>(Keypad[f - 'j']), mods))
          Typed(*key, out);
      }
      break;
  }
  return {k + 1 - start};
}

}  // namespace frontend::core
