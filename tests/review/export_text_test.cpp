// The export: CSV quoting and characters, JSON escapes, and both formats of one folder parsed
// back to the same records.
#include "review/export_text.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "review/application_folder.h"
#include "review/export_run.h"
#include "review/form_labels.h"
#include "review/saved_by_form.h"
#include "support/temp_dir.h"
#include "text/cp437.h"

namespace {

using review::Application;

// RFC 4180: records end in CR LF, a quoted field may hold commas, CR LF and doubled quotes.
std::vector<std::vector<std::string>> Parse_Csv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      // A doubled quote is tested for before a single one, otherwise its first half would end the
      // field: "a""b" reads as a"b. Commas and line ends in here are plain text.
      for (++i;; ++i) {
        if (i >= text.size()) throw std::runtime_error("unterminated quote");
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else if (text[i] == '"') {
          ++i;
          break;
        } else {
          field += text[i];
        }
      }
    }
    if (i < text.size() && text[i] == ',') {
      row.push_back(std::move(field));
      // A string that was moved from may hold anything, so it is cleared before the next field is
      // gathered in it.
      field.clear();
      ++i;
    } else if (text.compare(i, 2, "\r\n") == 0) {
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      i += 2;
    } else if (i < text.size()) {
      // A CR or LF that is not part of a CR LF pair is allowed only inside quotes.
      if (text[i] == '"' || text[i] == '\r' || text[i] == '\n')
        throw std::runtime_error("stray character at " + std::to_string(i));
      field += text[i++];
    }
  }
  // Fields and rows are emptied when CR LF is met, so anything still held here belongs to a record
  // that was never ended.
  if (!row.empty() || !field.empty()) throw std::runtime_error("last record without CR LF");
  return rows;
}

// Just enough JSON for the export: arrays, objects and strings with their escapes.
class Json {
 public:
  // There is no tag for the kind of value: a string fills text, an array items and an object
  // members. An empty array and an empty object therefore look alike.
  struct Value {
    std::string text;
    std::vector<Value> items;
    std::vector<std::pair<std::string, Value>> members;
  };
  // Only a reference to the text is kept, so the text must outlive the parser. The values own
  // their strings and may outlive both.
  explicit Json(const std::string& text) : s_(text) {}
  Value Parse() {
    Value v = Any();
    Blanks();
    if (i_ != s_.size()) throw std::runtime_error("text after the value");
    return v;
  }

 private:
  void Blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
      ++i_;
  }
  void Expect(char c) {
    Blanks();
    if (i_ >= s_.size() || s_[i_] != c) throw std::runtime_error(std::string("expected ") + c);
    ++i_;
  }
  bool Next_Is(char c) {
    Blanks();
    return i_ < s_.size() && s_[i_] == c;
  }
  // Calls itself for nested values. Whatever opens with neither bracket nor brace must be a
  // string, so numbers, true and null end in an exception.
  Value Any() {
    Value v;
    if (Next_Is('[')) {
      Expect('[');
      while (!Next_Is(']')) {
        // A list that already holds something must go on with a comma, and after the comma another
        // value has to follow, so both a missing and a trailing comma throw. Text that ends too
        // early throws as well, which keeps the loop from running on.
        if (!v.items.empty()) Expect(',');
        v.items.push_back(Any());
      }
      Expect(']');
    } else if (Next_Is('{')) {
      Expect('{');
      while (!Next_Is('}')) {
        if (!v.members.empty()) Expect(',');
        std::string key = String();
        Expect(':');
        v.members.emplace_back(std::move(key), Any());
      }
      Expect('}');
    } else {
      v.text = String();
    }
    return v;
  }
  std::string String() {
    Expect('"');
    std::string out;
    while (i_ < s_.size() && s_[i_] != '"') {
      // The cast matters for UTF-8: where char is signed, bytes from 80h up are negative and would
      // be taken for control characters.
      const auto u = static_cast<unsigned char>(s_[i_]);
      if (u < 0x20) throw std::runtime_error("raw control character in a string");
      if (s_[i_] != '\\') {
        out += s_[i_++];
        continue;
      }
      // at() throws when the backslash is the last character, where plain indexing would go
      // unnoticed.
      const char e = s_.at(i_ + 1);
      i_ += 2;
      if (e == 'u') {
        text::Append_Utf8(out, static_cast<char32_t>(std::stoul(s_.substr(i_, 4), nullptr, 16)));
        i_ += 4;
      } else if (e == '"' || e == '\\' || e == '/') {
        out += e;
      } else {
        throw std::runtime_error("unknown escape");
      }
    }
    Expect('"');
    return out;
  }
  const std::string& s_;
  std::size_t i_ = 0;
};

// The common shape both formats are brought to, so that one comparison covers them. Times stay as
// text, and answers are kept by label, which makes the order of columns or members irrelevant.
struct Record {
  std::string file, kind, modified;
  std::vector<std::string> problems;
  std::map<std::string, std::string> answers;
  bool operator==(const Record&) const = default;
};

// GoogleTest finds this through the type of its argument and uses it to show records that differ
// in words instead of bytes.
void PrintTo(const Record& r, std::ostream* os) {
  *os << r.file << " " << r.kind << " " << r.modified << " " << testing::PrintToString(r.problems)
      << " " << testing::PrintToString(r.answers);
}

std::vector<Record> Records_From_Csv(const std::string& text) {
  const auto rows = Parse_Csv(text);
  std::vector<Record> out;
  const auto& header = rows.at(0);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    if (row.size() != header.size()) throw std::runtime_error("a row of another length");
    Record rec{row[0], row[1], row[2], {}, {}};
    // Splits the cell at "; ", which works as long as no problem's own words contain it. In "a; b"
    // the first find gives 1 and the next piece starts at 3; the last piece runs to the end. An
    // empty cell skips the loop, so it gives no problem rather than one empty one.
    for (std::size_t at = 0; !row[3].empty();) {
      const std::size_t end = row[3].find("; ", at);
      rec.problems.push_back(row[3].substr(at, end - at));
      if (end == std::string::npos) break;
      at = end + 2;
    }
    // The first four columns are file, kind, modified and problems; the rest are answers, named by
    // the header.
    for (std::size_t c = 4; c < row.size(); ++c)
      if (!row[c].empty()) rec.answers[header[c]] = row[c];
    out.push_back(std::move(rec));
  }
  return out;
}

std::vector<Record> Records_From_Json(const std::string& text) {
  std::vector<Record> out;
  // The loop holds on to a member of the value Parse() returns, which keeps that whole value
  // alive. The parser is gone by the first pass, but nothing in the value points back to it.
  for (const Json::Value& object : Json(text).Parse().items) {
    Record rec;
    for (const auto& [key, value] : object.members) {
      if (key == "file") rec.file = value.text;
      if (key == "kind") rec.kind = value.text;
      if (key == "modified") rec.modified = value.text;
      if (key == "problems")
        for (const Json::Value& p : value.items) rec.problems.push_back(p.text);
      // CSV leaves an empty answer as an empty cell, the same as a column of another kind.
      if (key == "answers")
        for (const auto& [label, answer] : value.members)
          if (!answer.text.empty()) rec.answers[label] = answer.text;
    }
    out.push_back(std::move(rec));
  }
  return out;
}

// A coder application made without any file. Its answers are filled up with empty ones to the
// form's number of fields, and its time, 1700000000 seconds, is shown as 2023-11-14T22:13:20Z.
Application Coder_With(std::vector<std::string> answers) {
  Application app;
  app.file_name = "ZipZ-cod.vkc";
  app.form = &forms::CoderForm;
  app.modified = {1700000000, 5, true};
  answers.resize(forms::CoderForm.fields.size());
  app.answers = std::move(answers);
  return app;
}

TEST(ExportText, CsvQuotesWhatWouldOtherwiseBreakItsFieldsAndWritesUtf8) {
  // Commas, quotes and blanks at either end call for quoting; blanks inside do not. Answers are
  // code page 437, so 84h becomes a letter, B3h and C5h box lines and FFh a no-break space, while
  // a tab comes out as the replacement character U+FFFD.
  struct Case {
    std::string answer;
    std::string cell;
  } const cases[] = {
      {"plain words", "plain words"},
      {"Zip, Zap", "\"Zip, Zap\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"  leading blanks", "\"  leading blanks\""},
      {"trailing ", "\"trailing \""},
      {"\"", "\"\"\"\""},
      {"M\x84rz \xB3\xC5 \xFF!", "M\xC3\xA4rz \xE2\x94\x82\xE2\x94\xBC \xC2\xA0!"},
      {"tab\there", "tab\xEF\xBF\xBDhere"},
  };
  for (const Case& c : cases) {
    const std::string csv = review::Csv_Text({Coder_With({"Zip Zap", c.answer})});
    const std::string row = csv.substr(csv.find("\r\n") + 2);
    // Two commas in a row stand for the empty problems cell, and the comma at the end shows that
    // the answer's cell ends there. The empty cells after it are not compared.
    const std::string expected = "ZipZ-cod.vkc,CODER,2023-11-14T22:13:20Z,,Zip Zap," + c.cell + ",";
    EXPECT_EQ(row.substr(0, expected.size()), expected) << c.answer;
  }
}

TEST(ExportText, CsvHeaderHasOneColumnPerLabelWithTheSharedFieldsOnce) {
  const std::string csv = review::Csv_Text({});
  // The first 82 characters end right after "Voice Number", so the later columns are left to the
  // count below. "City, ST." is quoted because its label has a comma.
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")).substr(0, 82),
            "file,kind,modified,problems,Handle,Affiliations,\"City, ST.\",Real Name,Voice Number");
  EXPECT_EQ(csv.find("\r\n") + 2, csv.size()) << "one header row and nothing else";
  // Only labels not seen before add a column: the courier's form has 19 fields, five of them
  // already there, and the two board forms have the same 15 labels, again with five already there.
  const auto columns = review::Csv_Answer_Columns();
  // 13 coder fields, the courier's 14 of its own, the member's 2, the board forms' 10.
  EXPECT_EQ(columns.size(), 13u + 14u + 2u + 10u);
  EXPECT_EQ(review::Json_Text({}), "[]\n");
}

TEST(ExportText, JsonEscapesQuotesBackslashesAndControlsAndNamesBecomeUtf8) {
  Application app = Coder_With({"a \"b\" \\c"});
  // File names are taken as UTF-8, unlike answers: here FFh is no valid byte and becomes U+FFFD
  // instead of a no-break space, and the line feed is replaced too.
  app.file_name = "bad\xFF\nname-cod.vkc";
  app.problems = {"1 line, the form has 13"};
  const std::string json = review::Json_Text({app});
  EXPECT_NE(json.find("\"file\": \"bad\xEF\xBF\xBD\xEF\xBF\xBDname-cod.vkc\""), std::string::npos)
      << json;
  EXPECT_NE(json.find("\"Handle\": \"a \\\"b\\\" \\\\c\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"problems\": [\"1 line, the form has 13\"]"), std::string::npos);
}

TEST(ExportText, CsvAndJsonOfOneFolderGiveTheSameRecords) {
  test::TempDir dir;
  test::Save_By_Form(forms::CoderForm, {"Zip Zap", "a, b", "\"q\"", "  lead", "\xB3\x84"},
                     dir.Path());
  test::Save_By_Form(forms::CourierForm, {"Al", "x"}, dir.Path());
  test::Save_By_Form(forms::MemberForm, {"Mem"}, dir.Path());
  test::Save_By_Form(forms::DistroForm, {"Dee", "", "", "", "", "Board, 3 nodes"}, dir.Path());
  test::Save_By_Form(forms::HqBoardForm, {"Hq Board"}, dir.Path());
  // The last line has no end but still counts, so this file has two problems and puts the
  // separator in the CSV cell to the test.
  dir.Write("short-cod.vkc", "Zip\r\nVKC");
  dir.Write("tabs-mem.vkc", "a\tb\r\n");
  dir.Write("notes.txt", "");
  std::string error;
  const auto folder = review::Read_Application_Folder(dir.Path().string(), error);
  ASSERT_TRUE(folder) << error;
  ASSERT_EQ(folder->applications.size(), 7u);
  const auto from_csv = Records_From_Csv(review::Csv_Text(folder->applications));
  const auto from_json = Records_From_Json(review::Json_Text(folder->applications));
  // Agreement alone would not show a mistake common to both formats, so the records are also held
  // against the answers that were saved.
  EXPECT_EQ(from_csv, from_json);
  ASSERT_EQ(from_csv.size(), 7u);
  // And they hold what the files hold.
  const auto named = [](const std::vector<Record>& records, const std::string& file) {
    for (const Record& r : records)
      if (r.file == file) return r;
    return Record{};
  };
  const Record coder = named(from_csv, "ZipZ-cod.vkc");
  EXPECT_EQ(coder.file, "ZipZ-cod.vkc");
  EXPECT_EQ(coder.kind, "CODER");
  EXPECT_EQ(coder.answers.at("Affiliations"), "a, b");
  EXPECT_EQ(coder.answers.at("City, ST."), "\"q\"");
  EXPECT_EQ(coder.answers.at("Real Name"), "  lead");
  EXPECT_EQ(coder.answers.at("Voice Number"), "\xE2\x94\x82\xC3\xA4");
  EXPECT_EQ(coder.answers.size(), 5u);
  const Record hq = named(from_json, "HqBoa-hq.vkc");
  EXPECT_EQ(hq.file, "HqBoa-hq.vkc");
  EXPECT_EQ(hq.kind, "HQ BOARD");
  const Record short_one = named(from_csv, "short-cod.vkc");
  EXPECT_EQ(short_one.file, "short-cod.vkc");
  EXPECT_EQ(short_one.problems,
            (std::vector<std::string>{"2 lines, the form has 13",
                                      "no CR LF at the end of the line on line 2"}));
  // The file was written just now, so only the length of its time can be known:
  // 2023-11-14T22:13:20Z has 20 characters.
  EXPECT_EQ(short_one.modified.size(), 20u);
}

TEST(ExportRun, WritesTheRecordsAndSaysOnceWhatWasLeftOut) {
  test::TempDir dir;
  test::Save_By_Form(forms::CoderForm, {"Zip Zap"}, dir.Path());
  dir.Write("a.txt", "");
  dir.Write("b.txt", "");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(review::Run_Export(dir.Path().string(), review::ExportFormat::Json, out, err), 0);
  // Reads from the start and closes the file, so each stream can be read only once and not written
  // afterwards.
  const auto read = [](std::FILE* f) {
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
    std::fclose(f);
    return s;
  };
  EXPECT_EQ(Records_From_Json(read(out)).size(), 1u);
  // The note goes to the error stream, which leaves the standard output pure JSON for whatever
  // reads it.
  EXPECT_EQ(read(err),
            "vkcappgen: 2 names that fit no kind of application left out: a.txt, b.txt\n");
  std::FILE* err2 = std::tmpfile();
  EXPECT_EQ(review::Run_Export("/nonexistent/vkc", review::ExportFormat::Csv, stdout, err2), 2);
  EXPECT_EQ(read(err2), "vkcappgen: --export /nonexistent/vkc: No such file or directory\n");
  // On Linux every write to this device fails for lack of space. So short an export fits in the
  // stream's buffer, so the failure shows only when that is flushed, and this must happen before
  // Run_Export() returns for it to give 1.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_TRUE(full);
  std::FILE* err3 = std::tmpfile();
  EXPECT_EQ(review::Run_Export(dir.Path().string(), review::ExportFormat::Csv, full, err3), 1);
  std::fclose(full);
  EXPECT_NE(read(err3).find("cannot write to standard output: No space left on device"),
            std::string::npos);
}

}  // namespace
