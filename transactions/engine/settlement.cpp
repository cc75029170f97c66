/*
 * Keeps the quantities of client orders in cstoc in step with the lines being saved, moving them
 * between the statuses ' ', 'o' and 'r', and notes the moves of cf and re lines in ctrana. On
 * tables, run() does the moves before the line exists, then recorded() writes the waiting ctrana
 * rows or abandon() undoes the moves; unsettle() and unwound() do the same for a correction's old
 * line. With a server link, settle_on_server() and resettle_on_server() do the work by SQL.
 * Undoing means applying the opposite moves in reverse order, from lists such as moved_ and
 * reversal_moves_.
 */
#include "transactions/engine/settlement.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/documents/keys.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/line_writer/server_exec.h"
#include "transactions/line_writer/table_locks.h"

namespace trans {

namespace {

// Drops decimals and pads on the left with blanks, so 12 in width 7 becomes five blanks and "12".
// A longer number is not cut, so the fixed positions in the keys hold only for numbers that fit
// their width.
std::string str_n(const rt::Decimal& n, int width) {
  std::string s = n.trunc().to_string();
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// The line's own kind wins over the document's when it is filled in.
std::string kind_of(const State& s) {
  return rt::ascii_lower(lib::trimmed(s.line.fetr.empty() ? s.doc.fetr : s.line.fetr));
}

// A settlement line's key in ctrana (tag ffnn).
std::string ctrana_key(std::string_view fetr, std::string_view fldo, const rt::Decimal& nrdo,
                       int no) {
  // Kind and folder are cut or padded to two characters each, then come the number in 7 and the
  // line in 4, which makes 15 characters when both fit.
  std::string k(fetr.substr(0, std::min<size_t>(2, fetr.size())));
  k.resize(2, ' ');
  std::string f(fldo);
  f.resize(2, ' ');
  return k + f + str_n(nrdo, 7) + str_n(no, 4);
}

}  // namespace

// Builds a key of 23 characters: nrdo in 0-6, nrcf in 7-13, the status at 14 and artnr in 15-22.
// add() cuts the fields of a new row back out at these positions, so the two must change together.
std::string cstoc_key(const rt::Decimal& nrdo, const rt::Decimal& nrcf, char status,
                      const rt::Decimal& artnr) {
  return str_n(nrdo, 7) + str_n(nrcf, 7) + std::string(1, status) + str_n(artnr, 8);
}

// Both ends are allowed: with 5 open, 0 and 5 pass while -1 and 6 are refused. The message is
// filled only on refusal, and the pointer may be null.
bool se_achita_valid(const Proposal& p, std::string* message) {
  if (p.se_achita < rt::Decimal(0) || p.open < p.se_achita) {
    if (message) *message = "Valori intre 0 si " + p.open.to_string();
    return false;
  }
  return true;
}

Settlement::Settlement(rt::Session& session, lib::Messages& messages, SettlementSettings settings,
                       SettlementPick* pick)
    : session_(session), messages_(messages), settings_(std::move(settings)), pick_(pick) {}

// The one place that changes a stock in cstoc on the table path. It answers an error when a table
// operation fails, false when a rule refuses the change (the user has then been told), and true
// when the change is written. Each written change is appended to moved_, including one that undoes
// another, so callers that undo must trim the list afterwards. With must_exist and check_enough
// both false there is no refusal, only success or an error.
rt::Result<bool> Settlement::add(const std::string& key, const rt::Decimal& delta, bool must_exist,
                                 bool check_enough) {
  auto found = session_.find(settings_.cstoc_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  rt::KeepSelected keep_selected(session_);
  KeepOrder keep(w);
  if (auto st = w.set_order("nnsa"); !st.is_ok()) return st.error();
  const rt::Value k = rt::Value::character(key);

  auto update = [&](int32_t recno) -> rt::Result<bool> {
    // The value is read only once the record is locked, so the new stock is computed from a figure
    // that another station cannot change in between.
    RecordLock lock(w, recno);
    if (auto st = lock.take(); !st.is_ok()) return st.error();
    if (auto st = w.go(recno); !st.is_ok()) return st.error();
    auto old = w.value("stoc");
    if (!old) return old.error();
    // Reaching exactly zero is allowed: from a stock of 3, a delta of -3 passes and -5 is refused.
    if (check_enough && old->number() + delta < rt::Decimal(0)) {
      messages_.ww(-1, std::string(kAchitarePreaMare));
      return false;
    }
    if (auto st = w.replace({{"stoc", rt::Value::numeric(old->number() + delta)}}); !st.is_ok())
      return st.error();
    if (auto st = w.flush(); !st.is_ok()) return st.error();
    return true;
  };

  auto hit = w.seek(k);
  if (!hit) return hit.error();
  if (!*hit) {
    if (must_exist) {
      messages_.ww(-1, fmt::format("Nu exista comanda stocata: [{}]", key));
      return false;
    }
    AppendLock lock(w);
    if (auto st = lock.take(); !st.is_ok()) return st.error();
    // Another station may have added the row between the first seek and the append lock. Without
    // this second seek the key would get two rows; when the row is now there, control falls
    // through to the ordinary update.
    auto again = w.seek(k);
    if (!again) return again.error();
    if (!*again) {
      // The parse results are used unchecked, so the key must have the layout of cstoc_key(). The
      // delta becomes the new row's whole stock.
      const rt::Status made = session_.insert_into(
          settings_.cstoc_alias,
          {{"nrdo", rt::Value::numeric(*rt::Decimal::parse(lib::trimmed(key.substr(0, 7))))},
           {"nrcf", rt::Value::numeric(*rt::Decimal::parse(lib::trimmed(key.substr(7, 7))))},
           {"status", rt::Value::character(key.substr(14, 1))},
           {"artnr", rt::Value::numeric(*rt::Decimal::parse(lib::trimmed(key.substr(15, 8))))},
           {"stoc", rt::Value::numeric(delta)}});
      if (!made.is_ok()) return made.error();
      if (auto st = w.flush(); !st.is_ok()) return st.error();
      moved_.push_back({key, delta});
      return true;
    }
  }
  auto done = update(w.recno());
  if (done && *done) moved_.push_back({key, delta});
  return done;
}

// Undoes the moves in moved_, last one first. It goes on after a failure so that the other moves
// are still undone, and returns the first error met.
rt::Status Settlement::take_back() {
  rt::Status first = rt::Status::ok();
  std::vector<Move> moves;
  // Swapped out before the loop because add() appends to moved_ while the loop runs; those new
  // entries are dropped at the end.
  moves.swap(moved_);
  for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
    auto back = add(it->key, -it->delta, false, false);
    if (!back && first.is_ok()) first = back.error();
  }
  moved_.clear();
  return first;
}

// Moves a quantity between two cstoc rows as a pair: either both changes stay or the first is
// undone. The source must exist and hold enough, while the target is created when absent. Moving 4
// from a stock of 10 leaves 6 there and adds 4 to the target.
rt::Result<bool> Settlement::ats(const std::string& from, const std::string& to,
                                 const rt::Decimal& cant) {
  const size_t mark = moved_.size();
  auto taken = add(from, -cant, true, true);
  if (!taken || !*taken) return taken;
  auto given = add(to, cant, false, false);
  if (!given || !*given) {
    // Only this call's entries, those from mark on, are undone here; earlier ones belong to the
    // caller.
    std::vector<Move> mine(moved_.begin() + static_cast<std::ptrdiff_t>(mark), moved_.end());
    moved_.resize(mark);
    for (auto it = mine.rbegin(); it != mine.rend(); ++it)
      (void)add(it->key, -it->delta, false, false);
    // Drops the entries that the undoing calls to add() have just appended.
    moved_.resize(mark);
    return given;
  }
  return true;
}

// Looks up the header of order nrda under kind cc and folder CD and gives its date and dest. An
// empty optional means there is no such header, which ach_s() treats as a reason to leave the row
// out, unlike an error, which stops it.
rt::Result<std::optional<std::pair<rt::Date, rt::Decimal>>> Settlement::client_order(
    const rt::Decimal& nrda) {
  using Found = std::optional<std::pair<rt::Date, rt::Decimal>>;
  auto found = session_.find(settings_.header_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  rt::KeepSelected keep_selected(session_);
  KeepOrder keep(w);
  if (auto st = w.set_order(settings_.header_tag); !st.is_ok()) return st.error();
  auto key = data::doc_key("cc", "CD", nrda);
  if (!key) return key.error();
  auto hit = w.seek(rt::Value::character(*key));
  if (!hit) return hit.error();
  if (!*hit) return Found();
  auto d = w.value("data");
  if (!d) return d.error();
  auto dest = w.value("dest");
  if (!dest) return dest.error();
  return Found(std::make_pair(d->date(), dest->number()));
}

// Proposes how to cover a quantity from the open rows of an article in one status, oldest order
// first, without changing anything. With 5 to cover and open rows of 3 and 4, it proposes 3 and 2.
// A shortage is no error: the proposals then add up to less than asked, and a quantity of zero or
// less gives none.
rt::Result<std::vector<Proposal>> Settlement::ach_s(const rt::Decimal& artnr,
                                                    const rt::Decimal& cant, char from) {
  std::vector<Proposal> out;
  if (!(rt::Decimal(0) < cant)) return out;
  if (server_) return ach_s_server(artnr, cant, from);
  auto found = session_.find(settings_.cstoc_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  // Rows are gathered first and their headers looked up afterwards, so client_order() never runs
  // in the middle of the scan.
  std::vector<Proposal> open;
  {
    rt::KeepSelected keep_selected(session_);
    KeepOrder keep(w);
    if (auto st = w.set_order("status"); !st.is_ok()) return st.error();
    const std::string prefix = str_n(artnr, 8) + std::string(1, from);
    auto hit = w.seek(rt::Value::character(prefix));
    if (!hit) return hit.error();
    while (*hit && !w.eof()) {
      auto a = w.value("artnr");
      auto s = w.value("status");
      auto q = w.value("stoc");
      auto n = w.value("nrdo");
      auto f = w.value("nrcf");
      if (!a || !s || !q || !n || !f)
        return rt::Error(rt::err::kTableDamaged, "cstoc: a row cannot be read");
      // A blank status may come back as empty text; it is made one blank so that st[0] can be
      // compared with the status ' '.
      const std::string st = s->text().empty() ? std::string(" ") : s->text();
      // The seek lands on the first row of this article and status, so the first row that differs
      // ends the group.
      if (a->number() != artnr || st[0] != from) break;
      if (!w.deleted() && rt::Decimal(0) < q->number()) {
        Proposal p;
        p.nrda = n->number();
        p.nrcf = f->number();
        p.artnr = artnr;
        p.open = q->number();
        open.push_back(p);
      }
      if (auto st2 = w.skip(1); !st2.is_ok()) return st2.error();
    }
  }
  std::vector<Proposal> joined;
  for (auto& p : open) {
    auto order = client_order(p.nrda);
    if (!order) return order.error();
    if (!*order) continue;
    p.data = (*order)->first;
    p.dest = (*order)->second;
    joined.push_back(p);
  }
  // The order decides who is served first: by date, then by order number. Rows equal in both keep
  // their order from the scan.
  std::stable_sort(joined.begin(), joined.end(), [](const Proposal& a, const Proposal& b) {
    if (a.data != b.data) return a.data < b.data;
    return a.nrda < b.nrda;
  });
  rt::Decimal rest = cant;
  for (auto& p : joined) {
    if (!(rt::Decimal(0) < rest)) break;
    p.se_achita = p.open < rest ? p.open : rest;
    rest -= p.se_achita;
    out.push_back(p);
  }
  return out;
}

// Carries out a set of proposals: for each row the quantity moves from one status to the other and
// a ctrana row is prepared. When asked, the user may edit the amounts first; an invalid edit
// refuses the whole set, while a cancelled dialog keeps the original proposals and goes on with
// them. No rows means nothing to settle and counts as success.
rt::Result<bool> Settlement::ach_v(std::vector<Proposal> rows, char from, char to,
                                   const rt::Decimal& nrcf, std::string_view fetr,
                                   std::string_view fldo, const rt::Decimal& nrdo, int no,
                                   bool ask) {
  if (rows.empty()) return true;
  if (ask && pick_) {
    std::vector<Proposal> edited = rows;
    if (pick_->pick(edited)) {
      for (const auto& p : edited) {
        std::string msg;
        if (!se_achita_valid(p, &msg)) {
          messages_.ww(-1, msg);
          refusal_ = msg;
          return false;
        }
      }
      rows = std::move(edited);
    } else {
      messages_.ww(1, kAnulatSchimbari);
    }
  }
  if (server_) return ach_v_server(rows, from, to, nrcf, fetr, fldo, nrdo, no);
  const size_t mark = moved_.size();
  // Both marks note where this call starts, so a failure cuts back its own moves and pending rows
  // and leaves earlier ones.
  const size_t pending_mark = pending_.size();
  for (const auto& p : rows) {
    if (!(rt::Decimal(0) < p.se_achita)) continue;
    // A move into 'r' stays under the nrcf the row already has; a move into 'o' goes under the
    // number passed in. That is why re lines can pass 0.
    const rt::Decimal target_cf = to == 'r' ? p.nrcf : nrcf;
    auto moved = ats(cstoc_key(p.nrda, p.nrcf, from, p.artnr),
                     cstoc_key(p.nrda, target_cf, to, p.artnr), p.se_achita);
    if (!moved || !*moved) {
      std::vector<Move> mine(moved_.begin() + static_cast<std::ptrdiff_t>(mark), moved_.end());
      moved_.resize(mark);
      for (auto it = mine.rbegin(); it != mine.rend(); ++it)
        (void)add(it->key, -it->delta, false, false);
      moved_.resize(mark);
      pending_.resize(pending_mark);
      return moved;
    }
    // A line number given for the call wins over the one in the proposal; if neither is above 0,
    // the row has to wait for recorded().
    pending_.push_back({std::string(fetr), std::string(fldo), nrdo, p.artnr, p.se_achita, p.nrda,
                        target_cf, no > 0 ? no : p.no});
  }
  // The rows whose line is known are written now; the others when the line is recorded.
  std::vector<Pending> rows_now;
  std::vector<Pending> later;
  for (size_t i = pending_mark; i < pending_.size(); ++i) {
    (pending_[i].no > 0 ? rows_now : later).push_back(pending_[i]);
  }
  pending_.resize(pending_mark);
  for (auto& p : later) pending_.push_back(std::move(p));
  for (const auto& p : rows_now) {
    if (auto st = write_ctrana(p, p.no); !st.is_ok()) return st.error();
  }
  return true;
}

// The server form of ach_s() in one query: the join leaves out rows without an order header and
// ORDER BY gives the same date and number order, so the rows can be shared out as they arrive.
rt::Result<std::vector<Proposal>> Settlement::ach_s_server(const rt::Decimal& artnr,
                                                           const rt::Decimal& cant, char from) {
  auto r = server_exec(*server_,
                       "SELECT c.nrdo, c.nrcf, c.stoc, f.data, f.dest FROM cstoc c JOIN "
                       "fisdoc f ON f.fetr = 'cc' AND f.fldo = 'CD' AND f.nrdo = c.nrdo "
                       "WHERE c.artnr = ?p0 AND c.status = ?p1 AND c.stoc > 0 "
                       "ORDER BY f.data, c.nrdo",
                       {rt::Value::numeric(artnr), rt::Value::character(std::string(1, from))});
  if (!r) return r.error();
  std::vector<Proposal> out;
  rt::Decimal rest = cant;
  for (const auto& set : r->result_sets) {
    for (const auto& row : set.rows) {
      // Once the quantity is used up, the remaining rows are not even read.
      if (!(rt::Decimal(0) < rest)) break;
      if (row.size() < 5) return rt::Error(rt::err::kOdbc, "cstoc: a short row from the server");
      Proposal p;
      p.nrda = row[0].number();
      p.nrcf = row[1].number();
      p.artnr = artnr;
      p.open = row[2].number();
      p.data = row[3].is_null() ? rt::Date() : row[3].date();
      p.dest = row[4].is_null() ? rt::Decimal(0) : row[4].number();
      p.se_achita = p.open < rest ? p.open : rest;
      rest -= p.se_achita;
      out.push_back(p);
    }
  }
  return out;
}

// The server form of the moves in ach_v(). The line number is already known here, so ctrana is
// written straight after each pair of cstoc changes and nothing waits in pending_. The list moves
// holds the cstoc changes made so far, for server_take_back().
rt::Result<bool> Settlement::ach_v_server(const std::vector<Proposal>& rows, char from, char to,
                                          const rt::Decimal& nrcf_to, std::string_view fetr,
                                          std::string_view fldo, const rt::Decimal& nrdo, int no) {
  std::vector<ServerMove> moves;
  for (const auto& p : rows) {
    if (!(rt::Decimal(0) < p.se_achita)) continue;
    const int line = no > 0 ? no : p.no;
    const rt::Decimal nrcf = to == 'r' ? p.nrcf : nrcf_to;
    if (settings_.use_cstoc) {
      auto taken = server_add(p.nrda, p.nrcf, from, p.artnr, -p.se_achita);
      if (!taken || !*taken) {
        server_take_back(moves);
        // A value of false means the stock did not suffice, and the user is told; an error is
        // handed on without this message.
        if (taken) {
          refusal_ = std::string(kAchitarePreaMare);
          messages_.ww(-1, refusal_);
        }
        return taken;
      }
      moves.push_back({p.nrda, p.nrcf, from, p.artnr, -p.se_achita});
      auto given = server_add(p.nrda, nrcf, to, p.artnr, p.se_achita);
      if (!given || !*given) {
        server_take_back(moves);
        return given;
      }
      moves.push_back({p.nrda, nrcf, to, p.artnr, p.se_achita});
    }
    const std::vector<rt::Value> key = {rt::Value::character(std::string(fetr)),
                                        rt::Value::character(std::string(fldo)),
                                        rt::Value::numeric(nrdo),
                                        rt::Value::numeric(p.nrda),
                                        rt::Value::numeric(nrcf),
                                        rt::Value::integer(line),
                                        rt::Value::numeric(p.artnr),
                                        rt::Value::numeric(p.se_achita)};
    // Tries to add to an existing row first, so settling the same line, order and article again
    // raises cant and makes no second row. The values are bound by position and shared with the
    // INSERT below, so their order must suit both statements.
    auto added = server_exec(*server_,
                             "UPDATE ctrana SET cant = cant + ?p7 WHERE fetr = ?p0 AND fldo = ?p1 "
                             "AND nrdo = ?p2 AND nrda = ?p3 AND nrcf = ?p4 AND no = ?p5 "
                             "AND artnr = ?p6",
                             key);
    if (!added) {
      server_take_back(moves);
      return added.error();
    }
    if (added->affected_rows > 0) continue;
    auto inserted = server_exec(*server_,
                                "INSERT INTO ctrana (fetr, fldo, nrdo, nrda, nrcf, no, artnr, "
                                "cant) VALUES (?p0, ?p1, ?p2, ?p3, ?p4, ?p5, ?p6, ?p7)",
                                key);
    if (!inserted) {
      server_take_back(moves);
      return inserted.error();
    }
  }
  return true;
}

// Changes one cstoc row on the server; the sign of delta picks the statement and its size is bound
// as ?p4. Taking tests the stock inside the UPDATE itself, so two stations cannot both take the
// last units: with a stock of 3 and a delta of -5 no row is affected and the answer is false. A
// missing row gives the same false when taking, and is inserted when adding.
rt::Result<bool> Settlement::server_add(const rt::Decimal& nrda, const rt::Decimal& nrcf,
                                        char status, const rt::Decimal& artnr,
                                        const rt::Decimal& delta) {
  const std::vector<rt::Value> key = {rt::Value::numeric(nrda), rt::Value::numeric(nrcf),
                                      rt::Value::character(std::string(1, status)),
                                      rt::Value::numeric(artnr),
                                      rt::Value::numeric(delta < rt::Decimal(0) ? -delta : delta)};
  const bool take = delta < rt::Decimal(0);
  auto changed = server_exec(*server_,
                             take ? "UPDATE cstoc SET stoc = stoc - ?p4 WHERE nrdo = ?p0 AND "
                                    "nrcf = ?p1 AND status = ?p2 AND artnr = ?p3 AND stoc >= ?p4"
                                  : "UPDATE cstoc SET stoc = stoc + ?p4 WHERE nrdo = ?p0 AND "
                                    "nrcf = ?p1 AND status = ?p2 AND artnr = ?p3",
                             key);
  if (!changed) return changed.error();
  if (changed->affected_rows > 0) return true;
  if (take) return false;
  auto inserted = server_exec(*server_,
                              "INSERT INTO cstoc (nrdo, nrcf, status, artnr, stoc) VALUES "
                              "(?p0, ?p1, ?p2, ?p3, ?p4)",
                              key);
  if (!inserted) return inserted.error();
  return true;
}

// Puts back what the last ach_() on the server reversed: the quantity returns from the earlier
// status to the one it had, and the deleted ctrana row is inserted again. It runs when another
// step has already failed, so its own results are dropped. The swap empties the list, so a second
// call does nothing.
void Settlement::server_redo_reversed() {
  std::vector<ServerSettled> rows;
  rows.swap(server_reversed_);
  for (const ServerSettled& r : rows) {
    const rt::Decimal to_cf = r.back == ' ' ? rt::Decimal(0) : r.nrcf;
    (void)server_add(r.nrda, to_cf, r.back, r.artnr, -r.cant);
    (void)server_add(r.nrda, r.nrcf, r.at, r.artnr, r.cant);
    (void)server_exec(*server_,
                      "INSERT INTO ctrana (fetr, fldo, nrdo, nrda, nrcf, no, artnr, cant) "
                      "VALUES (?p0, ?p1, ?p2, ?p3, ?p4, ?p5, ?p6, ?p7)",
                      {rt::Value::character(r.fetr), rt::Value::character(r.fldo),
                       rt::Value::numeric(r.nrdo), rt::Value::numeric(r.nrda),
                       rt::Value::numeric(r.nrcf), rt::Value::integer(r.no),
                       rt::Value::numeric(r.artnr), rt::Value::numeric(r.cant)});
  }
}

// Settles a corrected line on the server, where the old and new values are both at hand. For a cc
// line of the same article only the difference moves: from 5 to 8 adds 3, from 5 to 3 takes 2 and
// is refused when less than 2 is still in status ' '. For cf and re the old settlement is reversed
// by ach_() and a new one is made.
rt::Result<bool> Settlement::resettle_on_server(State& state, const Line& old, int no) {
  refusal_.clear();
  if (!settings_.use_cstoc || !server_) return true;
  const std::string kind = kind_of(state);
  const Line& l = state.line;
  if (kind == "cc") {
    if (rt::ascii_upper(lib::trimmed(state.doc.fldo)) != "CD") return true;
    if (old.artnr == l.artnr) {
      const rt::Decimal delta = l.cant - old.cant;
      if (delta == rt::Decimal(0)) return true;
      return server_add(state.doc.nrdo, 0, ' ', l.artnr, delta);
    }
    auto taken = server_add(state.doc.nrdo, 0, ' ', old.artnr, -old.cant);
    if (!taken || !*taken) return taken;
    auto given = server_add(state.doc.nrdo, 0, ' ', l.artnr, l.cant);
    // The new article could not be added, so the old one gets its quantity back.
    if (!given || !*given) (void)server_add(state.doc.nrdo, 0, ' ', old.artnr, old.cant);
    return given;
  }
  if (kind != "cf" && kind != "re") return true;
  auto back = ach_(kind, state.doc.fldo, state.doc.nrdo, no);
  if (!back || !*back) return back;
  const std::vector<ServerSettled> reversed = server_reversed_;
  auto settled = settle_on_server(state, no);
  // Without a new settlement the old one is put back, and the caller still receives the refusal or
  // error of the new one.
  if (!settled || !*settled) {
    server_reversed_ = reversed;
    server_redo_reversed();
  }
  server_reversed_.clear();
  return settled;
}

// Undoes the listed changes, last first, and empties the list so they cannot be undone twice.
void Settlement::server_take_back(std::vector<ServerMove>& moves) {
  for (auto it = moves.rbegin(); it != moves.rend(); ++it)
    (void)server_add(it->nrda, it->nrcf, it->status, it->artnr, -it->delta);
  moves.clear();
}

// The server counterpart of run(), called with the line's number. A cc line in folder CD adds its
// quantity under status ' '; a cf line moves quantity from ' ' to 'o' under its own document
// number, with the user asked; an re line moves it from 'o' to 'r' without asking. Other kinds,
// and cf lines while deferred_ is set, succeed unchanged.
rt::Result<bool> Settlement::settle_on_server(State& state, int no) {
  refusal_.clear();
  if (!settings_.use_cstoc || !server_) return true;
  const std::string kind = kind_of(state);
  const Line& l = state.line;
  if (kind == "cc") {
    if (rt::ascii_upper(lib::trimmed(state.doc.fldo)) != "CD") return true;
    return server_add(state.doc.nrdo, 0, ' ', l.artnr, l.cant);
  }
  if (kind != "cf" && kind != "re") return true;
  if (kind == "cf" && deferred_) return true;
  const char from = kind == "cf" ? ' ' : 'o';
  const char to = kind == "cf" ? 'o' : 'r';
  auto proposals = ach_s(l.artnr, l.cant, from);
  if (!proposals) return proposals.error();
  return kind == "cf" ? ach_v(std::move(*proposals), from, to, state.doc.nrdo, "cf", "CD",
                              state.doc.nrdo, no, true)
                      : ach_v(std::move(*proposals), from, to, 0, "re", state.doc.fldo,
                              state.doc.nrdo, no, false);
}

// The line number is a separate argument because a row that waited in pending_ carries none of its
// own.
rt::Status Settlement::write_ctrana(const Pending& p, int no) {
  return session_.insert_into(settings_.ctrana_alias, {{"fetr", rt::Value::character(p.fetr)},
                                                       {"fldo", rt::Value::character(p.fldo)},
                                                       {"nrdo", rt::Value::numeric(p.nrdo)},
                                                       {"artnr", rt::Value::numeric(p.artnr)},
                                                       {"cant", rt::Value::numeric(p.cant)},
                                                       {"nrda", rt::Value::numeric(p.nrda)},
                                                       {"no", rt::Value::integer(no)},
                                                       {"nrcf", rt::Value::numeric(p.nrcf)}});
}

// Settles a line on tables before the line is recorded, so its number is passed on as 0. On
// success moved_ and pending_ stay filled: the caller must follow with recorded() or abandon(). On
// refusal or error everything is taken back here. With a server link it does nothing and succeeds.
rt::Result<bool> Settlement::run(State& state) {
  moved_.clear();
  pending_.clear();
  if (!settings_.use_cstoc || server_) return true;
  const std::string kind = kind_of(state);
  const Line& l = state.line;
  if (kind == "cc") {
    if (rt::ascii_upper(lib::trimmed(state.doc.fldo)) != "CD") return true;
    auto done = add(cstoc_key(state.doc.nrdo, 0, ' ', l.artnr), l.cant, false, false);
    if (!done || !*done) {
      (void)take_back();
      return done;
    }
    return true;
  }
  if (kind != "cf" && kind != "re") return true;
  if (kind == "cf" && deferred_) return true;
  const char from = kind == "cf" ? ' ' : 'o';
  const char to = kind == "cf" ? 'o' : 'r';
  auto proposals = ach_s(l.artnr, l.cant, from);
  if (!proposals) return proposals.error();
  auto done = kind == "cf" ? ach_v(std::move(*proposals), from, to, state.doc.nrdo, "cf", "CD",
                                   state.doc.nrdo, 0, true)
                           : ach_v(std::move(*proposals), from, to, 0, "re", state.doc.fldo,
                                   state.doc.nrdo, 0, false);
  if (!done || !*done) {
    (void)take_back();
    pending_.clear();
  }
  return done;
}

// The line now has its number, so the waiting ctrana rows are written with it. Clearing moved_
// makes the stock moves final: a later abandon() finds nothing to undo.
rt::Status Settlement::recorded(State&, int no) {
  std::vector<Pending> rows;
  rows.swap(pending_);
  moved_.clear();
  for (const auto& p : rows) {
    if (auto st = write_ctrana(p, no); !st.is_ok()) return st;
  }
  return rt::Status::ok();
}

// For a line that was not recorded after run(): the moves go back and the waiting rows are dropped
// unwritten.
void Settlement::abandon(State&) {
  (void)take_back();
  pending_.clear();
}

// Reverses the settlement of one line, found by kind, folder, document and line number. On the
// server the ctrana rows are deleted and remembered in server_reversed_; on tables they stay,
// marked by an upper-case kind, and are remembered in the reversal lists. A line with no
// settlement rows succeeds.
rt::Result<bool> Settlement::ach_(std::string_view fetr, std::string_view fldo,
                                  const rt::Decimal& nrdo, int no) {
  if (server_) {
    server_reversed_.clear();
    std::string k(fetr.substr(0, std::min<size_t>(2, fetr.size())));
    std::vector<ServerMove> moves;
    std::vector<ServerSettled> reversed;
    if (settings_.use_cstoc) {
      const std::string lk = rt::ascii_lower(k);
      auto rows = server_exec(
          *server_,
          "SELECT nrda, nrcf, artnr, cant FROM ctrana WHERE fetr = ?p0 AND fldo = ?p1 AND "
          "nrdo = ?p2 AND no = ?p3",
          {rt::Value::character(lk), rt::Value::character(std::string(fldo)),
           rt::Value::numeric(nrdo), rt::Value::integer(no)});
      if (!rows) return rows.error();
      // An re row has its quantity in 'r' and gives it back to 'o'; a cf row has it in 'o' and
      // gives it back to ' '.
      const char at = lk == "re" ? 'r' : 'o';
      const char back = lk == "re" ? 'o' : ' ';
      for (const auto& set : rows->result_sets) {
        for (const auto& row : set.rows) {
          if (row.size() < 4)
            return rt::Error(rt::err::kOdbc, "ctrana: a short row from the server");
          const rt::Decimal nrda = row[0].number(), nrcf = row[1].number(), artnr = row[2].number(),
                            cant = row[3].number();
          auto taken = server_add(nrda, nrcf, at, artnr, -cant);
          if (!taken || !*taken) {
            server_take_back(moves);
            if (taken) {
              refusal_ = std::string(kAchitarePreaMare);
              messages_.ww(-1, refusal_);
            }
            return taken;
          }
          moves.push_back({nrda, nrcf, at, artnr, -cant});
          // Quantities in status ' ' are kept under nrcf 0, as a cc line adds them, so the way
          // back to ' ' must drop the number.
          const rt::Decimal to_cf = back == ' ' ? rt::Decimal(0) : nrcf;
          auto given = server_add(nrda, to_cf, back, artnr, cant);
          if (!given || !*given) {
            server_take_back(moves);
            return given;
          }
          moves.push_back({nrda, to_cf, back, artnr, cant});
          reversed.push_back({lk, std::string(fldo), nrdo, nrda, nrcf, artnr, cant, no, at, back});
        }
      }
    }
    auto done = server_exec(
        *server_,
        "DELETE FROM ctrana WHERE fetr = ?p0 AND fldo = ?p1 AND nrdo = ?p2 "
        "AND no = ?p3",
        {rt::Value::character(rt::ascii_lower(k)), rt::Value::character(std::string(fldo)),
         rt::Value::numeric(nrdo), rt::Value::integer(no)});
    if (!done) {
      server_take_back(moves);
      return done.error();
    }
    // Filled only after the delete succeeded, so server_redo_reversed() never inserts rows that
    // are still there.
    server_reversed_ = std::move(reversed);
    return true;
  }
  auto found = session_.find(settings_.ctrana_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  struct Row {
    int32_t recno;
    std::string kind;
    rt::Decimal artnr, cant, nrda, nrcf;
  };
  // Rows are copied out before any is marked: the kind is part of the key being scanned, so
  // changing it during the scan would shift the record in the index.
  std::vector<Row> rows;
  const std::string key = ctrana_key(rt::ascii_lower(fetr), fldo, nrdo, no);
  {
    rt::KeepSelected keep_selected(session_);
    KeepOrder keep(w);
    if (auto st = w.set_order("ffnn"); !st.is_ok()) return st.error();
    auto hit = w.seek(rt::Value::character(key));
    if (!hit) return hit.error();
    while (*hit && !w.eof()) {
      auto f = w.value("fetr");
      auto fl = w.value("fldo");
      auto n = w.value("nrdo");
      auto o = w.value("no");
      auto a = w.value("artnr");
      auto c = w.value("cant");
      auto d = w.value("nrda");
      auto cf = w.value("nrcf");
      if (!f || !fl || !n || !o || !a || !c || !d || !cf)
        return rt::Error(rt::err::kTableDamaged, "ctrana: a row cannot be read");
      // The key is rebuilt from the row and compared whole, case included, so a row already marked
      // "CF" or "RE" does not match and is not reversed a second time.
      if (ctrana_key(f->text(), fl->text(), n->number(), static_cast<int>(o->as_int())) != key)
        break;
      if (!w.deleted()) {
        rows.push_back({w.recno(), rt::ascii_lower(lib::trimmed(f->text())), a->number(),
                        c->number(), d->number(), cf->number()});
      }
      if (auto st = w.skip(1); !st.is_ok()) return st.error();
    }
  }
  moved_.clear();
  for (const auto& r : rows) {
    const bool cf = r.kind == "cf";
    auto back = cf ? ats(cstoc_key(r.nrda, r.nrcf, 'o', r.artnr),
                         cstoc_key(r.nrda, 0, ' ', r.artnr), r.cant)
                   : ats(cstoc_key(r.nrda, r.nrcf, 'r', r.artnr),
                         cstoc_key(r.nrda, r.nrcf, 'o', r.artnr), r.cant);
    if (!back || !*back) {
      (void)take_back();
      return back;
    }
  }
  rt::KeepSelected keep_selected(session_);
  // Holds each marked record with its former kind, so a failure part way can restore those already
  // changed.
  std::vector<std::pair<int32_t, std::string>> marked;
  for (const auto& r : rows) {
    rt::Status st = set_kind(r.recno, rt::ascii_upper(r.kind));
    if (!st.is_ok()) {
      for (const auto& [recno, kind] : marked) (void)set_kind(recno, kind);
      (void)take_back();
      return st.error();
    }
    marked.emplace_back(r.recno, r.kind);
  }
  // Kept apart from moved_ because run() clears that list when it settles the new line, while the
  // reversal must still be undoable afterwards through unwound().
  reversal_moves_ = std::move(moved_);
  reversal_marked_ = std::move(marked);
  moved_.clear();
  return true;
}

// Writes the kind of one ctrana record under its lock. Each step runs only if the one before
// succeeded, and the first failure is what is returned.
rt::Status Settlement::set_kind(int32_t recno, const std::string& kind) {
  auto found = session_.find(settings_.ctrana_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  RecordLock lock(w, recno);
  rt::Status st = lock.take();
  if (st.is_ok()) st = w.go(recno);
  if (st.is_ok()) st = w.replace({{"fetr", rt::Value::character(kind)}});
  if (st.is_ok()) st = w.flush();
  return st;
}

// Takes back the old line's settlement before a correction on tables is settled anew by run(). The
// kind comes from the old line, or from the document when the line has none.
rt::Result<bool> Settlement::unsettle(State& state, const Line& old) {
  reversal_moves_.clear();
  reversal_marked_.clear();
  if (!settings_.use_cstoc || server_) return true;
  const std::string kind =
      rt::ascii_lower(lib::trimmed(old.fetr.empty() ? state.doc.fetr : old.fetr));
  if (kind == "cc") {
    if (rt::ascii_upper(lib::trimmed(state.doc.fldo)) != "CD") return true;
    moved_.clear();
    // The stock may pass below zero here, since the new quantity comes later: with 5 ordered and 3
    // already moved on, 2 is left, taking 5 gives -3, and run() with 8 brings it to 5.
    auto done = add(cstoc_key(state.doc.nrdo, 0, ' ', old.artnr), -old.cant, true, false);
    reversal_moves_ = std::move(moved_);
    moved_.clear();
    return done;
  }
  if (kind != "cf" && kind != "re") return true;
  return ach_(kind, state.doc.fldo, state.doc.nrdo, static_cast<int>(old.no.to_int64()));
}

// The correction did not go through, so the reversal is itself undone: stocks move back, last
// first, and marked rows get their former kind. Results are dropped because the hook returns
// nothing. moved_ is cleared last, as add() has filled it again.
void Settlement::unwound(State&) {
  for (auto it = reversal_moves_.rbegin(); it != reversal_moves_.rend(); ++it) {
    (void)add(it->key, -it->delta, false, false);
  }
  for (const auto& [recno, kind] : reversal_marked_) (void)set_kind(recno, kind);
  reversal_moves_.clear();
  reversal_marked_.clear();
  moved_.clear();
}

// Takes a cc line's quantity out of status ' ' again; other kinds and folders succeed unchanged.
// On tables the row must exist. moved_ is emptied afterwards, so neither abandon() nor unwound()
// will bring the quantity back.
rt::Result<bool> Settlement::unreserve(const State& state) {
  if (!settings_.use_cstoc || kind_of(state) != "cc" ||
      rt::ascii_upper(lib::trimmed(state.doc.fldo)) != "CD")
    return true;
  if (server_) return server_add(state.doc.nrdo, 0, ' ', state.line.artnr, -state.line.cant);
  moved_.clear();
  auto done =
      add(cstoc_key(state.doc.nrdo, 0, ' ', state.line.artnr), -state.line.cant, true, false);
  moved_.clear();
  return done;
}

}  // namespace trans
