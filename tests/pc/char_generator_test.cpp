/*
 * Checks the font side of the simulated VGA and the port, memory and speaker traffic of the
 * machine around it. Glyphs come from the built-in font or a text sheet, and a program changes
 * them by opening plane 2 through port writes, storing bytes at segment A000h and closing it
 * again. The order matters, as a store made before opening or after closing leaves the font as it
 * was. Further tests follow the bus record and the timing of counting loops, on which the
 * speaker's edges depend.
 */
#include "pc/char_generator.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/machine.h"
#include "pc/rom_font.h"
#include "support/rig.h"

namespace {

using Kind = pc::BusEvent::Kind;

// The list gives the rows from the top, and rows left out stay 0, so shapes can be written without
// their blank bottom rows. It may hold 16 values at most, the height of a glyph.
pc::Glyph Bytes(std::initializer_list<int> rows) {
  pc::Glyph g{};
  int i = 0;
  for (int r : rows) g[i++] = static_cast<std::uint8_t>(r);
  return g;
}

// The register set-up that opens plane 2 at A000h, and the one that closes it again.
void Open_Plane2(pc::Machine& m) {
  // Each word carries the register number in its low byte and the value in its high byte, so
  // 0x0402 puts 04h into register 2. All five registers take part, because the font window depends
  // on them together.
  m.Out_Word(0x3C4, 0x0402);
  m.Out_Word(0x3C4, 0x0704);
  m.Out_Word(0x3CE, 0x0204);
  m.Out_Word(0x3CE, 0x0005);
  m.Out_Word(0x3CE, 0x0006);
}
void Close_Plane2(pc::Machine& m) {
  // Writes the same five registers as Open_Plane2. The 03h in sequencer register 2 and the 0Eh in
  // graphics register 6 are also what the generator holds at power-on.
  m.Out_Word(0x3C4, 0x0302);
  m.Out_Word(0x3C4, 0x0304);
  m.Out_Word(0x3CE, 0x0004);
  m.Out_Word(0x3CE, 0x1005);
  m.Out_Word(0x3CE, 0x0E06);
}

TEST(RomFont, HoldsTheStandardVgaShapes) {
  const auto& rom = pc::Rom_Font();
  EXPECT_EQ(rom[0x00], pc::Glyph{});
  EXPECT_EQ(rom[0x20], pc::Glyph{});
  EXPECT_EQ(rom['A'], Bytes({0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6}));
  // The standard zero has a dot, not a slash.
  EXPECT_EQ(rom['0'], Bytes({0, 0, 0x38, 0x6C, 0xC6, 0xC6, 0xD6, 0xD6, 0xC6, 0xC6, 0x6C, 0x38}));
  EXPECT_EQ(rom[0x01], Bytes({0, 0, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81, 0x81, 0x7E}));
  // Codes whose TrueType source draws Greek letters of its own design.
  EXPECT_EQ(rom[0xE0], Bytes({0, 0, 0, 0, 0, 0x76, 0xDC, 0xD8, 0xD8, 0xD8, 0xDC, 0x76}));
  EXPECT_EQ(rom[0xE4], Bytes({0, 0, 0, 0xFE, 0xC6, 0x60, 0x30, 0x18, 0x30, 0x60, 0xC6, 0xFE}));
  EXPECT_EQ(rom[0xFE], Bytes({0, 0, 0, 0, 0x7C, 0x7C, 0x7C, 0x7C, 0x7C, 0x7C, 0x7C}));
  EXPECT_EQ(rom[0xDB], Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// Makes the 16 rows of one sheet glyph. The first row is given apart from the other 15 so that a
// test can tell row 0 from the rest and notice rows read in the wrong order.
std::string Rows(const std::string& first_row, const std::string& other_rows) {
  std::string text = first_row + "\n";
  for (int r = 1; r < 16; ++r) text += other_rows + "\n";
  return text;
}

TEST(GlyphSheet, ReadsCodesRowsAndNotesAndRefusesMalformedSheets) {
  // Notes and blank lines may stand between glyphs, the hex code may be in lower case with text
  // after it, and a line may end in CR LF. A '#' at the start of a line opens a note here, but
  // within a glyph it is a set cell.
  const pc::GlyphSheet sheet = pc::Parse_Glyph_Sheet("# a note\n\nfe the code, then 16 rows\r\n" +
                                                     Rows("#.......", "........") + "\n41 A\n" +
                                                     Rows("########", "#......#"));
  EXPECT_EQ(sheet.count, 2);
  EXPECT_TRUE(sheet.present[0xFE]);
  EXPECT_FALSE(sheet.present[0xFF]);
  // The leftmost cell is the highest bit: "#......." gives 80h and "#......#" gives 81h.
  EXPECT_EQ(sheet.glyphs[0xFE][0], 0x80);
  EXPECT_EQ(sheet.glyphs[0xFE][15], 0x00);
  EXPECT_EQ(sheet.glyphs['A'][0], 0xFF);
  EXPECT_EQ(sheet.glyphs['A'][15], 0x81);

  // A well-formed set of rows, so that the entries using it are refused for their code line or for
  // the repeated code and not for the shape.
  const std::string rows = Rows("...##...", "...##...");
  const std::string bad[] = {
      "zz\n" + rows,                          // not a hex code
      "4\n" + rows,                           // one digit
      "41A\n" + rows,                         // the note must be set apart
      "41\n........\n",                       // too few rows
      "41\n" + Rows(".......", "........"),   // a short row
      "41\n" + Rows("...o....", "........"),  // a cell that is neither
      "41\n" + rows + "41\n" + rows,          // a code given twice
  };
  for (const std::string& text : bad)
    EXPECT_THROW(pc::Parse_Glyph_Sheet(text), std::invalid_argument) << text;
}

TEST(CharGenerator, PowersOnWithTheRomShapesAndTextModeRegisters) {
  pc::CharGenerator cg;
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would never
  // end.
  for (int code = 0; code < 256; ++code)
    ASSERT_EQ(cg.Glyph_Of(static_cast<std::uint8_t>(code)), pc::Rom_Font()[code]) << code;
  EXPECT_EQ(cg.Sequencer(0x02), 0x03);
  EXPECT_EQ(cg.Graphics(0x06), 0x0E);
  EXPECT_FALSE(cg.Plane2_Writable());
}

TEST(CharGenerator, WordWritesSetIndexThenDataAndReadBack) {
  test::Rig rig;
  pc::Machine& m = rig.machine;
  // The low byte goes to the port itself as the register number and the high byte to the next port
  // as the value, so 3C4h reads back 02h and 3C5h reads back 04h. The two single writes below do
  // the same in separate steps.
  m.Out_Word(0x3C4, 0x0402);
  EXPECT_EQ(m.char_generator().Sequencer(0x02), 0x04);
  EXPECT_EQ(m.In(0x3C4), 0x02);
  EXPECT_EQ(m.In(0x3C5), 0x04);
  m.Out(0x3CE, 0x05);
  m.Out(0x3CF, 0x00);
  EXPECT_EQ(m.char_generator().Graphics(0x05), 0x00);
  EXPECT_EQ(m.In(0x3CF), 0x00);
}

TEST(CharGenerator, FontWindowOpensOnlyWithEveryRegisterSetForPlane2) {
  test::Rig rig;
  pc::Machine& m = rig.machine;
  // A character has 32 bytes in the font block, one per row from the top, so 'A' starts at 65 * 32
  // = 2080 and slot + 1 is its second row.
  const std::uint16_t slot = 'A' * 32;
  const std::uint8_t before = m.char_generator().Glyph_Of('A')[0];

  m.Write_Memory(0xA000, slot, 0x5A);  // text mode: A000h is not mapped
  EXPECT_EQ(m.char_generator().Glyph_Of('A')[0], before);

  Open_Plane2(m);
  const std::uint64_t generation = m.char_generator().Font_Generation();
  m.Write_Memory(0xA000, slot, 0x5A);
  m.Write_Memory(0xB800, slot + 1, 0x5A);  // not the font window
  EXPECT_EQ(m.char_generator().Glyph_Of('A')[0], 0x5A);
  // The value saved from row 0 serves for row 1 as well, because the built-in 'A' starts with two
  // blank rows.
  EXPECT_EQ(m.char_generator().Glyph_Of('A')[1], before);
  EXPECT_GT(m.char_generator().Font_Generation(), generation);
  EXPECT_EQ(m.char_generator().Read_A000(slot), 0x5A);
  const std::uint64_t after_write = m.char_generator().Font_Generation();
  m.Write_Memory(0xA000, slot, 0x5A);  // the same byte again changes nothing shown
  EXPECT_EQ(m.char_generator().Font_Generation(), after_write);

  // Each register on its own keeps the write out of plane 2.
  struct Case {
    std::uint16_t port, word;
    const char* what;
  } closers[] = {{0x3C4, 0x0302, "map mask without plane 2"},
                 {0x3C4, 0x0304, "odd/even addressing"},
                 {0x3C4, 0x0F04, "chain 4"},
                 {0x3CE, 0x0E06, "memory at B800h"},
                 {0x3CE, 0x0A06, "memory at B000h"},
                 {0x3CE, 0x0105, "write mode 1"}};
  for (const Case& c : closers) {
    // Opening anew in each round undoes the closer of the round before, so one register at a time
    // is wrong. The byte 11h differs from the 5Ah already stored, so a store that got through
    // would show.
    Open_Plane2(m);
    m.Out_Word(c.port, c.word);
    m.Write_Memory(0xA000, slot, 0x11);
    EXPECT_EQ(m.char_generator().Glyph_Of('A')[0], 0x5A) << c.what;
  }
  Open_Plane2(m);
  m.Out_Word(0x3CE, 0x0406);  // A000h, 64 KiB: still the window
  m.Write_Memory(0xA000, slot, 0x22);
  EXPECT_EQ(m.char_generator().Glyph_Of('A')[0], 0x22);
  // Block 0 has 256 * 32 = 2000h bytes, so this offset is the first one past its end.
  m.Write_Memory(0xA000, 0x2000, 0x22);  // beyond font block 0: dropped
  Close_Plane2(m);
  m.Write_Memory(0xA000, slot, 0x33);
  EXPECT_EQ(m.char_generator().Glyph_Of('A')[0], 0x22);
}

TEST(MachineBus, RecordsPortWritesWindowWritesAndTheInterruptFlagInOrder) {
  test::Rig rig;
  pc::Machine& m = rig.machine;
  EXPECT_TRUE(m.Interrupts_Enabled());
  m.Disable_Interrupts();
  EXPECT_FALSE(m.Interrupts_Enabled());
  // A word write is kept as one event with its whole value, not as two byte writes. The memory
  // event holds segment, offset and byte, and it is recorded although the registers have not
  // opened the font window.
  m.Out_Word(0x3C4, 0x0402);
  m.Write_Memory(0xA000, 0x20, 0x7E);
  m.Out(0x61, 0x32);
  m.Enable_Interrupts();
  const std::vector<pc::BusEvent> expected = {{Kind::Interrupts_Off},
                                              {Kind::Out_Word, 0x3C4, 0, 0x0402},
                                              {Kind::Memory_Write, 0xA000, 0x20, 0x7E},
                                              {Kind::Out, 0x61, 0, 0x32},
                                              {Kind::Interrupts_On}};
  EXPECT_EQ(m.Bus().Events(), expected);
  m.Clear_Bus_Record();
  EXPECT_TRUE(m.Bus().Events().empty());
  EXPECT_EQ(m.In(0x61), 0x32);
  EXPECT_EQ(m.In(0x60), 0xFF);  // not wired
}

TEST(MachineSpeaker, PortWritesAreStampedOnTheClockAndCountingLoopsTakeTime) {
  test::Rig rig;
  pc::Machine& m = rig.machine;
  const std::uint8_t found = m.In(0x61);
  // XOR flips the data bit and keeps the other bits of port 61h as they were found. The two
  // writes, 250 counts apart, are the two edges expected below; counts of 0 and -5 add no time.
  m.Out(0x61, found ^ pc::Speaker::Data_Bit);
  m.Count_Loop(250);
  m.Out(0x61, found);
  m.Count_Loop(0);
  m.Count_Loop(-5);
  EXPECT_EQ(m.clock().Now(), 250 * pc::Machine::Count_Loop_Time);
  const auto edges = m.speaker().Take_Edges();
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[0].at, pc::Duration{0});
  EXPECT_EQ(edges[0].port61, found ^ pc::Speaker::Data_Bit);
  EXPECT_EQ(edges[1].at, 250 * pc::Machine::Count_Loop_Time);
  EXPECT_EQ(edges[1].port61, found);
  EXPECT_FALSE(m.speaker().Tone_Playing());
}

}  // namespace

namespace {

// A host that always wakes 30 µs after the deadline, as a real one does.
struct LateHost : pc::Host {
  // Needs a deadline, which is read without a test; counting loops and Delay wait for a set time
  // and so have one to give.
  void Wait(pc::Machine& m, std::optional<pc::Duration> deadline, bool) override {
    m.clock().Advance_To(*deadline + std::chrono::microseconds(30));
  }
};

TEST(MachineSpeaker, BackToBackCountingLoopsMakeUpForALateHost) {
  LateHost host;
  pc::Machine m(host);
  // Each loop ends at a deadline reckoned from the one before it, not from the late wake-up. The
  // clock reads loop + 30 µs after the first, 2 * loop + 30 µs after the second, and so the
  // lateness does not add up.
  const pc::Duration loop = 100 * pc::Machine::Count_Loop_Time;
  for (int i = 0; i < 10; ++i) m.Count_Loop(100);
  EXPECT_EQ(m.clock().Now(), 10 * loop + std::chrono::microseconds(30));  // not 10 x 30 late

  // After a real pause, counting starts from the present.
  m.Delay(std::chrono::milliseconds(10));
  const pc::Duration after_pause = m.clock().Now();
  m.Count_Loop(100);
  EXPECT_EQ(m.clock().Now(), after_pause + loop + std::chrono::microseconds(30));
}

}  // namespace
