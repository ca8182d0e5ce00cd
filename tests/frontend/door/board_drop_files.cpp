/*
 * Holds sample drop files of one made-up caller in four formats, each with the number of the line
 * that gives the time left and whether it counts seconds. With_Minutes uses those two values to
 * make a variant through With_Lines, and the samples themselves stay unchanged.
 */
#include "frontend/door/board_drop_files.h"

namespace test {

const BoardDropFile Board_Door32 = {
    "DOOR32.SYS",
    "0\r\n0\r\n38400\r\nThe Board 1.0\r\n17\r\nZip Zap\r\nZipZap\r\n"
    "50\r\n45\r\n1\r\n3\r\n",
    9, false};

const BoardDropFile Board_Door_Sys = {
    "DOOR.SYS",
    "COM1:\r\n38400\r\n8\r\n3\r\n38400\r\nY\r\nN\r\nY\r\nY\r\nZip Zap\r\nSpringfield\r\n"
    "555 0100\r\n555 0101\r\nPASSWORD\r\n50\r\n12\r\n12-24-26\r\n2700\r\n45\r\nGR\r\n24\r\n"
    "N\r\n\r\n\r\n12-31-99\r\n17\r\nZ\r\n0\r\n0\r\n0\r\n9999\r\n01-01-80\r\n/bbs/data\r\n"
    "/bbs/msgs\r\nThe Sysop\r\nZipZap\r\nnone\r\nY\r\nN\r\nY\r\n7\r\n0\r\n12-24-26\r\n"
    "08:00\r\n08:05\r\n9999\r\n0\r\n0\r\n0\r\nCoder\r\n0\r\n0\r\n",
    18, true};

const BoardDropFile Board_Dorinfo = {
    "DORINFO3.DEF",
    "The Board\r\nThe\r\nSysop\r\nCOM1\r\n38400 BAUD,N,8,1\r\n0\r\n"
    "Zip\r\nZap\r\nSpringfield\r\n1\r\n50\r\n45\r\n-1\r\n",
    12, false};

const BoardDropFile Board_Chain = {
    "CHAIN.TXT",
    "17\r\nZipZap\r\nZip Zap\r\n\r\n30\r\nM\r\n0\r\n12/24/26\r\n80\r\n25\r\n50\r\n0\r\n0\r\n"
    "1\r\n0\r\n2700.000\r\n/bbs/gfiles/\r\n/bbs/data/\r\n261224.log\r\n\r\n38400\r\n1\r\n"
    "The Board\r\nThe Sysop\r\n28800\r\n0\r\n0\r\n0\r\n0\r\n0\r\n8N1\r\n",
    16, true};

// Lines count from 1, and a number past the end changes nothing. If a number is listed twice the
// later text wins. A last line without CR LF gains one, and empty text stays empty.
std::string With_Lines(std::string_view text,
                       const std::vector<std::pair<int, std::string>>& lines) {
  std::string out;
  for (int number = 1; !text.empty(); ++number) {
    const auto end = text.find("\r\n");
    std::string line(text.substr(0, end));
    for (const auto& [at, replacement] : lines)
      if (at == number) line = replacement;
    out += line + "\r\n";
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
  }
  return out;
}

std::string With_Minutes(const BoardDropFile& file, long minutes) {
  return With_Lines(
      file.text, {{file.minutes_line, std::to_string(file.in_seconds ? minutes * 60 : minutes)}});
}

}  // namespace test
