/*
 * Turns kept form answers into the key presses that retype them, and turns those answers into a
 * text record and back. Keys_To_Fill goes through the answers in field order, asks Path for the
 * shortest walk from the field it stands in, then adds the answer's characters. Path searches
 * breadth first over the links, trying the keys that Steps pairs with them. The key functions only
 * build lists, so the caller must play the keys in order on an empty form.
 */
#include "frontend/web/form_filling.h"

#include <deque>
#include <utility>

#include "frontend/core/loop/bios_keys.h"
#include "text/cp437.h"

namespace frontend::web {

namespace {

using core::NamedKey;

struct Step {
  core::KeyEvent key;
  std::uint8_t FieldLinks::*link;
};

const std::vector<Step>& Steps() {
  // The order decides between equally short walks: where Tab and Down lead to the same field, Tab
  // is tried first and taken.
  static const std::vector<Step> steps = {
      {core::Bios_Key(NamedKey::Tab, 0), &FieldLinks::right},
      {core::Bios_Key(NamedKey::Down, 0), &FieldLinks::down},
      {core::Bios_Key(NamedKey::Up, 0), &FieldLinks::up},
      {core::Bios_Key(NamedKey::Tab, core::modifier::Shift), &FieldLinks::left},
  };
  return steps;
}

// The keys from field `from` to field `to` by the fewest links; none when `to` is not reached.
std::optional<std::vector<core::KeyEvent>> Path(const std::vector<FieldLinks>& links, int from,
                                                int to) {
  const int count = static_cast<int>(links.size());
  // Fields count from 1, so slot 0 stays unused. -1 means not reached yet.
  std::vector<int> came_from(count + 1, -1);
  std::vector<core::KeyEvent> by_key(count + 1);
  // The start is its own predecessor, so it counts as reached, and a walk from a field to itself
  // gives an empty list, not none.
  came_from[from] = from;
  std::deque<int> next{from};
  while (!next.empty() && came_from[to] < 0) {
    const int at = next.front();
    next.pop_front();
    for (const Step& step : Steps()) {
      const int there = links[at - 1].*step.link;
      if (there < 1 || there > count || came_from[there] >= 0) continue;
      came_from[there] = at;
      by_key[there] = step.key;
      next.push_back(there);
    }
  }
  if (came_from[to] < 0) return std::nullopt;
  std::vector<core::KeyEvent> keys;
  // Follows the predecessors back from the target, so each key goes in at the front.
  for (int at = to; at != from; at = came_from[at]) keys.insert(keys.begin(), by_key[at]);
  return keys;
}

}  // namespace

std::vector<core::KeyEvent> Keys_To_Fill(const std::vector<FieldLinks>& links, int current,
                                         const std::vector<std::string>& answers) {
  std::vector<core::KeyEvent> keys;
  const int count = static_cast<int>(links.size());
  if (current < 1 || current > count) return keys;
  for (int field = 1; field <= count && field <= static_cast<int>(answers.size()); ++field) {
    const std::string& answer = answers[field - 1];
    if (answer.empty()) continue;
    const auto path = Path(links, current, field);
    if (!path) continue;
    keys.insert(keys.end(), path->begin(), path->end());
    // Moves on only after a walk was found; past an unreachable field the next walk still starts
    // where the cursor is.
    current = field;
    for (const char byte : answer) {
      // Codes above 0x7F would be negative indices where char is signed.
      const auto code = static_cast<std::uint8_t>(byte);
      if (code < 0x20) continue;
      if (const auto key = core::Character_Key(text::Cp437_Unicode[code], 0)) keys.push_back(*key);
    }
  }
  return keys;
}

std::vector<core::KeyEvent> Keys_To_Choose(int pick) {
  std::vector<core::KeyEvent> keys{core::Bios_Key(NamedKey::Home, 0)};
  // Pick 3 gives Home, Down, Down, Enter; 1 or less gives Home, Enter.
  for (int n = 1; n < pick; ++n) keys.push_back(core::Bios_Key(NamedKey::Down, 0));
  keys.push_back(core::Bios_Key(NamedKey::Enter, 0));
  return keys;
}

std::string Answer_Record(const KeptAnswers& kept) {
  std::string record = std::to_string(kept.pick) + '\t' + text::Cp437_To_Utf8(kept.name);
  for (const std::string& answer : kept.answers) record += '\n' + text::Cp437_To_Utf8(answer);
  return record;
}

std::optional<KeptAnswers> Read_Answer_Record(std::string_view record) {
  KeptAnswers kept;
  std::size_t tab = record.find('\t');
  std::size_t end = record.find('\n');
  // The tab must lie on the first line, after at least one digit. Without a line feed `end` is
  // npos, which no tab exceeds.
  if (tab == std::string_view::npos || tab == 0 || tab > end) return std::nullopt;
  for (const char c : record.substr(0, tab)) {
    // The limit is tested before each further digit, so the number cannot pass 10009 and never
    // overflows.
    if (c < '0' || c > '9' || kept.pick > 1000) return std::nullopt;
    kept.pick = kept.pick * 10 + (c - '0');
  }
  kept.name = text::Utf8_To_Cp437(record.substr(tab + 1, end - tab - 1));
  while (end != std::string_view::npos) {
    const std::size_t next = record.find('\n', end + 1);
    // On the last line `next` is npos and substr cuts the oversized length to what is left. A
    // record ending in a line feed gives a last, empty answer.
    kept.answers.push_back(text::Utf8_To_Cp437(record.substr(end + 1, next - end - 1)));
    end = next;
  }
  return kept;
}

}  // namespace frontend::web
