// What the program asks of the page it runs in (page.js): the only place the web build talks to
// the browser. Sizes are in the picture's own pixels, times in milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace frontend::web::page {

// Hands the turn back to the browser until input arrives or `ms` pass (a negative `ms`: until
// input arrives). The program's stack is put aside meanwhile and taken up again after.
void Wait(double ms);
// The same, but over as soon as the browser has also put out its next frame.
void Wait_For_Frame(double ms);

// The next input the page queued: its kind and up to five numbers; Nothing when none is left.
// Start: the applicant pressed a key or clicked to start the program (again).
enum class EventKind : int { Nothing = 0, Key = 1, Mouse = 2, Start = 4 };
EventKind Next_Event(int fields[5]);

// `rgba`: the page as width x height pixels (bytes R, G, B, A), of which the rows from `top`
// (`rows` of them) changed since the last call.
void Show(const std::uint32_t* rgba, int width, int height, int top, int rows);
// What the picture says, in UTF-8, one line per row: the canvas's own text, for whatever reads
// the page rather than looks at it (a screen reader, a test).
void Show_Text(const std::string& utf8);
// What matters on the screen now, in words, for the page's text copy that a screen reader reads.
void Say(const std::string& utf8);
// Keeps the open form's answers in the browser's storage (`name`: the kind of application, for
// the offer to have them back; `record`: form_filling.h's record); an empty record forgets them.
void Keep_Answers(const std::string& name, const std::string& record);
// The record the applicant chose to have typed back after a reload; empty for none.
std::string Answers_To_Fill();
// Whether the browser's own pointer is hidden over the picture, while the PC draws its own.
void Hide_Pointer(bool hidden);

// The sound: its sample rate (0 when the page has none), samples queued to it, how long what
// is queued still plays, and throwing away what is queued.
int Audio_Rate();
void Audio_Queue(const float* samples, std::size_t count);
double Audio_Queued_Ms();
void Audio_Clear();

// The address's part from the `?` on.
std::string Query();
// A file the program saved, to download and to list under the picture.
void Offer_File(const std::string& name, const std::string& bytes);
// The title card is up; `quiet`: the program will not sound, so the page needs no sound.
void Title_Shown(bool quiet);
// The address holds a setting the program cannot start with: `why`, and `allowed`, what it may
// hold instead.
void Refused(const std::string& why, const std::string& allowed);
// The program ended with `code`; `message` is its last line, if any.
void Ended(int code, const std::string& message);

}  // namespace frontend::web::page
