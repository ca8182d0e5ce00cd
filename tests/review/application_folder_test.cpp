// Reading a folder of application files: the files the forms save, broken ones, links, names
// that fit no kind, and a folder left exactly as it was.
#include "review/application_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "review/application_check.h"
#include "review/form_labels.h"
#include "review/saved_by_form.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using review::Application;

std::vector<std::string> Problems_Of(const forms::ApplicationForm& form, std::string_view bytes) {
  return review::Check_Application(form, bytes).problems;
}

TEST(ApplicationCheck, BrokenFilesAreNamedForWhatIsWrong) {
  // Thirteen lines of three bytes each, so the cases can cut by offset: substr(3) takes the first
  // line away and substr(0, 36) keeps twelve.
  const std::string good_13 = [] {
    std::string s;
    for (int i = 0; i < 13; ++i) s += "a\r\n";
    return s;
  }();
  struct Case {
    std::string bytes;
    std::vector<std::string> problems;
  } const cases[] = {
      {good_13, {}},
      {"", {"0 lines, the form has 13"}},
      {good_13.substr(3), {"12 lines, the form has 13"}},
      {good_13 + "extra\r\n", {"14 lines, the form has 13"}},
      // Line ends other than CR LF still end lines; the first bad one is named.
      {std::string("a\n") + good_13.substr(3), {"no CR LF at the end of the line on line 1"}},
      {good_13.substr(0, 36) + "a\r" + "a\n",
       {"no CR LF at the end of the line on line 13 and 1 more", "14 lines, the form has 13"}},
      {good_13.substr(0, good_13.size() - 2), {"no CR LF at the end of the line on line 13"}},
      {"\ta\r\n" + good_13.substr(3), {"byte 09h that no answer can hold on line 1"}},
      {good_13.substr(3) + "\x1A\r\n", {"byte 1Ah that no answer can hold on line 13"}},
      {std::string("\0\0", 2) + "\r\n" + good_13.substr(3),
       {"byte 00h that no answer can hold on line 1 and 1 more"}},
      {std::string(22, 'x') + "\r\n" + good_13.substr(3),
       {"an answer longer than its field on line 1"}},
  };
  for (const Case& c : cases) {
    // Both lists are sorted before they are compared, so the order in which problems are reported
    // is free, while their number and wording are not.
    auto problems = Problems_Of(forms::CoderForm, c.bytes);
    std::sort(problems.begin(), problems.end());
    auto expected = c.problems;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(problems, expected) << testing::PrintToString(c.bytes);
  }
}

TEST(ApplicationCheck, AnswersAreTheLinesInFieldOrderAndCountOnlyWhenNotBlank) {
  // Four lines for a form of fifteen fields: the list of answers is still filled up to fifteen
  // with empty ones, so an index into it stands for the same field in a short file too.
  const auto checked = review::Check_Application(forms::DistroForm, "Zip\r\n\r\n   \r\nx\r\n");
  ASSERT_EQ(checked.answers.size(), 15u);
  EXPECT_EQ(checked.answers[0], "Zip");
  EXPECT_EQ(checked.answers[2], "   ");
  EXPECT_EQ(checked.answers[3], "x");
  EXPECT_EQ(checked.answers[14], "");
  // Only the answers are set, so the count and the handle have to come from them alone. The empty
  // line and the line of three blanks are not counted, which leaves "Zip" and "x".
  Application app;
  app.answers = checked.answers;
  EXPECT_EQ(app.Answered(), 2);
  EXPECT_EQ(app.Handle(), "Zip");
}

TEST(FormLabels, EveryFieldHasOneLabelThatItsBackdropShowsBesideOrAboveIt) {
  for (const forms::ApplicationForm* form : review::All_Forms()) {
    const auto labels = review::Field_Labels(*form);
    ASSERT_EQ(labels.size(), form->fields.size()) << form->suffix;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      SCOPED_TRACE(std::string(form->suffix) + " field " + std::to_string(i + 1));
      EXPECT_EQ(std::count(labels.begin(), labels.end(), labels[i]), 1) << labels[i];
      // The words left of the field on its row, or else the heading above it.
      const auto row_text = [&](int row, int from, int to) {
        std::string s;
        for (int x = from; x <= to; ++x) {
          // The backdrop is a page of 80 columns with two bytes to a cell, the character first,
          // while rows and columns count from 1: row 2, column 3 is at ((1 * 80) + 2) * 2 = 164.
          const auto c = static_cast<char>(form->backdrop[((row - 1) * 80 + x - 1) * 2]);
          // Byte FFh looks like a blank on the screen but is not one to the trimming below, so it
          // is turned into a real blank first.
          s += c == '\xFF' ? ' ' : c;
        }
        // Blanks and colons are trimmed from both ends; a stretch of nothing else gives an empty
        // string, which is what sends the search on to the rows above.
        const auto first = s.find_first_not_of(" :");
        return first == std::string::npos ? std::string()
                                          : s.substr(first, s.find_last_not_of(" :") - first + 1);
      };
      const forms::FormField& f = form->fields[i];
      // After the closing bracket of the field before it on the same row, if any.
      int from = 1;
      // The largest value wins, so the nearest field to the left sets the start: one at column 10
      // with a mask of 5 fills 10 to 14, its bracket is at 15, and the words begin at 16 or later.
      for (const forms::FormField& g : form->fields)
        if (g.row == f.row && g.column < f.column)
          from = std::max(from, g.column + static_cast<int>(g.mask.size()) + 1);
      // Stops two columns before the field, because the cell right in front of it holds the
      // opening bracket. If nothing lies between the two ends, the text is empty.
      std::string shown = row_text(f.row, from, f.column - 2);
      const auto holds_fields = [&](int row) {
        return std::any_of(form->fields.begin(), form->fields.end(),
                           [&](const forms::FormField& g) { return g.row == row; });
      };
      // Climbs until a row has words. Rows that hold fields are passed over, since the words on
      // them belong to those fields and not to this one.
      for (int row = f.row - 1; shown.empty() && row > 0; --row)
        if (!holds_fields(row)) shown = row_text(row, 1, 80);
      // Labels have to be unique, so fields under a common heading are told apart by a number that
      // the backdrop need not show: "Name 2" is compared as "Name".
      std::string label(labels[i]);
      if (label.size() > 2 && label[label.size() - 2] == ' ' && std::isdigit(label.back()))
        label.resize(label.size() - 2);
      // Either text may be the longer one, so it is enough that one contains the other.
      EXPECT_TRUE(label.find(shown) != std::string::npos || shown.find(label) != std::string::npos)
          << '"' << label << "\" beside \"" << shown << '"';
    }
  }
}

TEST(FormLabels, KindsComeFromTheSuffixInEitherCase) {
  EXPECT_EQ(review::Form_Of_File_Name("ZipZ-cod.vkc"), &forms::CoderForm);
  EXPECT_EQ(review::Form_Of_File_Name("ZIPZA-HQ.VKC"), &forms::HqBoardForm);
  EXPECT_EQ(review::Form_Of_File_Name("-dis.vkc"), &forms::DistroForm);
  // Near misses: something after the extension, no hyphen, another extension, an unknown suffix
  // and no name at all. The suffix must match whole and stand at the very end, although, as
  // "-dis.vkc" shows, nothing has to come before it.
  for (const char* name : {"ZipZ-cod.vkc.bak", "ZipZcod.vkc", "notes.txt", "x-pay.vkc", ""})
    EXPECT_EQ(review::Form_Of_File_Name(name), nullptr) << name;
}

// What a folder holds, down to the access times of its files, to show that reading it changes
// nothing. (Following a link is itself an access of the link, which the kernel notes.)
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // lstat() describes a link itself and not its target, so a link that leads nowhere can be
    // recorded like the rest.
    struct stat st {};
    ::lstat(entry.path().c_str(), &st);
    std::string state = std::to_string(st.st_mode) + ' ' + std::to_string(st.st_size) + ' ' +
                        std::to_string(st.st_mtim.tv_nsec);
    if (entry.is_symlink())
      state += " -> " + fs::read_symlink(entry.path()).string();
    else
      state += ' ' + std::to_string(st.st_atim.tv_sec) + '.' + std::to_string(st.st_atim.tv_nsec);
    // Keyed by name, because a directory is listed in no fixed order and two snapshots must
    // compare equal whatever order each one met.
    out[entry.path().filename().string()] = state;
  }
  return out;
}

struct FolderTest : testing::Test {
  test::TempDir dir;
  test::TempDir outside;

  // Reads dir and gives the applications by file name, with the names of no kind put in left_out.
  // A folder that cannot be read is noted as a failure and gives an empty map, so a test should
  // check that a name is there before it relies on the entry.
  std::map<std::string, Application> Read() {
    std::string error;
    auto folder = review::Read_Application_Folder(dir.Path().string(), error);
    EXPECT_TRUE(folder) << error;
    std::map<std::string, Application> by_name;
    if (!folder) return by_name;
    left_out = folder->left_out;
    for (Application& app : folder->applications) by_name[app.file_name] = std::move(app);
    return by_name;
  }
  std::vector<std::string> left_out;
};

TEST_F(FolderTest, FilesTheFormsSaveAreWellFormedWithTheirKindHandleAndAnswers) {
  test::Save_By_Form(forms::CoderForm, {"Zip Zap", "VKC", "", "Zed"}, dir.Path());
  test::Save_By_Form(forms::CourierForm, {"  Al  "}, dir.Path());
  test::Save_By_Form(forms::MemberForm, {"M\x84rz", "x"}, dir.Path());
  test::Save_By_Form(forms::DistroForm, {"Dee"}, dir.Path());
  test::Save_By_Form(forms::HqBoardForm, {"Zip Zap", "a", "b", "c"}, dir.Path());
  auto apps = Read();
  ASSERT_EQ(apps.size(), 5u);
  // File names come from the handle with its blanks taken out, cut so that stem and suffix make
  // eight characters: "Zip Zap" gives "ZipZ" before "-cod" but "ZipZa" before "-hq". The handle
  // itself keeps its blanks and its code page 437 bytes, while the name is UTF-8, so byte 84h
  // turns into C3h A4h there.
  struct Expected {
    const char* file;
    const forms::ApplicationForm* form;
    const char* handle;
    int answered;
  } const expected[] = {{"ZipZ-cod.vkc", &forms::CoderForm, "Zip Zap", 3},
                        {"Al-cou.vkc", &forms::CourierForm, "  Al  ", 1},
                        {"M\xC3\xA4rz-mem.vkc", &forms::MemberForm, "M\x84rz", 2},
                        {"Dee-dis.vkc", &forms::DistroForm, "Dee", 1},
                        {"ZipZa-hq.vkc", &forms::HqBoardForm, "Zip Zap", 4}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.file);
    // Has to come before the lookup: operator[] would add an empty application for a missing name,
    // and the checks below would then fail for the wrong reason.
    ASSERT_TRUE(apps.count(e.file));
    const Application& app = apps[e.file];
    EXPECT_EQ(app.form, e.form);
    EXPECT_TRUE(app.Well_Formed()) << testing::PrintToString(app.problems);
    EXPECT_EQ(app.Handle(), e.handle);
    EXPECT_EQ(app.Answered(), e.answered);
    EXPECT_EQ(app.answers.size(), e.form->fields.size());
    EXPECT_TRUE(app.modified.known);
  }
  EXPECT_EQ(apps["ZipZ-cod.vkc"].answers[3], "Zed");
  EXPECT_TRUE(left_out.empty());
}

TEST_F(FolderTest, BadEntriesGetAProblemLinksOutOfTheFolderAreNotFollowedAndNothingChanges) {
  test::Save_By_Form(forms::CoderForm, {"Zip Zap"}, dir.Path());
  // A copy of a well-formed file, so the only thing wrong with the links to it is where they lead.
  outside.Write("secret-cod.vkc", dir.Read("ZipZ-cod.vkc"));
  const fs::path d = dir.Path();
  dir.Write("short-cod.vkc", "Zip\r\n");
  // One byte over the limit of 64 KiB, which is 65536 bytes.
  dir.Write("big-mem.vkc", std::string(64 * 1024 + 1, 'x'));
  fs::create_directory(d / "dir-dis.vkc");
  // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a reader
  // that opened it like a file would hang the test.
  ASSERT_EQ(::mkfifo((d / "pipe-cou.vkc").c_str(), 0600), 0);
  fs::create_symlink(outside.Path() / "secret-cod.vkc", d / "out-cod.vkc");
  // The same target by a relative path. It resolves only because both temporary folders have the
  // same parent.
  fs::create_symlink("../" + outside.Path().filename().string() + "/secret-cod.vkc",
                     d / "up-cod.vkc");
  fs::create_symlink("ZipZ-cod.vkc", d / "in-cod.vkc");
  fs::create_symlink(d / "ZipZ-cod.vkc", d / "abs-cod.vkc");
  fs::create_symlink("gone", d / "gone-cod.vkc");
  dir.Write("notes.txt", "hello");
  dir.Write("ZipZ-cod.vkc.bak", "");
  // Taken once the last entry is made and before the first read, so any difference at the end
  // comes from reading.
  const auto before = Snapshot(d);

  auto apps = Read();
  const std::string outside_link = "a link leading outside the folder, not followed";
  const std::map<std::string, std::string> problem = {
      {"short-cod.vkc", "1 line, the form has 13"},
      {"big-mem.vkc", "larger than 64 KiB"},
      {"dir-dis.vkc", "not a regular file"},
      {"pipe-cou.vkc", "not a regular file"},
      {"out-cod.vkc", outside_link},
      {"up-cod.vkc", outside_link},
      {"gone-cod.vkc", "cannot be read: No such file or directory"},
  };
  for (const auto& [name, words] : problem) {
    ASSERT_TRUE(apps.count(name)) << name;
    // The whole list is compared: each of these entries gets exactly one problem, with no second
    // complaint about lines that were never read.
    EXPECT_EQ(apps[name].problems, std::vector<std::string>{words}) << name;
    EXPECT_FALSE(apps[name].Well_Formed());
  }
  // The outside file's answers never show.
  EXPECT_TRUE(apps["out-cod.vkc"].answers.empty());
  EXPECT_TRUE(apps["up-cod.vkc"].answers.empty());
  // Links that stay inside, also written with the folder's own path, are read.
  for (const char* name : {"in-cod.vkc", "abs-cod.vkc"}) {
    EXPECT_TRUE(apps[name].Well_Formed()) << name << testing::PrintToString(apps[name].problems);
    EXPECT_EQ(apps[name].Handle(), "Zip Zap");
  }
  // The names are expected in byte order, capitals before small letters, which does not depend on
  // how the directory lists them.
  EXPECT_EQ(left_out, (std::vector<std::string>{"ZipZ-cod.vkc.bak", "notes.txt"}));
  EXPECT_EQ(review::Left_Out_Line(left_out),
            "2 names that fit no kind of application left out: ZipZ-cod.vkc.bak, notes.txt");
  EXPECT_EQ(Snapshot(d), before);
}

TEST(ApplicationFolder, AFolderThatIsNotThereIsSaidSo) {
  std::string error;
  // No folder comes back and the error holds the path with the system's own words. This differs
  // from an unreadable entry inside a folder, which is listed with a problem and does not stop the
  // rest.
  EXPECT_FALSE(review::Read_Application_Folder("/nonexistent/vkc", error));
  EXPECT_EQ(error, "/nonexistent/vkc: No such file or directory");
}

}  // namespace
