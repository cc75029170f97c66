/*
 * Runs the source's refresh under the window's own mode and takes over the client's amounts only
 * after it has succeeded.
 */
#include "transactions/header/client_balance_window.h"

namespace trans {

rt::Status DetSold::refresh(ClientBalances& balances) {
  const int before = balances.mode();
  balances.set_mode(slave ? 2 : 1);
  auto done = balances.clsdrefr("ds1", ccod);
  balances.set_mode(before);
  if (!done) return done.status();
  // Only a logical false counts as a refusal; a value of another type passes as success.
  if (done->type() == rt::Type::Logical && !done->logical()) {
    return rt::Error(0, "Nu s-a actualizat soldul clientului");
  }
  const ClientBalance b = balances.row(ccod).value_or(ClientBalance{});
  t_doc = b.t_doc;
  t_inca = b.t_inca;
  t_sold = b.t_sold;
  return {};
}

}  // namespace trans
