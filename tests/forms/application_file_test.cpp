// The application file: its name from the handle, its bytes, replacing an older file, and the
// failures that must keep the disk as it was.
#include "forms/application_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "forms/file_name_cases.h"
#include "support/temp_dir.h"
#include "text/cp437.h"

namespace {

using forms::ApplicationForm;

// Gives one answer per field of the form, the handle first and the rest empty. The handle decides
// the file name; its line in the file is the first.
std::vector<std::string> Answers(const ApplicationForm& form, std::string handle) {
  std::vector<std::string> answers(form.fields.size());
  answers[0] = std::move(handle);
  return answers;
}

TEST(ApplicationFile, NameIsTheHandleWithoutBlanksCutToItsPrefixThenTheSuffix) {
  for (const test::FileNameCase& c : test::File_Name_Cases)
    EXPECT_EQ(forms::Application_File_Name(c.form, c.handle), c.file) << '"' << c.handle << '"';
}

TEST(ApplicationFile, NamesADosFileSystemRefusesAreRefused) {
  // The character is put behind "ab" so that it is refused for itself and not for its place at the
  // start. It is printed as a number because some of them are control characters.
  for (char c : std::string("\"*+,/:;<=>?[\\]|\x01\x1F\x7F"))
    EXPECT_TRUE(forms::Unacceptable_Name(std::string("ab") + c)) << int(c);
  // A leading dot would also hide the file on the host.
  for (const char* dotted : {".", "..", ".hid", "./x"})
    EXPECT_EQ(forms::Unacceptable_Name(dotted), "A file name cannot start with a dot.") << dotted;
  // Dots are refused at the start alone, so "a.b" and "a.." pass, as do an empty name and
  // characters above 127.
  for (const char* fine : {"", "Zip", "a.b", "a..", "\xE0\x8A\xFF", "-_~!"})
    EXPECT_FALSE(forms::Unacceptable_Name(fine)) << fine;
}

// The test framework builds a new fixture for each test, so no test sees the files of another.
struct FileTest : testing::Test {
  test::TempDir dir;
};

TEST_F(FileTest, WritesEveryAnswerAndCrLfAndReplacesAnOlderFile) {
  // Longer than the new content, so that bytes left over from the old file would show up in the
  // comparison.
  dir.Write("ZipZ-cod.vkc", std::string(500, 'x'));
  auto answers = Answers(forms::CoderForm, "Zip Zap");
  // Blanks are taken out of the handle when the name is built, but answers go into the file as
  // they were typed.
  answers[1] = "  spaced  ";
  answers[12] = "last \xB3 line";
  ASSERT_FALSE(forms::Write_Application_File(forms::CoderForm, answers, dir.Path()));
  std::string expected = "Zip Zap\r\n  spaced  \r\n";
  for (int i = 3; i <= 12; ++i) expected += "\r\n";
  expected += "last \xB3 line\r\n";
  EXPECT_EQ(dir.Read("ZipZ-cod.vkc"), expected);
  // Comparing the whole directory also shows that no temporary file stays behind.
  EXPECT_EQ(dir.Names(), std::set<std::string>{"ZipZ-cod.vkc"});
}

TEST_F(FileTest, AnEmptyFormGivesTwoBytesALine) {
  for (const ApplicationForm* form : {&forms::CoderForm, &forms::CourierForm, &forms::MemberForm,
                                      &forms::DistroForm, &forms::HqBoardForm}) {
    ASSERT_FALSE(forms::Write_Application_File(*form, Answers(*form, ""), dir.Path()));
    // With an empty handle the part before the suffix becomes a single underscore.
    const std::string name = "_" + std::string(form->suffix);
    std::string expected;
    for (std::size_t i = 0; i < form->fields.size(); ++i) expected += "\r\n";
    EXPECT_EQ(dir.Read(name), expected) << name;
  }
  // Five files show that the forms have different suffixes; two alike would have replaced one
  // another.
  EXPECT_EQ(dir.Names().size(), 5u);
}

TEST_F(FileTest, HostNameShowsNonAsciiHandleCharactersAsUnicodeAndContentStaysCp437) {
  ASSERT_FALSE(forms::Write_Application_File(forms::CoderForm,
                                             Answers(forms::CoderForm, "\xE0l\x8A"), dir.Path()));
  EXPECT_EQ(dir.Names(), std::set<std::string>{"αlè-cod.vkc"});
  // Three handle bytes and the CR LF make five. The name on the host is Unicode, while the file
  // keeps the single bytes E0 and 8A.
  EXPECT_EQ(dir.Read("αlè-cod.vkc").substr(0, 5), "\xE0l\x8A\r\n");
}

TEST_F(FileTest, ARefusedNameWritesNothingAnywhere) {
  // The target lies one level inside the temporary directory, so that a file written for "../x"
  // would land in a place the test can look at.
  const std::filesystem::path inner = dir.Path() / "in";
  std::filesystem::create_directory(inner);
  // Gives a handle with a slash an existing directory to get into; it has to be empty at the end.
  std::filesystem::create_directory(inner / "a");
  for (const char* handle : {"../x", "/etc", "a*b", "c:zz"}) {
    const auto failure =
        forms::Write_Application_File(forms::CoderForm, Answers(forms::CoderForm, handle), inner);
    ASSERT_TRUE(failure) << handle;
    // The failure carries the name as it was built from the handle, even though that name was
    // refused.
    EXPECT_EQ(failure->file, forms::Application_File_Name(forms::CoderForm, handle));
  }
  for (const test::FileNameCase& c : test::File_Name_Cases) {
    // The table is shared with the name test; an empty reason marks the names that are accepted,
    // and those would write files here.
    if (c.refused.empty()) continue;
    const auto failure = forms::Write_Application_File(c.form, Answers(c.form, c.handle), inner);
    ASSERT_TRUE(failure) << c.handle;
    EXPECT_EQ(failure->file, c.file);
    EXPECT_EQ(failure->reason, c.refused);
  }
  EXPECT_EQ(dir.Names(), std::set<std::string>{"in"});
  EXPECT_TRUE(std::filesystem::is_empty(inner / "a"));
  EXPECT_EQ(test::TempDir::Names_In(inner), std::set<std::string>{"a"});
}

TEST_F(FileTest, AMissingOrReadOnlyDirectoryFailsWithItsReason) {
  const auto missing = forms::Write_Application_File(
      forms::CoderForm, Answers(forms::CoderForm, "Zip"), dir.Path() / "gone");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->file, "Zip-cod.vkc");
  EXPECT_EQ(missing->reason, "No such file or directory.");

  dir.Write("Zip-cod.vkc", "old\r\n");
  // A directory the writer may not write in: read-only for us, or, for the superuser, one that
  // only the superuser may write in, tried from a child that has given the privilege up.
  const auto save = [&] {
    return forms::Write_Application_File(forms::CoderForm, Answers(forms::CoderForm, "Zip"),
                                         dir.Path());
  };
  // Checks the file and the reason together, so a save that fails for some other cause does not
  // count as the expected refusal.
  const auto denied = [](const std::optional<forms::SaveFailure>& f) {
    return f && f->file == "Zip-cod.vkc" && f->reason == "Permission denied.";
  };
  // Permission bits do not hold the superuser back, so a read-only directory proves something only
  // for an ordinary user.
  if (::geteuid() != 0) {
    std::filesystem::permissions(
        dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_TRUE(denied(save()));
  } else {
    std::filesystem::permissions(
        dir.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                        std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                        std::filesystem::perms::others_exec);
    // User and group are changed in a child because the change cannot be undone, and the test
    // process needs its rights for the tests that follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group goes first: once the user id is given up, the process may no longer change its
      // group. Status 2 keeps a failed change of user apart from a save that was not refused,
      // which is status 1.
      const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
      ::_exit(dropped ? (denied(save()) ? 0 : 1) : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not refused as expected, 2: could not drop root";
  }
  EXPECT_EQ(dir.Read("Zip-cod.vkc"), "old\r\n");
  EXPECT_EQ(dir.Names(), std::set<std::string>{"Zip-cod.vkc"});
}

// A file-size limit stands in for a full disk: writes past it fail (with the signal ignored).
struct SizeLimit {
  rlimit saved{};
  struct sigaction saved_action {};
  explicit SizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct sigaction ignore {};
    // By default SIGXFSZ ends the process. With the signal ignored, the write fails with an error
    // code that the save can report.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &saved_action);
    rlimit limit = saved;
    // Lowers the soft limit alone; the hard limit stays, so the destructor can raise the soft one
    // again without special rights.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~SizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &saved_action, nullptr);
  }
};

TEST_F(FileTest, AFullDiskKeepsTheOlderFileWholeAndLeavesNoPartialFile) {
  dir.Write("Zip-cod.vkc", "old\r\n");
  auto answers = Answers(forms::CoderForm, "Zip");
  // Comes after "Zip" and nine empty lines, 5 + 18 = 23 bytes. The limit of 40 is thus crossed
  // inside this line, in a file that would be 104 bytes long.
  answers[10] = std::string(75, 'y');
  std::optional<forms::SaveFailure> failure;
  {
    // The inner block ends the limit before the results are checked, since it would also apply to
    // test output sent to a file.
    SizeLimit limit(40);
    failure = forms::Write_Application_File(forms::CoderForm, answers, dir.Path());
  }
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, "Zip-cod.vkc");
  EXPECT_EQ(failure->reason, "File too large.");
  EXPECT_EQ(dir.Read("Zip-cod.vkc"), "old\r\n");
  EXPECT_EQ(dir.Names(), std::set<std::string>{"Zip-cod.vkc"});
}

TEST_F(FileTest, ADirectoryInTheWayIsAFailureNotALoss) {
  std::filesystem::create_directory(dir.Path() / "Zip-cod.vkc");
  const auto failure =
      forms::Write_Application_File(forms::CoderForm, Answers(forms::CoderForm, "Zip"), dir.Path());
  ASSERT_TRUE(failure);
  // The save has to report the directory instead of removing it or choosing another name.
  EXPECT_EQ(failure->reason, "Is a directory.");
  EXPECT_EQ(dir.Names(), std::set<std::string>{"Zip-cod.vkc"});
}

}  // namespace

namespace {

using Others = forms::UploadFolder::Others;

// Takes the path out of a save's result. A failure is recorded with its reason and an empty path
// is returned, so the caller's comparison fails too but the test goes on.
std::filesystem::path Saved_Path(const std::variant<std::filesystem::path, forms::SaveFailure>& r) {
  if (const auto* failure = std::get_if<forms::SaveFailure>(&r)) {
    ADD_FAILURE() << failure->file << ": " << failure->reason;
    return {};
  }
  return std::get<std::filesystem::path>(r);
}

// Callers of a board share its folder: a name someone else saved stays theirs, and each run's
// later saves replace only its own file.
TEST_F(FileTest, KeepingOthersFilesGivesANewNameTheFirstFreeMarkAndReplacesOnlyTheRunsOwn) {
  dir.Write("ZipZ-cod.vkc", "someone else's\r\n");
  // Mark 3 is taken while 2 is free, which shows that the search takes the first gap and does not
  // go on from the highest mark.
  dir.Write("ZipZ~3-cod.vkc", "and another's\r\n");
  forms::UploadFolder zoom(dir.Path(), Others::Keep);
  // "ZipZoom" is cut to "ZipZ", the name that already belongs to someone else.
  auto answers = Answers(forms::CoderForm, "ZipZoom");
  EXPECT_EQ(Saved_Path(zoom.Save(forms::CoderForm, answers)), dir.Path() / "ZipZ~2-cod.vkc");
  answers[1] = "second try";
  EXPECT_EQ(Saved_Path(zoom.Save(forms::CoderForm, answers)), dir.Path() / "ZipZ~2-cod.vkc");
  // Another name of the same run is a file of its own.
  EXPECT_EQ(Saved_Path(zoom.Save(forms::MemberForm, Answers(forms::MemberForm, ""))),
            dir.Path() / "_-mem.vkc");

  // A second object stands for another run: it does not know what the first one saved and must
  // treat those files as someone else's.
  forms::UploadFolder zap(dir.Path(), Others::Keep);
  // The plain name and the marks 2 and 3 are taken by now, 2 by the first run, so mark 4 is the
  // first free one.
  EXPECT_EQ(Saved_Path(zap.Save(forms::CoderForm, Answers(forms::CoderForm, "ZipZap"))),
            dir.Path() / "ZipZ~4-cod.vkc");
  // A handle of one blank also gives the underscore name, which the first run has used, so the
  // mark goes behind the underscore.
  EXPECT_EQ(Saved_Path(zap.Save(forms::MemberForm, Answers(forms::MemberForm, " "))),
            dir.Path() / "_~2-mem.vkc");

  EXPECT_EQ(dir.Names(), (std::set<std::string>{"ZipZ-cod.vkc", "ZipZ~2-cod.vkc", "ZipZ~3-cod.vkc",
                                                "ZipZ~4-cod.vkc", "_-mem.vkc", "_~2-mem.vkc"}));
  EXPECT_EQ(dir.Read("ZipZ-cod.vkc"), "someone else's\r\n");
  EXPECT_EQ(dir.Read("ZipZ~3-cod.vkc"), "and another's\r\n");
  // The file holds the second version of the answers, so the later save replaced the earlier one
  // in place.
  EXPECT_EQ(dir.Read("ZipZ~2-cod.vkc"), forms::Application_File_Content(answers));
  EXPECT_EQ(dir.Read("ZipZ~4-cod.vkc").substr(0, 8), "ZipZap\r\n");

  // The run's own file gone meanwhile: the next save puts it back where it was.
  std::filesystem::remove(dir.Path() / "ZipZ~2-cod.vkc");
  EXPECT_EQ(Saved_Path(zoom.Save(forms::CoderForm, answers)), dir.Path() / "ZipZ~2-cod.vkc");
}

// Many nodes saving one name at the same moment: each gets a file of its own, none is lost, and
// no temporary is left.
TEST_F(FileTest, NodesSavingOneNameAtOnceEachKeepTheirOwnFile) {
  constexpr int Nodes = 8;
  // Used as a starting gate: nothing is written to it, and the children wait in read until its
  // last write end is closed.
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> children;
  for (int node = 0; node < Nodes; ++node) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(go[1]);
      char byte;
      // End of file gives 0. It comes after every copy of the write end is closed, which is why a
      // child closes its own copy first; one still open would leave the children waiting.
      if (::read(go[0], &byte, 1) != 0) ::_exit(2);  // all start when the pipe closes
      auto answers = Answers(forms::CoderForm, "Zip Zap");
      // Marks the second line with the node's number, the one difference between the eight
      // contents.
      answers[1] = "node " + std::to_string(node);
      forms::UploadFolder folder(dir.Path(), Others::Keep);
      const bool saved =
          std::holds_alternative<std::filesystem::path>(folder.Save(forms::CoderForm, answers));
      ::_exit(saved ? 0 : 1);
    }
    children.push_back(child);
  }
  ::close(go[0]);
  ::close(go[1]);
  // The parent has closed its write end by now, which released the children; waiting for them
  // earlier would never return.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  std::set<std::string> expected_names{"ZipZ-cod.vkc"};
  // Eight saves must give the plain name and the marks 2 to 8 without a gap, whatever order the
  // nodes finish in.
  for (int n = 2; n <= Nodes; ++n) expected_names.insert("ZipZ~" + std::to_string(n) + "-cod.vkc");
  EXPECT_EQ(dir.Names(), expected_names);
  std::set<std::string> nodes;
  for (const std::string& name : dir.Names()) {
    const std::string content = dir.Read(name);
    // Skips the first line, the handle, which is the same in all the files, and then takes the
    // text up to the next CR LF, such as "node 3".
    const std::size_t at = content.find("\r\n") + 2;
    nodes.insert(content.substr(at, content.find("\r\n", at) - at));
  }
  // The set drops duplicates, so eight entries prove that each node's content survived; the file
  // names alone would not show one node's answers in two files.
  EXPECT_EQ(nodes.size(), static_cast<std::size_t>(Nodes));
}

}  // namespace
