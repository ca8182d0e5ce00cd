#include "text/version.h"

#include <gtest/gtest.h>

#include <string>

#include "images/screen_images.h"
#include "info/boxes.h"
#include "text/cp437.h"

namespace {

std::string Row(const screen::ScreenImage& image, int y) {
  std::string row;
  for (int x = 1; x <= 80; ++x) row += static_cast<char>(image[((y - 1) * 80 + x - 1) * 2]);
  return row;
}

// The help box names the version; the pictures, the about box and --version say the same.
TEST(Version, EveryPlaceShowsTheSameVersion) {
  EXPECT_EQ(text::Version_Cp437(), "0.15α"_cp437);
  EXPECT_EQ(text::Version_Utf8(), "0.15α");
  std::string shown = "v";
  shown += text::Version_Cp437();
  EXPECT_EQ(Row(images::MainBackdrop, 3).substr(48, 6), shown);
  EXPECT_EQ(Row(images::ExitScreen, 4).substr(41, 6), shown);
  EXPECT_NE(info::About_Lines()[1].find("VKCAppGen " + shown), std::string::npos);
}

}  // namespace
