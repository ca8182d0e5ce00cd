#include "frontend/core/sound/band_limited_step.h"

namespace frontend::core::step_math {

#if defined(__EMSCRIPTEN__)

namespace {

// In a web page, filled at run time: its 16 KiB would be a twentieth of what a visitor
// downloads. A place's taps come from a loop the compiler does not fold into data.
StepTable Build_Step_Table() {
  StepTable table{};
  for (std::size_t p = 0; p < table.size(); ++p)
    table[p] = Taps_For(static_cast<double>(p) / StepShape::Phases);
  return table;
}

}  // namespace

const StepTable& Step_Table() {
  static const StepTable table = Build_Step_Table();
  return table;
}

#else

namespace {

// Elsewhere, data in the program: its pages are read in only when sound plays, for less than
// making it would cost at that start.
constexpr StepTable Table = Make_Step_Table();

}  // namespace

const StepTable& Step_Table() {
  return Table;
}

#endif

}  // namespace frontend::core::step_math
