// The lines of a drop file as its readers take them: numbers, texts and the first fault, named
// by file, line and what the line holds. Shared by the readers of every kind of drop file.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace frontend::door {

class DropFileLines {
 public:
  // `names` names each line a reader looks at (its index the line's); the file must have the
  // first `needed` of them, and lines past `names` are not read.
  DropFileLines(std::string_view text, const std::string& file_name, std::string_view kind,
                std::span<const std::string_view> names, std::size_t needed);

  // Whether the file has the lines needed; otherwise the first missing one is the fault.
  bool Complete();
  bool Has(std::size_t index) const { return index < lines_.size(); }

  // The line without the blanks around it.
  std::string Text(std::size_t index) const;
  // A whole number from `low` to `high`.
  std::optional<long> Number(std::size_t index, long low, long high);
  // A whole number of 0 or more, taken as `most` when it is larger, however large it is; with
  // `fraction`, digits after a point are allowed and dropped.
  std::optional<long> Saturated(std::size_t index, long most, bool fraction = false);
  // The whole number the line starts with, before a blank or a comma ("2400 BAUD,N,8,1").
  std::optional<long> Leading_Number(std::size_t index, long low, long high);
  // A serial port's name, COMn or COMn:, in any case; its number.
  std::optional<long> Com_Port(std::size_t index);

  void Fail(std::size_t index, const std::string& what);
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // The line as a message shows it: quoted, short, printable ASCII only.
  std::string Shown(std::size_t index) const;

 private:
  std::optional<long> In_Range(std::size_t index, std::string_view number, long low, long high);

  std::vector<std::string_view> lines_;
  std::string file_name_;
  std::string_view kind_;
  std::span<const std::string_view> names_;
  std::size_t needed_;
  std::string error_;
};

}  // namespace frontend::door
