/*
 * Raises one chosen error by making the very call that triggers it. The name is compared with each
 * drill in turn, and a match first sets up what its error needs, such as an empty heap or a table
 * of five fields. An unknown name passes every test and changes nothing.
 */
#include "shell/fault_drill.h"

#include "info/boxes.h"

namespace shell {

void Run_Fault_Drill(std::string_view name, fields::FieldEditor& fields,
                     info::WindowServices& pop_ups, pc::Heap& heap) {
  // Each makes the call that its error is raised by, as a wrong caller would.
  if (name == "field-error-1") fields.Create_Fields(41);
  if (name == "field-error-2") {
    heap.Set_Free(0);
    fields.Create_Fields(13);
  }
  if (name == "field-error-3") fields.Add_Field(1, 0, 0, 0, 0, 1, 1);  // table 1 has no fields
  if (name == "field-error-4") {
    fields.Create_Fields(5);
    // 6 is one more than the five fields just created.
    fields.Add_Field(6, 0, 0, 0, 0, 1, 1);
  }
  if (name == "field-error-6") {
    fields.Create_Fields(5);
    fields.Add_Field(5, 9, 6, 4, 6, 81, 10);
  }
  if (name == "field-error-9") {
    fields.Create_Fields(5);
    fields.Add_Message(1, 81, 24, "help");
  }
  if (name == "field-error-13") fields.Activate_Table(3);
  if (name == "field-error-14") {
    fields.Activate_Table(0);
    fields.Set_Field_Colours(15, 1, 11, 0, 15, 0);
  }
  if (name == "window-size") {
    info::PopupWindow window(pop_ups);
    window.Set_Window_Size(10, 5, 11, 6, 1);
  }
  if (name == "window-memory") {
    // The heap is emptied before the box is shown, so its window finds no memory.
    heap.Set_Free(0);
    info::Show_About_Box(pop_ups);
  }
}

}  // namespace shell
