// Drafts: whose they are, where they may go, and what is read back as one.
#include "forms/drafts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "forms/application_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A positive record number wins over the alias. Otherwise the alias is used with its unusual bytes
// written as %XX, even "-" and "_", so that "Zip Zap" and "Zip_Zap" get different keys. With
// neither a record nor an alias the key is empty.
TEST(Drafts, ACallersKeyIsTheirRecordElseTheirAliasMadeSafeAndUnique) {
  const struct {
    long record;
    std::string alias, key;
  } cases[] = {
      {17, "ZipZap", "record-17"},
      {0, "ZipZap", "alias-ZipZap"},
      {0, "Zip Zap", "alias-Zip%20Zap"},
      {0, "Zip_Zap", "alias-Zip%5FZap"},
      {0, "../-x", "alias-%2E%2E%2F%2Dx"},
      {0, "-rf", "alias-%2Drf"},
      {0, "\x8A\xE0/", "alias-%8A%E0%2F"},
      {-3, "", ""},
      {0, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(forms::Caller_Key(c.record, c.alias), c.key) << c.alias;

  // Long aliases are cut, and told apart by what was cut off.
  const std::string long_a = std::string(200, 'a') + "1", long_b = std::string(200, 'a') + "2";
  // Both aliases are 201 bytes long and differ only in the last one, so the difference has to come
  // from the part that is cut.
  const std::string a = forms::Caller_Key(0, long_a), b = forms::Caller_Key(0, long_b);
  EXPECT_NE(a, b);
  // 6 is the length of "alias-", and 17 leaves room for the tail that starts with "~" and tells
  // cut names apart.
  EXPECT_LE(a.size(), 6 + forms::Most_Caller_Name_Bytes + 17);
  // Each blank becomes the three bytes "%20", so 100 blanks make 300 and force a cut among
  // escapes.
  const std::string spaces = forms::Caller_Key(0, std::string(100, ' '));
  const std::size_t cut = spaces.find('~');
  ASSERT_NE(cut, std::string::npos);
  EXPECT_EQ(spaces.substr(cut - 3, 3), "%20") << "never cut inside a %XX: " << spaces;
  EXPECT_LE(spaces.size(), 6 + forms::Most_Caller_Name_Bytes + 17);
}

// The folder is named after the upload folder, with or without a closing slash. The root has no
// name to extend and gets a fixed one.
TEST(Drafts, TheyGoBesideTheUploadFolderAndNeverInsideIt) {
  EXPECT_EQ(forms::Default_Drafts_Folder("/bbs/uploads"), fs::path("/bbs/uploads-drafts"));
  EXPECT_EQ(forms::Default_Drafts_Folder("/bbs/uploads/"), fs::path("/bbs/uploads-drafts"));
  EXPECT_EQ(forms::Default_Drafts_Folder("/"), fs::path("/vkcappgen-drafts"));
  EXPECT_EQ(
      forms::Default_Drafts_Folder("."),
      fs::current_path().parent_path() / (fs::current_path().filename().string() + "-drafts"));

  test::TempDir dir;
  const fs::path up = dir.Path() / "up";
  fs::create_directory(up);
  fs::create_directory(up / "sub");
  // By its name the link lies outside "up", but it leads to up/sub, so the check has to follow
  // links.
  fs::create_directory_symlink(up / "sub", dir.Path() / "link");
  for (const fs::path& inside :
       {up, up / "sub", up / "new", dir.Path() / "up/../up/x", dir.Path() / "link"})
    EXPECT_TRUE(forms::Inside_Upload_Folder(inside, up)) << inside;
  // "upload" and "up-drafts" begin with the letters "up": whole path parts must be compared, not
  // text. The parent folder is not inside either.
  for (const fs::path& apart : {dir.Path() / "upload", dir.Path() / "up-drafts", dir.Path()})
    EXPECT_FALSE(forms::Inside_Upload_Folder(apart, up)) << apart;
}

// Members are built in the order declared, and each uses the one before: dir, then folder, then
// drafts.
struct DraftFiles : testing::Test {
  test::TempDir dir;
  fs::path folder = dir.Path() / "drafts";
  forms::Drafts drafts{folder, "record-17"};
  std::vector<std::string> answers = std::vector<std::string>(forms::CoderForm.fields.size());
};

TEST_F(DraftFiles, KeptAnswersComeBackForTheSameKindOfFormOnly) {
  answers[0] = "Zip Zap";
  // Index 12 is the last of the 13 fields, and \xB3 is a byte beyond ASCII that must come back
  // unchanged.
  answers[12] = "the last \xB3 one";
  ASSERT_TRUE(drafts.Keep(forms::CoderForm, answers));
  EXPECT_EQ(test::TempDir::Names_In(folder), std::set<std::string>{"record-17-cod.draft"});
  // The folder did not exist before, so the first Keep made it, open to its owner alone.
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(drafts.File_For(forms::CoderForm)).permissions(),
            fs::perms::owner_read | fs::perms::owner_write)
      << "the caller's alone, in any folder";
  EXPECT_EQ(drafts.Load(forms::CoderForm), answers);
  EXPECT_FALSE(drafts.Load(forms::MemberForm));
  EXPECT_FALSE(forms::Drafts(folder, "record-18").Load(forms::CoderForm));
  // Kept again in its place; emptied, nothing is kept.
  answers[1] = "more";
  ASSERT_TRUE(drafts.Keep(forms::CoderForm, answers));
  EXPECT_EQ(drafts.Load(forms::CoderForm), answers);
  // Keeping only empty answers succeeds by removing the older draft.
  ASSERT_TRUE(drafts.Keep(forms::CoderForm, std::vector<std::string>(answers.size())));
  EXPECT_TRUE(fs::is_empty(folder));
  ASSERT_TRUE(drafts.Keep(forms::CoderForm, answers));
  drafts.Drop(forms::CoderForm);
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(DraftFiles, WhatIsNotAWholeDraftOfTheFormIsNotLoaded) {
  fs::create_directory(folder);
  const fs::path file = drafts.File_For(forms::CoderForm);
  // Thirteen empty answers, each ended by CR LF: 26 bytes. The broken variants have a line too few
  // or too many, too long an answer, a tab, or nothing at all.
  const std::string whole = forms::Application_File_Content(answers);
  const auto write = [&](const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  };
  write(whole);
  EXPECT_TRUE(drafts.Load(forms::CoderForm));
  for (const std::string& broken :
       {whole.substr(0, whole.size() - 2), whole + "\r\n", whole.substr(2),
        std::string(25, 'x') + whole.substr(0, whole.size() - 2) + "x\r\n",  // field 1 is 20 wide
        "a\tb" + whole.substr(1), std::string()}) {
    write(broken);
    EXPECT_FALSE(drafts.Load(forms::CoderForm)) << broken.size();
  }
  fs::remove(file);
  // Opening a FIFO for reading normally blocks until a writer comes, so a careless Load would hang
  // here.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_FALSE(drafts.Load(forms::CoderForm)) << "a FIFO is never waited on";
}

}  // namespace
