/*
 * Adds quantities to the rows of the stock table, or takes them off, and takes its moves back when
 * a later step fails. actstoc() builds the line's key, checks the article, chooses the signed
 * moves by document kind and runs settlement last; in(), out(), adjust() and undo() are narrower
 * ways into the same move(). move() does the locking, the negative-stock check and the write, then
 * adds to the journal that undo() reads backwards. Line, document and kind flags come from the
 * shared state_, which must be filled before actstoc().
 */
#include "transactions/line_writer/stock.h"

#include <fmt/format.h>

#include "data/records/record_insert.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/line_writer/table_locks.h"

namespace trans {
namespace {

std::string number_text(const rt::Decimal& d) { return d.to_string(0); }

}  // namespace

// Session, messages and state are kept by reference and must outlive this object; the next call
// sees any change made to the state meanwhile.
Stock::Stock(rt::Session& session, lib::Messages& messages, State& state, StockSettings settings)
    : session_(session), messages_(messages), state_(state), settings_(std::move(settings)) {}

// Article, prun and lot come from the line; only type, place and sale price vary, which is how a
// transfer names its destination row.
rt::Result<std::string> Stock::key_at(const std::string& tl, const rt::Decimal& lp,
                                      const rt::Decimal& prvp) const {
  data::StockKeyParts parts;
  parts.artnr = state_.line.artnr;
  parts.tl = tl;
  parts.lp = lp;
  parts.prun = state_.line.prun;
  parts.prvp = prvp;
  parts.lot = state_.line.lot;
  return data::stock_key(settings_.layout, parts);
}

rt::Result<std::string> Stock::line_key() const {
  return key_at(state_.line.tl, state_.line.lp, state_.line.prvp);
}

rt::NameValues Stock::stamps() const {
  rt::NameValues out;
  const KindFlags& f = state_.flags;
  if (f.fere || f.ferer || f.fetsr || f.fevr || f.feti) {
    out.emplace_back("dtre", rt::Value::date(state_.doc.data));
  }
  // Only the second character counts: with pvar "as" a receipt writes dtre but leaves ultf alone.
  const bool rets = settings_.pvar.size() > 1 && rt::ascii_lower(settings_.pvar[1]) == 's';
  if (f.fere && !f.ferer && !rets) out.emplace_back("ultf", rt::Value::numeric(state_.doc.surs));
  return out;
}

// The article number is taken out of the key, not from the line, so the check fits whichever row
// the caller names. An unknown article gives a message and false; a failed lookup gives an error.
rt::Result<bool> Stock::article_known(std::string_view fa, std::string_view ks) {
  auto artnr = data::efk("a", ks, settings_.layout);
  if (!artnr) return artnr.error();
  auto found = session_.find(fa.empty() ? settings_.article_alias : std::string(fa));
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  KeepOrder keep(w);
  if (auto st = w.set_order(settings_.article_tag); !st.is_ok()) return st.error();
  auto hit = w.seek(*artnr);
  if (!hit) return hit.error();
  if (!*hit) {
    messages_.ww(-1, "Cod " + number_text(artnr->number()) + " nedefinit!");
    return false;
  }
  return true;
}

// Asked only when a move would leave a row below 0. A correction or level 1 passes silently, level
// 2 warns and passes, and a higher level passes silently only if the exception condition holds for
// the state. A condition that cannot be tested is an error, not a refusal.
rt::Result<bool> Stock::negative_allowed() {
  if (state_.doc.kor || settings_.stnegw <= 1) return true;
  if (settings_.stnegw == 2) {
    messages_.ww(-1, kStocNegativ);
    return true;
  }
  if (settings_.stnegexc) {
    auto pass =
        settings_.stnegexc->test([this](std::string_view name) { return state_.get(name); });
    if (!pass) return pass.error();
    if (*pass) return true;
  }
  messages_.ww(-1, kStocNegativ);
  return false;
}

// The key columns are decoded from `ks` itself, so the row's columns agree with the key it was
// asked for.
rt::Status Stock::append_row(rt::WorkArea& w, std::string_view ks, const rt::Decimal& ca,
                             bool stamp) {
  const data::StockKeyLayout& l = settings_.layout;
  rt::NameValues row;
  for (const char* part : {"a", "t", "l", "p"}) {
    auto v = data::efk(part, ks, l);
    if (!v) return v.error();
    static const std::string_view names[] = {"artnr", "tl", "lp", "prun"};
    // The part's first letter gives the column: "t" is at 1 in "atlp", hence names[1], "tl".
    const size_t i = std::string_view("atlp").find(part[0]);
    row.emplace_back(std::string(names[i]), *v);
  }
  if (l.with_prvp) {
    auto v = data::efk("v", ks, l);
    if (!v) return v.error();
    row.emplace_back("prvp", *v);
  }
  if (l.islot) {
    auto v = data::efk("lt", ks, l);
    if (!v) return v.error();
    row.emplace_back("lot", *v);
  }
  row.emplace_back("stoc", rt::Value::numeric(ca));
  if (stamp) {
    for (auto& s : stamps()) row.push_back(std::move(s));
  }
  // One append of the whole row: a station stopped half-way leaves either no row or the row
  // with its key, never a blank row that a later move could not find.
  if (auto st = data::append_whole(w, row); !st.is_ok()) return st;
  return w.flush();
}

// The key is not sought first, so the caller must know that it has no row yet.
rt::Status Stock::mknew(std::string_view sa, std::string_view ks, const rt::Decimal& ca) {
  auto found = session_.find(sa.empty() ? settings_.stock_alias : std::string(sa));
  if (!found) return found.error();
  return append_row(**found, ks, ca, true);
}

rt::Result<bool> Stock::has_row(std::string_view ks, std::string_view sa) {
  auto found = session_.find(sa.empty() ? settings_.stock_alias : std::string(sa));
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  KeepOrder keep(w);
  if (auto st = w.set_order(settings_.stock_tag); !st.is_ok()) return st.error();
  return w.seek(rt::Value::character(std::string(ks)));
}

rt::Result<bool> Stock::move(std::string_view sa, std::string_view ks, const rt::Decimal& delta,
                             Missing missing, bool check_negative, bool stamp,
                             StockJournal* journal) {
  const std::string alias = sa.empty() ? settings_.stock_alias : std::string(sa);
  // Taken before any lock of the stock table: a repair under it takes those locks.
  std::optional<LineIntent::Guard> guard;
  if (intent_) {
    auto g = intent_->guard();
    if (!g) return g.error();
    guard.emplace(std::move(*g));
  }
  auto found = session_.find(alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  rt::KeepSelected keep_selected(session_);
  KeepOrder keep_order(w);
  if (auto st = w.set_order(settings_.stock_tag); !st.is_ok()) return st.error();
  const rt::Value key = rt::Value::character(std::string(ks));
  // Zero is not an increase, so a move of 0 leaves the stamps of an existing row as they are.
  const bool increase = rt::Decimal(0) < delta;

  auto update = [&](int32_t recno) -> rt::Result<bool> {
    RecordLock lock(w, recno);
    if (auto st = lock.take(); !st.is_ok()) return st.error();
    // Read again under the lock: another station may have moved the row meanwhile.
    if (auto st = w.go(recno); !st.is_ok()) return st.error();
    auto old = w.value("stoc");
    if (!old) return old.error();
    const rt::Decimal now = old->number() + delta;
    // Only a decrease is questioned: 2 with -7 gives -5 and asks, while -3 with +1 gives -2 and
    // passes.
    if (check_negative && delta < rt::Decimal(0) && now < rt::Decimal(0)) {
      auto allowed = negative_allowed();
      if (!allowed || !*allowed) return allowed;
    }
    rt::NameValues values = {{"stoc", rt::Value::numeric(now)}};
    if (stamp && increase) {
      for (auto& s : stamps()) values.push_back(std::move(s));
    }
    // The old quantity and the delta are noted before the write, and moved() follows only after
    // the flush, so the note covers the whole time in which the row may be half done.
    if (intent_)
      if (auto st = intent_->moving({alias, std::string(ks), recno, old->number(), delta});
          !st.is_ok())
        return st.error();
    if (auto st = w.replace(values); !st.is_ok()) return st.error();
    if (auto st = w.flush(); !st.is_ok()) return st.error();
    if (intent_)
      if (auto st = intent_->moved(); !st.is_ok()) return st.error();
    return true;
  };

  auto hit = w.seek(key);
  if (!hit) return hit.error();
  if (*hit) {
    auto done = update(w.recno());
    if (!done || !*done) return done;
  } else {
    if (missing == Missing::Refuse) {
      messages_.ww(-1, kArticolInexistent);
      return false;
    }
    // Sought again under the append lock: another station may have made the row since.
    AppendLock lock(w);
    if (auto st = lock.take(); !st.is_ok()) return st.error();
    auto again = w.seek(key);
    if (!again) return again.error();
    if (*again) {
      auto done = update(w.recno());
      if (!done || !*done) return done;
    } else {
      // A missing row counts as 0, so a negative delta is known to end below 0 without a sum.
      if (check_negative && delta < rt::Decimal(0)) {
        auto allowed = negative_allowed();
        if (!allowed || !*allowed) return allowed;
      }
      if (intent_)
        if (auto st = intent_->moving({alias, std::string(ks), 0, rt::Decimal(0), delta});
            !st.is_ok())
          return st.error();
      if (auto st = append_row(w, ks, delta, true); !st.is_ok()) return st.error();
      if (intent_)
        if (auto st = intent_->moved(); !st.is_ok()) return st.error();
    }
  }
  // Refusals and errors return earlier, so the journal receives finished moves only.
  if (journal) journal->push_back({alias, std::string(ks), delta});
  return true;
}

rt::Result<bool> Stock::in(std::string_view ks, const rt::Decimal& ca, int a, std::string_view sa,
                           std::string_view fa, StockJournal* journal) {
  auto known = article_known(fa, ks);
  if (!known || !*known) return known;
  return move(sa, ks, ca * rt::Decimal(a), a == -1 ? Missing::Refuse : Missing::Create,
              /*check_negative=*/true, /*stamp=*/true, journal);
}

rt::Result<bool> Stock::out(std::string_view ks, const rt::Decimal& ca, int a, std::string_view sa,
                            std::string_view fa, StockJournal* journal) {
  auto known = article_known(fa, ks);
  if (!known || !*known) return known;
  // ca 1 and a -1 give +1: an issue taken back raises the row, which must exist.
  return move(sa, ks, -(ca * rt::Decimal(a)), a == -1 ? Missing::Refuse : Missing::Create,
              /*check_negative=*/true, /*stamp=*/true, journal);
}

rt::Status Stock::adjust(std::string_view ks, const rt::Decimal& delta, StockJournal* journal) {
  // Missing::Create without the negative check leaves move() no way to refuse, so only an error
  // needs handling.
  auto done = move({}, ks, delta, Missing::Create, false, false, journal);
  if (!done) return done.error();
  return rt::Status::ok();
}

// Goes on after an error so that the other moves are still taken back, and returns the first
// error. The moves made here are not journaled.
rt::Status Stock::undo(const StockJournal& journal) {
  rt::Status first = rt::Status::ok();
  for (auto it = journal.rbegin(); it != journal.rend(); ++it) {
    auto done = move(it->sa, it->ks, -it->delta, Missing::Create, false, false, nullptr);
    if (!done && first.is_ok()) first = done.error();
  }
  return first;
}

rt::Result<bool> Stock::actstoc(StockJournal* journal, int sign) {
  Line& l = state_.line;
  const KindFlags& f = state_.flags;
  auto here = line_key();
  if (!here) return here.error();
  auto known = article_known({}, *here);
  if (!known || !*known) return known;

  StockJournal local;
  StockJournal& done = journal ? *journal : local;
  // The caller's journal may already hold earlier moves; only the entries from here on are this
  // call's to take back.
  const size_t mark = done.size();
  const bool forward = sign > 0;
  // With sign -1 an issue of 3 becomes +3, with no negative-stock check and no stamps on an
  // existing row.
  auto step = [&](const std::string& ks, const rt::Decimal& delta) -> rt::Result<bool> {
    return move({}, ks, forward ? delta : -delta, Missing::Create,
                /*check_negative=*/forward, /*stamp=*/forward, &done);
  };
  auto fail_back = [&](rt::Result<bool> r) -> rt::Result<bool> {
    StockJournal mine(done.begin() + static_cast<std::ptrdiff_t>(mark), done.end());
    // The entries leave the caller's journal before they are taken back; an error in undo()
    // replaces the original result.
    done.resize(mark);
    if (auto st = undo(mine); !st.is_ok()) return st.error();
    return r;
  };

  if (f.fets) {
    const bool to_client = rt::ascii_lower(lib::trimmed(state_.doc.td)) == "c";
    const bool new_price = state_.doc.tspret && !f.fetsr;
    // With tspret, a transfer of 2 from prvp 10 to tsp 12.5 takes 2 off the row at 10 and adds 2
    // to the row at 12.5.
    auto there = key_at(to_client ? "c " : "  ", state_.doc.dest, new_price ? l.tsp : l.prvp);
    if (!there) return there.error();
    if (!f.fetsr) {
      auto taken = step(*here, -l.cant);
      if (!taken || !*taken) return fail_back(taken);
    }
    auto added = step(*there, l.cant);
    if (!added || !*added) return fail_back(added);
  } else if (f.fevr) {
    // A delta of 0 changes no quantity but makes the row if it is missing.
    auto made = step(*here, rt::Decimal(0));
    if (!made || !*made) return fail_back(made);
  } else {
    // The line's own kind wins over the document's, and only the sign of fttip() matters: 0 moves
    // nothing.
    const int m = fttip(l.fetr.empty() ? state_.doc.fetr : l.fetr);
    if (m != 0) {
      auto moved = step(*here, m > 0 ? l.cant : -l.cant);
      if (!moved || !*moved) return fail_back(moved);
    }
  }
  // Settlement runs after the moves, and its refusal or error takes them back; it is not run for
  // sign -1.
  if (forward) {
    auto settled = settle();
    if (!settled || !*settled) return fail_back(settled);
  }
  return true;
}

rt::Result<bool> Stock::settle() {
  const KindFlags& f = state_.flags;
  if (!(f.fere || f.fecc || f.fecf || f.fefc)) return true;
  return settlement_->run(state_);
}

}  // namespace trans
