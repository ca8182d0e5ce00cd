// Files as the program finds and opens them on the host: a name in any case, chosen the same way
// whatever order the folder lists its entries in, and only regular files opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "host/name_lookup.h"
#include "host/regular_file.h"
#include "support/temp_dir.h"
#include "text/ascii_case.h"

namespace {

TEST(HostFiles, ANameInAnyCaseIsItselfOrElseTheSmallestThatMatches) {
  test::TempDir dir;
  for (const char* name : {"vkcnews.not", "VkcNews.not", "VKCNEWS.NOT", "VKCNEWS.NOTE"})
    std::ofstream(dir.Path() / name) << name;
  const std::string folder = dir.Path().string();
  EXPECT_EQ(host::Find_Ignoring_Case(folder, "VkcNews.not"), "VkcNews.not");
  EXPECT_EQ(host::Find_Ignoring_Case(folder, "Vkcnews.Not"), "VKCNEWS.NOT");
  EXPECT_EQ(host::Find_Ignoring_Case(folder, "VKCRULES.NOT"), std::nullopt);
  EXPECT_EQ(host::Find_Ignoring_Case((dir.Path() / "none").string(), "x"), std::nullopt);
  // Bytes above 127 are no letters.
  EXPECT_TRUE(text::Same_Ignoring_Case("door32.SYS", "DOOR32.sys"));
  EXPECT_FALSE(text::Same_Ignoring_Case("\xC4", "\xE4"));
}

TEST(HostFiles, OnlyARegularFileIsOpened) {
  test::TempDir dir;
  const std::string file = (dir.Path() / "file").string(), fifo = (dir.Path() / "fifo").string();
  std::ofstream(file) << "text";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const host::OpenedFile regular = host::Open_Regular_File(file);
  ASSERT_TRUE(regular.Regular());
  EXPECT_EQ(regular.st.st_size, 4);
  ::close(regular.fd);
  const host::OpenedFile pipe = host::Open_Regular_File(fifo);  // would block if opened
  EXPECT_FALSE(pipe.Regular());
  EXPECT_TRUE(S_ISFIFO(pipe.st.st_mode));
  EXPECT_EQ(pipe.error, 0);
  EXPECT_EQ(host::Open_Regular_File(dir.Path().string()).Regular(), false);
  EXPECT_EQ(host::Open_Regular_File((dir.Path() / "none").string()).error, ENOENT);
}

}  // namespace
