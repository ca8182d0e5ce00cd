/*
 * Runs the whole program on a random stream of keys, mouse steps and pauses drawn from one seed,
 * and stops at the first broken promise. The script host calls On_Wait when the program wants
 * input; it first observes what the last step did, then sends one new step. Codes sent to a form
 * are queued and put through a FormModel at the next wait, and the model is compared with the
 * field table, the screen and the saved file. Pop-ups are recognised by the memory they book, so
 * the free heap on the first menu is the level that later sums start from. Run_Soak does one run
 * and Shrink repeats it with fewer events to find a short failing prefix.
 */
#include "soak/soak_driver.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <variant>

#include "fields/field_table.h"
#include "forms/application_form.h"
#include "images/screen_images.h"
#include "pc/machine.h"
#include "pc/pc_keys.h"
#include "pc/program_end.h"
#include "pc/rom_font.h"
#include "shell/program.h"
#include "soak/form_model.h"
#include "soak/soak_files.h"
#include "support/script_host.h"
#include "support/temp_dir.h"
#include "text/cp437.h"

namespace soak {

namespace {

namespace keys = pc::keys;
namespace code = screen::key;
using pc::MouseButton;

// A broken promise, thrown from the feeder so the run stops where it was seen.
struct Broken {
  // Broken is not derived from std::exception, so the handlers around program.Run() in Run_Session
  // let it through and Driver::Run turns it into a failed result.
  std::string message;
};

// One step of the stream, as the scripted front-end takes it.
struct KeyStep {
  pc::KeyWord word;
  std::uint8_t shift = 0;
};
struct MoveStep {
  // 1-based cells, column 1-80 and row 1-25, like the fields' positions and unlike the cursor of
  // pc::Video, which counts from 0.
  int column, row;
};
struct ButtonStep {
  MouseButton button;
  bool down;
};
struct PauseStep {
  long ms;
};
using Step = std::variant<KeyStep, MoveStep, ButtonStep, PauseStep>;

// The hot-key context tells only menu from form; whether a pop-up lies over either comes from the
// free memory, in Classify.
enum class Phase { Menu, Form, Popup_Over_Menu, Popup_Over_Form };

// What the last keys must lead to, by the model.
enum class Expect { Nothing, Saved, Left, Help_Box, Refused_Box };

// What a person sees and what the pointer does, to compare before and after a pop-up.
struct Look {
  // Two bytes a cell, the character and then its attribute, row after row from the top left. The
  // cursor's column and row below count from 0.
  pc::Video::Page page{};
  int column = 0, row = 0;
  std::uint8_t start = 0, end = 0;
  bool pointer = false;
};

constexpr std::uint8_t Current_Attr = screen::Attribute(15, 1);
constexpr std::uint8_t Other_Attr = screen::Attribute(11, 0);
constexpr std::uint8_t Help_Attr = screen::Attribute(15, 0);
// The character shown in a field's cells past the end of its text. It is no part of the text
// itself, which Check_Form compares separately.
constexpr std::uint8_t Pad = 250;
constexpr int Menu_Mouse_Threshold = 2;  // the menu sets it, and it stays so in the forms

// Two digits from the low eight bits: 28 gives "1C". Higher bits are dropped, so it suits scan
// codes, characters and shift states.
std::string Hex(int v) {
  static constexpr char digits[] = "0123456789ABCDEF";
  return std::string{digits[(v >> 4) & 15], digits[v & 15]};
}

// The keys a report names; others show as scan:character.
std::string Key_Name(pc::KeyWord w) {
  static const std::vector<std::pair<pc::KeyWord, const char*>> names = {
      {keys::Esc, "Esc"},
      {keys::Enter, "Enter"},
      {keys::Tab, "Tab"},
      {keys::Shift_Tab, "Shift-Tab"},
      {keys::BackSpace, "BackSpace"},
      {keys::Up, "Up"},
      {keys::Down, "Down"},
      {keys::Left, "Left"},
      {keys::Right, "Right"},
      {keys::Home, "Home"},
      {keys::End, "End"},
      {keys::PgUp, "PgUp"},
      {keys::PgDn, "PgDn"},
      {keys::Ins, "Ins"},
      {keys::Del, "Del"},
      {keys::F(1), "F1"},
      {keys::F(5), "F5"},
      {keys::F(10), "F10"},
      {keys::Alt('x'), "Alt-X"},
      {keys::Alt('a'), "Alt-A"},
      {keys::Alt('n'), "Alt-N"},
      {keys::Alt('r'), "Alt-R"},
      {keys::Alt('d'), "Alt-D"},
      {keys::Alt('e'), "Alt-E"},
      {keys::Ctrl_F(5), "Ctrl-F5"},
      {keys::Alt_F(5), "Alt-F5"}};
  for (const auto& [word, name] : names)
    if (word == w) return name;
  // A printable character is named by itself only if its scan code is the one Typed gives it. The
  // same character with a foreign scan code falls through to the hex form, so the report shows
  // that the word was an odd one.
  if (w.character >= 32 && w.character < 127 && w.scan == keys::Typed(w.character).scan)
    return std::string("'") + static_cast<char>(w.character) + "'";
  return Hex(w.scan) + ":" + Hex(w.character);
}

std::string Describe(const Step& step) {
  if (const auto* k = std::get_if<KeyStep>(&step))
    return "key " + Key_Name(k->word) + (k->shift ? " shift " + Hex(k->shift) : "");
  if (const auto* m = std::get_if<MoveStep>(&step))
    return "mouse to " + std::to_string(m->column) + "," + std::to_string(m->row);
  if (const auto* b = std::get_if<ButtonStep>(&step)) {
    static constexpr const char* names[] = {"left", "right", "middle"};
    return std::string(b->down ? "press " : "release ") + names[static_cast<int>(b->button)];
  }
  return "pause " + std::to_string(std::get<PauseStep>(step).ms) + " ms";
}

class Driver {
 public:
  // options_ is kept as a reference, so the caller's options must outlive the driver. The random
  // choices draw from random_, seeded here, and the stream repeats only while the number and order
  // of the draws stay the same: one draw added anywhere changes the steps after it for a given
  // seed.
  Driver(const SoakOptions& options, const std::filesystem::path& directory)
      : options_(options), directory_(directory), random_(options.seed) {}

  SoakResult Run();

 private:
  // Random choices.
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  template <typename T>
  const T& One_Of(const std::vector<T>& items) {
    // The list must not be empty, since Between(0, -1) is no valid range. The result refers into
    // the list; a caller that passes a braced list must copy the item within the same expression.
    return items[static_cast<std::size_t>(Between(0, static_cast<int>(items.size()) - 1))];
  }
  // Returns an index with the chance weight / sum of weights. In Choose_Menu_Step the weights add
  // up to 90, so case 0 with weight 25 comes up in 25 of 90 draws on average.
  int Weighted(const std::vector<int>& weights) {
    return std::discrete_distribution<int>(weights.begin(), weights.end())(random_);
  }

  void Run_Session();
  void On_Wait();
  [[noreturn]] void Fail(const std::string& what) { throw Broken{what}; }

  // Seeing.
  Look Take_Look() const;
  Phase Classify(int context, std::size_t free, std::size_t level, Phase popup_phase) const;
  void Observe();
  void Apply_Form_Codes();
  void Enter_Form();
  void Leave_Form(bool saved);
  void Compare_With_Before(bool outside_fields_only);
  void Pop_Up_Closed();
  void Check_Form();
  void Check_Menu();
  void Check_Status_Line(std::string_view text, const char* screen);
  void Check_Directory();
  void Check_Exit();

  // Acting.
  void Emit(const Step& step);
  // Only queues the steps. They go out one at a time from the front, one for each wait of the
  // program.
  void Plan(std::initializer_list<Step> steps) { plan_.insert(plan_.end(), steps); }
  void Choose_Menu_Step();
  void Choose_Form_Step();
  void Choose_Popup_Step();
  void Choose_Closing_Step();
  pc::KeyWord Random_Word();
  std::uint8_t Random_Character(bool in_handle);
  void Click(MouseButton button, int column, int row);
  void Click_Anywhere(MouseButton button);
  std::pair<int, int> Popup_Target();

  const SoakOptions& options_;
  std::filesystem::path directory_;
  std::mt19937_64 random_;
  SoakResult result_;
  std::deque<std::string> shown_;  // the last steps, for the report

  // Files: what must be in the directory, name (as the host spells it) to content.
  std::set<std::string> text_files_;
  // Kept from session to session, as the directory is, while text_files_ is set anew by each
  // session. A second save under the same name replaces the entry.
  std::map<std::string, std::string> saved_;

  // The session.
  test::ScriptHost* script_ = nullptr;
  pc::Machine* machine_ = nullptr;
  shell::Program* program_ = nullptr;
  bool mouse_present_ = true;
  int buttons_ = 2;
  // The script's pointer is a terminal's: after the program puts its pointer back in the centre,
  // a move counts from where the terminal's pointer was then (1-based cells).
  int pointer_column_ = 41, pointer_row_ = 13;
  int base_column_ = 41, base_row_ = 13;
  // The value of events_run from which On_Wait starts closing the session. The closing steps are
  // counted too, so events_run can end above it.
  long session_end_ = 0;
  bool ending_ = false;
  bool exit_sent_ = false;
  bool first_wait_ = true;
  std::size_t baseline_ = 0;       // free memory on the first menu of the session
  // Stays set on the menu after a form has ended, because the program keeps that field set booked
  // until the next form opens. The undisturbed level is therefore baseline_ - fields_booked_ on
  // the menu as well as in the form.
  std::size_t fields_booked_ = 0;  // the field set the last form left booked
  Phase phase_ = Phase::Menu;
  Look before_;       // the last look at a screen with nothing over it
  Look popup_under_;  // what was there when the pop-up opened
  std::string popup_opened_by_;
  long popup_budget_ = 0;
  long closing_tries_ = 0;
  // After a refused save the editing run starts again in field 1, so the screen may rightly differ
  // from the one under the box. This flag picks the looser comparison.
  bool popup_after_refusal_ = false;
  bool close_check_pending_ = false;

  // The form.
  std::optional<FormModel> model_;
  // The insert state outlives a form: Leave_Form copies it from the model and Enter_Form hands it
  // to the next one. A new session starts with it on.
  bool insert_mode_ = true;
  bool awaiting_erase_ = false;
  Expect expect_ = Expect::Nothing;
  std::vector<ReadCode> pending_;    // codes the form has read since the last wait
  std::vector<ReadCode> held_keys_;  // keys typed while a button is held, read after it
  // Set by a press in a form and cleared by the release of the same button. The button's code
  // counts as read only at that release, and keys typed in between wait in held_keys_.
  std::optional<MouseButton> held_;  // the button the keyboard service waits to see released
  std::string last_step_;

  // The mirror of the mouse as the steps leave it.
  std::uint8_t buttons_down_ = 0;
  std::deque<Step> plan_;
  // The phase in which the steps of plan_ were chosen. If the screen has moved to another phase,
  // the rest of the plan no longer fits it.
  Phase plan_phase_ = Phase::Menu;
};

Look Driver::Take_Look() const {
  Look look;
  const pc::Video& video = machine_->video();
  look.page = video.Text_Page();
  look.column = video.Cursor_Col();
  look.row = video.Cursor_Row();
  look.start = video.Cursor_Start();
  look.end = video.Cursor_End();
  look.pointer = machine_->mouse().Pointer_Shown();
  return look;
}

SoakResult Driver::Run() {
  try {
    while (result_.events_run < options_.events && result_.ok) Run_Session();
  } catch (const Broken& broken) {
    result_.ok = false;
    result_.failure = broken.message;
  }
  result_.last_steps.assign(shown_.begin(), shown_.end());
  // A negative failed_at means the failure came from outside the feeder, for example from
  // Check_Exit after the program ended. It then counts as seen after the last step sent.
  if (!result_.ok && result_.failed_at < 0) result_.failed_at = result_.events_run;
  return result_;
}

// One run of the program from its first menu to Alt-X, on a fresh machine. The members that
// describe a session are reset before program.Run(), because the feeder reads them from the first
// wait on; result_, saved_ and the random stream go on from the session before.
void Driver::Run_Session() {
  test::ScriptHost script;
  pc::Machine machine(script);
  mouse_present_ = Chance(0.9);
  buttons_ = Chance(0.5) ? 2 : 3;
  if (mouse_present_) machine.mouse().Install(buttons_);
  if (Chance(0.15)) {
    // Little memory: the viewer stops early, moves beep instead of moving.
    machine.heap().Set_Free(static_cast<std::size_t>(Between(24, 96)) * 1024);
    ++result_.counts["sessions with little memory"];
  }
  text_files_ = Place_Text_Files(directory_, random_);
  const long left = options_.events - result_.events_run;
  // A session takes 300 to 20000 events but no more than the run has left: with 500 left and a
  // draw of 8000 it starts closing after 500.
  session_end_ = result_.events_run + std::min<long>(left, Between(300, 20000));

  script_ = &script;
  machine_ = &machine;
  first_wait_ = true;
  ending_ = false;
  exit_sent_ = false;
  fields_booked_ = 0;
  phase_ = Phase::Menu;
  close_check_pending_ = false;
  model_.reset();
  insert_mode_ = true;
  awaiting_erase_ = false;
  expect_ = Expect::Nothing;
  pending_.clear();
  held_keys_.clear();
  held_.reset();
  buttons_down_ = 0;
  pointer_column_ = base_column_ = 41;
  pointer_row_ = base_row_ = 13;
  plan_.clear();
  ++result_.counts["sessions"];

  shell::Program program(machine);
  program_ = &program;
  // The feeder runs inside program.Run(), so script_, machine_ and program_ must be set before
  // that call. A Broken thrown by the feeder unwinds through the program.
  script.Set_Feeder([this] { On_Wait(); });
  std::string escaped;
  try {
    program.Run();
  } catch (const pc::ProgramEnd& end) {
    // An end of the program is right only after Choose_Closing_Step has sent Alt-X, and then only
    // with code 0 and no message.
    if (!exit_sent_)
      escaped = "the program ended by itself with code " + std::to_string(end.exit_code) + " \"" +
                end.message + "\"";
    else if (end.exit_code != 0 || !end.message.empty())
      escaped =
          "Alt-X ended with code " + std::to_string(end.exit_code) + " \"" + end.message + "\"";
  } catch (const test::ScriptExhausted&) {
    escaped = "the program waited with nothing to read";
  } catch (const std::exception& e) {
    escaped = std::string("an exception escaped: ") + e.what();
  }
  script_ = nullptr;
  program_ = nullptr;
  if (!escaped.empty()) Fail(escaped);
  // Both checks look at what the program left behind, so they come after its end. Check_Exit still
  // needs machine_, which is why that pointer is cleared last.
  Check_Exit();
  Check_Directory();
  machine_ = nullptr;
}

void Driver::Check_Exit() {
  const pc::Video& video = machine_->video();
  if (video.Text_Page() != images::ExitScreen) Fail("the exit screen is not shown after Alt-X");
  // The cursor counts from 0 here, so 0 and 14 are column 1 and row 15 of the message.
  if (video.Cursor_Col() != 0 || video.Cursor_Row() != 14 || video.Cursor_Start() != 5 ||
      video.Cursor_End() != 6)
    Fail("the cursor is not on column 1, row 15 with lines 5-6 after Alt-X");
  for (int c = 0; c < 256; ++c)
    if (machine_->char_generator().Glyph_Of(static_cast<std::uint8_t>(c)) != pc::Rom_Font()[c])
      Fail("the standard font is not back after Alt-X (code " + std::to_string(c) + ")");
}

void Driver::Check_Directory() {
  std::set<std::string> expected = text_files_;
  for (const auto& [name, content] : saved_) expected.insert(name);
  const std::set<std::string> found = test::TempDir::Names_In(directory_);
  // The sets must match exactly, so a stray file fails as much as a missing one. The report marks
  // unexpected names with + and missing ones with -.
  if (found != expected) {
    std::string list;
    for (const std::string& n : found)
      if (!expected.count(n)) list += " +" + n;
    for (const std::string& n : expected)
      if (!found.count(n)) list += " -" + n;
    Fail("the directory does not hold what was saved:" + list);
  }
}

// Compares free memory with the level the undisturbed screen should have. With a level of 60000,
// 58000 free means a pop-up has booked 2000 bytes, 60000 means the menu or form itself, and 60001
// means something was released that should still be booked, which is a failure.
Phase Driver::Classify(int context, std::size_t free, std::size_t level, Phase popup) const {
  if (free > level)
    throw Broken{"more memory free (" + std::to_string(free) + ") than the screen started with (" +
                 std::to_string(level) + ")"};
  if (free < level) return popup;
  return context == 1 ? Phase::Menu : Phase::Form;
}

void Driver::On_Wait() {
  try {
    // Comes before Observe, so whatever the hook changes in the machine is judged in this same
    // wait.
    if (options_.tamper) options_.tamper(*machine_, result_.events_run);
    Observe();
    if (!plan_.empty() && plan_phase_ != phase_) {
      // The screen changed under a gesture: let go of the buttons, drop the rest.
      std::deque<Step> releases;
      // Of a dropped drag, press - move - move - release, only the release stays. Without it the
      // button would remain down and the program could go on waiting for it.
      for (const Step& s : plan_)
        if (const auto* b = std::get_if<ButtonStep>(&s); b && !b->down) releases.push_back(s);
      plan_ = std::move(releases);
    }
    if (!plan_.empty()) {
      // Copied before the pop, because Emit takes a reference and the queue's own element is gone
      // after pop_front.
      const Step step = plan_.front();
      plan_.pop_front();
      Emit(step);
      return;
    }
    if (buttons_down_) {
      // With no plan left, buttons still down are let go one for each wait, lowest bit first, so
      // that a newly chosen action starts with none held.
      for (int b = 0; b < 3; ++b)
        if (buttons_down_ & (1 << b)) {
          Emit(ButtonStep{static_cast<MouseButton>(b), false});
          return;
        }
    }
    // Reached only with an empty plan and no button down, so a gesture under way is finished
    // before the session starts to close.
    if (result_.events_run >= session_end_) ending_ = true;
    plan_phase_ = phase_;
    if (ending_) {
      Choose_Closing_Step();
    } else if (phase_ == Phase::Menu) {
      Choose_Menu_Step();
    } else if (phase_ == Phase::Form) {
      Choose_Form_Step();
    } else {
      Choose_Popup_Step();
    }
  } catch (const Broken&) {
    // events_run is the number of steps sent so far, so this names the step after which the fault
    // showed. Shrink starts its search from this value.
    if (result_.failed_at < 0) result_.failed_at = result_.events_run;
    throw;
  }
}

// Works out from the hot-key context, the free memory and the model which phase the last step led
// to, and fails on a change nothing asked for. The phase must be settled before the screen checks
// at the end, since they depend on it. Context 1 is the main menu and 2 is a form.
void Driver::Observe() {
  const int context = program_->Field_Editor().HotkeyContext();
  const std::size_t free = machine_->heap().Mem_Avail();
  if (first_wait_) {
    first_wait_ = false;
    if (context != 1) Fail("the first wait for input is not on the main menu");
    // Taken before any form or pop-up has been opened; the memory checks of this session measure
    // from it.
    baseline_ = free;
    phase_ = Phase::Menu;
    before_ = Take_Look();
    Check_Menu();
    Check_Directory();
    return;
  }
  if (context != 1 && context != 2) Fail("the hot-key context is " + std::to_string(context));
  const Phase was = phase_;

  // The model must take the codes first: expect_, which the tests below rely on, is set by this
  // call.
  if (was == Phase::Form) Apply_Form_Codes();

  if (was == Phase::Form && (expect_ == Expect::Saved || expect_ == Expect::Left)) {
    if (context != 1) Fail("the form did not end after " + last_step_);
    Leave_Form(expect_ == Expect::Saved);
  } else if (was == Phase::Form || was == Phase::Popup_Over_Form) {
    if (context != 2) Fail("the form ended unasked after " + last_step_);
    // The form's own field set is already taken off, so anything booked below this level belongs
    // to a box over the form.
    const std::size_t level = baseline_ - fields_booked_;
    phase_ = Classify(context, free, level, Phase::Popup_Over_Form);
    if (was == Phase::Form && phase_ == Phase::Popup_Over_Form) {
      // Over a form only F1 and a refused F10 may open a box. Any other drop in free memory is a
      // failure, such as a block the form has not given back.
      if (expect_ != Expect::Help_Box && expect_ != Expect::Refused_Box)
        Fail(std::to_string(level - free) + " bytes were booked over the form after " + last_step_ +
             ", and no box was asked for");
      popup_under_ = before_;
      popup_after_refusal_ = expect_ == Expect::Refused_Box;
      popup_opened_by_ = last_step_;
      // One pop-up in four may get up to 400 actions, the others at most 30, so that most are
      // brief and a few are worked for long.
      popup_budget_ = Between(0, 3) == 0 ? Between(1, 400) : Between(1, 30);
      closing_tries_ = 0;
      ++result_.counts[popup_after_refusal_ ? "file error boxes" : "editor help boxes"];
      expect_ = Expect::Nothing;
    } else if (was == Phase::Form && expect_ != Expect::Nothing) {
      Fail("no box opened over the form after " + last_step_);
    } else if (was == Phase::Popup_Over_Form && phase_ == Phase::Form) {
      // The model must be back in field 1 before Check_Form compares the current field, its colour
      // and the cursor with the real editor.
      if (popup_after_refusal_) model_->Restart_After_Refusal();
      Pop_Up_Closed();
    }
  } else {  // the menu, or a pop-up over it
    const std::size_t level = baseline_ - fields_booked_;
    if (context == 2) {
      // A form may open only from the plain menu. If the step that closed a pop-up also chose a
      // form, the key or click was used twice.
      if (was == Phase::Popup_Over_Menu || close_check_pending_)
        Fail("a form opened as the pop-up over the menu closed (" + popup_opened_by_ + ")");
      Enter_Form();
    } else {
      phase_ = Classify(context, free, level, Phase::Popup_Over_Menu);
      if (was == Phase::Menu && phase_ == Phase::Popup_Over_Menu) {
        popup_under_ = before_;
        popup_opened_by_ = last_step_;
        popup_budget_ = Between(0, 3) == 0 ? Between(1, 400) : Between(1, 30);
        closing_tries_ = 0;
        popup_after_refusal_ = false;
        ++result_.counts["pop-ups over the menu"];
        ++result_.counts["pop-ups opened by " + popup_opened_by_];
      } else if (was == Phase::Popup_Over_Menu && phase_ == Phase::Menu) {
        Pop_Up_Closed();
      }
    }
  }

  // (A box closed by a click may free its window and keep its lines until the button is up.)
  if ((phase_ == Phase::Popup_Over_Menu || phase_ == Phase::Popup_Over_Form) &&
      buttons_down_ == 0 && machine_->video().Text_Page() == popup_under_.page)
    Fail("no pop-up is on the screen, yet " +
         std::to_string(baseline_ - fields_booked_ - machine_->heap().Mem_Avail()) +
         " bytes are still booked (" + popup_opened_by_ + ")");
  if (close_check_pending_ && buttons_down_ == 0 &&
      (phase_ == Phase::Menu || phase_ == Phase::Form)) {
    // The button is up and the phase is settled again, so the comparison put off by Pop_Up_Closed
    // can now be made.
    close_check_pending_ = false;
    Compare_With_Before(popup_after_refusal_);
  }
  // While that comparison is still due the screen may hold remains of the box. It is then neither
  // checked nor taken over as before_, the picture that the next pop-up is compared with.
  if (!close_check_pending_) {
    if (phase_ == Phase::Form) {
      Check_Form();
      before_ = Take_Look();
    } else if (phase_ == Phase::Menu) {
      Check_Menu();
      before_ = Take_Look();
    }
  }
  Check_Directory();
}

void Driver::Pop_Up_Closed() {
  // A pop-up closed by a click may still wait for the button to come up: the screen is
  // compared once the program has the release.
  if (buttons_down_ != 0)
    close_check_pending_ = true;
  else
    Compare_With_Before(popup_after_refusal_);
}

void Driver::Enter_Form() {
  const auto kind = static_cast<forms::ApplicationKind>(program_->Pick());
  const forms::ApplicationForm* form = forms::Form_For(kind);
  if (!form) Fail("a form opened for pick " + std::to_string(program_->Pick()));
  // Replaces the amount of the form before rather than adding to it: the old set must be gone by
  // now. After a first form of 3000 bytes, a second of 2000 must leave exactly baseline_ - 2000
  // free, not baseline_ - 5000.
  fields_booked_ = form->fields.size() * fields::Field_Record_Bytes;
  const std::size_t free = machine_->heap().Mem_Avail();
  if (free != baseline_ - fields_booked_)
    Fail("the form opened with " + std::to_string(baseline_ - free) +
         " bytes booked, not its field set of " + std::to_string(fields_booked_));
  model_.emplace(*form, insert_mode_);
  awaiting_erase_ = false;
  expect_ = Expect::Nothing;
  phase_ = Phase::Form;
  ++result_.counts["forms opened"];
}

// Back on the menu the field set must still be booked, byte for byte, and nothing besides it. A
// saved form's file is compared with the model at this point, before the model is dropped.
void Driver::Leave_Form(bool saved) {
  const std::size_t free = machine_->heap().Mem_Avail();
  if (free != baseline_ - fields_booked_)
    Fail("back on the main menu with " + std::to_string(baseline_ - free) +
         " bytes booked; the form's field set is " + std::to_string(fields_booked_));
  if (saved) {
    const std::string name = text::Cp437_To_Utf8(model_->File_Name());
    saved_[name] = model_->File_Content();
    // Reads the whole file in binary, so line ends are compared as they were written. A file that
    // cannot be opened reads as empty and is reported with 0 bytes if an answer was expected.
    const std::string on_disk = [&] {
      std::ifstream in(directory_ / name, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    if (on_disk != saved_[name])
      Fail("the file " + name + " does not hold the answers typed (" +
           std::to_string(on_disk.size()) + " bytes, " + std::to_string(saved_[name].size()) +
           " expected)");
    ++result_.counts["files saved"];
  } else {
    ++result_.counts["forms left"];
  }
  // Must be read before the model is reset, since the next form starts with this state.
  insert_mode_ = model_->Insert_Mode();
  model_.reset();
  expect_ = Expect::Nothing;
  awaiting_erase_ = false;
  phase_ = Phase::Menu;
}

// One wait may bring several codes: the release of a held button delivers the button's code and
// then the keys typed meanwhile. They are applied in that order, and expect_ ends up saying which
// change of screen Observe must find.
void Driver::Apply_Form_Codes() {
  for (const ReadCode& rc : pending_) {
    // A code queued behind one that ends the form could not have been read by the form, so the
    // batch itself would be wrong.
    if (expect_ == Expect::Saved || expect_ == Expect::Left)
      Fail("a key was read after the form ended");
    if (awaiting_erase_) {
      // The answer is a single key, whichever it is. It goes to Erase_Answer and not to Key, so a
      // y typed here does not land in a field.
      awaiting_erase_ = false;
      if (rc.code == 'y' || rc.code == 'Y') ++result_.counts["erase all confirmed"];
      model_->Erase_Answer(rc.code);
      continue;
    }
    switch (model_->Key(rc.code, rc.extended)) {
      case FormOutcome::Stays:
        break;
      case FormOutcome::Opens_Help:
        expect_ = Expect::Help_Box;
        break;
      case FormOutcome::Asks_Erase:
        awaiting_erase_ = true;
        break;
      case FormOutcome::Saves:
        expect_ = Expect::Saved;
        break;
      case FormOutcome::Save_Refused:
        expect_ = Expect::Refused_Box;
        break;
      case FormOutcome::Leaves:
        expect_ = Expect::Left;
        break;
    }
  }
  pending_.clear();
}

void Driver::Compare_With_Before(bool outside_fields_only) {
  const Look now = Take_Look();
  const std::string opened = " (opened by " + popup_opened_by_ + ")";
  for (int y = 1; y <= 25; ++y) {
    // After a refusal row 24 shows the help text of field 1 in place of the earlier field's.
    // Check_Form verifies that row.
    if (outside_fields_only && y == 24) continue;
    for (int x = 1; x <= 80; ++x) {
      if (outside_fields_only) {
        bool in_field = false;
        for (const ModelField& f : model_->Fields())
          in_field = in_field || (y == f.row && x >= f.column && x < f.column + f.width);
        // Field cells may change colour as the current field moves to 1. Check_Form compares them
        // cell by cell with the model, so nothing is lost by leaving them out here.
        if (in_field) continue;
      }
      // Turns 1-based x, y into the offset of the character byte: x 3, y 2 gives (80 + 2) * 2 =
      // 164, and the attribute is at 165.
      const std::size_t at = static_cast<std::size_t>(((y - 1) * 80 + x - 1) * 2);
      if (now.page[at] != popup_under_.page[at] || now.page[at + 1] != popup_under_.page[at + 1])
        Fail("the pop-up left cell " + std::to_string(x) + "," + std::to_string(y) + " changed" +
             opened);
    }
  }
  if (!outside_fields_only && (now.column != popup_under_.column || now.row != popup_under_.row ||
                               now.start != popup_under_.start || now.end != popup_under_.end))
    Fail("the pop-up did not put the cursor back" + opened);
  if (now.pointer != popup_under_.pointer)
    Fail(std::string("the pop-up left the pointer ") + (now.pointer ? "shown" : "hidden") + opened);
}

// text must hold at least 80 CP437 bytes, since the loop reads text[0] to text[79] without looking
// at its size. Only the characters are compared, not the colours.
void Driver::Check_Status_Line(std::string_view text, const char* screen) {
  const pc::Video::Page& page = machine_->video().Text_Page();
  for (int x = 0; x < 80; ++x)
    if (page[static_cast<std::size_t>((24 * 80 + x) * 2)] != static_cast<std::uint8_t>(text[x]))
      Fail(std::string("the ") + screen + "'s status line is not on row 25 (column " +
           std::to_string(x + 1) + ")");
}

void Driver::Check_Menu() {
  // 14 + 1 + 65 characters fill the 80 columns exactly. The bar goes through _cp437 because it
  // must be one byte; in UTF-8 it would be three and shift the rest of the line.
  static const std::string status =
      "   F1  HELP   " + "│"_cp437 +
      "         Slap Enter Over Your Choice to Fill Out An App          ";
  Check_Status_Line(status, "main menu");
}

// Compares the real editor with the model twice over: first its field table, then what is on the
// screen. The table is checked before the cells of the same field, so wrong text is reported as
// such and not as a drawing fault.
void Driver::Check_Form() {
  const FormModel& m = *model_;
  const fields::FieldTable& table = program_->Field_Editor().Table(2);
  if (table.fields.size() != m.Fields().size()) Fail("the form's field set has the wrong size");
  const pc::Video& video = machine_->video();
  const pc::Video::Page& page = video.Text_Page();
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    const fields::InputField& real = table.fields[i];
    const ModelField& f = m.Fields()[i];
    const std::string id = "field " + std::to_string(i + 1);
    if (real.text.size() > real.mask.size())
      Fail(id + " holds " + std::to_string(real.text.size()) + " characters in a width of " +
           std::to_string(real.mask.size()));
    if (real.text != f.text)
      Fail(id + " holds \"" + text::Cp437_To_Utf8(real.text) + "\", the keys gave \"" +
           text::Cp437_To_Utf8(f.text) + "\" after " + last_step_);
    if (real.Cursor_Pos != f.pos)
      Fail(id + " has its cursor at " + std::to_string(real.Cursor_Pos) + ", the keys gave " +
           std::to_string(f.pos) + " after " + last_step_);
    // i counts from 0 and Current() from 1, hence the + 1. Exactly one field may have the current
    // colour.
    const std::uint8_t attr = static_cast<int>(i) + 1 == m.Current() ? Current_Attr : Other_Attr;
    for (int c = 0; c < f.width; ++c) {
      const std::size_t at = static_cast<std::size_t>(((f.row - 1) * 80 + f.column - 1 + c) * 2);
      // Cells past the text must show Pad. With width 10 and text "abc", cells 0-2 hold the
      // letters and cells 3-9 the pad, so remains of a deleted character are found.
      const std::uint8_t want =
          c < static_cast<int>(f.text.size()) ? static_cast<std::uint8_t>(f.text[c]) : Pad;
      if (page[at] != want || page[at + 1] != attr)
        Fail(id + " is not drawn as it holds (column " + std::to_string(c + 1) + ") after " +
             last_step_);
    }
  }
  if (table.Current_Field != m.Current())
    Fail("field " + std::to_string(table.Current_Field) + " is current, the keys gave " +
         std::to_string(m.Current()) + " after " + last_step_);
  static const std::string status = "[ESC] QUiT TO MAiN  [F1] HELP  [F10] SAVE " + "│"_cp437 +
                                    "    Press F1 to see Editing Keys     ";
  Check_Status_Line(status, "form");
  if (table.Insert_Mode != m.Insert_Mode()) Fail("the insert state differs after " + last_step_);
  const ModelField& cur = m.Fields()[static_cast<std::size_t>(m.Current() - 1)];
  // Both column and pos count from 1 and the video's cursor from 0, so two are taken off: a field
  // at column 10 with pos 1 puts the cursor at 9, which is screen column 10.
  if (video.Cursor_Col() != cur.column - 2 + cur.pos || video.Cursor_Row() != cur.row - 1)
    Fail("the cursor is not on the current field's position after " + last_step_);
  // Two lines at the bottom of the cell stand for insert, the full cell for overwrite. Any third
  // shape fails in either state.
  const bool underline = video.Cursor_Start() == 6 && video.Cursor_End() == 7;
  const bool block = video.Cursor_Start() == 0 && video.Cursor_End() == 7;
  if (m.Insert_Mode() ? !underline : !block)
    Fail("the cursor's shape does not show the insert state after " + last_step_);
  // Row 24: the confirmation line, or the current field's help text.
  std::string row24;
  int from = 1;
  if (awaiting_erase_) {
    row24 = std::string(20, ' ') + "Erase all entries!  Are you sure? (Y/N)" + std::string(21, ' ');
  } else {
    row24 = std::string(m.Form().fields[static_cast<std::size_t>(m.Current() - 1)].help);
    // The 1-based column at which a centred text starts: 40 characters give 20, so the text covers
    // columns 20 to 59. An odd remainder is rounded down. Only the text's own cells are compared,
    // not the rest of the row.
    from = (80 - static_cast<int>(row24.size())) / 2;
  }
  for (std::size_t c = 0; c < row24.size(); ++c) {
    const std::size_t at = static_cast<std::size_t>((23 * 80 + from - 1 + static_cast<int>(c)) * 2);
    if (page[at] != static_cast<std::uint8_t>(row24[c]) || page[at + 1] != Help_Attr)
      Fail(std::string(awaiting_erase_ ? "the confirmation line" : "the help text") +
           " is not on row 24 after " + last_step_);
  }
}

// ---- Acting ----------------------------------------------------------------------------------

void Driver::Emit(const Step& step) {
  last_step_ = Describe(step);
  shown_.push_back(std::to_string(result_.events_run + 1) + " " + last_step_);
  if (static_cast<int>(shown_.size()) > options_.steps_shown) shown_.pop_front();
  ++result_.events_run;
  // Taken from the phase before the program reads the step. Keys sent to the menu or a pop-up are
  // not queued, since the model knows only the form.
  const bool form_reads = phase_ == Phase::Form;

  const auto recentred = [this] {
    base_column_ = pointer_column_;
    base_row_ = pointer_row_;
  };
  // Where the program finds its pointer against the centre, as a direction.
  const auto moved = [this, form_reads, &recentred] {
    // Moves give no direction while a button is down, so the pointer's place is recorded but the
    // base stays where it was.
    if (!mouse_present_ || held_ || buttons_down_ != 0) return;
    // Rows win over columns, and one row is enough while columns need the threshold. From base
    // 41,13 a move to 60,12 is Up; a move to 42,13 is nothing and leaves the base, so going on to
    // 43,13 then makes two columns and counts as Right.
    const int rows = pointer_row_ - base_row_, columns = pointer_column_ - base_column_;
    std::optional<screen::KeyCode> direction;
    if (rows != 0)
      direction = rows < 0 ? code::Mouse_Up : code::Mouse_Down;
    else if (columns <= -Menu_Mouse_Threshold)
      direction = code::Mouse_Left;
    else if (columns >= Menu_Mouse_Threshold)
      direction = code::Mouse_Right;
    if (!direction) return;
    recentred();
    if (form_reads) pending_.push_back({*direction, true});
  };
  if (const auto* k = std::get_if<KeyStep>(&step)) {
    script_->Key(k->word, k->shift);
    recentred();
    if (form_reads) {
      // A word the keyboard service drops gives no code and queues nothing. While a button is held
      // the code goes to held_keys_, because the form reads it only after the button's own.
      if (auto rc = Code_Of_Word(k->word)) (held_ ? held_keys_ : pending_).push_back(*rc);
    }
  } else if (const auto* m = std::get_if<MoveStep>(&step)) {
    script_->Mouse_To(m->column, m->row);
    pointer_column_ = m->column;
    pointer_row_ = m->row;
    moved();
  } else if (const auto* b = std::get_if<ButtonStep>(&step)) {
    // Left, right and middle are 0, 1 and 2, so the middle button counts only on a mouse with
    // three.
    const bool usable = mouse_present_ && static_cast<int>(b->button) < buttons_;
    const auto bit = static_cast<std::uint8_t>(1 << static_cast<int>(b->button));
    if (b->down) {
      script_->Mouse_Press(b->button);
      if (usable) {
        // A press puts the program's pointer where the terminal's is, away from the centre.
        base_column_ = 40;
        base_row_ = 13;
        // The middle button has no code of its own, but the jump away from the centre can read as
        // a move: with the terminal's pointer at 43,13 the distance is 3 columns, thus Right. This
        // must come before the button's bit is set, since moved() gives nothing while a button is
        // down.
        if (b->button == MouseButton::Middle) moved();
      }
      // Only the first button pressed in a form is waited for; a second one pressed meanwhile does
      // not replace it.
      if (form_reads && mouse_present_ && !held_ && b->button != MouseButton::Middle)
        held_ = b->button;
      buttons_down_ |= bit;
    } else {
      script_->Mouse_Release(b->button);
      // After a button's code the program puts its pointer back in the centre.
      if (usable && b->button != MouseButton::Middle) recentred();
      buttons_down_ &= static_cast<std::uint8_t>(~bit);
      if (held_ && *held_ == b->button) {
        pending_.push_back(
            {b->button == MouseButton::Right ? code::Mouse_Right_Button : code::Mouse_Left_Button,
             true});
        // The button's code has gone in just above, so the held keys follow it in the order they
        // were typed.
        pending_.insert(pending_.end(), held_keys_.begin(), held_keys_.end());
        held_keys_.clear();
        held_.reset();
      }
    }
  } else {
    script_->Pause_Ms(std::get<PauseStep>(step).ms);
  }
}

pc::KeyWord Driver::Random_Word() {
  for (;;) {
    // The second byte is 0 half the time and 0xE0 in another 15 of 100, the two values with which
    // the BIOS marks extended keys; the rest are random. The braces fix the order of the draws,
    // left to right, so the stream repeats.
    pc::KeyWord w{static_cast<std::uint8_t>(Between(0, 255)),
                  static_cast<std::uint8_t>(Chance(0.5)   ? 0
                                            : Chance(0.3) ? 0xE0
                                                          : Between(0, 255))};
    // Alt-X's code ends the program on the main menu; only the driver chooses when.
    if (auto rc = Code_Of_Word(w); rc && rc->code == code::Alt_X) continue;
    return w;
  }
}

std::uint8_t Driver::Random_Character(bool in_handle) {
  const int pick = Between(0, 99);
  // In the handle, 8 of 100 characters come from this list, to make names the file system refuses
  // and so bring up the error box. The other draws go on to the ranges below.
  if (in_handle && pick < 8)
    return static_cast<std::uint8_t>(One_Of<char>({'?', '*', '/', ':', '|', '"', '<', '\\', ' '}));
  if (pick < 70) return static_cast<std::uint8_t>(Between(32, 126));
  // Typed characters above 127 can have the same number as an extended key's code, which is 128
  // plus the scan code. 250 is also Pad: typed, it looks like an empty cell, and only the text and
  // the cursor position tell them apart.
  if (pick < 80) return One_Of<std::uint8_t>({255, 250, 224, 196, 187, 173, 158, 127, 32});
  return static_cast<std::uint8_t>(Between(128, 255));
}

void Driver::Click(MouseButton button, int column, int row) {
  // Three steps for three waits. This only queues them, so the caller must send the first, or the
  // program would be left with nothing to read in this wait.
  Plan({MoveStep{column, row}, ButtonStep{button, true}, ButtonStep{button, false}});
}

void Driver::Click_Anywhere(MouseButton button) {
  // One draw after the other: the order of a call's arguments is not fixed, and the stream
  // must be the same in every build.
  const int column = Between(1, 80);
  const int row = Between(1, 25);
  Click(button, column, row);
}

// Sends exactly one step. Cases either emit it at once or fill plan_, and then the lines at the
// end send the plan's first step; the remaining steps are sent by On_Wait.
void Driver::Choose_Menu_Step() {
  static const std::vector<pc::KeyWord> moves = {keys::Up,   keys::Down,  keys::Home, keys::End,
                                                 keys::Esc,  keys::Space, keys::Left, keys::Right,
                                                 keys::PgUp, keys::PgDn,  keys::Tab,  keys::F(5)};
  static const std::vector<pc::KeyWord> hot = {keys::F(1), keys::Alt('a'), keys::Alt('n'),
                                               keys::Alt('r')};
  switch (Weighted({25, 8, 14, 8, 8, 12, 5, 3, 5, 2})) {
    case 0:
      Emit(KeyStep{One_Of(moves)});
      break;
    case 1:
      Emit(KeyStep{keys::Enter});
      break;
    case 2:
      Emit(KeyStep{One_Of(hot)});
      break;
    case 3: {
      std::uint8_t c = Random_Character(false);
      if (c == code::Alt_X) c = 'x';  // the same code as Alt-X
      Emit(KeyStep{keys::Typed(c)});
      break;
    }
    case 4:
      Emit(KeyStep{Random_Word()});
      break;
    case 5:
      Emit(MoveStep{Between(1, 80), Between(1, 25)});
      break;
    case 6:
      Click_Anywhere(MouseButton::Left);
      break;
    case 7:
      Click_Anywhere(MouseButton::Right);
      break;
    case 8:
      Emit(PauseStep{Chance(0.9) ? Between(1, 2000) : Between(2000, 600000)});
      break;
    default:
      // A press held for a while and dragged before the release. If the press already opens
      // something, On_Wait drops the pause and the move and sends only the release.
      Plan({ButtonStep{MouseButton::Left, true}, PauseStep{Between(10, 900)},
            MoveStep{Between(1, 80), Between(1, 25)}, ButtonStep{MouseButton::Left, false}});
      break;
  }
  if (!plan_.empty()) {
    const Step s = plan_.front();
    plan_.pop_front();
    Emit(s);
  }
}

// Chooses by weight among typing, moving, editing and the ways out of a form. Those that end it or
// open a box are kept rare, so that a form usually collects a good deal of text before it closes.
void Driver::Choose_Form_Step() {
  static const std::vector<pc::KeyWord> navigation = {
      keys::Tab,  keys::Shift_Tab, keys::Enter,     keys::Up,
      keys::Down, keys::Ctrl_Left, keys::Ctrl_Right};
  static const std::vector<pc::KeyWord> editing = {
      keys::Left, keys::Right, keys::Home, keys::End, keys::Del, keys::BackSpace, keys::Ins};
  static const std::vector<pc::KeyWord> idle = {
      keys::F(2),      keys::F(5),      keys::F(9),     keys::PgUp,     keys::PgDn,
      keys::Alt('x'),  keys::Alt('a'),  keys::Alt('n'), keys::Alt('r'), keys::F11,
      keys::Ctrl_PgDn, keys::Ctrl_F(5), keys::Alt_F(5)};
  static const std::vector<pc::KeyWord> erase_answers = {keys::Typed('y'), keys::Typed('Y'),
                                                         keys::Typed('n'), keys::Esc, keys::Enter};
  const FormModel& m = *model_;
  if (awaiting_erase_) {
    if (Chance(0.8))
      Emit(KeyStep{Chance(0.4) ? One_Of(erase_answers) : Random_Word()});
    else
      Click_Anywhere(MouseButton::Left);
  } else {
    // Field 1 is the handle, from which the file's name is made. F10 gets three times the weight
    // once it holds something, so most saves are tried with a name.
    const bool has_handle = !m.Fields()[0].text.empty();
    switch (Weighted({30, 15, 15, 2, 1, 2, has_handle ? 3 : 1, 1, 4, 3, 1, 5, 3, 2, 2, 1})) {
      case 0: {
        const int n = Between(1, 12);
        // The current field is looked up while the burst is planned, before any of its characters
        // has been read.
        for (int i = 0; i < n; ++i)
          plan_.push_back(KeyStep{keys::Typed(Random_Character(m.Current() == 1))});
        break;
      }
      case 1:
        Emit(KeyStep{One_Of(navigation)});
        break;
      case 2:
        Emit(KeyStep{One_Of(editing)});
        break;
      case 3:
        Emit(KeyStep{keys::Alt('d')});
        break;
      case 4:
        Emit(KeyStep{keys::Alt('e')});
        break;
      case 5:
        Emit(KeyStep{keys::F(1)});
        break;
      case 6:
        Emit(KeyStep{keys::F(10)});
        break;
      case 7:
        if (Chance(0.7))
          Emit(KeyStep{keys::Esc});
        else
          Click_Anywhere(MouseButton::Right);
        break;
      case 8:
        Emit(KeyStep{One_Of(idle)});
        break;
      case 9:
        Emit(KeyStep{Random_Word()});
        break;
      case 10:
        Emit(KeyStep{keys::Ctrl(static_cast<char>(Between('a', 'z')))});
        break;
      case 11:
        Emit(MoveStep{Between(1, 80), Between(1, 25)});
        break;
      case 12:
        // Without a third button the middle one is not chosen here, and the click falls to the
        // left.
        Click_Anywhere(Chance(0.9) || buttons_ < 3 ? MouseButton::Left : MouseButton::Middle);
        break;
      case 13: {
        // The left button held while keys arrive: the keys are read after the button.
        static const std::vector<pc::KeyWord> held_keys = {
            keys::Tab, keys::BackSpace, keys::Left, keys::Right,   keys::Home,
            keys::End, keys::Del,       keys::Ins,  keys::Alt('d')};
        plan_.push_back(ButtonStep{MouseButton::Left, true});
        const int n = Between(1, 8);
        for (int i = 0; i < n; ++i) {
          if (Chance(0.3)) plan_.push_back(MoveStep{Between(1, 80), Between(1, 25)});
          if (Chance(0.5)) {
            plan_.push_back(KeyStep{One_Of(held_keys)});
          } else {
            std::uint8_t c = Random_Character(false);
            // Keys held back behind the button arrive in one batch with its code. One that ended
            // the form or opened a box would leave the rest of the batch to be read elsewhere, and
            // Apply_Form_Codes could not follow that.
            if (c == code::F1 || c == code::F10) c = 'h';  // those end or leave the form
            plan_.push_back(KeyStep{keys::Typed(c)});
          }
        }
        plan_.push_back(ButtonStep{MouseButton::Left, false});
        break;
      }
      case 14:
        Emit(PauseStep{Between(1, 5000)});
        break;
      default:
        // A long string typed into the current field, far past its width.
        for (int i = 0; i < 90; ++i)
          plan_.push_back(KeyStep{keys::Typed(static_cast<std::uint8_t>(Between(33, 126)))});
        break;
    }
  }
  if (!plan_.empty()) {
    const Step s = plan_.front();
    plan_.pop_front();
    Emit(s);
  }
}

// Picks a cell worth pointing at, mostly inside the rectangle of cells that differ from the screen
// under the pop-up. It needs no knowledge of which box is open.
std::pair<int, int> Driver::Popup_Target() {
  // The cells the pop-up changed: its frame, shadow and contents.
  const pc::Video::Page& now = machine_->video().Text_Page();
  // Starts inside out, so the first changed cell sets all four edges. If no cell differs, x2 stays
  // 0 and the target is taken from the whole screen.
  int x1 = 81, y1 = 26, x2 = 0, y2 = 0;
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) {
      const std::size_t at = static_cast<std::size_t>(((y - 1) * 80 + x - 1) * 2);
      if (now[at] != popup_under_.page[at] || now[at + 1] != popup_under_.page[at + 1]) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
      }
    }
  if (x2 == 0 || Chance(0.2)) return {Between(1, 80), Between(1, 25)};
  switch (Between(0, 6)) {
    case 0:  // the top line: the close mark, the title, the zoom mark
      // Each mark on the line is taken with one chance in two, so the one on the right is reached
      // as well. If none is taken, any column of the line will do.
      for (int x = x1; x <= x2; ++x)
        if (now[static_cast<std::size_t>(((y1 - 1) * 80 + x - 1) * 2)] == 254 && Chance(0.5))
          return {x, y1};
      return {Between(x1, x2), y1};
    case 1:  // the lower right corner, above and left of the shadow
      return {std::max(x1, x2 - Between(0, 2)), std::max(y1, y2 - Between(0, 1))};
    case 2:  // the right column: the vertical scroll bar
      // The last three columns, since the shadow is part of the changed area: with x2 at 50 the
      // choice is 48, 49 or 50. The max keeps the target inside a very narrow area.
      return {std::max(x1, x2 - Between(0, 2)), Between(y1, y2)};
    case 3:  // the bottom row: the horizontal scroll bar
      return {Between(x1, x2), std::max(y1, y2 - Between(0, 1))};
    case 4:  // the row of the push button
      return {Between(x1, x2), std::max(y1, y2 - Between(1, 3))};
    default:
      return {Between(x1, x2), Between(y1, y2)};
  }
}

void Driver::Choose_Popup_Step() {
  // Counts choices, not steps: a drag of twelve steps costs one. A budget of 1 allows one free
  // choice, and from the next one on the pop-up is being closed.
  if (popup_budget_-- <= 0) {
    Choose_Closing_Step();
    return;
  }
  static const std::vector<pc::KeyWord> browse = {
      keys::Up,        keys::Down,     keys::Left,   keys::Right,     keys::PgUp,
      keys::PgDn,      keys::Home,     keys::End,    keys::Ctrl_PgUp, keys::Ctrl_PgDn,
      keys::Ctrl_Home, keys::Ctrl_End, keys::Tab,    keys::Shift_Tab, keys::Space,
      keys::Ctrl_F(5), keys::Alt_F(5), keys::F(5),   keys::Enter,     keys::F(10),
      keys::Esc,       keys::Alt_Home, keys::Alt_Up, keys::Ctrl_Left, keys::Ctrl_Right};
  switch (Weighted({30, 6, 6, 8, 12, 12, 5, 5, 4, 2, 1, 4})) {
    case 0: {
      pc::KeyWord w = One_Of(browse);
      // Esc and the keys that end a box are rarer than the rest.
      if ((w == keys::Esc || w == keys::Enter || w == keys::F(10)) && Chance(0.7)) w = keys::Down;
      Emit(KeyStep{w, static_cast<std::uint8_t>(Chance(0.1) ? pc::shift::Left_Shift : 0)});
      break;
    }
    case 1:
      Emit(KeyStep{keys::Typed(
          static_cast<std::uint8_t>(One_Of<char>({'o', 'O', 'c', 'y', 'n', 'a', '1'})))});
      break;
    case 2:
      Emit(KeyStep{keys::Typed(Random_Character(false))});
      break;
    case 3:
      Emit(KeyStep{Random_Word(), static_cast<std::uint8_t>(Chance(0.2) ? Between(0, 15) : 0)});
      break;
    case 4: {
      const auto [x, y] = Popup_Target();
      Emit(MoveStep{x, y});
      break;
    }
    case 5: {
      const auto [x, y] = Popup_Target();
      Click(Chance(0.85) ? MouseButton::Left : MouseButton::Right, x, y);
      break;
    }
    case 6: {  // a double click
      const auto [x, y] = Popup_Target();
      // The pause between the two clicks varies from 1 to 300 ms, so the second comes at very
      // different distances from the first.
      Plan({MoveStep{x, y}, ButtonStep{MouseButton::Left, true},
            ButtonStep{MouseButton::Left, false}, PauseStep{Between(1, 300)},
            ButtonStep{MouseButton::Left, true}, ButtonStep{MouseButton::Left, false}});
      break;
    }
    case 7: {  // a drag: the top line moves, the corner resizes
      const auto [x, y] = Popup_Target();
      plan_.push_back(MoveStep{x, y});
      plan_.push_back(ButtonStep{MouseButton::Left, true});
      const int n = Between(1, 10);
      for (int i = 0; i < n; ++i)
        plan_.push_back(MoveStep{std::clamp(x + Between(-30, 30), 1, 80),
                                 std::clamp(y + Between(-12, 12), 1, 25)});
      plan_.push_back(ButtonStep{MouseButton::Left, false});
      break;
    }
    case 8: {  // held on a scroll arrow: the event repeats
      const auto [x, y] = Popup_Target();
      plan_.push_back(MoveStep{x, y});
      plan_.push_back(ButtonStep{MouseButton::Left, true});
      const int n = Between(1, 20);
      for (int i = 0; i < n; ++i) plan_.push_back(PauseStep{Between(10, 200)});
      plan_.push_back(ButtonStep{MouseButton::Left, false});
      break;
    }
    case 9:  // two buttons at once
      Plan({ButtonStep{MouseButton::Left, true}, ButtonStep{MouseButton::Right, true},
            ButtonStep{MouseButton::Right, false}, ButtonStep{MouseButton::Left, false}});
      break;
    case 10:
      if (buttons_ == 3) {
        const auto [x, y] = Popup_Target();
        Click(MouseButton::Middle, x, y);
      } else {
        // The draw for a middle click is not lost on a two-button mouse: a short pause goes out
        // instead, so this wait still gets its step.
        Emit(PauseStep{Between(1, 100)});
      }
      break;
    default:
      Emit(PauseStep{Chance(0.9) ? Between(1, 1000) : Between(1000, 600000)});
      break;
  }
  if (!plan_.empty()) {
    const Step s = plan_.front();
    plan_.pop_front();
    Emit(s);
  }
}

// Takes the session down one layer for each visit: a pop-up first, then the form under it, then
// Alt-X on the menu. It relies on phase_ being fresh from Observe.
void Driver::Choose_Closing_Step() {
  switch (phase_) {
    case Phase::Menu:
      // Set before the key goes out, because the program may end while handling it and Run_Session
      // then judges the end by this flag.
      exit_sent_ = true;
      Emit(KeyStep{keys::Alt('x')});
      return;
    case Phase::Form:
      // An open erase question would take Esc as its answer and the form would stay, so it is
      // answered with n first and Esc follows at the next wait.
      Emit(KeyStep{awaiting_erase_ ? keys::Typed('n') : keys::Esc});
      return;
    default:
      break;
  }
  // A pop-up: Esc closes every one; other ways now and then, and the close mark last.
  ++closing_tries_;
  if (closing_tries_ > 200) Fail("the pop-up does not close (" + popup_opened_by_ + ")");
  // From the 21st try on, every third one (21, 24, 27 and so on) clicks on the box instead of
  // pressing a key. The move goes out now and the press and release stay in plan_.
  if (closing_tries_ > 20 && closing_tries_ % 3 == 0) {
    const auto [x, y] = Popup_Target();
    Click(MouseButton::Left, x, y);
    const Step s = plan_.front();
    plan_.pop_front();
    Emit(s);
    return;
  }
  // Esc in 80 of 100 tries, Enter and F10 in 10 each.
  Emit(KeyStep{Chance(0.8) ? keys::Esc : Chance(0.5) ? keys::Enter : keys::F(10)});
}

}  // namespace

// The program finds and writes its files in the current directory, so that is switched to the
// temporary one for the run. It belongs to the whole process: two soaks must not run at the same
// time in one process.
SoakResult Run_Soak(const SoakOptions& options) {
  test::TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  SoakResult result = Driver(options, dir.Path()).Run();
  std::filesystem::current_path(before);
  return result;
}

// Halves the range between a length that passes and one that fails, always with the same seed. For
// a failure at step 100 it tries 50, then 25 or 75, and so on, about seven runs. If no shorter run
// fails, shortest remains the original result.
ShrunkFailure Shrink(const SoakOptions& options, const SoakResult& failed) {
  ShrunkFailure shrunk{failed, failed};
  long passes = 0, fails = failed.failed_at;
  while (fails - passes > 1) {
    SoakOptions shorter = options;
    // Strictly between the two bounds, as they differ by at least 2 here; the range shrinks each
    // time and the loop ends.
    shorter.events = passes + (fails - passes) / 2;
    SoakResult r = Run_Soak(shorter);
    if (r.ok) {
      passes = shorter.events;
    } else {
      fails = shorter.events;
      // The shorter run's own message and last steps are kept. They may differ from the first
      // failure, since a shorter run also starts closing its session earlier.
      shrunk.shortest = std::move(r);
    }
  }
  // Replaced by the event limit that failed, because Describe prints it as the --events value to
  // run again. The run's own count can be different: it stops at the fault, and closing steps may
  // take it past the limit.
  shrunk.shortest.events_run = fails;
  return shrunk;
}

std::string Describe(const SoakOptions& options, const ShrunkFailure& shrunk) {
  std::ostringstream out;
  out << "soak failure with seed " << options.seed << " after step " << shrunk.first.failed_at
      << ": " << shrunk.first.failure << "\n"
      << "shortest failing prefix: " << shrunk.shortest.events_run
      << " steps: " << shrunk.shortest.failure << "\n"
      << "again: vkc_soak --seed " << options.seed << " --events " << shrunk.shortest.events_run
      << "\nits last steps:\n";
  for (const std::string& s : shrunk.shortest.last_steps) out << "  " << s << "\n";
  return out.str();
}

}  // namespace soak
