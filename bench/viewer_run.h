// One timed run of the news viewer on the VKCNEWS.NOT of the current directory, on the scripted
// PC of the tests: the time to the first painted window and the work each browse key costs.
#pragma once

#include <cstddef>
#include <functional>

namespace bench {

// Plain numbers, so a child process can hand them to its parent through a pipe.
struct ViewerTimes {
  double first_window_ms = 0;  // from the hot key to the viewer waiting for its first key
  double again_window_ms = 0;  // the same for a second showing in the same process
  double pgdn_ms = 0;          // median over the repetitions of each key or click
  double ctrl_pgdn_ms = 0;
  double end_ms = 0;
  double track_end_ms = 0;     // the last cell of the vertical track: the last line on top
  double track_middle_ms = 0;  // its middle cell: the walk to the middle line
  long lines = 0;              // lines the viewer held
  long rss_before_kib = 0;     // resident memory before the hot key
  bool checked = false;        // every key showed the lines it should
};

// `free_bytes` is the PC's free memory for the run.
ViewerTimes Time_Viewer(std::size_t free_bytes);

// The median of each figure over `n` runs.
ViewerTimes Median_Times(std::size_t n, const std::function<ViewerTimes(std::size_t)>& run);

}  // namespace bench
