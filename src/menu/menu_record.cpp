/*
 * Stores topic and title texts cut to 40 characters; a topic number outside 1 to 30 is ignored,
 * and TopicCount is left unchanged.
 */
#include "menu/menu_record.h"

#include "text/bounded.h"

namespace menu {

void MenuRecord::Set_Topic(int n, std::string_view text) {
  if (n >= 1 && n <= Max_Topics) Topics[n - 1] = text::Cut(text, Topic_Length);
}

void MenuRecord::Set_Title1(std::string_view text) {
  Title1 = text::Cut(text, Title_Length);
}
void MenuRecord::Set_Title2(std::string_view text) {
  Title2 = text::Cut(text, Title_Length);
}

}  // namespace menu
