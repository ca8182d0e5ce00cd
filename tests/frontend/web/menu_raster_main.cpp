// The reference for the web page's picture: the main menu as the window's raster draws it, from
// the program run on the scripted host. Writes menu.rgba (as the menu first shows) and
// menu-down.rgba (after Down), each 720x400 pixels as R, G, B, A bytes, into the folder named as
// its argument.
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/core/raster/text_raster.h"
#include "pc/pc_keys.h"
#include "shell/program.h"
#include "support/rig.h"

namespace {

bool Write_Raster(const pc::Machine& m, const std::string& path) {
  frontend::core::TextRaster raster(true);
  raster.Draw(m.video(), m.char_generator(), {});
  std::vector<unsigned char> bytes;
  for (const std::uint32_t argb : raster.Pixels()) {
    bytes.push_back(static_cast<unsigned char>(argb >> 16));
    bytes.push_back(static_cast<unsigned char>(argb >> 8));
    bytes.push_back(static_cast<unsigned char>(argb));
    bytes.push_back(0xFF);
  }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vkc_menu_raster FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  test::Rig rig;
  shell::Program program(rig.machine, {folder, folder});
  bool written = true;
  rig.script.Then([&] { written = Write_Raster(rig.machine, folder + "/menu.rgba") && written; })
      .Key(pc::keys::Down)
      .Then([&] { written = Write_Raster(rig.machine, folder + "/menu-down.rgba") && written; })
      .Key(pc::keys::Alt('x'));
  const std::optional<int> code = rig.Run([&] { program.Run(); });
  if (!written) std::fprintf(stderr, "vkc_menu_raster: could not write into %s\n", folder.c_str());
  return written && code == 0 ? 0 : 1;
}
