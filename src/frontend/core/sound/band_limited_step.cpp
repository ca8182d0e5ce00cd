#include "frontend/core/sound/band_limited_step.h"

namespace frontend::core::step_math {

namespace {

// Filled at run time: a place's taps made from a loop the compiler does not fold into data.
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

}  // namespace frontend::core::step_math
