// What the page calls in the program. Its key handler asks at once what a key is to the PC,
// before it returns, because only then can it keep the key from the browser (F5 from reloading,
// Tab from moving the focus, Alt and a letter from opening a menu); the answer waits in the
// page's queue for the program's next turn.
#include <emscripten.h>

#include "frontend/web/browser_keys.h"

// The BIOS word and shift flags as flags << 16 | scan code << 8 | character; -1 for a key that
// is the browser's.
extern "C" EMSCRIPTEN_KEEPALIVE int vkc_page_key(const char* code, const char* key, int modifiers) {
  const auto event = frontend::web::Key_Of_Browser(code, key, static_cast<unsigned>(modifiers));
  if (!event) return -1;
  return event->shift_flags << 16 | event->key.scan << 8 | event->key.character;
}
