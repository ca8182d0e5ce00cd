#include "soak/soak_files.h"

#include <cctype>
#include <fstream>

namespace soak {

namespace {

std::string Few_Lines() {
  return "VKC news\r\n\r\n  Meetings every friday.\r\n\tTabs\tand\ttabs\r\nlast line";
}

// Bytes a text file should never hold but may: NUL, the DOS end mark 26, 255, lone CR and LF,
// and lines far longer than a viewer line.
std::string Random_Bytes(std::mt19937_64& random) {
  std::string bytes;
  const int n = std::uniform_int_distribution<int>(1, 4000)(random);
  for (int i = 0; i < n; ++i) {
    const int pick = std::uniform_int_distribution<int>(0, 19)(random);
    if (pick == 0)
      bytes += '\r';
    else if (pick == 1)
      bytes += '\n';
    else if (pick == 2)
      bytes += '\x1A';
    else if (pick == 3)
      bytes += '\0';
    else if (pick == 4)
      bytes += '\xFF';
    else if (pick == 5)
      bytes += std::string(std::uniform_int_distribution<int>(200, 700)(random), 'L');
    else
      bytes += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
  }
  return bytes;
}

// More than the budget holds, so the viewer stops early and shows what fitted.
std::string Large(std::mt19937_64& random) {
  std::string text;
  const int lines = std::uniform_int_distribution<int>(3000, 9000)(random);
  for (int i = 0; i < lines; ++i) {
    const int length = std::uniform_int_distribution<int>(0, 300)(random);
    text += "Line " + std::to_string(i + 1) + " ";
    for (int c = 0; c < length; ++c) text += static_cast<char>('a' + (i + c) % 26);
    text += "\r\n";
  }
  return text;
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

std::set<std::string> Place_Text_Files(const std::filesystem::path& directory,
                                       std::mt19937_64& random) {
  std::set<std::string> names;
  for (const std::string name : {"VKCNEWS.NOT", "VKCRULES.NOT"}) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::filesystem::remove(directory / name);
    std::filesystem::remove(directory / lower);
    const int variant = std::uniform_int_distribution<int>(0, 5)(random);
    std::string placed = name;
    switch (variant) {
      case 0:
        continue;  // no file
      case 1:
        Write(directory / name, "");
        break;
      case 2:
        Write(directory / name, Few_Lines());
        break;
      case 3:
        Write(directory / name, Random_Bytes(random));
        break;
      case 4:
        Write(directory / name, Large(random));
        break;
      default:
        placed = lower;  // a DOS name matches whatever its case
        Write(directory / lower, Few_Lines());
        break;
    }
    names.insert(placed);
  }
  return names;
}

}  // namespace soak
