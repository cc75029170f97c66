// The confirmation of of2_'s issue detail window, apart from the window: the rules of the
// split's editor and of its view model name some of their types alike, so the window and the
// confirmation are built in separate units.
//
// - IssueLookupFacts: the stock, total stock and article groups the confirmation reads,
//   through the window's look-ups over its environment's aliases (both paths).
// - of2_detok: the confirmation questions of the modal window's path (by the source's kind)
//   over the window's totals; the hidden check of "addfsd1".
// - of2_adauga: the window's "\<Adauga": a new document whose number is already used is refused
//   ("Document deja existent.", the next number proposed); otherwise the questions, and when
//   they pass the lines page's detaliiadd is set and the window released.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/passwords/operation_passwords.h"
#include "flows/autoissue/cout_det_rows.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "transactions/document_writer/numbering.h"

namespace flows {
class CoutDetFacts;
}

namespace ui {

std::unique_ptr<flows::CoutDetFacts> issue_lookup_facts(const flows::CoutDetLookup& lookup);

struct Of2DetokInput {
  bool prvfix = false;
  int stnegw = 1;
  std::string client;
  std::string source_kind;  // the source document's kind ("cc", "re", ...)
  rt::Decimal rad_glob;     // the document's minimum global margin
};

struct Of2Totals {
  rt::Decimal v_admediu, v_total;
};

bool of2_detok(rt::Session& session, lib::Messages& messages, data::OperationPasswords& passwords,
               const flows::CoutDetLookup& lookup, const Of2DetokInput& input,
               const Of2Totals& totals);

struct Of2AddSteps {
  trans::Numbering& numbering;
  const trans::State& state;
  std::function<Of2Totals()> c_tot = {};  // the window's totals taken
  std::function<bool()> doccurent = {};   // the lines go to the document shown
  std::function<void()> release = {};     // the window released
  std::function<void()> redraw = {};      // the transaction window shown again
  std::function<void(bool)> set_detaliiadd = {};
};

bool of2_adauga(rt::Session& session, lib::Messages& messages, data::OperationPasswords& passwords,
                const flows::CoutDetLookup& lookup, const Of2DetokInput& input,
                const Of2AddSteps& steps);

}  // namespace ui
