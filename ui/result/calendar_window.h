// ui::KalendWindow (`kalend`): the one-month date picker captioned "Data". It starts on the
// date of the variable dtfocus (today when that is empty or missing); a click on a date puts
// that date into the variable dfocus (not dtfocus) and closes the window. A window closed
// otherwise leaves dfocus as it was.
#pragma once

#include "ui/base/forms/frm.h"

class QCalendarWidget;

namespace ui {

inline constexpr std::string_view kKalendCaption = "Data";

class KalendWindow : public Frm {
 public:
  explicit KalendWindow(FormEnv env, QWidget* parent = nullptr);
  QCalendarWidget* kal;
};

// kalend: the window shown modally over the variables of `env`'s context.
void kalend(FormEnv env, QWidget* parent = nullptr);

}  // namespace ui
