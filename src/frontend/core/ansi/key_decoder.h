// Turns the bytes a terminal sends into PC keys and mouse reports. It does no I/O and reads no
// clock: bytes come in with the time they arrived, and the time is what tells a lone Esc from
// the start of a sequence. Covers the CSI and SS3 forms of xterm, tmux and screen, the Linux
// console, rxvt-unicode, VTE and kitty, ESC-prefixed Alt, SGR and X10 mouse reports and
// bracketed paste. Sequences it does not know are swallowed whole.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/loop/host_events.h"
#include "pc/clock.h"

namespace frontend::core {

struct DecoderTimes {
  // How long a lone Esc waits for the rest of a sequence before it counts as the Esc key.
  pc::Duration lone_esc = std::chrono::milliseconds(25);
  // How long a sequence that has begun waits for its end (slow links split sequences).
  pc::Duration sequence = std::chrono::milliseconds(500);
};

// Which keys the terminal sends besides xterm's. The ANSI-BBS forms of Home, End, PgUp, PgDn and
// Ins (CSI H, K, V, U, @) are always known; on an ANSI-BBS terminal 7Fh is also Del, as BackSpace
// sends 08h there.
enum class KeySet { Xterm, AnsiBbs };

class KeyDecoder {
 public:
  // A paste ends when its end marker comes, or when no input has come for this long: terminals
  // send a paste without pauses (tmux sends 4 MB with gaps of under 4 ms), so a paste that stops
  // short of its end was cut off and must not swallow the keys that follow.
  static constexpr pc::Duration Paste_Pause = std::chrono::milliseconds(500);
  // Characters typed from one paste; the rest of a longer paste is dropped. A paste lands in one
  // field (its line breaks and tabs are blanks), and no field holds more than 80.
  static constexpr std::size_t Longest_Paste = 128;

  // `utf8`: typed characters arrive as UTF-8; otherwise as code page 437 bytes.
  explicit KeyDecoder(bool utf8, DecoderTimes times = {}, KeySet keys = KeySet::Xterm)
      : utf8_(utf8), times_(times), keys_(keys) {}

  // Once the terminal is known to send UTF-8 (or not) after all.
  void Set_Utf8(bool utf8) { utf8_ = utf8; }
  // Bytes that arrived at `now`; the events they complete are appended to `out`.
  void Feed(std::string_view bytes, pc::Duration now, std::vector<InputEvent>& out);
  // Resolves what has waited past its time: a lone Esc becomes the Esc key, an unfinished
  // sequence is dropped, a paste without input for a while ends.
  void Expire(pc::Duration now, std::vector<InputEvent>& out);
  // When Expire would next have something to do.
  std::optional<pc::Duration> Deadline() const;
  bool In_Paste() const { return paste_; }
  // The terminal's answers to a device-attributes query (CSI c) since the last call: what came
  // between CSI and c, such as "=67;84;101;114;109;1;316". A few at most are kept.
  std::vector<std::string> Take_Device_Attributes();
  // The next `count` cursor position reports (CSI row ; column R) are answers, not keys (the
  // same bytes are Shift-F3 and the like from xterm); while none is awaited they stay keys.
  void Expect_Cursor_Reports(int count) { reports_awaited_ = count; }
  // The answers since the last call, each row and column as the terminal counts (from 1).
  struct CursorReport {
    int row = 0;
    int column = 0;
  };
  std::vector<CursorReport> Take_Cursor_Reports();

 private:
  struct Step {
    std::size_t length = 0;  // bytes used; 0 when the bytes so far do not finish it
  };

  void Parse(std::vector<InputEvent>& out);
  void Flush_Head(std::vector<InputEvent>& out);
  bool Head_Is_Lone_Esc() const;
  Step Parse_One(std::size_t at, std::vector<InputEvent>& out);
  Step Parse_Paste(std::size_t at, std::vector<InputEvent>& out);
  Step Parse_Escape(std::size_t at, std::vector<InputEvent>& out);
  Step Parse_Csi(std::size_t start, std::size_t body, unsigned alt, std::vector<InputEvent>& out);
  Step Parse_Ss3(std::size_t start, std::size_t body, unsigned alt, std::vector<InputEvent>& out);
  Step Parse_Character(std::size_t at, unsigned modifiers, std::vector<InputEvent>& out);
  void Dispatch_Csi(std::string_view params, char final, unsigned alt,
                    std::vector<InputEvent>& out);
  void Typed(const KeyEvent& key, std::vector<InputEvent>& out);
  void Pasted(const KeyEvent& key, std::vector<InputEvent>& out);

  bool utf8_;
  DecoderTimes times_;
  KeySet keys_;
  std::vector<std::string> device_attributes_;
  int reports_awaited_ = 0;
  std::vector<CursorReport> cursor_reports_;
  std::string pending_;
  pc::Duration pending_since_{0};
  bool paste_ = false;
  pc::Duration paste_input_{0};  // when bytes last came during the paste
  std::size_t pasted_ = 0;       // characters typed from it
  bool paste_blank_ = false;     // a line break or tab seen in a paste, typed as one blank if
                                 // more text follows
};

}  // namespace frontend::core
