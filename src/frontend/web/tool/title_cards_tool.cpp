// Writes the title cards' script (card_tiles.h) to the file named on the command line, for the
// page to draw the card before the program has started.
#include <cstdio>

#include "frontend/web/card_tiles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SCRIPT\n", argv[0]);
    return 2;
  }
  const std::string script = frontend::web::Title_Cards_Script();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(script.data(), 1, script.size(), out) != script.size() ||
      std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
