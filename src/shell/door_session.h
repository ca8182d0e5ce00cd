// What changes when the program serves a bulletin board's caller as a door: callers share the
// board's upload folder, so no save replaces a file another call saved; they may have no Alt or
// F-keys; and a form open when the call ends keeps its answers for the caller's next call.
#pragma once

#include <filesystem>
#include <string>

namespace shell {

struct DoorSession {
  // Who the caller is, for their drafts (forms::Caller_Key); empty: no drafts are kept.
  std::string caller;
  std::filesystem::path drafts_dir;
};

}  // namespace shell
