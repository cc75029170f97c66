// frm_detsold: the client-balance detail window of one balance source beside a sale, and the
// balance refresh it reaches (clsdrefr of the client balances, with the sources' mode
// bpx.mode).
//
// refresh() sets the sources' mode to 1 for the first window or 2 for the second (`slave`),
// refreshes the shown client's balance (clsdrefr "ds1" with `ccod`), puts the mode back on
// every path, and shows the amounts of the client's balance row (all 0 when it has none). A
// failed refresh keeps the amounts shown before and says why.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/decimal.h"
#include "runtime/value/value.h"

namespace trans {

struct ClientBalance {
  rt::Decimal t_doc, t_inca, t_sold;
};

class ClientBalances {
 public:
  virtual ~ClientBalances() = default;
  // clsdrefr(mode, client): true / false, or the value not yet transferred for "nt1".
  virtual rt::Result<rt::Value> clsdrefr(std::string_view mode, const rt::Decimal& cc) = 0;
  virtual int mode() const = 0;  // bpx.mode
  virtual void set_mode(int mode) = 0;
  virtual std::optional<ClientBalance> row(const rt::Decimal& cc) = 0;
};

struct DetSold {
  bool slave = false;       // the window of the second source
  std::string source_kind;  // "mssql", "mysql" or "native"
  rt::Decimal ccod;         // the client shown
  std::string bene;         // its name; for an "mssql" source its code there
  rt::Decimal t_doc, t_inca, t_sold;
  bool visible = false;
  int left = 0, width = 0;

  rt::Status refresh(ClientBalances& balances);
};

}  // namespace trans
