// Properties of the parts that read outside input, checked on seeded random inputs: a short run
// in the tests, millions of inputs in the long soak. Each returns nothing when every input kept
// the property, else the first input that broke it and how.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fuzz {

struct Failure {
  std::string property;
  std::string input;  // printable: bytes as \xNN where they are not plain
};

// The terminal's key decoder: the same events whatever the chunking of the bytes (all at once,
// in every split of short strings, in random pieces, in pieces a few milliseconds apart), nothing
// pending and no paste open once the time has passed, and a plain key read normally afterwards.
std::optional<Failure> Key_Decoder(std::uint64_t seed, long inputs);

// The picture codec: any page survives its text form (also with CR LF line ends and trailing
// blanks dropped) and its .BIN form (also with a metadata record); random and damaged sources
// and .BIN files are either refused with a line number or read to a page that round-trips.
std::optional<Failure> Picture_Codec(std::uint64_t seed, long inputs);

// The viewer's line reader: random bytes with CR, LF, 26, 0, 255 and lines far beyond 255
// characters give the same lines in any chunking as a plain reading of the DOS line rules, and
// loading them books and gives back exactly the free memory, stopping early only for memory.
std::optional<Failure> Line_Reader(std::uint64_t seed, long inputs);

// The door's drop file: random text is read or refused with the name and line of the fault, and
// a drop file written from random values reads back to those values.
std::optional<Failure> Drop_File(std::uint64_t seed, long inputs);

// Shows bytes so a failure can be read and turned into a test.
std::string Printable(std::string_view bytes);

}  // namespace fuzz
