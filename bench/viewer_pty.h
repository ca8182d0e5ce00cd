// The real program showing the news on an 80x25 pseudo-terminal, as a user meets it: started
// with its text folder, left to reach its menu, then Alt-N, timed from the key to the last byte
// of the painted window.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

struct PtyShowing {
  double key_to_window_ms = 0;  // from writing Alt-N to the pty to the last byte of the window
  long peak_kib = 0;            // the program's ru_maxrss, from wait4
  bool checked = false;         // the window showed the file's first and 18th lines
};

// Runs `program` with `--quiet --free-memory free_kib --text-dir text_dir` once; the folder's
// VKCNEWS.NOT must be a generated file (each line starting with its number in 7 digits).
PtyShowing Show_News_On_Pty(const std::string& program, const std::string& text_dir,
                            std::size_t free_kib);

}  // namespace bench
