#include "info/text_pieces.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "info/text_file.h"
#include "info/text_lines.h"
#include "support/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

// Cuts `bytes` into pieces of `piece` bytes, each scanned on its own in reads of `read` bytes,
// and joins them in order, as the threads and the loading thread do.
Lines Split_In_Scanned_Pieces(const std::string& bytes, std::size_t piece, std::size_t read) {
  Lines lines;
  info::LineSplitter splitter;
  const auto keep = [&](info::LinePlace line) {
    lines.push_back(bytes.substr(line.offset, line.length));
    return true;
  };
  bool more = true;
  for (std::size_t at = 0; more && at < bytes.size(); at += piece) {
    info::ScannedPiece scanned;
    scanned.Clear(at);
    const std::string_view part = std::string_view(bytes).substr(at, piece);
    for (std::size_t r = 0; r < part.size() && scanned.Scan(part.substr(r, read)); r += read) {
    }
    more = splitter.Take(scanned, keep);
  }
  if (more) splitter.Finish(keep);
  return lines;
}

TEST(ScannedPieces, JoinToTheLinesOfTheWholeFile) {
  const std::string x255(255, 'x');
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\n\nb", {"a", "\nb"}},
      {"\n\r\n\r\r", {"\n", "", ""}},
      {"ab\r\n\x1A"
       "cd\r\n",
       {"ab"}},
      {std::string(100, 'c') + "\x1A" + std::string(100, 'd') + "\r\n", {std::string(100, 'c')}},
      {std::string(300, 'x') + "\r\nz", {x255, "z"}},  // a line across many pieces
      {std::string(63, 'a') + "\r\n" + std::string(70, 'b') + "\r" + std::string(64, 'c'),
       {std::string(63, 'a'), std::string(70, 'b'), std::string(64, 'c')}},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {1, 2, 3, 7, 64, 65, 100000}) {
      for (std::size_t read : {1, 2, 5, 64, 100000}) {
        EXPECT_EQ(Split_In_Scanned_Pieces(c.bytes, piece, read), c.lines)
            << "bytes " << testing::PrintToString(c.bytes) << " in pieces of " << piece << " read "
            << read << " at a time";
      }
    }
  }
}

// What a load left: the status, the lines and the memory still free.
struct Loaded {
  info::LoadStatus status;
  Lines lines;
  std::int32_t longest;
  std::size_t free;
  bool operator==(const Loaded&) const = default;
};

Loaded Load(const std::string& path, std::size_t budget, const info::ReadPlan& plan) {
  pc::Heap heap(budget);
  info::TextList list(heap);
  Loaded loaded{info::Load_Text_File(path, list, plan), {}, list.Longest(), 0};
  for (std::int32_t n = 1; n <= list.Count(); ++n) loaded.lines.emplace_back(*list.Line(n));
  loaded.free = heap.Mem_Avail();
  return loaded;
}

TEST(ScannedPieces, ReadOnThreadsALoadIsTheSameAsReadInOne) {
  // Random text of short and long lines, carriage returns and line feeds in every order, now and
  // then the end-of-file byte; loaded with memory for all of it, or running out part of the way.
  const test::TempDir dir;
  const std::string path = (dir.Path() / "VKCNEWS.NOT").string();
  std::mt19937 random(7);
  const auto between = [&](int a, int b) { return std::uniform_int_distribution(a, b)(random); };
  info::ReadPlan in_one;
  in_one.parallel_from_bytes = UINT64_MAX;
  for (int i = 0; i < 300; ++i) {
    std::string bytes;
    const int runs = between(0, 40);
    for (int r = 0; r < runs; ++r) {
      switch (between(0, 9)) {
        case 0:
          bytes += '\r';
          break;
        case 1:
          bytes += '\n';
          break;
        case 2:
          bytes += "\r\n";
          break;
        case 3:
          if (between(0, 5) == 0) bytes += '\x1A';
          break;
        case 4:
          bytes += std::string(static_cast<std::size_t>(between(200, 700)), 'L');
          break;
        default:
          bytes += std::string(static_cast<std::size_t>(between(1, 30)), 'a' + r % 26);
      }
    }
    dir.Write("VKCNEWS.NOT", bytes);
    info::ReadPlan on_threads;
    on_threads.parallel_from_bytes = 0;
    on_threads.pieces.piece_bytes = static_cast<std::size_t>(between(1, 300));
    on_threads.pieces.threads = static_cast<unsigned>(between(1, 5));
    const std::size_t budget =
        between(0, 2) == 0 ? static_cast<std::size_t>(between(0, 3000)) : 1 << 20;
    EXPECT_EQ(Load(path, budget, on_threads), Load(path, budget, in_one))
        << testing::PrintToString(bytes) << " in pieces of " << on_threads.pieces.piece_bytes
        << " on " << on_threads.pieces.threads << " threads, " << budget << " bytes free";
  }
}

TEST(ScannedPieces, EndWhereAFileCutShortEnds) {
  const test::TempDir dir;
  const std::string path = (dir.Path() / "text").string();
  dir.Write("text", "one\r\ntwo\r\nthree");
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  info::LineSplitter splitter;
  std::vector<info::LinePlace> lines;
  std::atomic<std::size_t> scanned = 0;  // added to on the threads
  const auto keep = [&](info::LinePlace line) {
    lines.push_back(line);
    return true;
  };
  // Told it is longer than it is, as when it was cut short after it was opened.
  const info::PiecesRead read = info::Read_Pieces(
      fd, 1000, {4, 3}, [&](const info::ScannedPiece& piece) { return splitter.Take(piece, keep); },
      [&](const info::ScannedPiece& piece) { scanned += piece.length; });
  close(fd);
  EXPECT_EQ(read.end, 15u);
  EXPECT_FALSE(read.failed);
  EXPECT_FALSE(read.stopped);
  EXPECT_GE(scanned, 15u);
  splitter.Finish(keep);
  EXPECT_EQ(lines, (std::vector<info::LinePlace>{{0, 3}, {5, 3}, {10, 5}}));
}

}  // namespace
