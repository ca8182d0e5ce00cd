/*
 * Checks how a terminal's answer to the device question is read as a CTerm version, and how a font
 * is then packed for such a terminal and picked by slot number.
 */
#include "frontend/door/cterm_font.h"

#include <gtest/gtest.h>

namespace {

using frontend::door::Cterm_Version;

TEST(CtermFont, OnlyACtermAnswerOfVersion161OrLaterTakesFonts) {
  struct Case {
    std::string_view answer;
    bool cterm;
    bool fonts;
  };
  // Major and minor compare as whole numbers, not as a decimal: 1;316 is later than 1;61, and 2;0
  // passes though its minor is 0.
  const Case cases[] = {
      {"=67;84;101;114;109;1;316", true, true},
      {"=67;84;101;114;109;1;61", true, true},
      {"=67;84;101;114;109;2;0", true, true},
      {"=67;84;101;114;109;1;60", true, false},
      {"=67;84;101;114;109;0;99", true, false},
      {"=67;84;101;114;109;1", false, false},
      {"?1;2", false, false},
      {"=1;2;3;4;5;6;7", false, false},
      {"=67;84;101;114;109;1;x", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    const auto version = Cterm_Version(c.answer);
    EXPECT_EQ(version.has_value(), c.cterm) << c.answer;
    EXPECT_EQ(version && frontend::door::Takes_Fonts(*version), c.fonts) << c.answer;
  }
}

TEST(CtermFont, FontGoesAsBase64InItsSlotAndIsSelectedByNumber) {
  const auto b64 = [](std::string_view s) {
    return frontend::door::Base64(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  EXPECT_EQ(b64(""), "");
  EXPECT_EQ(b64("f"), "Zg==");
  EXPECT_EQ(b64("fo"), "Zm8=");
  EXPECT_EQ(b64("foo"), "Zm9v");
  EXPECT_EQ(b64(std::string_view("\xff\xfe\x00\x01", 4)), "//4AAQ==");

  frontend::door::Font font{};
  font[0] = 0xFB;
  font[4095] = 0xFF;
  const std::string load = frontend::door::Font_Load(43, font);
  ASSERT_TRUE(load.starts_with("\x1bPCTerm:Font:43:+w")) << load.substr(0, 24);
  EXPECT_TRUE(load.ends_with("AAAA/w==\x1b\\"));
  // 4096 bytes are 1365 groups of three and one byte over, so 1366 * 4 = 5464 characters; that
  // last byte, FFh, gives the "/w==" above. The 2 is the closing ESC backslash.
  EXPECT_EQ(load.size(), std::string_view("\x1bPCTerm:Font:43:").size() + 5464 + 2);
  EXPECT_EQ(frontend::door::Font_Select(43), "\x1b[0;43 D");
  EXPECT_EQ(frontend::door::Font_Select(0), "\x1b[0;0 D");
}

}  // namespace
