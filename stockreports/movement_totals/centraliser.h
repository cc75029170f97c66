// stock::Centraliser: the module `total` without its window. It holds the figures the window
// shows (ENV, TOTALV, TSTATUS), the one-row cursor `total` its listing prints, and the period
// dialog's rules (ID_PERV, ID_DATAWH, ID_DATAV, ID_PV). The window binds to it and forwards its
// buttons.
//
// The period close and open need the operation right `ID_PERV`; with cloned data they are not
// offered at all. "Renunta" of the dialog writes nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "runtime/value/settings.h"
#include "stockreports/movement_totals/movement_totals.h"
#include "stockreports/movement_totals/period_close.h"

namespace stock {

inline constexpr std::string_view kTotalReport = "total";
inline constexpr std::string_view kTotalPrintMessage = "Listare centralizator..";

struct CentraliserDeps {
  rt::Session* session = nullptr;  // where the cursor `total` is made
  lib::Messages* messages = nullptr;
  MovementSource* source = nullptr;
  PeriodCloseTarget target;
  // passw_a for the operation ID_PERV; true when granted.
  std::function<bool()> period_right = {};
  // Called with the new closed date after a close or an open, so the session's entry sees it.
  std::function<void(rt::Date)> closed = {};
  rt::Date today;
  bool cloned = false;  // the figures come from local copies of the server's tables
};

class Centraliser {
 public:
  explicit Centraliser(CentraliserDeps deps);

  // ENV.
  rt::Status env();
  CentraliserFigures& figures() { return f_; }
  const CentraliserFigures& figures() const { return f_; }
  std::string caption() const { return centraliser_caption(f_); }
  // The read-only box of the closed date: the date and a hyphen, or nothing.
  std::string closed_box() const;
  const rt::Settings& settings() const { return d_.session->settings(); }
  // The period close and open are offered (not with cloned data).
  bool period_enabled() const { return !f_.clone; }

  // TOTALV(1): recalculation over dat1..dat2.
  rt::Status recalc();
  // TOTALV(2): the one-row cursor `total` (dt1, dt2 and every figure by its name) selected
  // for the listing.
  rt::Status listing_cursor();

  // ID_PERV: false when the right is refused or the period cannot change; otherwise the
  // dialog opens with `dialog_date()`.
  bool id_perv(PeriodAction action);
  PeriodAction action() const { return action_; }
  rt::Date dialog_date() const { return date_; }
  // ID_DATAWH: the value on entering the field.
  void id_datawh(rt::Date d) { remembered_ = d; }
  // ID_DATAV: the date the field keeps: the typed one when accepted, else the remembered one
  // after the refusal on the status line.
  rt::Date id_datav(rt::Date typed);
  // ID_PV: 1 "Start" closes or opens up to the dialog's date, 2 "Renunta" writes nothing.
  // False when the change failed (told).
  bool id_pv(int pb);

 private:
  CentraliserDeps d_;
  CentraliserFigures f_;
  PeriodAction action_ = PeriodAction::close;
  rt::Date date_, remembered_;
};

}  // namespace stock
