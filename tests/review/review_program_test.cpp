// The review screens as a reviewer meets them: the list of a folder's files with their kinds,
// handles, dates, answered fields and marks, the orders, the light bar's keys and the mouse, one
// file's answers beside their labels, and Alt-X.
#include "review/review_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "images/screen_images.h"
#include "pc/pc_keys.h"
#include "review/list_place.h"
#include "review/saved_by_form.h"
#include "support/rig.h"
#include "support/screen_match.h"
#include "support/temp_dir.h"
#include "text/cp437.h"

namespace {

namespace fs = std::filesystem;
namespace k = pc::keys;
using test::Shows_Text;
using test::Text_At;

// 2026-01-02 03:04 UTC, and a minute later for each newer file.
constexpr std::time_t Base_Time = 1767323040;

void Set_Time(const fs::path& file, int minutes) {
  const timespec times[2] = {{Base_Time + minutes * 60, 0}, {Base_Time + minutes * 60, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file;
}

// The text of list row r (1 = the first entry row), from the kind on, without trailing blanks.
std::string List_Row_At(const pc::Machine& m, int r) {
  std::string row = Text_At(m, 7, 4 + r, 70);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

struct ReviewTest : testing::Test {
  test::Rig rig;
  pc::Machine& m = rig.machine;
  test::ScriptHost& script = rig.script;
  test::TempDir dir;
  test::TempDir outside;

  // Dates show in the local time zone: UTC here, whatever the machine's.
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) old_tz = tz;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  void TearDown() override {
    if (old_tz)
      ::setenv("TZ", old_tz->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
    EXPECT_TRUE(script.Finished()) << "script steps left over";
  }
  std::optional<std::string> old_tz;

  // One file of each kind saved by its form, three broken ones, a link out of the folder and a
  // name of no kind, the newest first in this order.
  void Fill_Folder() {
    const fs::path d = dir.Path();
    test::Save_By_Form(forms::CoderForm,
                       {"Zip Zap", "VKC, ZyNTH", "Springfield", "Zed", "555-0100", "6", "job", "3",
                        "5", "doors", "C, Pascal, PPL", "last week", "yes"},
                       d);
    test::Save_By_Form(forms::CourierForm, {"  Al  ", "none"}, d);
    test::Save_By_Form(forms::MemberForm, {"M\x84rz", "x", "y"}, d);
    test::Save_By_Form(forms::DistroForm, {"Dee"}, d);
    test::Save_By_Form(forms::HqBoardForm, {"Hq Board", "a", "b", "c"}, d);
    dir.Write("short-cod.vkc", "Zip\r\n");
    std::string lf_only;
    for (int i = 0; i < 18; ++i) lf_only += "unix\n";
    dir.Write("unix-mem.vkc", lf_only);
    dir.Write("big-dis.vkc", std::string(70000, 'x'));
    outside.Write("secret-cod.vkc", dir.Read("ZipZ-cod.vkc"));
    fs::create_symlink(outside.Path() / "secret-cod.vkc", d / "out-cod.vkc");
    dir.Write("notes.txt", "");
    const char* newest_first[] = {"ZipZ-cod.vkc", "Al-cou.vkc",   "M\xC3\xA4rz-mem.vkc",
                                  "Dee-dis.vkc",  "HqBoa-hq.vkc", "short-cod.vkc",
                                  "unix-mem.vkc", "big-dis.vkc",  "out-cod.vkc"};
    int minutes = 9;
    for (const char* name : newest_first) Set_Time(d / name, minutes--);
  }

  std::optional<int> Run() {
    return rig.Run([&] { review::ReviewProgram(m, dir.Path().string()).Run(); });
  }
};

// The rows of the list, newest first, as the screen shows them.
const std::vector<std::string> Newest_First = {
    "CODER    Zip Zap               2026-01-02 03:13  13/13   ZipZ-cod.vkc",
    "COURIER    Al                  2026-01-02 03:12   2/19   Al-cou.vkc",
    "MEMBER   M\x84rz                  2026-01-02 03:11   3/18   M\x84rz-mem.vkc",
    "DISTRO   Dee                   2026-01-02 03:10   1/15   Dee-dis.vkc",
    "HQ BOARD Hq Board              2026-01-02 03:09   4/15   HqBoa-hq.vkc",
    "CODER    Zip                   2026-01-02 03:08   1/13 ! short-cod.vkc",
    "MEMBER   unix                  2026-01-02 03:07  18/18 ! unix-mem.vkc",
    "DISTRO                         2026-01-02 03:06        ! big-dis.vkc",
    "CODER                          2026-01-02 03:05        ! out-cod.vkc",
};

TEST_F(ReviewTest, ListsEveryFileWithKindHandleDateCountAndMarkNewestFirst) {
  Fill_Folder();
  script
      .Then([&] {
        for (std::size_t i = 0; i < Newest_First.size(); ++i)
          EXPECT_EQ(List_Row_At(m, static_cast<int>(i) + 1), Newest_First[i]) << "row " << i + 1;
        EXPECT_TRUE(Shows_Text(m, 7, 4, "KIND     HANDLE"));
        // The bar on the newest, in the menu's colours; the marks stand out in the others.
        EXPECT_EQ(test::Attr_At(m, 7, 5), screen::Attribute(15, 4));
        EXPECT_EQ(m.video().Char_At(4, 4), 16);
        EXPECT_EQ(test::Attr_At(m, 62, 10), screen::Attribute(12, 1));
        EXPECT_EQ(test::Attr_At(m, 7, 6), screen::Attribute(7, 1));
        // Nine files fit: no scroll bar.
        EXPECT_EQ(m.video().Char_At(76, 4), 179);
        EXPECT_TRUE(Shows_Text(m, 5, 24,
                               "9 files, 4 marked ! (not as the form saves them), 1 other name "
                               "left out"));
      })
      .Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(std::equal(images::ExitScreen.begin(), images::ExitScreen.end(),
                         m.video().Text_Page().begin()))
      << "the exit picture is left";
}

TEST_F(ReviewTest, EnterShowsTheAnswersBesideTheirLabelsAndEscGoesBack) {
  Fill_Folder();
  script.Key(k::Enter)
      .Then([&] {
        EXPECT_TRUE(Shows_Text(m, 34, 3, "ZipZ-cod.vkc"));
        const std::vector<std::string> lines = {
            "Kind               CODER",
            "Saved              2026-01-02 03:13",
            "Fields answered    13 of 13",
            "",
            "Handle             Zip Zap",
            "Affiliations       VKC, ZyNTH",
            "City, ST.          Springfield",
            "Real Name          Zed",
            "Voice Number       555-0100",
            "Years Coding       6",
            "Exp. Programming   job",
            "Years Using PPL    3",
            "Hours/Day Coding   5",
            "Basiclly I Code    doors",
            "List Your 3 Best Programming Languages",
            "                   C, Pascal, PPL",
            "Last Time You Coded a PPE",
            "                   last week",
        };
        for (std::size_t i = 0; i < lines.size(); ++i) {
          std::string expected = lines[i];
          expected.resize(59, ' ');
          EXPECT_EQ(Text_At(m, 11, 4 + static_cast<int>(i), 59), expected) << i;
        }
      })
      .Key(k::Ctrl_PgDn)
      .Then([&] {
        EXPECT_TRUE(Shows_Text(m, 11, 20, "Have You Ever Released a PPE"));
        EXPECT_TRUE(Shows_Text(m, 11, 21, "                   yes"));
      })
      .Key(k::Esc)
      .Then([&] { EXPECT_EQ(List_Row_At(m, 1), Newest_First[0]); })
      // A broken file says what is wrong with it, after what could be read.
      .Keys({k::Down, k::Down, k::Down, k::Down, k::Down, k::Enter})
      .Key(k::Ctrl_PgDn)
      .Then([&] {
        EXPECT_TRUE(Shows_Text(m, 34, 3, "short-cod.vkc"));
        EXPECT_TRUE(Shows_Text(m, 11, 20, "Not as the form saves it:"));
        EXPECT_TRUE(Shows_Text(m, 11, 21, "  1 line, the form has 13"));
      })
      .Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
}

TEST_F(ReviewTest, KAndHSortByKindAndHandleAndDBackByDateKeepingTheBarOnItsFile) {
  Fill_Folder();
  script
      .Key(k::Down)  // the courier
      .Type("k")
      .Then([&] {
        const char* kinds[] = {"CODER",  "CODER",  "CODER",  "COURIER", "MEMBER",
                               "MEMBER", "DISTRO", "DISTRO", "HQ BOARD"};
        for (int r = 1; r <= 9; ++r) EXPECT_TRUE(Shows_Text(m, 7, 4 + r, kinds[r - 1])) << r;
        // Newest first within a kind.
        EXPECT_TRUE(Shows_Text(m, 16, 5, "Zip Zap"));
        EXPECT_EQ(m.video().Char_At(4, 4 + 4 - 1), 16) << "the bar stays on the courier";
        EXPECT_TRUE(Shows_Text(m, 7, 8, "COURIER    Al"));
      })
      .Type("H")
      .Then([&] {
        // Blanks before a handle count for nothing, capitals as small letters; no handle first.
        const char* handles[] = {"",        "",     "  Al", "Dee",    "Hq Board",
                                 "M\x84rz", "unix", "Zip",  "Zip Zap"};
        for (int r = 1; r <= 9; ++r) {
          std::string want = handles[r - 1];
          want.resize(21, ' ');
          EXPECT_EQ(Text_At(m, 16, 4 + r, 21), want) << r;
        }
      })
      .Type("d")
      .Then([&] {
        for (int r = 1; r <= 9; ++r)
          EXPECT_EQ(List_Row_At(m, r), Newest_First[static_cast<std::size_t>(r - 1)]);
        EXPECT_EQ(m.video().Char_At(4, 5), 16) << "the courier is second again";
      })
      .Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
}

TEST_F(ReviewTest, AClickPicksAFileAClickOnThePickedOneOpensItAndTheCloseIconGoesBack) {
  Fill_Folder();
  script.Mouse_To(20, 8)
      .Click(pc::MouseButton::Left)
      .Then([&] { EXPECT_EQ(test::Attr_At(m, 7, 8), screen::Attribute(15, 4)); })
      .Click(pc::MouseButton::Left)
      .Then([&] { EXPECT_TRUE(Shows_Text(m, 35, 3, "Dee-dis.vkc")); })
      .Mouse_To(13, 3)
      .Click(pc::MouseButton::Left)
      .Then([&] { EXPECT_EQ(List_Row_At(m, 4), Newest_First[3]); })
      .Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
}

TEST_F(ReviewTest, ALongListScrollsUnderTheBarWithItsScrollBar) {
  for (int i = 0; i < 40; ++i) {
    const std::string name = "h" + std::to_string(100 + i) + "-cod.vkc";
    dir.Write(name, "h" + std::to_string(100 + i) + "\r\n");
    Set_Time(dir.Path() / name, i);
  }
  script
      .Then([&] {
        EXPECT_EQ(m.video().Char_At(76, 3), 24) << "the scroll bar's up arrow";
        EXPECT_EQ(m.video().Char_At(76, 4), 8) << "its slider at the top";
      })
      .Key(k::PgDn)
      .Then([&] {
        // The bar moved a window's rows on: entry 18, newest first, in the first row.
        EXPECT_TRUE(Shows_Text(m, 16, 5, "h122"));
        EXPECT_EQ(m.video().Char_At(4, 4), 16);
      })
      .Key(k::Up)
      .Key(k::Home)
      .Key(k::Up)  // wraps to the last, as on the main menu
      .Then([&] {
        // In the last of the 17 rows.
        EXPECT_TRUE(Shows_Text(m, 16, 4 + 17, "h100"));
        EXPECT_EQ(m.video().Char_At(4, 4 + 17 - 1), 16);
      })
      .Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
}

TEST_F(ReviewTest, AnEmptyFolderSaysSoAndEnterOpensNothing) {
  dir.Write("notes.txt", "");
  script.Key(k::Enter)
      .Key(k::Down)
      .Then([&] {
        EXPECT_TRUE(Shows_Text(m, 7, 5, "No application files in this folder."));
        EXPECT_NE(test::Row_Text(m, 24).find(" 0 files, 1 other name left out "),
                  std::string::npos);
        EXPECT_EQ(m.video().Char_At(4, 4), ' ') << "no bar";
      })
      .Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
}

TEST(ListPlace, TheMenusAndTheViewersKeysMoveTheBar) {
  namespace e = info::event;
  struct Case {
    info::InputEvent event;
    int pick_before, top_before;
    int pick, top;
  } const cases[] = {
      {e::Down, 1, 1, 2, 1},        {e::Down, 30, 14, 1, 1},
      {e::Up, 1, 1, 30, 14},        {' ', 5, 1, 6, 1},
      {e::Right, 5, 1, 6, 1},       {e::Left, 5, 1, 4, 1},
      {e::Down, 17, 1, 18, 2},      {e::Home, 20, 5, 1, 1},
      {e::End, 1, 1, 30, 14},       {e::Esc, 3, 1, 30, 14},
      {e::PgDn, 1, 1, 18, 14},      {e::PgDn, 25, 14, 30, 14},
      {e::PgUp, 20, 10, 3, 1},      {e::Ctrl_PgDn, 1, 1, 30, 14},
      {e::Ctrl_PgUp, 30, 14, 1, 1}, {e::Wheel_Down, 30, 14, 30, 14},
      {e::Wheel_Up, 1, 1, 1, 1},    {e::Scroll_Down, 4, 1, 5, 1},
      {e::F10, 4, 1, 4, 1},
  };
  for (const Case& c : cases) {
    review::ListPlace place{30, 17, c.top_before, c.pick_before};
    place.Act(c.event, 0, 0);
    EXPECT_EQ(place.pick, c.pick) << c.event << " from " << c.pick_before;
    EXPECT_EQ(place.top, c.top) << c.event << " from " << c.pick_before;
  }
  // The track: its first and last cells are the ends, the others in proportion.
  review::ListPlace place{30, 17, 1, 1};
  place.Act(e::Vertical_Track, 8, 16);
  EXPECT_EQ(place.pick, 15);
  place.Act(e::Vertical_Track, 16, 16);
  EXPECT_EQ(place.pick, 30);
  review::ListPlace empty{0, 17, 1, 1};
  EXPECT_FALSE(empty.Act(e::Down, 0, 0));
}

}  // namespace
