/*
 * Copies the TRAN area's records to a table file named after the cursor, opens that file under the
 * cursor's name and gives it relations if it has none. TRAN is put back on the record it stood on.
 */
#include "stockreports/card_movements/listed_movements.h"

#include "runtime/session/keep_selected.h"
#include "runtime/session/transfer.h"

namespace stock {

// After a failed copy or opening the earlier cursor is already closed and no new one is open; if
// only the relations fail, the new one stays open. A null status skips the relations.
rt::Result<uint32_t> copy_listed_movements(rt::Session& session, lib::Messages& messages,
                                           const std::string& folder, const std::string& cursor,
                                           MovementStatus* status) {
  rt::KeepSelected keep(session);
  rt::WorkArea* tran = session.area("tran");
  if (tran == nullptr) return rt::Error(rt::err::kAliasNotFound, "Alias TRAN is not found");
  // Closed before the copy, which may write the very file this cursor has open; a missing TRAN
  // returns earlier and leaves it alone.
  if (rt::WorkArea* old = session.area(cursor)) (void)session.close(old->number());
  const std::string path = folder + "/" + cursor + ".dbf";
  messages.ww(1, "Asteptati..");
  const int at = tran->recno();
  auto copied = rt::copy_to(*tran, path);
  (void)tran->go(at);
  // Comes before the copy's result is checked, so an error return cannot skip it.
  messages.ww(0);
  if (!copied) return copied.error();
  rt::UseOptions o;
  o.alias = cursor;
  o.in = 0;
  auto opened = session.use(path, o);
  if (!opened) return opened.error();
  if ((*opened)->relations().empty() && status != nullptr) {
    if (rt::Status s = status->give_relations(cursor); !s) return s.error();
  }
  return *copied;
}

}  // namespace stock
