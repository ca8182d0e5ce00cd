// Reading what the door sends a caller: telnet doubling and option talk undone, code page 437
// turned into UTF-8 for the terminal model, and a check that only ANSI-BBS sequences were used.
#pragma once

#include <string>
#include <string_view>

namespace test {

// What a telnet client shows of the bytes: every 255 255 made one 255, and the option talk
// (IAC WILL, WONT, DO or DONT and the option) taken out, into `commands` if given; `lone` tells
// whether a 255 came that was neither.
std::string Telnet_Data(std::string_view wire, bool& lone, std::string* commands = nullptr);

// Each byte from 128 up as the UTF-8 of its code page 437 glyph; the rest as they are.
std::string Cp437_To_Utf8(std::string_view bytes);

// Empty when the output holds only what an ANSI-BBS terminal knows: CUP, CUU/CUD/CUF/CUB, ED,
// EL, SGR with 0, 1, 5, 30-37 and 40-47, modes 7 and 25, the device-attributes query, the
// CTerm font sequences, ST (ESC \), CR, LF, BS and BEL; otherwise what was not.
// With `cterm`, also what CTerm documents: ECH, REP, SGR 22 and 25, and the control codes it
// prints as glyphs.
std::string Not_Ansi_Bbs(std::string_view out, bool cterm = false);

}  // namespace test
