// Fault drills: each of the program's fatal stops on demand. When the program is started with the
// environment setting VKCAPPGEN_FAULT_DRILL naming a drill, F12 on the main menu runs it, so the
// terminal tests can see every fatal stop put the terminal back before its message is read.
#pragma once

#include <string_view>

#include "fields/field_editor.h"
#include "info/popup_window.h"
#include "pc/heap.h"

namespace shell {

inline constexpr const char* Fault_Drill_Setting = "VKCAPPGEN_FAULT_DRILL";

// The drills: "field-error-N" for the field editor's set-up errors N = 1, 2, 3, 4, 6, 9, 13 and
// 14, "window-size" and "window-memory" for the two pop-up window errors. Any other name does
// nothing.
void Run_Fault_Drill(std::string_view name, fields::FieldEditor& fields,
                     info::WindowServices& pop_ups, pc::Heap& heap);

}  // namespace shell
