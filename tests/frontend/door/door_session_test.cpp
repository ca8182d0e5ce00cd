// A whole session of the program as a door, read by three kinds of reader at once: a VT-style
// terminal (the last column defers the wrap, CSI ?7l honoured), a DOS-console-style one (the
// last column wraps at once, LF without CR, few sequences), and the art viewer ansilove. Every
// cell of both terminals is compared with the program's page after every change and every key;
// ansilove's pictures of the stream up to the menu and up to a form's first screen are compared
// with its pictures of the same pages written plainly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "frontend/core/ansi/cell_encoding.h"
#include "frontend/door/door_host.h"
#include "frontend/door/door_wire.h"
#include "frontend/dos_console_model.h"
#include "frontend/vt_cells.h"
#include "frontend/vt_model.h"
#include "pc/program_end.h"
#include "shell/program.h"
#include "support/temp_dir.h"
#include "text/cp437.h"

namespace {

namespace core = frontend::core;
using frontend::door::DoorHost;
using Page = pc::Video::Page;
using test::Ansi;

// The caller's keys, as a BBS terminal sends them, one at each wait for input.
const std::vector<std::string> Keys = {"\x1b[B",
                                       "\x1b[B",
                                       "\x1b[A",
                                       "\x1b[A",  // the light bar
                                       "\x1b"
                                       "a",
                                       "\r",  // the about box, and away
                                       "\r",  // the CODER form
                                       "Z",
                                       "i",
                                       "p",
                                       " ",
                                       "Z",
                                       "a",
                                       "p",
                                       "\t",  // typing
                                       "a",
                                       "f",
                                       "f",
                                       "i",
                                       "l",
                                       "\x08",
                                       "\x1b[H",
                                       "\x7f",
                                       "\x1b[K",
                                       "s",
                                       "\t",
                                       "\x1bOP",
                                       "\x1b",  // the editing keys' box
                                       "\x1b",  // back to the menu
                                       "\x1b"
                                       "n",
                                       "\x1b[B",
                                       "\x1b[B",
                                       "\x1b[U",
                                       "\x1b[V",
                                       "\x1b",  // the news
                                       "\x1b"
                                       "x"};  // the end

struct Capture {
  std::string what;
  std::string stream;  // what went to the caller so far, telnet taken out
  Page page;
};

// Runs the program on a door host on virtual time, with the test as the caller.
class Session : public pc::Host {
 public:
  // `cterm`: the caller's terminal answers the door's question as CTerm does.
  Session(const std::filesystem::path& folder, bool cterm) : folder_(folder), cterm_(cterm) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
    door_fd_ = fds[0];
    caller_ = fds[1];
    ::fcntl(caller_, F_SETFL, O_NONBLOCK);
    door_.emplace(frontend::door::Connection{door_fd_, door_fd_, true},
                  frontend::door::SessionRules{}, frontend::door::DoorTimes{}, clock_);
  }
  ~Session() override {
    ::close(door_fd_);
    ::close(caller_);
  }

  // Runs the whole session; every check's failure is reported as it happens.
  void Run() {
    pc::Machine machine(*this);
    std::string error;
    ASSERT_TRUE(door_->Start(error)) << error;
    if (cterm_) Send("\x1b[=67;84;101;114;109;1;316c");
    try {
      shell::Program program(machine, {folder_, folder_});
      program.Run();
    } catch (const pc::ProgramEnd& end) {
      EXPECT_EQ(end.exit_code, 0);
    }
    door_->Finish(machine);
    Check(machine, "at the end");
    EXPECT_EQ(next_key_, Keys.size()) << "keys left over";
    EXPECT_EQ(test::Not_Ansi_Bbs(stream_, cterm_), "");
    EXPECT_EQ(stream_.find("CTerm:Font") != std::string::npos, cterm_);
  }

  const std::string& Stream() const { return stream_; }

  void Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool for_input) override {
    door_->Wait(machine, machine.clock().Now(), false);  // the page goes out as it is now
    if (machine.video().Generation() != checked_ || for_input) {
      checked_ = machine.video().Generation();
      Check(machine, next_key_ == 0 ? "before the first key"
                                    : "after key " + std::to_string(next_key_) + " " +
                                          test::Cp437_To_Utf8(Keys[next_key_ - 1]).substr(1));
    }
    if (for_input) {
      Capture_Firsts(machine);
      if (next_key_ < Keys.size()) Send(Keys[next_key_++]);
    }
    door_->Wait(machine, deadline, for_input);
  }

  const std::vector<Capture>& Captures() const { return captures_; }
  int Checks() const { return checks_; }

 private:
  void Send(std::string_view bytes) {
    ASSERT_EQ(::write(caller_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // What the door sent since the last time, into both terminals.
  void Take_Output() {
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(caller_, buffer, sizeof buffer)) > 0)
      wire_.append(buffer, static_cast<std::size_t>(n));
    // A telnet command cut off at the end waits for its rest.
    std::size_t end = wire_.size();
    for (std::size_t back = 1; back <= 2 && back <= end; ++back)
      if (static_cast<unsigned char>(wire_[end - back]) == 255) {
        end -= back;
        break;
      }
    bool lone = false;
    const std::string bytes =
        test::Telnet_Data(std::string_view(wire_).substr(taken_, end - taken_), lone);
    taken_ = end;
    EXPECT_FALSE(lone);
    stream_ += bytes;
    vt_.Feed(Glyphs_To_Utf8(bytes));
    dos_.Feed(bytes);
  }

  // The stream for the VT model: the code page's glyphs as UTF-8, and, as CTerm does, the
  // control codes it prints as their glyphs (outside sequences: the door sends none in them).
  std::string Glyphs_To_Utf8(std::string_view bytes) const {
    if (!cterm_) return test::Cp437_To_Utf8(bytes);
    std::string out;
    for (char c : bytes) {
      const auto b = static_cast<std::uint8_t>(c);
      const bool control_glyph =
          (b < 0x20 && b != 0 && b != 7 && b != 8 && b != 9 && b != 10 && b != 13 && b != 27) ||
          b == 0x7F;
      if (b >= 0x80 || control_glyph)
        text::Append_Utf8(out, text::Cp437_Unicode[b]);
      else
        out += c;
    }
    return out;
  }

  void Check(const pc::Machine& machine, const std::string& when) {
    Take_Output();
    ++checks_;
    const Page& page = machine.video().Text_Page();
    int wrong = 0;
    const auto fail = [&](const char* reader, int column, int row) {
      if (++wrong <= 3) ADD_FAILURE() << reader << " cell " << column << "," << row << " " << when;
    };
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        const std::size_t at = static_cast<std::size_t>(row * 80 + column) * 2;
        const std::uint8_t ch = page[at], attr = page[at + 1];
        const auto sent = static_cast<std::uint8_t>(
            core::Glyph_Bytes(ch, cterm_ ? core::Charset::Cp437Cterm : core::Charset::Cp437)[0]);
        const bool blank = core::Is_Blank(ch);
        const int fore = attr & 7, back = (attr >> 4) & 7;
        const bool bright = (attr & 8) != 0, blink = (attr & 0x80) != 0;
        // The last cell is made by erasing it: it shows its background only, on every reader.
        const bool shape = cterm_ || !(column == 79 && row == 24);
        const vt::Cell& v = vt_.At(column, row);
        const bool vt_right =
            v.pen.back == Ansi(back) &&
            (blank ? !shape || core::Is_Blank(static_cast<std::uint8_t>(v.ch < 256 ? v.ch : 0)) ||
                         v.ch == U'\u00A0'
                   : (!shape || v.ch == text::Cp437_Unicode[sent]) && v.pen.fore == Ansi(fore) &&
                         v.pen.bold == bright && v.pen.blink == blink);
        if (!vt_right) fail("VT", column, row);
        const dos::Cell& d = dos_.At(column, row);
        const bool dos_right =
            d.back == Ansi(back) &&
            (blank ? !shape || core::Is_Blank(d.ch)
                   : (!shape || d.ch == sent) && d.fore == (Ansi(fore) | (bright ? 8 : 0)) &&
                         d.blink == blink);
        if (!dos_right && !cterm_) fail("DOS console", column, row);  // no CTerm stream's reader
      }
    }
    EXPECT_EQ(vt_.Scrolled(), 0) << when;
    if (!cterm_) {
      EXPECT_EQ(dos_.Scrolled(), 0) << when;
    }
    const core::CursorView cursor = core::Cursor_Of(machine.video());
    if (cursor.visible) {
      EXPECT_EQ(vt_.Cursor_Column(), cursor.column) << when;
      EXPECT_EQ(vt_.Cursor_Row(), cursor.row) << when;
      if (!cterm_) {
        EXPECT_EQ(dos_.Cursor_Column(), cursor.column) << when;
        EXPECT_EQ(dos_.Cursor_Row(), cursor.row) << when;
      }
    }
  }

  static bool Row_Has(const Page& page, int row, std::string_view text) {
    std::string s;
    for (int c = 0; c < 80; ++c)
      s += static_cast<char>(page[static_cast<std::size_t>(row * 80 + c) * 2]);
    return s.find(text) != std::string::npos;
  }

  void Capture_Firsts(const pc::Machine& machine) {
    const Page& page = machine.video().Text_Page();
    const auto first = [&](const std::string& what, bool now) {
      if (!now) return;
      for (const Capture& c : captures_)
        if (c.what == what) return;
      captures_.push_back({what, stream_, page});
    };
    first("menu", Row_Has(page, 24, "Slap Enter"));
    first("form", Row_Has(page, 23, "Enter your handle right there"));
  }

  std::filesystem::path folder_;
  bool cterm_;
  core::ManualClock clock_;
  int door_fd_ = -1, caller_ = -1;
  std::optional<DoorHost> door_;
  std::size_t next_key_ = 0;
  std::uint64_t checked_ = ~std::uint64_t{0};
  int checks_ = 0;
  std::string wire_, stream_;
  std::size_t taken_ = 0;
  vt::Screen vt_{80, 25};
  dos::Console dos_;
  std::vector<Capture> captures_;
};

void Write_News(const std::filesystem::path& folder) {
  std::ofstream news(folder / "VKCNEWS.NOT", std::ios::binary);
  for (int i = 1; i <= 60; ++i)
    news << "News line " << i << ": \xB3 boxes \xC4\xC4 and blocks \xDB\xB2\xB1\xB0 "
         << std::string(i % 70, '=') << "\r\n";
}

TEST(DoorSession, EveryCellOfAVtAndADosConsoleIsThePagesAfterEveryStep) {
  test::TempDir folder;
  Write_News(folder.Path());
  Session session(folder.Path(), false);
  session.Run();
  EXPECT_GT(session.Checks(), static_cast<int>(Keys.size()));
  EXPECT_EQ(session.Captures().size(), 2u);
}

// A CTerm caller gets the control codes' real glyphs, erasing and repeating, and the same page.
TEST(DoorSession, ACtermCallerSeesThePageAfterEveryStepWithItsOwnSequences) {
  test::TempDir folder;
  Write_News(folder.Path());
  Session session(folder.Path(), true);
  session.Run();
  const std::string& s = session.Stream();
  for (const char* used : {"\x1b[K", "\x10", "\x1b[22m"})
    EXPECT_NE(s.find(used), std::string::npos) << test::Cp437_To_Utf8(used);
  const auto csi = [&](char final) {  // a CSI with only a count before `final`
    for (std::size_t at = 0; (at = s.find("\x1b[", at)) != std::string::npos; at += 2) {
      std::size_t end = at + 2;
      while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
      if (end < s.size() && s[end] == final) return true;
    }
    return false;
  };
  EXPECT_TRUE(csi('b')) << "REP";
  EXPECT_TRUE(csi('X')) << "ECH";
}

// The page as an art file, plainly: every cell in reading order, its colours set before it.
std::string Plain_Page(const Page& page) {
  std::string out = "\x1b[0m";
  int pen = core::Unknown_Pen;
  for (std::size_t at = 0; at < page.size(); at += 2) {
    pen = core::Append_Sgr(out, pen, page[at + 1], false, core::Colours::EightBold);
    out += core::Glyph_Bytes(page[at], core::Charset::Cp437);
  }
  return out;
}

std::string Read_All(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ansilove's picture of an art file, as PNG bytes; empty if it made none.
std::string Ansilove(const std::filesystem::path& folder, const std::string& name,
                     const std::string& art) {
  const auto source = folder / (name + ".ans"), picture = folder / (name + ".png");
  std::ofstream(source, std::ios::binary) << art;
  const std::string command =
      "ansilove -q -o '" + picture.string() + "' '" + source.string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  return Read_All(picture);
}

// Width and height from a PNG's header.
std::pair<int, int> Png_Size(const std::string& png) {
  const auto be = [&](std::size_t at) {
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  return png.size() < 24 ? std::pair{0, 0} : std::pair{be(16), be(20)};
}

TEST(DoorSession, AnsiloveDrawsTheStreamUpToTheMenuAndAFormAsThePagesWrittenPlainly) {
  if (std::system("command -v ansilove >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ansilove";
  test::TempDir folder;
  Write_News(folder.Path());
  Session session(folder.Path(), false);
  session.Run();
  ASSERT_EQ(session.Captures().size(), 2u);
  for (const Capture& c : session.Captures()) {
    const std::string stream = Ansilove(folder.Path(), c.what, c.stream);
    const std::string plain = Ansilove(folder.Path(), c.what + "-plain", Plain_Page(c.page));
    ASSERT_FALSE(plain.empty()) << c.what;
    EXPECT_EQ(Png_Size(plain), (std::pair{640, 400})) << c.what;
    EXPECT_EQ(Png_Size(stream), Png_Size(plain)) << c.what;
    // The same encoder makes the same bytes of the same pixels, and other bytes of any other.
    EXPECT_TRUE(stream == plain) << c.what << ": the pictures differ";
  }
}

}  // namespace
