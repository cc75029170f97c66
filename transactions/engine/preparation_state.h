// trans::PreparationState: the warehouse-preparation state of a sale (MG1FD) or a hand-over
// note (kind to: MG3FD) on the SQL back end, and the after-line step that keeps it true.
//
// - MG1_RDMAGOK(number, forced): the server routine mg1_rdmagok (mg3_rdmagok for to); true
//   when the call succeeded, its `rezult` begins with "ok" and its `ok` is not 0.
// - MG1_CLRETU(number): the state row's STATUS, MAGUSER and LOG emptied (a line saved into a
//   returned preparation document); MG1_CLMAGOK(number): its MAGOK false (a line saved into a
//   confirmed one).
// - after_line(): after a line of va or to was recorded, the document's state row read: a
//   returned document (STATUS "r") runs MG1_CLRETU, a confirmed one (MAGOK true) MG1_CLMAGOK.
//   Other kinds and documents without a state row change nothing.
// Every statement carries its values bound; a failed statement is an error value.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/decimal.h"
#include "runtime/value/value.h"
#include "transactions/document/document_state.h"

namespace trans {

// One statement with its values bound by position (server_exec over the engine's link).
using ServerStatement = std::function<rt::Result<rt::odbc::ExecResult>(
    const std::string& sql, const std::vector<rt::Value>& values)>;

class PreparationState {
 public:
  explicit PreparationState(ServerStatement exec) : exec_(std::move(exec)) {}

  rt::Result<bool> MG1_RDMAGOK(std::string_view fetr, const rt::Decimal& nrdo, bool forced);
  rt::Status MG1_CLRETU(std::string_view fetr, const rt::Decimal& nrdo);
  rt::Status MG1_CLMAGOK(std::string_view fetr, const rt::Decimal& nrdo);
  rt::Status after_line(const State& state);

 private:
  ServerStatement exec_;
};

}  // namespace trans
