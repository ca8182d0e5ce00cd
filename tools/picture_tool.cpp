// Converts the full-screen pictures between their editable source, the 4000-byte .BIN form of
// ANSI-art editors and the C++ the program is built from.
//
//   picture_tool cpp OUT.cpp PICTURE.pic...   one C++ file; each constant is named after its file
//   picture_tool bin PICTURE.pic OUT.BIN      the page bytes, for an editor or a renderer
//   picture_tool source IN.BIN OUT.pic        back from an editor (a trailing SAUCE record is
//                                             dropped)
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "picture_codec.h"

namespace {

std::optional<std::string> Read_File(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Write_File(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

std::optional<pictures::Page> Read_Picture(const std::filesystem::path& path) {
  std::optional<std::string> text = Read_File(path);
  if (!text) {
    std::cerr << path.string() << ": cannot be read\n";
    return std::nullopt;
  }
  pictures::ReadResult result = pictures::From_Source(*text);
  if (!result.page) std::cerr << path.string() << ": " << result.error << "\n";
  return result.page;
}

bool Is_Identifier(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_') return false;
  return true;
}

int Usage() {
  std::cerr << "usage: picture_tool cpp OUT.cpp PICTURE.pic...\n"
               "       picture_tool bin PICTURE.pic OUT.BIN\n"
               "       picture_tool source IN.BIN OUT.pic\n";
  return 2;
}

// 0 when written, else 1 after saying so.
int Write_Output(const std::filesystem::path& path, std::string_view bytes) {
  if (Write_File(path, bytes)) return 0;
  std::cerr << path.string() << ": cannot be written\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string& command = args[0];

  if (command == "cpp" && args.size() >= 3) {
    std::vector<pictures::NamedPage> pages;
    for (std::size_t i = 2; i < args.size(); ++i) {
      std::filesystem::path path = args[i];
      std::string name = path.stem().string();
      if (!Is_Identifier(name)) {
        std::cerr << path.string() << ": the file name must be a C++ name\n";
        return 1;
      }
      std::optional<pictures::Page> page = Read_Picture(path);
      if (!page) return 1;
      pages.push_back({name, *page});
    }
    std::string cpp = pictures::To_Cpp(pages, "images/screen_images.h", "images");
    return Write_Output(args[1], cpp);
  }

  if (command == "bin" && args.size() == 3) {
    std::optional<pictures::Page> page = Read_Picture(args[1]);
    if (!page) return 1;
    std::string_view bytes(reinterpret_cast<const char*>(page->data()), page->size());
    return Write_Output(args[2], bytes);
  }

  if (command == "source" && args.size() == 3) {
    std::optional<std::string> bytes = Read_File(args[1]);
    if (!bytes) {
      std::cerr << args[1] << ": cannot be read\n";
      return 1;
    }
    pictures::ReadResult result = pictures::From_Bin(*bytes);
    if (!result.page) {
      std::cerr << args[1] << ": " << result.error << "\n";
      return 1;
    }
    return Write_Output(args[2], pictures::To_Source(*result.page));
  }

  return Usage();
}
