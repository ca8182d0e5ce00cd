/*
 * Makes random and deliberately malformed input from a seeded engine and holds the readers of
 * keys, pictures, text lines and drop files to properties that need no stored output: the same
 * result by another route, a round trip, or agreement with a plain model. Each public check seeds
 * one engine and draws everything from it in sequence, so an added or moved draw changes all later
 * inputs of that seed. A check stops at the first broken property and returns it with a
 * description of the input; an empty optional means that all inputs passed. Generators and
 * reference models sit in the unnamed namespace.
 */
#include "fuzz/properties.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string_view>
#include <vector>

#include "frontend/core/ansi/key_decoder.h"
#include "frontend/door/drop_file.h"
#include "info/text_file.h"
#include "info/text_lines.h"
#include "info/text_list.h"
#include "pc/heap.h"
#include "picture_codec.h"
#include "support/temp_dir.h"

namespace fuzz {

namespace {

using Random = std::mt19937_64;

// Both ends are included, and lo must not be greater than hi. How engine output is mapped to the
// range is left to the standard library, so one seed can give other inputs with another library.
int Between(Random& r, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(r);
}

// Cuts s into consecutive pieces of 1 to 9 bytes that join up to s again; empty input gives no
// pieces. The pieces are views, so the bytes behind s must outlive them.
std::vector<std::string_view> Split_Randomly(Random& r, std::string_view s) {
  std::vector<std::string_view> pieces;
  while (!s.empty()) {
    // The upper bound shrinks with what is left: with 4 bytes left, n lies in 1 to 4. The lower
    // bound of 1 keeps the loop moving.
    const auto n = static_cast<std::size_t>(
        Between(r, 1, static_cast<int>(std::min<std::size_t>(s.size(), 9))));
    pieces.push_back(s.substr(0, n));
    s.remove_prefix(n);
  }
  return pieces;
}

// ---- Key decoder ------------------------------------------------------------------------------

namespace core = frontend::core;
using Events = std::vector<core::InputEvent>;
using Ms = std::chrono::milliseconds;

// Bytes a terminal sends, and the pieces of its sequences, malformed ones included.
std::string Terminal_Bytes(Random& r) {
  // Introducers, digits and final bytes also stand singly, so sequences can form or break across
  // items. A lone \xe2 or \x80 is an incomplete UTF-8 character.
  static const std::vector<std::string_view> pieces = {"\x1b",
                                                       "[",
                                                       "O",
                                                       ";",
                                                       "<",
                                                       "M",
                                                       "m",
                                                       "~",
                                                       "1",
                                                       "5",
                                                       "2",
                                                       "0",
                                                       "6",
                                                       "\x1b[200~",
                                                       "\x1b[201~",
                                                       "\x1b[<0;10;5M",
                                                       "\x1b[<0;10;5m",
                                                       "\x1b[<64;3;3M",
                                                       "\x1b[M !!",
                                                       "\x1b[M",
                                                       "\xe2\x94\x80",
                                                       "\xc3\xa4",
                                                       "\xe2",
                                                       "\x80",
                                                       "\xff",
                                                       "\x7f",
                                                       "\r",
                                                       "\t",
                                                       "\x1bx",
                                                       "\x1b[15;5~",
                                                       "\x1bOP",
                                                       "\x1b[1;2B",
                                                       "\x1b[?1;2c",
                                                       "\x1b[>0;1c",
                                                       "\x1b[999999999999;1H",
                                                       "\x1b[",
                                                       "\x1b\x1b"};
  std::string s;
  // At least one item, and each item adds at least one byte, so the result is never empty.
  // Key_Decoder relies on that when it shifts by size() - 1.
  const int n = Between(r, 1, 24);
  for (int i = 0; i < n; ++i) {
    // One item in three is a single byte of any value, the others come from the table.
    if (Between(r, 0, 2) == 0)
      s += static_cast<char>(Between(r, 0, 255));
    else
      s += pieces[static_cast<std::size_t>(Between(r, 0, static_cast<int>(pieces.size()) - 1))];
  }
  return s;
}

// Decode builds a fresh decoder from this on each call, so the whole and the split reading begin
// in the same state.
struct DecoderSetup {
  bool utf8;
  core::KeySet keys;
};

// The time of the first piece. The offsets Key_Decoder adds to it stay below 20 ms.
constexpr pc::Duration Start = Ms(1000);
// Far beyond those offsets, so a wait for the rest of a sequence has run out by the last Expire.
constexpr pc::Duration Long_After = std::chrono::hours(1);

// Feeds the pieces at the given times, lets all the time pass, and checks what is left.
std::optional<std::string> Decode(const DecoderSetup& setup,
                                  const std::vector<std::string_view>& pieces,
                                  const std::vector<pc::Duration>& times, Events& out) {
  core::KeyDecoder d(setup.utf8, {}, setup.keys);
  // Time moves before bytes arrive: what has run out by times[i] is settled before the piece of
  // that moment is fed. times needs an entry for each piece.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    d.Expire(times[i], out);
    d.Feed(pieces[i], times[i], out);
  }
  // No more bytes follow, so anything held back must be resolved by time alone. Events that come
  // of it go to out as well and take part in the comparison.
  d.Expire(Start + Long_After, out);
  if (d.Deadline()) return "something is still pending once all its time has passed";
  if (d.In_Paste()) return "a paste is still open once all its time has passed";
  // The probe key gets a list of its own, so out keeps only the events of the input under test.
  Events after;
  d.Feed("z", Start + Long_After + Ms(1), after);
  const core::InputEvent z = core::KeyEvent{{0x2C, 'z'}, 0};
  if (after.size() != 1 || after[0] != z) return "a plain key typed afterwards is not read as it";
  return std::nullopt;
}

// ---- Picture codec ----------------------------------------------------------------------------

pictures::Page Random_Page(Random& r) {
  // The length must match the index range 0 to 9 drawn below. 10 and 13 are line ends in text and
  // 26 is the DOS end-of-file mark, values a text form could trip over.
  static const std::vector<int> special = {0, 255, 32, 10, 13, 26, 27, 9, 0xA4, 0xFF};
  pictures::Page page{};
  // Drawn once for the page: half of the pages take about a quarter of their bytes from the table,
  // the other half are even noise.
  const bool biased = Between(r, 0, 1) == 0;
  for (auto& b : page)
    b = static_cast<std::uint8_t>(biased && Between(r, 0, 3) == 0
                                      ? special[static_cast<std::size_t>(Between(r, 0, 9))]
                                      : Between(r, 0, 255));
  return page;
}

// Compares the page bytes, not the text, so sources that differ in line ends or trailing blanks
// can still pass. A refused source counts as false.
bool Round_Trips(const pictures::Page& page, std::string_view source) {
  const pictures::ReadResult back = pictures::From_Source(source);
  return back.page && *back.page == page;
}

// Strips blanks at line ends only between a [glyphs] heading and the next line that starts with
// '['; other sections stay as they are. The input must have bare LF line ends, since a CR before
// the LF would be the last character and stop the stripping.
std::string Without_Trailing_Blanks_In_Glyphs(const std::string& source) {
  std::string out, line;
  bool in_glyphs = false;
  std::size_t start = 0;
  // The loop also runs when start equals the size, for the rest after a final LF. There find gives
  // npos, min turns it into the size, and end + 1 ends the loop. "a\n" is taken as "a" and "",
  // with one LF put back.
  while (start <= source.size()) {
    const std::size_t end = std::min(source.find('\n', start), source.size());
    line = source.substr(start, end - start);
    if (line.rfind("[", 0) == 0)
      in_glyphs = line.rfind("[glyphs]", 0) == 0;
    else if (in_glyphs)
      while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    if (end < source.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

// ---- Line reader ------------------------------------------------------------------------------

// The DOS line rules read plainly from the whole file: 26 ends it, CR ends a line and takes one
// LF after it along, a line keeps 255 characters, a last line without CR counts.
std::vector<std::string> Plain_Lines(std::string_view bytes) {
  // Without a 26, find gives npos, which substr takes as "up to the end", so the whole text stays.
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t cr = bytes.find('\r', at);
    if (cr == std::string_view::npos) {
      lines.emplace_back(bytes.substr(at, 255));
      break;
    }
    // Characters past 255 are dropped, not carried over: 300 characters and a CR give one line of
    // 255.
    lines.emplace_back(bytes.substr(at, std::min<std::size_t>(cr - at, 255)));
    // Only CR ends a line, so an LF without a CR before it stays in the text. A CR at the very end
    // adds no empty line after it: "a\r" is one line, "a\r\r" is two.
    at = cr + 1;
    if (at < bytes.size() && bytes[at] == '\n') ++at;
  }
  return lines;
}

// About half of the items are line ends, long runs or the values 26, 0 and 255, the rest single
// random bytes. The text may be empty, and must then give no lines.
std::string Text_Bytes(Random& r) {
  std::string s;
  const int n = Between(r, 0, 40);
  for (int i = 0; i < n; ++i) {
    switch (Between(r, 0, 9)) {
      case 0:
        s += '\r';
        break;
      case 1:
        s += '\n';
        break;
      case 2:
        s += "\r\n";
        break;
      case 3: {
        // One character repeated 200 to 900 times, so runs fall on both sides of the 255 limit and
        // stretch over many pieces of at most 9 bytes.
        const auto length = static_cast<std::size_t>(Between(r, 200, 900));
        s += std::string(length, static_cast<char>(Between(r, 32, 126)));
      } break;
      case 4:
        // A 26 has a chance of one in four here, as it cuts off all that follows; otherwise 0 and
        // 255 are equally likely.
        s += static_cast<char>(Between(r, 0, 3) == 0 ? 26 : Between(r, 0, 1) ? 0 : 255);
        break;
      default:
        s += static_cast<char>(Between(r, 0, 255));
        break;
    }
  }
  return s;
}

// ---- Drop file --------------------------------------------------------------------------------

std::string Random_Name(Random& r) {
  // Codes 33 to 126 leave out blanks and line ends, so a name fills exactly one line of the drop
  // file and has no edges that trimming could change.
  std::string s;
  const int n = Between(r, 1, 30);
  for (int i = 0; i < n; ++i) s += static_cast<char>(Between(r, 33, 126));
  return s;
}

}  // namespace

// The backslash is escaped too, so \x in the result always starts an escape and the bytes can be
// recovered. The bytes 'a', 10 and backslash come out as a\x0a\x5c.
std::string Printable(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    // Where char is signed, a byte above 127 would be negative, and the shift below would index
    // outside digits.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b < 127 && b != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += digits[b >> 4];
      out += digits[b & 15];
    }
  }
  return out;
}

// Reads each input whole, then in pieces, with a new decoder each time, and compares the event
// lists. The whole reading is the reference and must itself leave nothing pending.
std::optional<Failure> Key_Decoder(std::uint64_t seed, long inputs) {
  Random r(seed);
  for (long i = 0; i < inputs; ++i) {
    const std::string bytes = Terminal_Bytes(r);
    // Braces evaluate their members from left to right, so the two draws keep a fixed order. Three
    // setups in four use UTF-8, one in four the AnsiBbs keys.
    const DecoderSetup setup{Between(r, 0, 3) != 0,
                             Between(r, 0, 3) == 0 ? core::KeySet::AnsiBbs : core::KeySet::Xterm};
    const auto fail = [&](const std::string& what) {
      return Failure{std::string("key decoder (") + (setup.utf8 ? "UTF-8" : "CP437") + "): " + what,
                     Printable(bytes)};
    };
    Events whole;
    if (auto bad = Decode(setup, {bytes}, {Start}, whole)) return fail(*bad);

    // Chunkings: every split of a short string, else a random one; all at one time, or a few
    // milliseconds apart, well inside the wait for the rest of a sequence.
    std::vector<std::vector<std::string_view>> chunkings;
    // Even a short input gets the full set only one time in eight; 8 bytes already mean 128
    // splits, each with a decoder run of its own.
    if (bytes.size() <= 8 && Between(r, 0, 7) == 0) {
      // Bit at - 1 of cuts asks for a cut before byte at, and the end always closes the last
      // piece. For 3 bytes cuts runs from 0 to 3; the value 2 gives pieces of 2 bytes and 1 byte,
      // and 0 leaves the input whole.
      for (unsigned cuts = 0; cuts < (1u << (bytes.size() - 1)); ++cuts) {
        std::vector<std::string_view> pieces;
        std::size_t from = 0;
        for (std::size_t at = 1; at <= bytes.size(); ++at)
          if (at == bytes.size() || (cuts >> (at - 1)) & 1) {
            pieces.push_back(std::string_view(bytes).substr(from, at - from));
            from = at;
          }
        chunkings.push_back(std::move(pieces));
      }
    } else {
      chunkings.push_back(Split_Randomly(r, bytes));
    }
    for (const auto& pieces : chunkings) {
      const bool spread = Between(r, 0, 1) == 0;
      std::vector<pc::Duration> times;
      // Offsets are p * 20 / count in whole milliseconds: 4 pieces arrive at 0, 5, 10 and 15. They
      // never fall, and they stay under 20 however many pieces there are.
      for (std::size_t p = 0; p < pieces.size(); ++p)
        times.push_back(
            Start +
            (spread ? Ms(static_cast<long>(p) * 20 / static_cast<long>(pieces.size())) : Ms(0)));
      Events chunked;
      if (auto bad = Decode(setup, pieces, times, chunked)) return fail(*bad + " (in pieces)");
      if (chunked != whole)
        return fail("the events depend on how the bytes were split (" +
                    std::to_string(pieces.size()) + " pieces" + (spread ? ", spread in time" : "") +
                    ")");
    }
  }
  return std::nullopt;
}

// Takes each random page through its text form and its .BIN form, then feeds altered input. Later
// steps reuse earlier strings: source and crlf are the stock for the damaged text, and tail
// lengthens the .BIN of the wrong size.
std::optional<Failure> Picture_Codec(std::uint64_t seed, long inputs) {
  Random r(seed);
  for (long i = 0; i < inputs; ++i) {
    const pictures::Page page = Random_Page(r);
    const std::string bin(page.begin(), page.end());
    const std::string source = pictures::To_Source(page);
    if (!Round_Trips(page, source)) return Failure{"picture source round trip", Printable(bin)};
    std::string crlf;
    for (char c : source) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    if (!Round_Trips(page, crlf)) return Failure{"picture source with CR LF", Printable(bin)};
    if (!Round_Trips(page, Without_Trailing_Blanks_In_Glyphs(source)))
      return Failure{"picture source without trailing blanks", Printable(bin)};

    const auto from_bin = pictures::From_Bin(bin);
    if (!from_bin.page || *from_bin.page != page) return Failure{".BIN round trip", Printable(bin)};
    // The metadata record, with comment lines or without, after the end-of-file mark.
    const int comments = Between(r, 0, 2);
    // With no comments there is no comment block at all. With 2, tail is the mark, 5 bytes of
    // heading and 2 * 64 bytes of text, 134 in all.
    std::string tail = "\x1A";
    if (comments) tail += "COMNT" + std::string(static_cast<std::size_t>(64 * comments), 'c');
    // 7 + 121 = 128 bytes, the fixed size of a SAUCE record. Byte 104 is its count of comment
    // lines and has to agree with the block in tail.
    std::string record = "SAUCE00" + std::string(121, ' ');
    record[104] = static_cast<char>(comments);
    const auto with_record = pictures::From_Bin(bin + tail + record);
    if (!with_record.page || *with_record.page != page)
      return Failure{".BIN with a metadata record", Printable(tail + record)};

    // Damaged sources and .BIN files: refused with a line, or read to a page that round-trips.
    std::string damaged = Between(r, 0, 1) ? source : crlf;
    const int edits = Between(r, 1, 6);
    // An erase can empty the text, and no position could then be drawn, so the edits end early.
    for (int e = 0; e < edits && !damaged.empty(); ++e) {
      const auto at = static_cast<std::size_t>(Between(r, 0, static_cast<int>(damaged.size()) - 1));
      switch (Between(r, 0, 3)) {
        case 0:
          damaged[at] = static_cast<char>(Between(r, 0, 255));
          break;
        case 1:
          // erase stops at the end of the text by itself when fewer bytes are left.
          damaged.erase(at, static_cast<std::size_t>(Between(r, 1, 90)));
          break;
        case 2:
          damaged.insert(at, 1, static_cast<char>(Between(r, 0, 255)));
          break;
        default:
          damaged.insert(at, 1, '\n');
          break;
      }
    }
    // Damage need not make a source invalid, so both outcomes are allowed. A refusal must begin
    // with "line "; a page may differ from the original but must survive being written and read
    // again.
    const pictures::ReadResult read = pictures::From_Source(damaged);
    if (!read.page && read.error.rfind("line ", 0) != 0)
      return Failure{"a damaged source is refused without its line: " + read.error,
                     Printable(damaged.substr(0, 300))};
    if (read.page && !Round_Trips(*read.page, pictures::To_Source(*read.page)))
      return Failure{"a page read from a damaged source does not round-trip",
                     Printable(damaged.substr(0, 300))};
    // Cut short or run long without a whole metadata record: no page.
    const std::string junk = bin.substr(0, static_cast<std::size_t>(Between(r, 0, 4100))) +
                             (Between(r, 0, 1) ? tail : "");
    // substr stops at the end of bin, so only tail can make junk longer than the page. A length
    // that lands exactly on Page_Bytes is left out.
    if (junk.size() != pictures::Page_Bytes && pictures::From_Bin(junk).page)
      return Failure{"a .BIN of the wrong size is read", std::to_string(junk.size()) + " bytes"};
  }
  return std::nullopt;
}

// Compares three readings of the same bytes: Plain_Lines as the model, LineSplitter fed in pieces,
// and Load_Text_File filling a TextList on a limited heap. The same path is overwritten for each
// input.
std::optional<Failure> Line_Reader(std::uint64_t seed, long inputs) {
  Random r(seed);
  test::TempDir dir;
  const std::string path = (dir.Path() / "VKCNEWS.NOT").string();
  for (long i = 0; i < inputs; ++i) {
    const std::string bytes = Text_Bytes(r);
    const std::vector<std::string> expected = Plain_Lines(bytes);

    info::LineSplitter splitter;
    std::vector<std::string> lines;
    // Turns reported places back into text. Offsets count from the start of the whole input, not
    // of the current piece. An offset equal to the size is allowed and gives an empty string; one
    // beyond it would make substr throw.
    const auto take = [&](info::LinePlace line) {
      if (line.length > info::LineSplitter::Longest_Line || line.offset > bytes.size())
        return false;
      lines.push_back(bytes.substr(line.offset, line.length));
      return true;
    };
    // After a false from Feed no further piece is given, but Finish is called all the same: only
    // then is it known that a last line has no CR coming.
    bool more = true;
    for (std::string_view piece : Split_Randomly(r, bytes))
      if (more) more = splitter.Feed(piece, take);
    splitter.Finish(take);
    if (lines != expected)
      return Failure{"line reader: " + std::to_string(lines.size()) + " lines in pieces, " +
                         std::to_string(expected.size()) + " by the DOS rules",
                     Printable(bytes.substr(0, 400))};

    // Loading into the viewer's list: every line while memory lasts, and every byte given back.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    // A quarter of the inputs get 0 to 3000 bytes, which can run out in the middle of the list.
    // The default has to hold any text made here, at most 40 items of up to 900 bytes.
    const std::size_t budget = Between(r, 0, 3) == 0 ? static_cast<std::size_t>(Between(r, 0, 3000))
                                                     : pc::Heap::Default_Free_Bytes;
    pc::Heap heap(budget);
    {
      // Lives only in this block, so it is gone before Mem_Avail is compared below; heap is
      // declared outside and outlives it.
      info::TextList list(heap);
      const info::LoadStatus status = info::Load_Text_File(path, list);
      const auto count = static_cast<std::size_t>(list.Count());
      // All_Read demands the full count, and the default budget demands All_Read. With a small
      // budget an early stop is fine, but the lines that were loaded must still match the start of
      // expected.
      if (status == info::LoadStatus::All_Read && count != expected.size())
        return Failure{"line reader: the viewer loaded " + std::to_string(count) + " of " +
                           std::to_string(expected.size()) + " lines yet says it read all",
                       Printable(bytes.substr(0, 400))};
      if (status != info::LoadStatus::All_Read && budget == pc::Heap::Default_Free_Bytes)
        return Failure{"line reader: a small file stopped early", Printable(bytes.substr(0, 400))};
      // The list counts from 1, expected from 0. The bound by both sizes keeps expected[n - 1]
      // valid; surplus lines are reported after the loop.
      for (std::size_t n = 1; n <= count && n <= expected.size(); ++n) {
        const auto line = list.Line(static_cast<std::int32_t>(n));
        // The last entry may have had no room for its text; it then reads as empty.
        const bool cut_short =
            n == count && status != info::LoadStatus::All_Read && line && line->empty();
        if (!line || (*line != expected[n - 1] && !cut_short))
          return Failure{"line reader: the viewer's line " + std::to_string(n) + " differs",
                         Printable(bytes.substr(0, 400))};
      }
      if (count > expected.size())
        return Failure{"line reader: the viewer has more lines than the file",
                       Printable(bytes.substr(0, 400))};
    }
    // Holds for small budgets too: a load that ran out of memory must give back what it had taken.
    if (heap.Mem_Avail() != budget)
      return Failure{"line reader: " + std::to_string(budget - heap.Mem_Avail()) +
                         " bytes stay booked after the list is gone",
                     Printable(bytes.substr(0, 400))};
  }
  return std::nullopt;
}

// Writes a valid drop file from random values, compares each field after parsing, then damages the
// text and demands either a result or an error that names a line.
std::optional<Failure> Drop_File(std::uint64_t seed, long inputs) {
  namespace door = frontend::door;
  Random r(seed);
  for (long i = 0; i < inputs; ++i) {
    // Random text: a good file with some lines damaged, or bytes.
    door::DropFile d;
    d.comm_type = Between(r, 0, 1) ? door::CommType::Telnet : door::CommType::Local;
    d.comm_handle = Between(r, 0, 1 << 30);
    d.baud_rate = Between(r, 0, 1 << 20);
    d.bbs_name = Random_Name(r);
    d.user_record = Between(r, 0, 100000);
    d.real_name = Random_Name(r);
    d.handle = Random_Name(r);
    d.security_level = Between(r, 0, 255);
    // Whole minutes, since the file carries minutes: the value is kept in seconds and divided by
    // 60 when written, so 90 minutes are 5400 and go out as 90.
    d.time_left = std::chrono::minutes(Between(r, 0, 1440));
    d.emulation = static_cast<door::Emulation>(Between(r, 0, 4));
    d.node = Between(r, 1, 999);
    const std::string end = Between(r, 0, 1) ? "\r\n" : "\n";
    // The lines carry no labels, so position alone tells the fields apart. There are eleven, which
    // is also the highest line number accepted from a refusal below.
    const std::vector<std::string> lines = {std::to_string(static_cast<int>(d.comm_type)),
                                            std::to_string(d.comm_handle),
                                            std::to_string(d.baud_rate),
                                            d.bbs_name,
                                            std::to_string(d.user_record),
                                            d.real_name,
                                            d.handle,
                                            std::to_string(d.security_level),
                                            std::to_string(d.time_left.count() / 60),
                                            std::to_string(static_cast<int>(d.emulation)),
                                            std::to_string(d.node)};
    std::string text;
    for (const std::string& line : lines) text += line + end;
    const door::DropFileResult good = door::Parse_Drop_File(text, "DOOR32.SYS");
    if (!good.file)
      return Failure{"drop file: a good file is refused: " + good.error, Printable(text)};
    const door::DropFile& g = *good.file;
    if (g.comm_type != d.comm_type || g.comm_handle != d.comm_handle ||
        g.baud_rate != d.baud_rate || g.bbs_name != d.bbs_name || g.user_record != d.user_record ||
        g.real_name != d.real_name || g.handle != d.handle ||
        g.security_level != d.security_level || g.time_left != d.time_left ||
        g.emulation != d.emulation || g.node != d.node)
      return Failure{"drop file: the values do not read back", Printable(text)};

    std::string damaged = text;
    // One input in five is noise of 0 to 300 bytes; the others are the good file with 1 to 4 bytes
    // changed or short runs removed.
    if (Between(r, 0, 4) == 0) {
      damaged.clear();
      const int n = Between(r, 0, 300);
      for (int b = 0; b < n; ++b) damaged += static_cast<char>(Between(r, 0, 255));
    } else {
      const int edits = Between(r, 1, 4);
      for (int e = 0; e < edits && !damaged.empty(); ++e) {
        const auto at =
            static_cast<std::size_t>(Between(r, 0, static_cast<int>(damaged.size()) - 1));
        if (Between(r, 0, 1))
          damaged[at] = static_cast<char>(Between(r, 0, 255));
        else
          damaged.erase(at, static_cast<std::size_t>(Between(r, 1, 12)));
      }
    }
    const door::DropFileResult read = door::Parse_Drop_File(damaged, "DOOR32.SYS");
    // A file and an error exclude each other: this is true when both are there and when both are
    // missing.
    if (read.file.has_value() == !read.error.empty())
      return Failure{"drop file: neither read nor refused, or both", Printable(damaged)};
    if (!read.file) {
      const bool names_line = read.error.rfind("DOOR32.SYS line ", 0) == 0;
      // "DOOR32.SYS line " is 16 characters long, so atoi starts at the number. It gives 0 when no
      // number follows, which falls outside 1 to 11 just as a missing prefix does.
      const int line = names_line ? std::atoi(read.error.c_str() + 16) : 0;
      if (line < 1 || line > 11)
        return Failure{"drop file: a refusal does not name its line: " + read.error,
                       Printable(damaged)};
    }
  }
  return std::nullopt;
}

}  // namespace fuzz
