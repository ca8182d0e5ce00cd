// The door's host on one end of a socket pair, the test as the caller on the other.
#include "frontend/door/door_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "frontend/door/door_wire.h"
#include "frontend/vt_cells.h"
#include "frontend/vt_model.h"
#include "pc/pc_keys.h"
#include "pc/program_end.h"
#include "pc/rom_font.h"
#include "text/cp437.h"

namespace {

using namespace std::chrono_literals;
using frontend::door::DoorHost;
namespace k = pc::keys;

class DoorHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    door_ = fds[0];
    caller_ = fds[1];
  }
  void TearDown() override {
    if (door_ >= 0) ::close(door_);
    if (caller_ >= 0) ::close(caller_);
  }

  void Open(frontend::door::SessionRules rules = {}, frontend::door::DoorTimes times = {}) {
    host_.emplace(frontend::door::Connection{door_, door_, true}, rules, times);
    machine_.emplace(*host_);
    std::string error;
    ASSERT_TRUE(host_->Start(error)) << error;
  }
  // The same on virtual time: minutes pass at once when the caller sends nothing.
  void Open_On_Virtual_Time(frontend::door::SessionRules rules = {},
                            frontend::door::DoorTimes times = {}) {
    host_.emplace(frontend::door::Connection{door_, door_, true}, rules, times, clock_);
    machine_.emplace(*host_);
    std::string error;
    ASSERT_TRUE(host_->Start(error)) << error;
  }

  // Runs `body` on the machine; the exit code if it ended the program.
  std::optional<int> Run(const std::function<void()>& body) {
    try {
      body();
    } catch (const pc::ProgramEnd& end) {
      return end.exit_code;
    }
    return std::nullopt;
  }

  void Send(std::string_view bytes) {
    ASSERT_EQ(::write(caller_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // What the door sent so far, or its next `most` bytes.
  std::string Received(std::size_t most = SIZE_MAX) {
    std::string out;
    char buffer[65536];
    pollfd fd{caller_, POLLIN, 0};
    while (out.size() < most && ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
      const ssize_t n = ::read(caller_, buffer, std::min(sizeof buffer, most - out.size()));
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }

  // The keys the program reads within `limit`, at most `count` of them.
  std::vector<pc::KeyWord> Read_Keys(std::size_t count, std::chrono::milliseconds limit = 1000ms) {
    std::vector<pc::KeyWord> keys;
    const pc::Duration until = machine_->clock().Now() + limit;
    while (keys.size() < count && machine_->clock().Now() < until) {
      machine_->Wait_For_Input(until);
      while (const auto key = machine_->keyboard().Read_Enhanced()) keys.push_back(*key);
    }
    return keys;
  }

  // Writes one shape into the character generator as the program does.
  void Load_Shape(std::uint8_t code, const pc::Glyph& glyph) {
    pc::Machine& m = *machine_;
    for (std::uint16_t reg : {0x0402, 0x0704}) m.Out_Word(pc::CharGenerator::Sequencer_Port, reg);
    for (std::uint16_t reg : {0x0204, 0x0005, 0x0006})
      m.Out_Word(pc::CharGenerator::Graphics_Port, reg);
    for (int row = 0; row < pc::Glyph_Rows; ++row)
      m.Write_Memory(pc::Machine::Font_Segment, static_cast<std::uint16_t>(code * 32 + row),
                     glyph[static_cast<std::size_t>(row)]);
    for (std::uint16_t reg : {0x0302, 0x0304}) m.Out_Word(pc::CharGenerator::Sequencer_Port, reg);
    for (std::uint16_t reg : {0x0004, 0x1005, 0x0E06})
      m.Out_Word(pc::CharGenerator::Graphics_Port, reg);
  }

  // The ROM's shapes with one changed.
  static frontend::door::Font Rom_With(std::uint8_t code, const pc::Glyph& glyph) {
    frontend::door::Font font{};
    for (int c = 0; c < 256; ++c) {
      const pc::Glyph& g = c == code ? glyph : pc::Rom_Font()[static_cast<std::size_t>(c)];
      std::copy(g.begin(), g.end(), font.begin() + c * 16);
    }
    return font;
  }

  int door_ = -1;
  int caller_ = -1;
  frontend::core::ManualClock clock_;
  std::optional<DoorHost> host_;
  std::optional<pc::Machine> machine_;
};

TEST_F(DoorHostTest, SendsThePageAsCp437BytesWithEvery255Doubled) {
  Open();
  pc::Video& video = machine_->video();
  const std::string_view row =
      "\xff\xff"
      "Ab\xb3\xc4\xdb\x80\xfe\xff"
      "z";
  for (int i = 0; i < static_cast<int>(row.size()); ++i)
    video.Put_Cell(i + 3, 24, static_cast<std::uint8_t>(row[i]), i % 2 ? 0x1F : 0x4E);
  video.Put_Cell(79, 24, 0xFF, 0x30);  // the last cell, made without a scroll
  EXPECT_EQ(Run([&] { machine_->Delay(20ms); }), std::nullopt);

  const std::string wire = Received();
  bool lone = false;
  std::string commands;
  const std::string out = test::Telnet_Data(wire, lone, &commands);
  EXPECT_FALSE(lone);
  EXPECT_TRUE(wire.starts_with(commands));  // the option talk comes first
  EXPECT_TRUE(out.starts_with(
      "\x1b[c\x1b[999;999H\x1b[6n\x1b[H\xC3\xA9\x1b[6n\x1b[0m\x1b[?7l\x1b[2J\x1b[H"))
      << out.substr(0, 40);
  // The last cell is erased in its background rather than written: 255 goes three times.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\xff'), 3);
  EXPECT_EQ(test::Not_Ansi_Bbs(out), "");
  vt::Screen screen(80, 25);
  screen.Feed(test::Cp437_To_Utf8(out));
  EXPECT_EQ(screen.Scrolled(), 0);
  for (int i = 0; i < static_cast<int>(row.size()); ++i) {
    const vt::Cell& cell = screen.At(i + 3, 24);
    EXPECT_EQ(cell.ch, text::Cp437_Unicode[static_cast<std::uint8_t>(row[i])]) << i;
    EXPECT_EQ(cell.pen.back, i % 2 ? 4 : 1) << i;  // blue and red, swapped into ANSI order
    if (row[i] != '\xff') {
      EXPECT_TRUE(cell.pen.bold) << i;
    }
  }
  EXPECT_EQ(screen.At(79, 24).pen.back, 6);
  EXPECT_FALSE(screen.Alternate());
  EXPECT_FALSE(screen.Autowrap());
}

TEST_F(DoorHostTest, TelnetTalkFromTheCallerIsNeverAKey) {
  Open();
  using namespace std::string_view_literals;
  Send(
      "\xff\xfd\x01"
      "a\xff\xfa\x1f\x00\x50\x00\x19\xff\xf0\x1b\xff\xf1[B\r\0\r\n\xff\xff\x7f"sv);
  std::vector<pc::KeyWord> keys;
  EXPECT_EQ(Run([&] { keys = Read_Keys(6); }), std::nullopt);
  EXPECT_EQ(keys, (std::vector<pc::KeyWord>{k::Typed('a'), k::Down, k::Enter, k::Enter,
                                            k::Typed(0xFF), k::Del}));
  // Nothing more was typed.
  EXPECT_EQ(Run([&] { keys = Read_Keys(1, 200ms); }), std::nullopt);
  EXPECT_TRUE(keys.empty());
}

TEST_F(DoorHostTest, HangUpEndsTheProgramAtOnceWithCodeZero) {
  Open();
  ::close(caller_);
  caller_ = -1;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run([&] { Read_Keys(1, 5000ms); }), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_TRUE(host_->Hung_Up());
  host_->Finish(*machine_);  // says nothing to nobody, and does not throw
}

TEST_F(DoorHostTest, AHangUpFoundWhileWritingEndsTheProgramToo) {
  Open();
  ::shutdown(caller_, SHUT_RD);  // the caller's side takes nothing more
  ::close(caller_);
  caller_ = -1;
  machine_->video().Put_Cell(0, 0, 'x', 0x07);
  // A closed socket is found by the write (EPIPE, no SIGPIPE) or by the read after it.
  EXPECT_EQ(Run([&] {
              for (int i = 0; i < 100; ++i) {
                machine_->video().Put_Cell(i % 80, 1, static_cast<std::uint8_t>('a' + i % 26), 7);
                machine_->Delay(1ms);
              }
            }),
            0);
  EXPECT_TRUE(host_->Hung_Up());
}

TEST_F(DoorHostTest, TheCallersTimeRunningOutEndsTheDoorWithAGoodbye) {
  frontend::door::SessionRules rules;
  rules.time_left = 45min;
  rules.idle_limit = 60min;
  Open_On_Virtual_Time(rules);
  EXPECT_EQ(Run([&] {
              for (;;) {
                Send("x");  // a busy caller is not idle, but the time is the board's
                Read_Keys(1);
                machine_->Delay(1min);
              }
            }),
            0);
  EXPECT_EQ(clock_.Now(), 45min);  // counted from the door's start
  const std::string out = Received();
  EXPECT_NE(
      out.find("\x1b[0m\x1b[2J\x1b[HYour time on the board is up for this call. Goodbye!\r\n"),
      std::string::npos);
  EXPECT_TRUE(out.ends_with("\x1b[?7h\x1b[?25h")) << out.substr(out.size() - 20);
  EXPECT_FALSE(host_->Hung_Up());
}

TEST_F(DoorHostTest, AnIdleCallerIsDroppedCountingFromTheLastKey) {
  frontend::door::SessionRules rules;
  rules.idle_limit = 10min;
  Open_On_Virtual_Time(rules);
  std::vector<pc::KeyWord> keys;
  EXPECT_EQ(Run([&] {
              machine_->Delay(3min);
              Send("\x1b[A");
              keys = Read_Keys(1);
              Read_Keys(1, 2h);
            }),
            0);
  EXPECT_EQ(keys, std::vector<pc::KeyWord>{k::Up});
  EXPECT_EQ(clock_.Now(), 13min);
  EXPECT_NE(Received().find("No key for 10 minutes: the door closes. Goodbye!\r\n"),
            std::string::npos);
}

TEST_F(DoorHostTest, ACallerWhoStopsReadingIsHungUpWithoutBlockingTheDoor) {
  // Little room on the line, and a caller who reads nothing.
  const int small = 4096;
  ASSERT_EQ(::setsockopt(door_, SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
  ASSERT_EQ(::setsockopt(caller_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
  frontend::door::DoorTimes times;
  times.stalled_output = 60s;
  Open_On_Virtual_Time({}, times);
  int pictures = 0;
  EXPECT_EQ(Run([&] {
              // A page that changes all over every second, as an animation would.
              for (std::uint8_t n = 0;; ++n, ++pictures) {
                for (int row = 0; row < 25; ++row)
                  for (int column = 0; column < 80; ++column)
                    machine_->video().Put_Cell(column, row, static_cast<std::uint8_t>('A' + n % 26),
                                               static_cast<std::uint8_t>(n % 7 + 1));
                machine_->Delay(1s);
              }
            }),
            0);
  EXPECT_TRUE(host_->Hung_Up());
  // The output stopped going out within the first pictures; 60 s later the caller is gone.
  EXPECT_GE(clock_.Now(), 60s);
  EXPECT_LE(clock_.Now(), 70s);
  EXPECT_GE(pictures, 59);
}

// A caller on a narrow line who reads slowly but steadily gets the latest picture whole without
// typing a key, and is never taken for one who stopped reading.
TEST_F(DoorHostTest, ASlowCallerWhoKeepsReadingGetsThePictureWholeWithoutAKey) {
  const int window = 2048;
  ASSERT_EQ(::setsockopt(door_, SOL_SOCKET, SO_SNDBUF, &window, sizeof window), 0);
  ASSERT_EQ(::setsockopt(caller_, SOL_SOCKET, SO_RCVBUF, &window, sizeof window), 0);
  frontend::door::DoorTimes times;
  times.stalled_output = 5s;
  Open_On_Virtual_Time({}, times);
  constexpr std::size_t Per_Second = 960;
  std::string wire;
  EXPECT_EQ(Run([&] {
              // Pictures that change all over, faster than the caller takes them.
              for (std::uint8_t n = 0; n < 5; ++n) {
                for (int row = 0; row < 25; ++row)
                  for (int column = 0; column < 80; ++column)
                    machine_->video().Put_Cell(column, row,
                                               static_cast<std::uint8_t>('A' + (n + column) % 26),
                                               static_cast<std::uint8_t>((n + row) % 7 + 1));
                machine_->Delay(1s);
                wire += Received(Per_Second);
              }
              // The page stands still while the caller reads on.
              for (int second = 0; second < 300; ++second) {
                machine_->Delay(1s);
                wire += Received(Per_Second);
              }
            }),
            std::nullopt);
  EXPECT_FALSE(host_->Hung_Up());
  bool lone = false;
  vt::Screen screen(80, 25);
  screen.Feed(test::Cp437_To_Utf8(test::Telnet_Data(wire, lone)));
  int wrong = 0;
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80 - (row == 24); ++column)  // the last cell is never written
      if (screen.At(column, row).ch != static_cast<char32_t>('A' + (4 + column) % 26) ||
          screen.At(column, row).pen.fore != test::Ansi((4 + row) % 7 + 1))
        ++wrong;
  EXPECT_EQ(wrong, 0) << wire.size() << " bytes; last row: " << screen.Row_Text(24);
}

constexpr std::string_view Cterm_Answer = "\x1b[=67;84;101;114;109;1;316c";
constexpr pc::Glyph Slashed_Zero = {0x00, 0x00, 0x7C, 0xC6, 0xCE, 0xCE, 0xD6, 0xD6,
                                    0xE6, 0xE6, 0xC6, 0x7C, 0x00, 0x00, 0x00, 0x00};

TEST_F(DoorHostTest, ACtermTerminalGetsTheProgramsFontAndItsOwnAgainAtTheEnd) {
  Open();
  const std::string load = frontend::door::Font_Load(43, Rom_With('0', Slashed_Zero));
  Send(Cterm_Answer);
  EXPECT_EQ(Run([&] { Read_Keys(1, 50ms); }), std::nullopt);  // the answer is no key
  Load_Shape('0', Slashed_Zero);
  EXPECT_EQ(Run([&] { Read_Keys(1, 50ms); }), std::nullopt);
  bool lone = false;
  std::string out = test::Telnet_Data(Received(), lone);
  EXPECT_NE(out.find(load + "\x1b[0;43 D"), std::string::npos);
  EXPECT_EQ(test::Not_Ansi_Bbs(out, true), "");
  // Sent once: waiting on changes nothing.
  EXPECT_EQ(Run([&] { Read_Keys(1, 50ms); }), std::nullopt);
  EXPECT_EQ(Received(), "");
  // The standard shapes again: the terminal's own font, without a load.
  Load_Shape('0', pc::Rom_Font()['0']);
  EXPECT_EQ(Run([&] { Read_Keys(1, 50ms); }), std::nullopt);
  EXPECT_EQ(Received(), "\x1b[0;0 D");
  // Custom once more, already loaded: only selected; and the end gives the terminal its own.
  Load_Shape('0', Slashed_Zero);
  EXPECT_EQ(Run([&] { Read_Keys(1, 50ms); }), std::nullopt);
  EXPECT_EQ(Received(), "\x1b[0;43 D");
  // Shapes changed while the font shows: loaded again and selected again, or the terminal keeps
  // showing the shapes it had.
  Load_Shape('1', Slashed_Zero);
  frontend::door::Font both = Rom_With('0', Slashed_Zero);
  std::copy(Slashed_Zero.begin(), Slashed_Zero.end(), both.begin() + '1' * 16);
  EXPECT_EQ(Run([&] { Read_Keys(1, 50ms); }), std::nullopt);
  EXPECT_EQ(Received(), frontend::door::Font_Load(43, both) + "\x1b[0;43 D");
  host_->Finish(*machine_);
  EXPECT_TRUE(Received().ends_with("\x1b[0m\x1b[0;0 D\x1b[?7h\x1b[?25h"));
}

// On a slow line the font costs seconds: the picture the program waits on goes first, and the
// caller reads it in the terminal's own font meanwhile.
TEST_F(DoorHostTest, ACtermCallerGetsThePictureBeforeTheFont) {
  Open();
  Send(Cterm_Answer);
  EXPECT_EQ(Run([&] { Read_Keys(1, 50ms); }), std::nullopt);
  Received();
  Load_Shape('0', Slashed_Zero);
  machine_->video().Put_Cell(5, 5, 'Z', 0x1F);
  EXPECT_EQ(Run([&] { Read_Keys(1, 50ms); }), std::nullopt);
  bool lone = false;
  const std::string out = test::Telnet_Data(Received(), lone);
  const auto load = out.find(frontend::door::Font_Load(43, Rom_With('0', Slashed_Zero)));
  ASSERT_NE(load, std::string::npos);
  EXPECT_LT(out.find('Z'), load);
}

TEST_F(DoorHostTest, NoFontWithoutATimelyCtermAnswerOfTheRightVersion) {
  struct Case {
    const char* what;
    std::string_view answer;
    std::chrono::milliseconds delay;
    bool font;
  };
  const Case cases[] = {
      {"no answer", "", 0ms, false},
      {"a VT100's answer", "\x1b[?1;2c", 0ms, false},
      {"CTerm older than 1.61", "\x1b[=67;84;101;114;109;1;60c", 0ms, false},
      {"too late", Cterm_Answer, 250ms, false},
      {"after the font, in time", Cterm_Answer, 50ms, true},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    frontend::door::DoorTimes times;
    times.answer_wait = 150ms;
    Open({}, times);
    Load_Shape('0', Slashed_Zero);
    EXPECT_EQ(Run([&] {
                Read_Keys(1, c.delay);
                Send(c.answer);
                Read_Keys(1, 100ms);
              }),
              std::nullopt);
    const std::string out = Received();
    EXPECT_EQ(out.find("CTerm:Font") != std::string::npos, c.font) << c.what;
    EXPECT_EQ(out.find("\x1b[0;43 D") != std::string::npos, c.font) << c.what;
    host_->Finish(*machine_);
    EXPECT_EQ(Received().find("\x1b[0;0 D") != std::string::npos, c.font) << c.what;
  }
}

}  // namespace
