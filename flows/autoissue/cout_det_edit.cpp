/*
 * Applies the cell edits of the issue details to two work areas: the document lines (traut) and
 * the lots that serve them (cout), joined by hostrn, the record number of the line. A line's
 * quantity splits into a share, repeated in tcant on each of its lots, and the quantities of its
 * forced lots. A typed quantity is written, the view resplits the line, and checked() throws if
 * the split no longer adds up. Price and margin edits meet in pftvav. tcantwh, cantwh, adaoswh and
 * reduwh must run before their edits, because they save the value put back on refusal.
 */
#include "flows/autoissue/cout_det_edit.h"

#include <fmt/format.h>

#include <map>

#include "flows/autoissue/cout_build.h"
#include "flows/autoissue/dout.h"
#include "flows/autoissue/work_area_values.h"
#include "flows/keep_place.h"
#include "runtime/value/ascii.h"
#include "transactions/lines/prices.h"

namespace flows {
namespace {

rt::Value num(const rt::Decimal& d) { return rt::Value::numeric(d); }

const rt::Decimal kZero(0);
const rt::Decimal kHundred(100);

}  // namespace

// The price column starts writable for prvfix or admin; other users have to unlock it through
// pftvacv.
CoutDetEdit::CoutDetEdit(rt::Session& session, lib::Messages& messages,
                         data::OperationPasswords& passwords, CoutDetFacts& facts,
                         CoutDetView& view, CoutDetEditSettings settings)
    : session_(session),
      messages_(messages),
      passwords_(passwords),
      facts_(facts),
      view_(view),
      s_(std::move(settings)),
      pftva_writable_(s_.prvfix || s_.admin) {}

void CoutDetEdit::ok(const rt::Status& st) { ok_or_throw(st); }

rt::WorkArea& CoutDetEdit::traut() { return area_or_throw(session_, s_.traut); }

rt::WorkArea& CoutDetEdit::cout() { return area_or_throw(session_, s_.cout); }

CoutDetEdit::Line CoutDetEdit::line(int32_t recno) {
  rt::WorkArea& w = traut();
  KeepPlace keep(w);
  ok(w.go(recno));
  Line l;
  l.recno = recno;
  l.deleted = w.deleted();
  l.artnr = number_at(w, "artnr");
  l.cant = number_at(w, "cant");
  l.pftva = number_at(w, "pftva");
  l.tva = number_at(w, "tva");
  l.prvr = number_at(w, "prvr");
  l.tcant_ = number_at(w, "tcant_");
  l.det = logical_at(w, "det");
  return l;
}

// Reads the record the area already stands on, so the caller must go to recno first. A deleted lot
// reports hostrn -1 and so belongs to no line.
CoutDetEdit::Lot CoutDetEdit::read_lot(rt::WorkArea& w, int32_t recno) {
  Lot l;
  l.recno = recno;
  l.hostrn = w.deleted() ? -1 : static_cast<int32_t>(number_at(w, "hostrn").to_int64());
  l.artnr = number_at(w, "artnr");
  l.cant = number_at(w, "cant");
  l.tcant = number_at(w, "tcant");
  l.stoc = number_at(w, "stoc");
  l.prun = number_at(w, "prun");
  l.adaos = number_at(w, "adaos");
  l.forced = logical_at(w, "forced");
  l.pvok = logical_at(w, "pvok");
  l.stkey = text_at(w, "stkey");
  return l;
}

CoutDetEdit::Lot CoutDetEdit::lot(int32_t recno) {
  rt::WorkArea& w = cout();
  KeepPlace keep(w);
  ok(w.go(recno));
  return read_lot(w, recno);
}

// A hostrn of 0 asks for the lots of all lines. Deleted lots and those with hostrn 0 or below,
// such as the ones detv detaches, are left out. The result is a copy: later put_lot calls do not
// show in it.
std::vector<CoutDetEdit::Lot> CoutDetEdit::lots_of(int32_t hostrn) {
  rt::WorkArea& w = cout();
  KeepPlace keep(w);
  std::vector<Lot> out;
  const auto n = static_cast<int32_t>(w.reccount());
  for (int32_t r = 1; r <= n; ++r) {
    ok(w.go(r));
    if (w.deleted()) continue;
    const auto h = static_cast<int32_t>(number_at(w, "hostrn").to_int64());
    if (h <= 0 || (hostrn != 0 && h != hostrn)) continue;
    out.push_back(read_lot(w, r));
  }
  return out;
}

// Fields the area does not have are dropped silently, so callers may write optional columns;
// put_lot has no such filter.
void CoutDetEdit::put_line(int32_t recno, const rt::NameValues& values) {
  rt::WorkArea& w = traut();
  KeepPlace keep(w);
  rt::NameValues present;
  for (const auto& v : values)
    if (w.field_index(v.first)) present.push_back(v);
  if (!present.empty()) ok(w.replace(present, rt::Scope::record(recno)));
}

void CoutDetEdit::put_lot(int32_t recno, const rt::NameValues& values) {
  rt::WorkArea& w = cout();
  KeepPlace keep(w);
  ok(w.replace(values, rt::Scope::record(recno)));
}

// `except` leaves out the lot being edited, whose stored quantity is about to be replaced by the
// typed one.
rt::Decimal CoutDetEdit::forced_sum(const std::vector<Lot>& lots, int32_t except) {
  rt::Decimal f;
  for (const Lot& l : lots)
    if (l.forced && l.recno != except) f += l.cant;
  return f;
}

// A lot without a stock figure counts as having none, so any positive quantity exceeds it.
rt::Decimal CoutDetEdit::lot_stock(const Lot& l) {
  const auto s = facts_.lot_stock(l.stkey);
  return s ? *s : rt::Decimal(0);
}

void CoutDetEdit::share(int32_t line, const rt::Decimal& value) {
  for (const Lot& l : lots_of(line)) put_lot(l.recno, {{"tcant", num(value)}});
}

void CoutDetEdit::resplit(int32_t line, bool every_line_on_object_path) {
  const bool all = every_line_on_object_path && s_.path == IssuePath::object;
  ok(view_.resplit(all ? 0 : line));
}

// Two rules hold for each line that has lots: its lots carry the same share, and the line's
// quantity equals that share plus its forced quantities. With a share of 6 and one forced lot of
// 4, the line must ask for 10. Lines without lots are not examined. The answer describes the first
// breach found, or is empty.
std::optional<std::string> CoutDetEdit::invariant_fault() {
  std::map<int32_t, std::vector<Lot>> by_line;
  for (Lot& l : lots_of(0)) by_line[l.hostrn].push_back(std::move(l));
  for (const auto& [recno, lots] : by_line) {
    const Line l = line(recno);
    const rt::Decimal share = lots.front().tcant;
    for (const Lot& c : lots)
      if (c.tcant != share)
        return fmt::format("linia {}: cota {} pe lotul {}, {} pe lotul {}", recno,
                           share.to_string(), lots.front().recno, c.tcant.to_string(), c.recno);
    const rt::Decimal f = forced_sum(lots);
    if (l.cant != share + f)
      return fmt::format("linia {}: cerut {}, cota {}, fortat {}", recno, l.cant.to_string(),
                         share.to_string(), f.to_string());
  }
  return std::nullopt;
}

// Belongs at the end of an edit, once quantities, flags and shares are all written, because the
// rules do not hold between those writes.
void CoutDetEdit::checked() {
  if (auto fault = invariant_fault()) throw CoutDetInvariantError(*fault);
}

void CoutDetEdit::tcantwh(int32_t at) { old_tcant_ = line(at).cant; }

// Without a typed value it spreads the quantity already stored in the line, as stoccv needs after
// lowering it; only a typed value can be refused.
bool CoutDetEdit::tcantv(CoutDetEditCell at, std::optional<rt::Decimal> typed) {
  modified_ = true;
  const rt::Decimal value = typed ? *typed : line(at.line).cant;
  const std::vector<Lot> before = lots_of(at.line);
  // Forced lots keep their quantities, so the rest is what the other lots share. With 4 forced,
  // typing 10 leaves a share of 6, while typing 3 gives -1 and is refused.
  const rt::Decimal part = value - forced_sum(before);
  if (typed && part < kZero) {
    messages_.ww(-1, kCantitatePreaMica);
    put_line(at.line, {{"cant", num(old_tcant_)}});
    view_.keep_focus();
    checked();
    return false;
  }
  if (typed) put_line(at.line, {{"cant", num(value)}});
  share(at.line, part);
  int with_quantity_before = 0;
  for (const Lot& l : before)
    if (!l.cant.is_zero()) ++with_quantity_before;
  resplit(at.line);
  // Where the view shows only lots with a quantity, the resplit may have moved everything to one
  // lot and left the current one at zero; the line is then revealed. The count from before the
  // resplit keeps this to the moment the line drops to, or reaches, a single lot.
  if (s_.path == IssuePath::object && typed && view_.coutonly() && at.lot > 0) {
    int with_quantity = 0;
    for (const Lot& l : lots_of(at.line))
      if (!l.cant.is_zero()) ++with_quantity;
    if (with_quantity == 1 && with_quantity_before != 1 && lot(at.lot).cant.is_zero())
      view_.reveal(at.line);
  }
  checked();
  return true;
}

bool CoutDetEdit::tcant_dclick(CoutDetEditCell at) {
  tcantwh(at.line);
  return tcantv(at, line(at.line).tcant_);
}

void CoutDetEdit::cantwh(int32_t at) { old_cant_ = lot(at).cant; }

// Works in one of two ways, chosen by tstoc_invariant_: either the line's quantity stays fixed and
// the share absorbs the change, or the lot's quantity drives the line's through totcout.
bool CoutDetEdit::cantv(CoutDetEditCell at, const rt::Decimal& typed) {
  const Lot here = lot(at.lot);
  const std::vector<Lot> lots = lots_of(here.hostrn);
  const rt::Decimal r = line(here.hostrn).cant;
  bool refused = false;
  if (tstoc_invariant_) {
    const rt::Decimal f = forced_sum(lots, here.recno);
    refused = here.forced && (typed + f > r || typed > lot_stock(here));
    if (!refused) {
      put_lot(here.recno, {{"cant", num(typed)}});
      // With a line of 10, 3 forced on other lots and 5 typed on this forced lot, the share
      // becomes 2. For an unforced lot the share stays 7, and the resplit decides what the lot
      // receives.
      share(here.hostrn, r - f - (here.forced ? typed : kZero));
    }
  } else {
    // Here the limit is the article's whole stock rather than the line's quantity; a forced lot
    // must also stay within its own stock.
    rt::Decimal others;
    for (const Lot& l : lots)
      if (l.recno != here.recno) others += l.cant;
    refused = typed + others > tstoc_anr(here.artnr) || (here.forced && typed > lot_stock(here));
    if (!refused) {
      modified_ = true;
      put_lot(here.recno, {{"cant", num(typed)}});
      totcout();
    }
  }
  if (refused) {
    messages_.ww(-1, kCantitatePreaMare);
    put_lot(here.recno, {{"cant", num(old_cant_)}});
  }
  // Runs after a refusal too, with the old quantity already back in place.
  resplit(here.hostrn, false);
  checked();
  return !refused;
}

// Clears a forced quantity to zero, which hands it back to the share when the line's quantity is
// fixed. Unforced lots are left alone, since the resplit sets them.
bool CoutDetEdit::cant_dclick(CoutDetEditCell at) {
  if (!lot(at.lot).forced) return false;
  cantwh(at.lot);
  return cantv(at, kZero);
}

rt::Decimal CoutDetEdit::tstoc_anr(const rt::Decimal& artnr) {
  messages_.ww(1, kAsteptati);
  const rt::Decimal total = facts_.article_stock(artnr);
  messages_.ww(0);
  return total;
}

// Derives shares and line quantities from the lots, the reverse of tcantv. Lots of 4 forced, 3 and
// 2 give a share of 5 and a line quantity of 9. The sums are keyed by article, and lines whose
// article has no lots keep their quantity.
void CoutDetEdit::totcout() {
  struct Sums {
    rt::Decimal q, n;
  };
  std::map<rt::Decimal, Sums> by_article;
  const std::vector<Lot> lots = lots_of(0);
  for (const Lot& l : lots) {
    Sums& s = by_article[l.artnr];
    s.q += l.cant;
    if (!l.forced) s.n += l.cant;
  }
  for (const Lot& l : lots) {
    const rt::Decimal& n = by_article[l.artnr].n;
    if (l.tcant != n) put_lot(l.recno, {{"tcant", num(n)}});
  }
  rt::WorkArea& w = traut();
  const auto n = static_cast<int32_t>(w.reccount());
  for (int32_t r = 1; r <= n; ++r) {
    const Line l = line(r);
    const auto it = by_article.find(l.artnr);
    if (it != by_article.end() && l.cant != it->second.q)
      put_line(r, {{"cant", num(it->second.q)}});
  }
  messages_.ww(0);
}

bool CoutDetEdit::forcedv(CoutDetEditCell at, bool forced) {
  const Lot here = lot(at.lot);
  // A forced quantity is one the lot can give: one the allocation put beyond the lot's stock
  // stays the allocation's.
  if (forced && here.cant > lot_stock(here)) {
    messages_.ww(-1, kCantitatePreaMare);
    put_lot(here.recno, {{"forced", rt::Value::logical(false)}});
    return false;
  }
  // The flag has to be stored before totcout, which reads it back from the area to decide what
  // counts towards the share.
  put_lot(here.recno, {{"forced", rt::Value::logical(forced)}});
  view_.redraw();
  totcout();
  if (!forced) resplit(here.hostrn);
  view_.go_line(here.hostrn);
  checked();
  return true;
}

// Lowers quantities to the stock at hand and never raises them. Any answer but "Da" leaves the
// document untouched.
bool CoutDetEdit::stoccv(CoutDetEditCell at) {
  if (messages_.nuda(kStocFix) != lib::kNuda_Da) return false;
  bool lowered = false;
  rt::WorkArea& w = traut();
  const auto n = static_cast<int32_t>(w.reccount());
  for (int32_t r = 1; r <= n; ++r) {
    // Read afresh for each line, because totcout in an earlier round may have changed its
    // quantity.
    const Line l = line(r);
    std::vector<Lot> shown = lots_of(r);
    if (view_.coutonly()) std::erase_if(shown, [](const Lot& c) { return c.cant.is_zero(); });
    // A line marked det, or one with no lots to show, is held to the article's total stock; the
    // others are held lot by lot. Lot 0 in the tcantv call means no current lot, so nothing is
    // revealed.
    if (l.det || shown.empty()) {
      const rt::Decimal total = tstoc_anr(l.artnr);
      if (l.cant > total) {
        put_line(r, {{"cant", num(total)}});
        tcantv({r, 0});
        lowered = true;
      }
      continue;
    }
    for (const Lot& c : shown) {
      const rt::Decimal stock = lot_stock(c);
      if (!(c.cant > stock)) continue;
      put_lot(c.recno, {{"cant", num(stock)}});
      totcout();
      view_.c_tot();
      lowered = true;
    }
  }
  if (lowered) modified_ = true;
  view_.go_line(at.line);
  checked();
  return true;
}

// Locks the column again after an edit, so that each unlocking serves one change; an admin keeps
// it open.
void CoutDetEdit::setrdonly(bool& writable) {
  if (!s_.admin) writable = false;
}

// The prompt shows the caption in lower case while the column is writable and in upper case while
// it is locked: "pftva" against "PFTVA". The state flips only once the password is accepted.
bool CoutDetEdit::cngrdonly(bool& writable, std::string_view caption) {
  const std::string shown = writable ? rt::ascii_lower(caption) : rt::ascii_upper(caption);
  if (!data::passw_a(passwords_, "cngrdonly", "Camp modificabil", shown)) return false;
  writable = !writable;
  return true;
}

// Without a typed price it works from the one the caller has already stored, and leaves the
// column's lock as it was.
void CoutDetEdit::pftvav(CoutDetEditCell at, std::optional<rt::Decimal> typed, bool norefresh) {
  modified_ = true;
  if (typed) {
    put_line(at.line, {{"pftva", num(*typed)}});
    if (!s_.prvfix && !view_.spinner_in_use()) setrdonly(pftva_writable_);
  }
  const Line l = line(at.line);
  // The price applies to the article, so lots of other lines with the same article get a new
  // margin too. Their pvok is cleared because it was given for the previous margin.
  for (const Lot& c : lots_of(0)) {
    if (c.artnr != l.artnr) continue;
    put_lot(c.recno,
            {{"adaos", num(Dout::padaos(l.pftva, c.prun))}, {"pvok", rt::Value::logical(false)}});
  }
  if (!(norefresh && s_.path == IssuePath::procedure)) {
    view_.redraw();
    view_.c_tot();
  }
  view_.adaos_min();
  checked();
}

bool CoutDetEdit::pftvacv() {
  // With prvfix the price is writable from the start and pftvav does not lock it, so there is
  // nothing to toggle.
  if (s_.prvfix) return false;
  return cngrdonly(pftva_writable_, "pftva");
}

bool CoutDetEdit::adaoscv() { return cngrdonly(adaos_writable_, "adaos"); }

bool CoutDetEdit::pv_dclick(CoutDetEditCell at, const rt::Decimal& clicked) {
  if (line(at.line).pftva == clicked) return false;
  if (!pftva_writable_ &&
      !data::passw_a(passwords_, "PV_DCLICK", "schimba pftva", clicked.to_string()))
    return false;
  put_line(at.line, {{"pftva", num(clicked)}});
  pftvav(at);
  return true;
}

void CoutDetEdit::adaoswh(int32_t at) { old_adaos_ = lot(at).adaos; }

// Turns a margin into a price. Without a typed margin it uses the one stored in the lot, skipping
// both the minimum check and the relocking.
bool CoutDetEdit::ladaosv(CoutDetEditCell at, std::optional<rt::Decimal> typed) {
  const Lot here = lot(at.lot);
  const rt::Decimal margin = typed ? *typed : here.adaos;
  if (typed) {
    const rt::Decimal minimum = s_.prvfix ? kZero : facts_.ada_grup(here.artnr);
    if (margin < minimum) {
      messages_.ww(-1, kAdaosPreaMicLot);
      put_lot(here.recno, {{"adaos", num(old_adaos_)}});
      checked();
      return false;
    }
  }
  const Line l = line(here.hostrn);
  // A scratch line carries the lot's purchase figures into the price calculation; only the
  // resulting pftva is taken back.
  trans::Line priced;
  priced.prun = here.prun;
  priced.adaos = margin;
  priced.tva = l.tva;
  priced.pftva = l.pftva;
  priced.redu = kZero;
  priced.tl = "  ";
  (void)trans::adaosv(priced);
  put_line(here.hostrn, {{"pftva", num(priced.pftva)}});
  if (typed) {
    put_lot(here.recno, {{"adaos", num(margin)}});
    if (!view_.spinner_in_use() && !(s_.path == IssuePath::procedure && s_.prvfix))
      setrdonly(adaos_writable_);
  }
  // Must follow the price write: it recomputes the margins from the stored price, so what a lot of
  // the line's article finally holds is the margin that price yields, not necessarily the typed
  // one.
  pftvav({here.hostrn, here.recno});
  view_.redraw();
  return true;
}

bool CoutDetEdit::adagr_dclick(CoutDetEditCell at) {
  const Lot here = lot(at.lot);
  const rt::Decimal group = facts_.ada_grup(here.artnr);
  if (!s_.prvfix && !data::passw_a(passwords_, "ADAGR_DCLICK", "adaos implicit", group.to_string()))
    return false;
  put_lot(here.recno, {{"adaos", num(group)}});
  return ladaosv(at);
}

// With prvfix the price is compared with prvr, otherwise the lot's margin with its group minimum.
// A value equal to the limit passes.
bool CoutDetEdit::margin_too_low(const Line& l, const Lot& c) {
  if (s_.prvfix) return l.pftva < l.prvr;
  return c.adaos < facts_.ada_grup(c.artnr);
}

bool CoutDetEdit::pvokwh(CoutDetEditCell at) {
  const Lot here = lot(at.lot);
  return margin_too_low(line(here.hostrn), here);
}

// The password is asked for clearing the tick as well as for setting it, and a refusal leaves it
// cleared.
bool CoutDetEdit::pvokv(CoutDetEditCell at, bool ticked) {
  const Lot here = lot(at.lot);
  const Line l = line(here.hostrn);
  const std::string subject = facts_.article_subject(here.artnr);
  const std::string margin = here.adaos.to_string(2);
  std::string key = "TRPB1V/1", text = "Adaos prea mic", shown = margin, passed = margin;
  // A margin of zero or more under prvfix is treated as a price reduction and passes the price on;
  // a negative one keeps the low-margin wording and passes the margin.
  if (s_.prvfix && !(here.adaos < kZero)) {
    key = "micsorare_prva";
    text = "Micsorare pret_vanzare";
    shown = margin + " %";
    passed = l.pftva.to_string(4);
  } else if (!s_.prvfix && s_.admin) {
    text += "[< " + facts_.ada_grup(here.artnr).to_string() + "]";
  }
  if (!data::passw_a(passwords_, key, text, shown, true, subject, "pozd", passed)) {
    messages_.ww(-1, kParolaIncorecta);
    put_lot(here.recno, {{"pvok", rt::Value::logical(false)}});
    return false;
  }
  put_lot(here.recno, {{"pvok", rt::Value::logical(ticked)}});
  return true;
}

void CoutDetEdit::detv(CoutDetEditCell at, bool det) {
  put_line(at.line, {{"det", rt::Value::logical(det)}});
  // Lots whose stock is gone leave their lines (the procedure path only those without a
  // quantity); a forced quantity that leaves goes back to its line's share.
  const std::vector<Lot> lots = lots_of(0);
  // SAFEPACK works on copies, and only the rows it changed are written back to the area.
  std::vector<CoutRow> rows(lots.size());
  for (size_t i = 0; i < lots.size(); ++i) {
    rows[i].hostrn = lots[i].hostrn;
    rows[i].stkey = lots[i].stkey;
    rows[i].cant = lots[i].cant;
    rows[i].tcant = lots[i].tcant;
    rows[i].forced = lots[i].forced;
  }
  (void)SAFEPACK(
      rows, [this](const CoutRow& c) { return facts_.lot_stock(c.stkey); },
      s_.path == IssuePath::procedure);
  for (size_t i = 0; i < lots.size(); ++i) {
    // A lot that left its line is stored with hostrn -1, which lots_of skips, so it drops out of
    // every later sum and check.
    if (rows[i].hostrn != lots[i].hostrn)
      put_lot(lots[i].recno, {{"hostrn", num(rt::Decimal(-1))}});
    else if (rows[i].tcant != lots[i].tcant)
      put_lot(lots[i].recno, {{"tcant", num(rows[i].tcant)}});
  }
  view_.renumber();
  if (!det) {
    objstatus_ = "detv";
    pftvav(at);
    objstatus_.clear();
  }
  view_.redraw();
  view_.go_line(at.line);
  checked();
}

void CoutDetEdit::pasivv(int32_t at, bool pasiv) {
  put_line(at, {{"pasiv", rt::Value::logical(pasiv)}});
  if (s_.mobilscan) view_.next_line();
  view_.redraw();
}

// Flips pasiv from the given line to the last; a start below 1 means the first line. Lines that
// become passive are also deleted, and since deleted lines are skipped, a second run does not
// bring them back.
void CoutDetEdit::pasivcv(int32_t from) {
  rt::WorkArea& w = traut();
  const auto n = static_cast<int32_t>(w.reccount());
  for (int32_t r = std::max(from, 1); r <= n; ++r) {
    if (line(r).deleted) continue;
    KeepPlace keep(w);
    ok(w.go(r));
    const bool now = !logical_at(w, "pasiv");
    put_line(r, {{"pasiv", rt::Value::logical(now)}});
    if (now) ok(w.delete_records(rt::Scope::record(r)));
  }
  view_.redraw();
}

void CoutDetEdit::delete_mark(int32_t at) {
  rt::WorkArea& w = traut();
  const bool deleting = !line(at).deleted;
  if (s_.path == IssuePath::object) {
    objstatus_ = "deleting";
    // Called before the record changes, so the view is told the state the line is about to have.
    view_.c_tot_switching(at, deleting);
    objstatus_.clear();
  }
  KeepPlace keep(w);
  ok(deleting ? w.delete_records(rt::Scope::record(at)) : w.recall(rt::Scope::record(at)));
}

// One saved value serves every reduction column, so this must run for the same column just before
// reduv.
void CoutDetEdit::reduwh(int32_t at, std::string_view column) {
  rt::WorkArea& w = traut();
  KeepPlace keep(w);
  ok(w.go(at));
  old_redu_ = number_at(w, column);
}

// A reduction is a percentage from 0 to 100, both ends accepted: 100 is stored, 100.5 is refused
// and the saved value returns.
bool CoutDetEdit::reduv(int32_t at, std::string_view column, const rt::Decimal& typed) {
  if (typed < kZero || typed > kHundred) {
    messages_.ww(-1, kReducereIncorecta);
    put_line(at, {{std::string(column), num(old_redu_)}});
    return false;
  }
  put_line(at, {{std::string(column), num(typed)}});
  return true;
}

}  // namespace flows
