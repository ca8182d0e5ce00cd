#include "shell/program.h"

#include "forms/application_form.h"
#include "forms/file_error.h"
#include "images/screen_images.h"
#include "info/boxes.h"
#include "info/text_viewer.h"
#include "pc/program_end.h"
#include "shell/cursor_shapes.h"
#include "shell/door_keys.h"
#include "shell/fault_drill.h"
#include "shell/intro.h"
#include "text/cp437.h"

namespace shell {

namespace {

constexpr screen::KeyCode Fault_Drill_Key = 140;  // F12

// A door's caller's keys for the viewer, while it is open.
class ViewerKeys {
 public:
  ViewerKeys(info::InputReader& input, bool door) : input_(input), door_(door) {
    if (door_) input_.Set_Stand_In(Door_Viewer_Event);
  }
  ~ViewerKeys() {
    if (door_) input_.Set_Stand_In(nullptr);
  }
  ViewerKeys(const ViewerKeys&) = delete;
  ViewerKeys& operator=(const ViewerKeys&) = delete;

 private:
  info::InputReader& input_;
  bool door_;
};

}  // namespace

// Members are built in the order the class declares them, not in the order listed here: places_
// must be filled before forms_ reads its upload_dir.
Program::Program(pc::Machine& machine, Places places)
    : machine_(machine),
      places_(std::move(places)),
      screen_(machine),
      console_(screen_),
      windows_(screen_, machine_.heap()),
      keys_(screen_, machine),
      menu_(screen_, windows_, keys_) {
  forms_.Set_Editor_Help([this] { info::Show_Editor_Help(pop_ups_); });
  forms_.Set_File_Error([this](std::string_view file, std::string_view reason) {
    info::Show_Message(pop_ups_, forms::File_Error_Title, forms::File_Error_Lines(file, reason));
  });
  forms_.Set_Saved([this](const std::filesystem::path& file) { saved_.Add(file); });
}

void Program::Set_Door(const DoorSession& session) {
  door_ = true;
  forms_.Set_Others_Files(forms::UploadFolder::Others::Keep);
  // A caller without a name gets no drafts set here, as there would be nothing to file them under.
  if (!session.caller.empty()) forms_.Set_Drafts(forms::Drafts(session.drafts_dir, session.caller));
}

void Program::Run() {
  Run_Intro({machine_, screen_, console_, font_, door_ ? Door_Keys_Line : ""});
  Main_Loop();
}

void Program::Main_Loop() {
  fields_.Create_Tables(2);
  // Set once, outside the loop, so that each later showing of the menu is handed the choice made
  // before.
  pick_ = 1;
  Setup_Main_Menu();
  console_.Clr_Scr();
  if (door_) {
    keys_.Set_Stand_In([this](screen::KeyCode typed) {
      return Door_Key(fields_.HotkeyContext() == 1 ? KeyPlace::Main_Menu : KeyPlace::Form, typed);
    });
  }
  for (;;) {
    // The form runner shares fields_ and keys_ with the menu, so every pass selects table 1 and
    // sets the hook afresh.
    fields_.Activate_Table(1);
    keys_.Set_Key_Hook([this](screen::KeyCode& key) { Main_Hotkeys(key); });
    Show_Main_Backdrop();
    Write_Status_Line();
    menu_.Show_Menu(main_menu_, false, pick_, code_);
    // The topic number is cast straight to the kind, so the order of topics in Setup_Main_Menu
    // must match the values of ApplicationKind.
    Run_Pick(static_cast<ApplicationKind>(pick_));
  }
}

void Program::Setup_Main_Menu() {
  menu_.Reset_Menu(main_menu_);
  main_menu_.Set_Topic(1, "CODER    - Apply as a ZyNTH Coder");
  main_menu_.Set_Topic(2, "COURiER  - Apply as a VaRKuLoN Courier");
  main_menu_.Set_Topic(3, "MEMBER   - Apply as a MaLeFiK Member");
  main_menu_.Set_Topic(4, "PAY SiTE - Apply to VKC as a Pay Site");
  main_menu_.Set_Topic(5, "DiSTRO   - Apply to VKC as a Distro");
  main_menu_.Set_Topic(6, "HQ BOARD - Apply to VKC as a HQ Board");
  main_menu_.TopicCount = 6;
  main_menu_.TopicsPerRow = 1;
  main_menu_.KeyPrefix = menu::No_Prefix;
  main_menu_.Column = 22;
  main_menu_.Row = 18;
  main_menu_.FrameStyle = 0;
  main_menu_.BarFore = 15;
  main_menu_.BarBack = 1;
  main_menu_.TextFore = 7;
  main_menu_.TextBack = 0;
  main_menu_.MarkFore = 11;
  main_menu_.SideGap = 0;
  // Main_Loop acts on pick_ after every return of Show_Menu without looking at code_, so the menu
  // must not return without a choice.
  main_menu_.EscLeaves = false;
}

void Program::Show_Main_Backdrop() {
  console_.Clr_Scr();
  screen_.Show_Image(images::MainBackdrop);
}

// The three pieces fill row 25 exactly: 14 columns, the bar in column 15, then 65 columns from 16
// to 80.
void Program::Write_Status_Line() {
  screen_.Put_Text(1, 25, 11, 3, "   F1  HELP   ");
  screen_.Put_Text(15, 25, 0, 3, "│"_cp437);
  screen_.Put_Text(16, 25, 11, 3,
                   "         Slap Enter Over Your Choice to Fill Out An App          ");
}

void Program::Main_Hotkeys(screen::KeyCode& key) {
  if (fields_.HotkeyContext() != 1) return;
  if (key == screen::key::F1) info::Show_Main_Help(pop_ups_);
  if (key == screen::key::Alt_X) Exit_Program();
  if (key == screen::key::Alt_A) info::Show_About_Box(pop_ups_);
  if (key == screen::key::Alt_N || key == screen::key::Alt_R) {
    const ViewerKeys viewer_keys(input_, door_);
    if (key == screen::key::Alt_N) info::Show_News(pop_ups_, places_.text_dir.string());
    if (key == screen::key::Alt_R) info::Show_Rules(pop_ups_, places_.text_dir.string());
  }
  if (key == Fault_Drill_Key && !fault_drill_.empty())
    Run_Fault_Drill(fault_drill_, fields_, pop_ups_, machine_.heap());
}

void Program::Run_Pick(ApplicationKind kind) {
  if (const forms::ApplicationForm* form = forms::Form_For(kind)) forms_.Run_Form(*form);
  // The pay site has no form: a box says so.
  if (kind == ApplicationKind::PaySite) info::Show_Non_Fatal_Error(pop_ups_);
}

void Program::Exit_Program() {
  console_.Clr_Scr();
  // The program's own font is given up before the exit picture is drawn; the cursor then goes to
  // row 15, where later output continues.
  font_.Select_Font("system");
  screen_.Show_Image(images::ExitScreen);
  screen_.Move_Cursor(1, 15);
  Cursor_On(screen_);
  pc::End_Program(0);
}

}  // namespace shell
