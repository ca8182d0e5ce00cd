/*
 * Turns the command line into a ParsedCommandLine: either options to run with, or a text and an
 * exit code to end with. Nothing is printed here; the help and version go to out, a mistake to
 * err, for whoever called. Each value is checked as its option is read, and the first mistake ends
 * the parse; rules between options are checked after the last one, so their order on the line does
 * not matter. The parse works through getopt's global variables, so two must not run at once.
 */
#include "frontend/options/options.h"

#include <getopt.h>

#include <charconv>
#include <string_view>

#include "frontend/options/installed_files.h"
#include "pc/heap.h"
#include "text/version.h"

namespace frontend::options {

namespace {

constexpr std::string_view Program_Name = "vkcappgen";

// `text_dir` is the default folder for the news and rules, not one given with --text-dir, so the
// help reads the same whatever else is on the line.
std::string Usage(const std::string& text_dir) {
  std::string s;
  s += "Usage: ";
  s += Program_Name;
  s += " [OPTION]...\n"
       "The group's application generator, in the terminal or in a window.\n"
       "\n"
       "  --cp437       send characters as code page 437 bytes, for terminals that speak it\n"
       "                (the default when the locale names a character set other than UTF-8)\n"
       "  --utf8        send characters as UTF-8 (the default otherwise, also with the C or\n"
       "                POSIX locale or none)\n"
       "  --truecolor   show the exact VGA colours as 24-bit colour (the default when\n"
       "                COLORTERM is truecolor or 24bit)\n"
       "  --16-colors   use the terminal's own 16 colours (the default unless its TERM\n"
       "                has 256, whose nearest to the VGA's are used then)\n"
       "  --window      show the PC in a desktop window, as a VGA shows its text mode\n"
       "                (Alt-Enter switches to the full screen and back)\n"
       "  --8-dot       with --window, characters 8 pixels wide instead of 9\n"
       "  --quiet       no sound: neither the speaker nor the terminal's bell\n"
       "  --free-memory KIB\n"
       "                give the PC KIB kilobytes of free memory (";
  // The limits come from the constants Free_Memory_Bytes checks against, so the help and the check
  // cannot drift apart.
  s += std::to_string(Least_Free_Memory_KiB) + " to " + std::to_string(Most_Free_Memory_KiB);
  s += ") instead\n"
       "                of its ";
  s += std::to_string(pc::Heap::Default_Free_Bytes / 1024);
  s += ", so that a long news or rules file is shown whole\n"
       "  --help        show this help and exit\n"
       "  --version     show the version and exit\n"
       "\n"
       "The terminal must be at least 80 columns by 25 rows. Alt-X on the main menu ends the "
       "program.\n"
       "A terminal shows no character shapes, so the program's own font changes nothing there;\n"
       "the speaker plays through the sound device, or without one its beeps ring the\n"
       "terminal bell and the intro's sweeps are silent. A window shows the program's font.\n"
       "\n"
       "Where files go, in the terminal and as a door:\n"
       "  --upload-dir DIR  save the application files in DIR (default: here)\n"
       "  --text-dir DIR    read VKCNEWS.NOT and VKCRULES.NOT from DIR (default: ";
  s += text_dir == "." ? std::string("here") : text_dir;
  s += ")\n"
       "\n"
       "As a door on a bulletin board:\n"
       "  --door FILE       serve the caller the drop file FILE describes, its kind\n"
       "                    by its name in either case: DOOR32.SYS, DOOR.SYS,\n"
       "                    DORINFOx.DEF (x the node) or CHAIN.TXT; the caller needs\n"
       "                    ANSI\n"
       "  --stdio           the caller is on standard input and output, whatever\n"
       "                    the drop file says (a DOOR32.SYS may name a socket)\n"
       "  --idle-minutes N  drop a caller who presses no key for N minutes (default 10)\n"
       "  --drafts-dir DIR  keep in DIR the answers of a form open when a call ends,\n"
       "                    for the caller's next call (default: beside the upload\n"
       "                    folder, UPLOADS-drafts; never inside it)\n"
       "\n"
       "A caller whose terminal sends no Alt or F-key has control characters in their\n"
       "place, each only where its command acts: on the menu Ctrl-X for Alt-X, Ctrl-A,\n"
       "N and R for Alt-A, N and R, Ctrl-F for F1; in a form Ctrl-D and E for Alt-D\n"
       "and E, Ctrl-W for F10, Ctrl-F for F1; in the news and rules Ctrl-O for F5\n"
       "(zoom), Ctrl-P for Ctrl-F5 (move), Ctrl-W for F10.\n"
       "Callers share the upload folder: a name another call saved stays theirs, and\n"
       "the new file takes the first free mark, ZipZ~2-cod.vkc, ZipZ~3-cod.vkc, ...\n"
       "\n"
       "A board that runs its doors on standard input and output:\n"
       "  vkcappgen --door /bbs/node1/door32.sys --upload-dir /bbs/uploads\n"
       "  vkcappgen --door /bbs/node1/DOOR.SYS --upload-dir /bbs/uploads\n"
       "A board that passes the caller's socket (comm type 2, its number on line 2):\n"
       "  vkcappgen --door /bbs/node2/DOOR32.SYS --upload-dir /bbs/up --text-dir /bbs/t\n"
       "Its DOOR32.SYS, one item a line: comm type, socket, baud rate, BBS name, user\n"
       "record, real name, handle, security level, minutes left, emulation (1 ANSI),\n"
       "node:\n"
       "  2\n  5\n  38400\n  The Board 1.0\n  17\n  Zip Zap\n  ZipZap\n  50\n  45\n  1\n  3\n"
       "Comm type 0, or 2 with a socket of -1 or 0, is a caller on standard I/O.\n"
       "A door ends with code 0, also after a hang-up, when the caller's time is up or\n"
       "an idle caller is dropped; with 2 when the command line or drop file is wrong.\n"
       "\n"
       "For the group, with the application files applicants uploaded:\n"
       "  --review DIR      list the files in DIR on the program's own screens (also in\n"
       "                    a window or as a door); Enter shows one with its answers\n"
       "  --export DIR      every file in DIR to standard output, one record each\n"
       "  --format csv|json with --export: CSV (the default) or JSON, both in UTF-8\n";
  return s;
}

}  // namespace

// The whole text must be digits: from_chars takes no blank or plus sign, and no minus for an
// unsigned type, and the test of `end` refuses a tail as in "500K". A number too large for the
// type comes back as an error rather than wrapped. The range is checked in KiB, before the
// multiplication; within it, "500" gives 512000 bytes.
std::optional<std::size_t> Free_Memory_Bytes(std::string_view text) {
  unsigned long long kib = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), kib);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  if (kib < Least_Free_Memory_KiB || kib > Most_Free_Memory_KiB) return {};
  return static_cast<std::size_t>(kib * 1024);
}

// The first element of `args` is the program's own name, which getopt skips. On help, version or a
// mistake the result has `run` false, and its options are whatever had been read by then.
ParsedCommandLine Parse_Command_Line(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  // The values start at 1 because getopt leaves 0 in optopt for an unknown long option, and they
  // stay far below '?', which it returns for an error. The order matters too: the error case takes
  // Door to Drafts_Dir and Review to Format as the options that need a value, so a new option
  // without one must stay out of those two runs.
  enum : int {
    Help = 1,
    Show_Version,
    Cp437,
    Utf8,
    Truecolor,
    Sixteen,
    Free_Memory,
    Door,
    Idle_Minutes,
    Upload_Dir,
    Text_Dir,
    Drafts_Dir,
    Window,
    Eight_Dot,
    Quiet,
    Stdio,
    Review,
    Export,
    Format
  };
  // With a null third field getopt_long returns the fourth, the enum value. The row of zeros ends
  // the table for getopt.
  static const option Long_Options[] = {
      {"help", no_argument, nullptr, Help},
      {"version", no_argument, nullptr, Show_Version},
      {"cp437", no_argument, nullptr, Cp437},
      {"utf8", no_argument, nullptr, Utf8},
      {"truecolor", no_argument, nullptr, Truecolor},
      {"16-colors", no_argument, nullptr, Sixteen},
      {"free-memory", required_argument, nullptr, Free_Memory},
      {"door", required_argument, nullptr, Door},
      {"idle-minutes", required_argument, nullptr, Idle_Minutes},
      {"upload-dir", required_argument, nullptr, Upload_Dir},
      {"text-dir", required_argument, nullptr, Text_Dir},
      {"drafts-dir", required_argument, nullptr, Drafts_Dir},
      {"window", no_argument, nullptr, Window},
      {"8-dot", no_argument, nullptr, Eight_Dot},
      {"quiet", no_argument, nullptr, Quiet},
      {"stdio", no_argument, nullptr, Stdio},
      {"review", required_argument, nullptr, Review},
      {"export", required_argument, nullptr, Export},
      {"format", required_argument, nullptr, Format},
      {nullptr, 0, nullptr, 0},
  };
  // Gives the name for a message. `value` must not be 0: that would match the closing row, whose
  // name is null.
  const auto Name_Of = [&](int value) {
    for (const option& o : Long_Options)
      if (o.val == value) return o.name;
    return "";
  };
  // getopt wants pointers to writable characters, so it gets copies. argv points into these
  // strings, so `copies` must not grow or change once argv is filled.
  std::vector<std::string> copies = args;
  // With a name in place argc is at least 1, and the first option is looked for at index 1 as
  // usual.
  if (copies.empty()) copies.emplace_back(Program_Name);
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  // By custom argv ends with a null pointer, which argc does not count.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  // Marks the shared result as failed and returns a copy of it, so that each check can end the
  // parse with a single return.
  const auto fail = [&](const std::string& message) {
    result.run = false;
    result.exit_code = 2;
    result.err = std::string(Program_Name) + ": " + message + " (try --help)\n";
    return result;
  };

  // An installed program reads the news and rules it came with unless told otherwise.
  const std::optional<std::filesystem::path> installed = Installed_Text_Dir(Own_Folder());
  const std::string default_text_dir = installed ? installed->string() : ".";
  result.options.text_dir = default_text_dir;
  // Whether the option was given is kept apart from its value: giving the default value outright
  // must still be refused without --door or --export.
  bool idle_given = false;
  bool format_given = false;
  optind = 0;  // start afresh: getopt keeps its place between calls
  opterr = 0;  // our own one-line message instead of getopt's
  for (;;) {
    // The index of the word getopt is about to read, kept so that the error case can name it,
    // since optind has moved on by then. optind is 0 before the first call, where reading starts
    // at word 1.
    const int previous = optind ? optind : 1;
    // The "+" stops at the first word that is not an option instead of moving such words to the
    // end, so argv keeps the order of `copies` and an index fits both. No short options are
    // listed, so any is an error. getopt_long also takes a beginning that fits one name only:
    // --win is --window.
    const int c = getopt_long(argc, argv.data(), "+", Long_Options, nullptr);
    if (c == -1) break;
    switch (c) {
      case Help:
        // Returns at once, so words after --help are not looked at, while a mistake before it has
        // already ended the parse.
        result.run = false;
        result.out = Usage(default_text_dir);
        return result;
      case Show_Version:
        result.run = false;
        result.out = std::string(Program_Name) + " " + text::Version_Utf8() + "\n";
        return result;
      case Cp437:
        result.options.charset = core::CharsetChoice::Cp437;
        break;
      case Utf8:
        result.options.charset = core::CharsetChoice::Utf8;
        break;
      case Truecolor:
        result.options.colours = core::ColourChoice::TrueColour;
        break;
      case Sixteen:
        result.options.colours = core::ColourChoice::Sixteen;
        break;
      case Window:
        result.options.window = true;
        break;
      case Eight_Dot:
        result.options.eight_dot = true;
        break;
      case Quiet:
        result.options.quiet = true;
        break;
      case Stdio:
        result.options.stdio = true;
        break;
      case Free_Memory:
        result.options.free_memory_bytes = Free_Memory_Bytes(optarg);
        // Free_Memory_Bytes gives nothing for a malformed number and for one out of range alike,
        // so one message covers both.
        if (!result.options.free_memory_bytes)
          return fail("--free-memory takes a whole number of KiB from " +
                      std::to_string(Least_Free_Memory_KiB) + " to " +
                      std::to_string(Most_Free_Memory_KiB) + ", not '" + optarg + "'");
        break;
      case Door:
      case Upload_Dir:
      case Text_Dir:
      case Drafts_Dir: {
        // getopt makes sure there is a value, but it may be empty, as in "--door=". An empty
        // string in these options means "not given" to the checks below, so it is refused here.
        // When an option is repeated the last value holds.
        const std::string value = optarg;
        if (value.empty()) return fail(std::string("option '--") + Name_Of(c) + "' needs a value");
        (c == Door         ? result.options.door_file
         : c == Upload_Dir ? result.options.upload_dir
         : c == Text_Dir   ? result.options.text_dir
                           : result.options.drafts_dir) = value;
        break;
      }
      case Review:
      case Export: {
        // Refused when empty for the same reason: the checks below tell from an empty folder that
        // the option was not given.
        const std::string value = optarg;
        if (value.empty()) return fail(std::string("option '--") + Name_Of(c) + "' needs a value");
        (c == Review ? result.options.review_dir : result.options.export_dir) = value;
        break;
      }
      case Format: {
        const std::string value = optarg;
        // The match is exact, so "CSV" is refused.
        if (value != "csv" && value != "json")
          return fail("--format takes csv or json, not '" + value + "'");
        result.options.export_json = value == "json";
        format_given = true;
        break;
      }
      case Idle_Minutes: {
        const std::string value = optarg;
        int minutes = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), minutes);
        // An empty value or "+5" fails in from_chars, "10x" leaves a tail, and "-5" is read as a
        // number but is below 1.
        if (ec != std::errc() || end != value.data() + value.size() || minutes < 1 ||
            minutes > 1440)
          return fail("--idle-minutes takes a number of minutes from 1 to 1440, not '" + value +
                      "'");
        result.options.idle_minutes = minutes;
        idle_given = true;
        break;
      }
      // getopt returned '?', and optopt tells why: the option's own value when its argument is
      // missing or it was given one it does not take, 0 for an unknown long name, or the character
      // of an unknown short option.
      default: {
        if (optopt == Free_Memory) return fail("--free-memory needs a number of KiB");
        // These two runs of the enum hold only options that need a value, so for them the fault is
        // a missing one: "--door" as the last word gives "option '--door' needs a value".
        if ((optopt >= Door && optopt <= Drafts_Dir) || (optopt >= Review && optopt <= Format))
          return fail(std::string("option '--") + Name_Of(optopt) + "' needs a value");
        const std::string bad = previous < argc ? copies[static_cast<std::size_t>(previous)] : "";
        // A word with a single dash, such as "-x", is named by its character. The test for "--"
        // keeps out a long option given a value it does not take, where optopt is an enum value
        // and no character.
        if (optopt != 0 && bad.rfind("--", 0) != 0)
          return fail(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
        // "--quiet=1" is reported as "option '--quiet' takes no value", cut at the equals sign.
        if (!bad.empty() && bad.find('=') != std::string::npos)
          return fail("option '" + bad.substr(0, bad.find('=')) + "' takes no value");
        return fail("unknown option '" + bad + "'");
      }
    }
  }
  // optind now stands at the first word getopt did not take as an option. The program has no use
  // for plain words, so one left over is a mistake, and options after it have not been read.
  if (optind < argc)
    return fail("unexpected argument '" + copies[static_cast<std::size_t>(optind)] + "'");
  // From here on the options are checked against each other, which has to wait for the end of the
  // line: --idle-minutes may come before its --door. The first rule broken is the one reported.
  if (idle_given && result.options.door_file.empty())
    return fail("--idle-minutes is for a door: give --door too");
  if (!result.options.drafts_dir.empty() && result.options.door_file.empty())
    return fail("--drafts-dir is for a door: give --door too");
  if (result.options.stdio && result.options.door_file.empty())
    return fail("--stdio is for a door: give --door too");
  if (result.options.eight_dot && !result.options.window)
    return fail("--8-dot is for a window: give --window too");
  if (format_given && result.options.export_dir.empty())
    return fail("--format is for --export: give --export too");
  // The records share standard output with nothing else, so the screens of --review, a window and
  // a door are all refused. --review itself may go with --window or --door.
  if (!result.options.export_dir.empty() &&
      (!result.options.review_dir.empty() || result.options.window ||
       !result.options.door_file.empty()))
    return fail("--export writes to standard output: it takes no --review, --window or --door");
  return result;
}

}  // namespace frontend::options
