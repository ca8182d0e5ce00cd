/*
 * Drives the news viewer inside this process on a scripted machine and times it. Keys, clicks and
 * timing callbacks are queued first and play while Show_News runs; a callback queued after a key
 * stops the clock, files the time and reads the video cells to see which line is shown. Each round
 * of steps ends with the viewer back at the top, so the next can repeat it, and the medians over
 * the rounds become the result. Median_Times then combines the results of several such runs,
 * however its callback makes them.
 */
#include "viewer_run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "info/input_events.h"
#include "info/popup_window.h"
#include "info/text_viewer.h"
#include "pc/machine.h"
#include "pc/pc_keys.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "support/script_host.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
namespace k = pc::keys;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The second number in statm counts resident pages, so it is scaled by the page size: with
// 4096-byte pages, 1000 pages give 1000 * 4 = 4000 KiB. If the file cannot be read the result is
// 0.
long Resident_Kib() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Works on a copy, so the caller's samples keep their order. An even count gives the upper of the
// two middle values: four samples give v[2].
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The line number at the start of interior row r, as the generated files write it.
long Number_In_Row(const pc::Machine& m, int r) {
  // Reads seven cells from column 10, counted from 0, of screen row 2 + r, so r = 1 is screen row
  // 3. A cell that is not a digit makes the result -1.
  std::string digits;
  for (int x = 11; x < 18; ++x) digits += static_cast<char>(m.video().Char_At(x - 1, 2 + r));
  return digits.find_first_not_of("0123456789") == std::string::npos ? std::stol(digits) : -1;
}

constexpr int Repetitions = 15;

}  // namespace

ViewerTimes Time_Viewer(std::size_t free_bytes) {
  test::ScriptHost script;
  pc::Machine m{script};
  m.mouse().Install(2);
  m.heap().Set_Free(free_bytes);
  screen::TextScreen screen{m};
  screen::Console console{screen};
  info::InputReader input{m};
  info::WindowServices services{m, screen, console, input};

  ViewerTimes t;
  t.checked = true;
  // The queued callbacks hold references to these locals, which must therefore live until the last
  // Show_News has returned.
  std::vector<double> pgdn, ctrl_pgdn, end, track_end, track_middle;
  Clock::time_point mark;
  const auto start = [&] { mark = Clock::now(); };
  const auto stop = [&](std::vector<double>& into) { into.push_back(Ms(Clock::now() - mark)); };
  // A failed check is reported and remembered, but the script plays on and the timings are still
  // collected.
  const auto expect = [&](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "viewer bench: %s\n", what);
      t.checked = false;
    }
  };

  const Clock::time_point called = Clock::now();
  script.Then([&] {
    t.first_window_ms = Ms(Clock::now() - called);
    expect(Number_In_Row(m, 1) == 1, "the first line is not in the first row");
  });
  for (int i = 0; i < Repetitions; ++i) {
    script.Then(start).Key(k::PgDn).Then([&] {
      stop(pgdn);
      expect(Number_In_Row(m, 1) == 19, "PgDn did not show line 19 on top");
    });
    script.Then(start).Key(k::Ctrl_PgDn).Then([&] {
      stop(ctrl_pgdn);
      // The bottom row now holds the last line, whose number is the line count. The track checks
      // below compare with it, so this step must come before them.
      t.lines = Number_In_Row(m, 18);
    });
    script.Then(start).Key(k::End).Then([&] {
      stop(end);
      expect(Number_In_Row(m, 18) == -1, "End did not move sideways");
    });
    script.Key(k::Home).Key(k::Ctrl_PgUp);
    // The vertical bar's track is rows 5..20 of column 70: its last cell, then its middle one.
    script.Mouse_To(70, 20).Then(start).Mouse_Press(pc::MouseButton::Left).Then([&] {
      stop(track_end);
      expect(Number_In_Row(m, 1) == t.lines, "the track's last cell did not show the last line");
    });
    script.Mouse_Release(pc::MouseButton::Left);
    script.Mouse_To(70, 12).Then(start).Mouse_Press(pc::MouseButton::Left).Then([&] {
      stop(track_middle);
      expect(Number_In_Row(m, 1) == t.lines / 2, "the track's middle did not show the middle");
    });
    script.Mouse_Release(pc::MouseButton::Left).Key(k::Ctrl_PgUp);
  }
  script.Key(k::Esc);

  t.rss_before_kib = Resident_Kib();
  info::Show_News(services);

  // Shown again, the file is read again from the start, into memory the process had before.
  const Clock::time_point again = Clock::now();
  script.Then([&] { t.again_window_ms = Ms(Clock::now() - again); }).Key(k::Esc);
  info::Show_News(services);
  t.pgdn_ms = Median(pgdn);
  t.ctrl_pgdn_ms = Median(ctrl_pgdn);
  t.end_ms = Median(end);
  t.track_end_ms = Median(track_end);
  t.track_middle_ms = Median(track_middle);
  return t;
}

ViewerTimes Median_Times(std::size_t n, const std::function<ViewerTimes(std::size_t)>& run) {
  std::vector<ViewerTimes> all;
  for (std::size_t i = 0; i < n; ++i) all.push_back(run(i));
  const auto median = [&](double ViewerTimes::*field) {
    std::vector<double> v;
    for (const ViewerTimes& t : all) v.push_back(t.*field);
    return Median(v);
  };
  // The line count and resident memory are not medians but the last run's figures. With no runs
  // the figures are 0 and checked is false; otherwise one failed run makes it false.
  ViewerTimes m = all.empty() ? ViewerTimes{} : all.back();
  m.first_window_ms = median(&ViewerTimes::first_window_ms);
  m.again_window_ms = median(&ViewerTimes::again_window_ms);
  m.pgdn_ms = median(&ViewerTimes::pgdn_ms);
  m.ctrl_pgdn_ms = median(&ViewerTimes::ctrl_pgdn_ms);
  m.end_ms = median(&ViewerTimes::end_ms);
  m.track_end_ms = median(&ViewerTimes::track_end_ms);
  m.track_middle_ms = median(&ViewerTimes::track_middle_ms);
  for (const ViewerTimes& t : all) m.checked = m.checked && t.checked;
  return m;
}

}  // namespace bench
