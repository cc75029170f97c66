// The confirmation steps of the docked issue detail window, apart from the window: the rules
// of the split's editor and of its view model name some of their types alike, so the window
// and the confirmation are built in separate units.
//
// - dout_adauga: the window's "\<Adauga" (the document recorded; then the window hidden, its
//   environments closed, the work tables closed and the focus on "\<Listare").
// - dout_detok: the confirmation questions over the window's totals, its stock and groups read
//   through the window's look-ups.
#pragma once

#include <functional>
#include <string>

#include "data/passwords/operation_passwords.h"
#include "flows/autoissue/cout_det_rows.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace ui_tr {

struct DoutAddSteps {
  std::function<bool()> record;
  std::function<void()> hide, close_environments, trautclose, focus_listare;
};
bool dout_adauga(const DoutAddSteps& steps);

struct DoutDetokInput {
  bool prvfix = false;
  int stnegw = 1;
  std::string client;
  rt::Decimal v_admediu, v_total;
};
bool dout_detok(rt::Session& session, lib::Messages& messages, data::OperationPasswords& passwords,
                const flows::CoutDetLookup& lookup, const DoutDetokInput& input);

}  // namespace ui_tr
