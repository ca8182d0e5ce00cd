/*
 * Passes calls between the C++ code and the page's JavaScript, mostly the object Module.page. The
 * C++ functions wrap snippets of JavaScript that work on the wasm memory: strings go over as
 * addresses of zero-terminated UTF-8, pixels, samples and file bytes as an address with a size.
 * Strings come back in two steps, first the length, then a copy into a buffer made to fit. Only
 * the waits suspend the program; the other calls run straight through.
 */
#include "frontend/web/browser/page_calls.h"

#include <emscripten.h>

namespace {

// The program's blocking waits yield to the browser through Asyncify: a wait unwinds the wasm
// stack into a buffer, returns to the browser's event loop, and the stack is rewound when the
// page resolves the promise (input came, or the time is up). The other way, a worker blocking
// in Atomics.wait, needs a SharedArrayBuffer, which a browser gives only to a page served with
// cross-origin isolation headers; a page that any static host can serve cannot count on them.
EM_ASYNC_JS(void, vkc_page_wait, (double ms, int frame), { await Module.page.wait(ms, frame); });

// HEAP32 is indexed in four-byte steps, hence the shift: address 1024 is index 256. The event's
// first entry is its kind, the next five are the numbers, and the "| 0" turns a missing one into
// 0. With no event the fields are left untouched.
EM_JS(int, vkc_page_next_event, (int* fields), {
  const e = Module.page.takeEvent();
  if (!e) return 0;
  for (let i = 0; i < 5; ++i) HEAP32[(fields >> 2) + i] = e[i + 1] | 0;
  return e[0];
});

// The array is a view of the wasm memory, not a copy, so its pixels hold only until the program
// writes there again. The whole picture goes over; top and rows only tell which part changed.
EM_JS(void, vkc_page_show, (const void* rgba, int width, int height, int top, int rows), {
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  Module.page.show(new ImageData(bytes, width, height), top, rows);
});

EM_JS(void, vkc_page_show_text, (const char* utf8), { Module.page.showText(UTF8ToString(utf8)); });

EM_JS(void, vkc_page_say, (const char* utf8), { Module.page.say(UTF8ToString(utf8)); });

EM_JS(void, vkc_page_keep_answers, (const char* name, const char* record),
      { Module.page.keepAnswers(UTF8ToString(name), UTF8ToString(record)); });

EM_JS(int, vkc_page_answers_size, (), { return lengthBytesUTF8(Module.page.answersToFill()); });
EM_JS(void, vkc_page_answers, (char* out, int size),
      { stringToUTF8(Module.page.answersToFill(), out, size); });

EM_JS(void, vkc_page_hide_pointer, (int hidden), { Module.page.hidePointer(hidden != 0); });

EM_JS(int, vkc_page_audio_rate, (), { return Module.page.audio.rate(); });

// The count is in samples, not bytes. slice copies them, so the caller may reuse its buffer
// afterwards.
EM_JS(void, vkc_page_audio_queue, (const float* samples, int count),
      { Module.page.audio.queue(HEAPF32.slice(samples >> 2, (samples >> 2) + count)); });

EM_JS(double, vkc_page_audio_queued_ms, (), { return Module.page.audio.queuedMs(); });

EM_JS(void, vkc_page_audio_clear, (), { Module.page.audio.clear(); });

EM_JS(int, vkc_page_query_size, (), { return lengthBytesUTF8(location.search); });
EM_JS(void, vkc_page_query, (char* out, int size), { stringToUTF8(location.search, out, size); });

// The bytes go with a size, so zeros among them survive, and slice copies them out of the wasm
// memory.
EM_JS(void, vkc_page_offer_file, (const char* name, const void* bytes, int size),
      { Module.page.offerFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)); });

EM_JS(void, vkc_page_title_shown, (int quiet), { Module.page.titleShown(quiet != 0); });

EM_JS(void, vkc_page_refused, (const char* why, const char* allowed),
      { Module.page.refused(UTF8ToString(why), UTF8ToString(allowed)); });

EM_JS(void, vkc_page_ended, (int code, const char* message),
      { Module.page.ended(code, UTF8ToString(message)); });

}  // namespace

namespace frontend::web::page {

void Wait(double ms) {
  vkc_page_wait(ms, 0);
}

void Wait_For_Frame(double ms) {
  vkc_page_wait(ms, 1);
}

EventKind Next_Event(int fields[5]) {
  return static_cast<EventKind>(vkc_page_next_event(fields));
}

void Show(const std::uint32_t* rgba, int width, int height, int top, int rows) {
  vkc_page_show(rgba, width, height, top, rows);
}

void Show_Text(const std::string& utf8) {
  vkc_page_show_text(utf8.c_str());
}

void Say(const std::string& utf8) {
  vkc_page_say(utf8.c_str());
}

void Keep_Answers(const std::string& name, const std::string& record) {
  vkc_page_keep_answers(name.c_str(), record.c_str());
}

std::string Answers_To_Fill() {
  // One byte more for the zero that stringToUTF8 writes, dropped again below: 10 bytes of record
  // take a buffer of 11.
  std::string record(static_cast<std::size_t>(vkc_page_answers_size()) + 1, '\0');
  vkc_page_answers(record.data(), static_cast<int>(record.size()));
  record.pop_back();
  return record;
}

void Hide_Pointer(bool hidden) {
  vkc_page_hide_pointer(hidden);
}

int Audio_Rate() {
  return vkc_page_audio_rate();
}

void Audio_Queue(const float* samples, std::size_t count) {
  vkc_page_audio_queue(samples, static_cast<int>(count));
}

double Audio_Queued_Ms() {
  return vkc_page_audio_queued_ms();
}

void Audio_Clear() {
  vkc_page_audio_clear();
}

std::string Query() {
  // Room for the closing zero here too: ?a=1 is 4 bytes, read into 5.
  std::string query(static_cast<std::size_t>(vkc_page_query_size()) + 1, '\0');
  vkc_page_query(query.data(), static_cast<int>(query.size()));
  query.pop_back();
  return query;
}

void Offer_File(const std::string& name, const std::string& bytes) {
  vkc_page_offer_file(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

void Title_Shown(bool quiet) {
  vkc_page_title_shown(quiet);
}

void Refused(const std::string& why, const std::string& allowed) {
  vkc_page_refused(why.c_str(), allowed.c_str());
}

void Ended(int code, const std::string& message) {
  vkc_page_ended(code, message.c_str());
}

}  // namespace frontend::web::page
