/*
 * Picks the constant form for a menu kind; the result points to data that lasts as long as the
 * program, or is null without a form.
 */
#include "forms/application_form.h"

namespace forms {

const ApplicationForm* Form_For(ApplicationKind kind) {
  switch (kind) {
    case ApplicationKind::Coder:
      return &CoderForm;
    case ApplicationKind::Courier:
      return &CourierForm;
    case ApplicationKind::Member:
      return &MemberForm;
    case ApplicationKind::Distro:
      return &DistroForm;
    case ApplicationKind::HqBoard:
      return &HqBoardForm;
    case ApplicationKind::PaySite:
      break;
  }
  return nullptr;
}

}  // namespace forms
