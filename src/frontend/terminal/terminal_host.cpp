#include "frontend/terminal/terminal_host.h"

#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "pc/pc_keys.h"
#include "pc/program_end.h"
#include "text/cp437.h"

namespace frontend::terminal {

namespace {

termios saved_termios;

pc::Duration Monotonic_Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

const pc::Duration Start_Time = Monotonic_Now();

// BIOS colour number -> ANSI colour number (red and blue swap places).
int Ansi(int bios) { return ((bios & 1) << 2) | (bios & 2) | ((bios & 4) >> 2); }

std::string Sgr(std::uint8_t attr) {
  const int fore = attr & 0x0F, back = (attr >> 4) & 0x07;
  const int fore_code = fore >= 8 ? 90 + Ansi(fore - 8) : 30 + Ansi(fore);
  return "\x1b[0;" + std::to_string(fore_code) + ";" + std::to_string(40 + Ansi(back)) + "m";
}

}  // namespace

TerminalHost::TerminalHost() {
  if (tcgetattr(STDIN_FILENO, &saved_termios) == 0) {
    termios raw = saved_termios;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  active_ = true;
  Write("\x1b[?1049h\x1b[H\x1b[2J");
}

TerminalHost::~TerminalHost() {
  if (!active_) return;
  Write("\x1b[0m\x1b[?25h\x1b[?1049l");
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
}

void TerminalHost::Finish(const pc::Machine& machine) {
  Write("\x1b[0m\x1b[?1049l\x1b[H\x1b[2J");
  shown_generation_ = ~0ull;
  Present(machine);
  Write("\x1b[0m\x1b[?25h\r\n");
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
  active_ = false;
}

void TerminalHost::Write(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void TerminalHost::Present(const pc::Machine& machine) {
  const pc::Video& v = machine.video();
  if (v.Generation() == shown_generation_) return;
  shown_generation_ = v.Generation();
  std::string out = "\x1b[?25l";
  int last_attr = -1;
  for (int row = 0; row < pc::Video::Rows; ++row) {
    out += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (int col = 0; col < pc::Video::Columns; ++col) {
      const std::uint8_t attr = v.Attr_At(col, row) & 0x7F;
      if (attr != last_attr) {
        out += Sgr(attr);
        last_attr = attr;
      }
      const std::uint8_t ch = v.Char_At(col, row);
      text::Append_Utf8(out, ch == 0 ? U' ' : text::Cp437_Unicode[ch]);
    }
  }
  out += "\x1b[" + std::to_string(v.Cursor_Row() + 1) + ";" + std::to_string(v.Cursor_Col() + 1) + "H";
  if (v.Cursor_Visible()) out += "\x1b[?25h";
  Write(out);
}

void TerminalHost::Read_Input(pc::Machine& machine) {
  char buf[256];
  const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
  if (n <= 0) {
    pc::End_Program(0);  // end of input
  }
  pending_.append(buf, static_cast<std::size_t>(n));
  pc::Keyboard& kb = machine.keyboard();
  namespace k = pc::keys;
  while (!pending_.empty()) {
    const auto take = [&](std::size_t len, pc::KeyWord key) {
      kb.Push(key);
      pending_.erase(0, len);
    };
    const std::string_view p = pending_;
    struct Seq {
      std::string_view bytes;
      pc::KeyWord key;
    };
    static const Seq Sequences[] = {
        {"\x1b[A", k::Up},        {"\x1b[B", k::Down},      {"\x1b[C", k::Right},
        {"\x1b[D", k::Left},      {"\x1b[H", k::Home},      {"\x1b[F", k::End},
        {"\x1b[1~", k::Home},     {"\x1b[4~", k::End},      {"\x1bOA", k::Up},
        {"\x1bOB", k::Down},      {"\x1bOC", k::Right},     {"\x1bOD", k::Left},
        {"\x1bOP", k::F(1)},      {"\x1bOQ", k::F(2)},      {"\x1bOR", k::F(3)},
        {"\x1bOS", k::F(4)},      {"\x1b[15~", k::F(5)},    {"\x1b[17~", k::F(6)},
        {"\x1b[18~", k::F(7)},    {"\x1b[19~", k::F(8)},    {"\x1b[20~", k::F(9)},
        {"\x1b[21~", k::F(10)},   {"\x1b[Z", k::Shift_Tab}, {"\x1b[2~", k::Ins},
        {"\x1b[3~", k::Del},      {"\x1b[5~", k::PgUp},     {"\x1b[6~", k::PgDn},
    };
    bool matched = false;
    for (const Seq& s : Sequences) {
      if (p.starts_with(s.bytes)) {
        take(s.bytes.size(), s.key);
        matched = true;
        break;
      }
    }
    if (matched) continue;
    const auto c = static_cast<unsigned char>(p[0]);
    if (c == 0x1b && p.size() >= 2 && p[1] != '[' && p[1] != 'O') {
      take(2, k::Alt(p[1]));
    } else if (c == 0x1b && p.size() == 1) {
      take(1, k::Esc);
    } else if (c == 0x1b) {
      pending_.clear();  // an unknown sequence
    } else if (c == 127) {
      take(1, k::BackSpace);
    } else if (c < 0x80) {
      take(1, k::Typed(c));
    } else {
      std::size_t i = 0;
      const char32_t u = text::Decode_Utf8(p, i);
      if (auto code = text::To_Cp437(u)) kb.Push({0, *code});
      pending_.erase(0, i);
    }
  }
}

void TerminalHost::Wait(pc::Machine& machine, std::optional<pc::Duration> deadline, bool) {
  Present(machine);
  int timeout_ms = -1;
  if (deadline) {
    const auto left = *deadline - machine.clock().Now();
    timeout_ms = static_cast<int>(std::max<long>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
  }
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  if (poll(&fd, 1, timeout_ms) > 0) Read_Input(machine);
  machine.clock().Advance_To(Monotonic_Now() - Start_Time);
}

}  // namespace frontend::terminal
