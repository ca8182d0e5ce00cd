// What changes when the program serves a bulletin board's caller as a door: callers share the
// board's upload folder, so no save replaces a file another call saved.
#pragma once

namespace shell {

struct DoorSession {};

}  // namespace shell
