// Where the page's top-left cell is in the terminal: what the renderer draws from and what the
// input feed takes the pointer's cells back by.
#pragma once

namespace frontend::core {

struct Origin {
  int column = 0;
  int row = 0;
};

}  // namespace frontend::core
