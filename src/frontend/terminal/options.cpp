/*
 * Turns the argument list into a ParsedCommandLine: either options to run with, or a text to print
 * and an exit code. The arguments are copied into an argv for getopt_long, whose results fill the
 * options one by one until the first help, version or error ends the parse. getopt keeps its state
 * in process-wide variables, so two parses must not overlap.
 */
#include "frontend/terminal/options.h"

#include <getopt.h>

#include <charconv>
#include <string_view>

#include "pc/heap.h"

namespace frontend::terminal {

namespace {

constexpr std::string_view Program_Name = "vkcappgen";
constexpr std::string_view Version = "1.07";  // the version the exit screen shows

// The limits and the default are put in from the constants themselves, the limits being those the
// parser checks, so the help follows when they change.
std::string Usage() {
  std::string s;
  s += "Usage: ";
  s += Program_Name;
  s += " [OPTION]...\n"
       "The group's application generator, in the terminal.\n"
       "\n"
       "  --cp437       send characters as code page 437 bytes, for terminals that speak it\n"
       "  --utf8        send characters as UTF-8 (the default with a UTF-8 locale)\n"
       "  --truecolor   show the exact VGA colours as 24-bit colour (the default when\n"
       "                COLORTERM is truecolor or 24bit)\n"
       "  --16-colors   use the terminal's 16 colours\n"
       "  --free-memory KIB\n"
       "                give the PC KIB kilobytes of free memory (";
  s += std::to_string(Least_Free_Memory_KiB) + " to " + std::to_string(Most_Free_Memory_KiB);
  s += ") instead\n"
       "                of its ";
  s += std::to_string(pc::Heap::Default_Free_Bytes / 1024);
  s += ", so that a long news or rules file is shown whole\n"
       "  --help        show this help and exit\n"
       "  --version     show the version and exit\n"
       "\n"
       "The terminal must be at least 80 columns by 25 rows. Alt-X on the main menu ends the "
       "program.\n";
  return s;
}

// A whole decimal number of KiB in the accepted range, as bytes.
std::optional<std::size_t> Free_Memory_Bytes(std::string_view text) {
  // from_chars skips no blanks and takes no plus sign, and an unsigned target refuses a minus. An
  // overflow comes back as an error, and the end check refuses trailing text: "64" gives 65536
  // bytes, "64k" none.
  unsigned long long kib = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), kib);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  if (kib < Least_Free_Memory_KiB || kib > Most_Free_Memory_KiB) return {};
  return static_cast<std::size_t>(kib * 1024);
}

}  // namespace

ParsedCommandLine Parse_Command_Line(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  // Starts at 1 because an optopt of 0 stands for no known option below. The values stay under the
  // printable characters, so that none equals '?' or a short option's letter.
  enum : int { Help = 1, Show_Version, Cp437, Utf8, Truecolor, Sixteen, Free_Memory };
  static const option Long_Options[] = {
      {"help", no_argument, nullptr, Help},
      {"version", no_argument, nullptr, Show_Version},
      {"cp437", no_argument, nullptr, Cp437},
      {"utf8", no_argument, nullptr, Utf8},
      {"truecolor", no_argument, nullptr, Truecolor},
      {"16-colors", no_argument, nullptr, Sixteen},
      {"free-memory", required_argument, nullptr, Free_Memory},
      {nullptr, 0, nullptr, 0},
  };
  // getopt wants writable strings and skips the first as the program's name. argv points into
  // these copies, so the vector must not change once argv is filled.
  std::vector<std::string> copies = args;
  if (copies.empty()) copies.emplace_back(Program_Name);
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  const auto fail = [&](const std::string& message) {
    result.run = false;
    result.exit_code = 2;
    result.err = std::string(Program_Name) + ": " + message + " (try --help)\n";
    return result;
  };

  optind = 0;  // start afresh: getopt keeps its place between calls
  opterr = 0;  // our own one-line message instead of getopt's
  for (;;) {
    // Index of the argument about to be read, kept for the messages since getopt moves optind past
    // it. The 1 stands in for the first pass, when optind is still 0.
    const int previous = optind ? optind : 1;
    // The "+" stops at the first word that is no option and keeps argv in order, so that an index
    // into argv also fits copies.
    const int c = getopt_long(argc, argv.data(), "+", Long_Options, nullptr);
    if (c == -1) break;
    switch (c) {
      case Help:
        result.run = false;
        result.out = Usage();
        return result;
      case Show_Version:
        result.run = false;
        result.out = std::string(Program_Name) + " " + std::string(Version) + "\n";
        return result;
      case Cp437:
        result.options.charset = CharsetChoice::Cp437;
        break;
      case Utf8:
        result.options.charset = CharsetChoice::Utf8;
        break;
      case Truecolor:
        result.options.colours = ColourChoice::TrueColour;
        break;
      case Sixteen:
        result.options.colours = ColourChoice::Sixteen;
        break;
      case Free_Memory:
        // A repeated option overwrites the earlier one, here as with the charset and colours.
        result.options.free_memory_bytes = Free_Memory_Bytes(optarg);
        if (!result.options.free_memory_bytes)
          return fail("--free-memory takes a whole number of KiB from " +
                      std::to_string(Least_Free_Memory_KiB) + " to " +
                      std::to_string(Most_Free_Memory_KiB) + ", not '" + optarg + "'");
        break;
      default: {
        if (optopt == Free_Memory) return fail("--free-memory needs a number of KiB");
        const std::string bad = previous < argc ? copies[static_cast<std::size_t>(previous)] : "";
        // An unknown letter is left in optopt: "-x" is reported as '-x'. A known long option given
        // a value also sets optopt, so the leading "--" tells them apart: "--help=1" goes on to
        // the next test.
        if (optopt != 0 && bad.rfind("--", 0) != 0)
          return fail(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
        if (!bad.empty() && bad.find('=') != std::string::npos)
          return fail("option '" + bad.substr(0, bad.find('=')) + "' takes no value");
        return fail("unknown option '" + bad + "'");
      }
    }
  }
  // Reached with words left over after the options, as in "foo --help", where "foo" is refused and
  // --help is never read.
  if (optind < argc)
    return fail("unexpected argument '" + copies[static_cast<std::size_t>(optind)] + "'");
  return result;
}

}  // namespace frontend::terminal
