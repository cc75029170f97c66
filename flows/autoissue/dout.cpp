/*
 * Carries an automatic issue from the table of requested lines to written document lines. Control
 * comes in as action words: "ini" makes the table, "detalii" opens the window, "addfsd1" runs the
 * checks, "urm" saves one line for each lot and "addfsd2" links the made document. The steps share
 * the work areas traut and cout, the window in cdet_ and the splitter in cout_, which calls back
 * from the window can build or reuse. "urm" needs traut open with lines in it, and the checks need
 * a window.
 */
#include "flows/autoissue/dout.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <set>

#include "flows/autoissue/work_area_values.h"
#include "flows/generation/error_rules.h"
#include "flows/linking.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace flows {
namespace {

// A missing field, a null and a value of another type all read as 0, so a column that a caller's
// structure leaves out needs no check of its own.
rt::Decimal number_of(rt::WorkArea& w, std::string_view name) {
  if (!w.field_index(name)) return rt::Decimal(0);
  auto v = w.value(name);
  return v && !v->is_null() && v->is_number() ? v->number() : rt::Decimal(0);
}

// The text twin of number_of: whatever cannot be read as text comes back empty.
std::string text_of(rt::WorkArea& w, std::string_view name) {
  if (!w.field_index(name)) return {};
  auto v = w.value(name);
  return v && !v->is_null() && v->is_text() ? std::string(v->text()) : std::string();
}

rt::Error bad_structure(std::string_view part) {
  return rt::Error(rt::err::kFunctionArgument,
                   fmt::format("Structura tabelei de lucru este gresita: \"{}\".", part));
}

// A whole number of at most 3 digits.
std::optional<int> small_number(std::string_view t) {
  // Three digits keep the sum at 999 or less, so it cannot overflow. An empty text is refused
  // here, and a sign or a blank by the digit test below.
  if (t.empty() || t.size() > 3) return std::nullopt;
  int n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The selected area and a work area's record put back on every way out.
class KeepPlace {
 public:
  KeepPlace(rt::Session& s, rt::WorkArea& w)
      : s_(s), w_(w), selected_(s.selected()), recno_(w.recno()) {}
  ~KeepPlace() {
    // The record is gone back to only if it still exists: an empty table or a place past the end
    // has no record to return to. Errors are dropped because a destructor has no way to report
    // them.
    if (recno_ > 0 && recno_ <= static_cast<int32_t>(w_.reccount())) (void)w_.go(recno_);
    (void)s_.select(selected_);
  }
  KeepPlace(const KeepPlace&) = delete;
  KeepPlace& operator=(const KeepPlace&) = delete;

 private:
  rt::Session& s_;
  rt::WorkArea& w_;
  int selected_;
  int32_t recno_;
};

}  // namespace

// Reads field descriptions parted by commas: "artnr N(10.2), pasiv L" gives a number field of
// width 10 with 2 decimals and a logical field of width 1. One bad part refuses the whole text,
// and the error quotes that part.
rt::Result<std::vector<rt::dbf::FieldSpec>> structure_fields(std::string_view text) {
  std::vector<rt::dbf::FieldSpec> out;
  std::set<std::string> names;
  // Starts with one empty part, so an empty text, a doubled comma and a trailing comma all leave
  // an empty part, which is refused below.
  std::vector<std::string> parts(1);
  for (char ch : text) {
    if (ch == ',') {
      parts.emplace_back();
    } else {
      parts.back() += ch;
    }
  }
  for (const std::string& raw : parts) {
    const std::string part = lib::trimmed(raw);
    if (part.empty()) return bad_structure(raw);
    const auto space = part.find(' ');
    if (space == std::string::npos) return bad_structure(part);
    rt::dbf::FieldSpec f;
    f.name = rt::ascii_lower(part.substr(0, space));
    std::string type = lib::trimmed(part.substr(space + 1));
    // Names are already in lower case here, so "Artnr" and "artnr" count as duplicates.
    if (f.name.empty() || f.name.size() > 10 || !names.insert(f.name).second)
      return bad_structure(part);
    for (char c : f.name)
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
        return bad_structure(part);
    if (type.empty()) return bad_structure(part);
    f.type = static_cast<char>(rt::ascii_upper(type.substr(0, 1))[0]);
    std::string size;
    if (type.size() > 1) {
      // Passing both tests takes at least three characters, so the size() - 3 below cannot wrap
      // around; "N()" gives an empty size.
      if (type[1] != '(' || type.back() != ')') return bad_structure(part);
      size = type.substr(2, type.size() - 3);
    }
    // The decimal point separates width and decimals.
    const auto dot = size.find('.');
    // Without a point, dot is npos and the whole size is the width.
    const std::string width = size.substr(0, dot);
    const std::string decimals = dot == std::string::npos ? "" : size.substr(dot + 1);
    switch (f.type) {
      case 'C':
      case 'N': {
        const auto w = small_number(width);
        const auto d = decimals.empty() ? std::optional<int>(0) : small_number(decimals);
        // The empty optionals are tested first, since the later terms dereference them. A
        // character field may not have a point at all; a number needs fewer decimals than its
        // width, so N(3.2) passes and N(2.2) does not.
        if (!w || !d || *w < 1 || (f.type == 'C' && (*w > 254 || dot != std::string::npos)) ||
            (f.type == 'N' && (*w > 20 || *d >= *w)))
          return bad_structure(part);
        f.width = *w;
        f.decimals = *d;
        break;
      }
      case 'L':
      case 'D':
        // The width of these types is fixed. It may be left out or repeated, as in L(1) or D(8),
        // but not changed.
        if (!size.empty() && size != (f.type == 'L' ? "1" : "8")) return bad_structure(part);
        f.width = f.type == 'L' ? 1 : 8;
        break;
      default:
        return bad_structure(part);
    }
    out.push_back(std::move(f));
  }
  if (out.empty()) return bad_structure(text);
  return out;
}

Dout::Dout(DoutServices services)
    : s_(std::move(services)), allocator_(settings_, s_.surubdb, &s_.messages) {}

PlaceRules Dout::rules() const {
  // Valid places follow surubdb on this path.
  return PlaceRules{s_.surubdb, s_.surubdb, settings_.tpalet_hnivel};
}

CoutServices Dout::cout_services() {
  CoutServices c{s_.session, s_.messages};
  c.status = s_.status;
  c.dpath = s_.dpath;
  c.folder = s_.folder;
  c.stock = s_.stock;
  // A pointer to this object's own allocator, so a splitter built from these services must not
  // outlive the Dout.
  c.allocator = &allocator_;
  c.layout = s_.layout;
  c.rules = rules();
  c.mobilscan = false;  // the stock filter is always a non-zero stock
  c.traut = s_.traut;
  c.cout = s_.cout;
  // With a server there is no local stock area to name.
  c.stoc = s_.server ? std::string() : std::string("stoc");
  return c;
}

// Handles the words that need no document. An empty word becomes "urm", which here gives the
// default result, because saving lines needs the context that action receives.
trans::AutoResult Dout::run(std::string_view act, std::string_view structure) {
  const std::string a = lib::trimmed(act).empty() ? "urm" : rt::ascii_lower(lib::trimmed(act));
  if (a == "ini") return ini(structure);
  if (a == "detalii") {
    detalii();
    // Success takes both a window and a split: mk_cout sets mkcout once it has succeeded with
    // nostatus.
    return {cdet_ != nullptr && mkcout, {}, false};
  }
  return {};
}

trans::AutoResult Dout::action(std::string_view act, trans::AutoDocContext& ctx) {
  const std::string a = lib::trimmed(act).empty() ? "urm" : rt::ascii_lower(lib::trimmed(act));
  trans::State& state = ctx.state();
  if (a == "ini") return ini({});
  if (a == "detalii") return run(a);
  if (a == "addfsd1") return {addfsd1(state), {}, false};
  if (a == "addfsd2") {
    if (s_.server) return {};
    if (auto st = addfsd2(state); !st.is_ok()) return {false, st.error().message, false};
    return {};
  }
  if (a == "urm") {
    ctx.ok = true;
    const DoutPosted p = urm(ctx);
    // The count covers all refused lots, but the text is that of the first one: two refusals give
    // "2 pozitii nu s-au adaugat:" and the first message.
    if (p.refused > 0)
      return {false, fmt::format("{} pozitii nu s-au adaugat: {}", p.refused, p.message), false};
    return {};
  }
  return {};
}

trans::AutoResult Dout::ini(std::string_view structure) {
  // Parsed before the old table is closed, so a bad structure leaves that table open and
  // untouched.
  auto fields = structure_fields(structure.empty() ? kDoutTrautStructure : structure);
  if (!fields) {
    s_.messages.ww(-1, fields.error().message);
    return {false, fields.error().message, false};
  }
  const int selected = s_.session.selected();
  if (s_.session.used(s_.traut)) {
    // The new table takes the same alias and file, so the old one has to be closed first.
    if (auto st = s_.session.close(s_.traut); !st.is_ok())
      return {false, st.error().message, false};
  }
  auto made = s_.session.create_table(s_.folder + "traut.dbf", *fields, s_.traut);
  if (!made) return {false, made.error().message, false};
  rt::cdx::TagSpec tag;
  tag.expression = "artnr";
  tag.tag = "artnr";
  if (auto st = (*made)->index_on(tag); !st.is_ok()) return {false, st.error().message, false};
  (void)s_.session.select(selected);
  return {};
}

// Looks for a requested-lines table that can be gone on with and returns its number of undeleted
// lines. 0 stands for no file, a file that does not open, fields that do not fit or no live line;
// errors are kept for a bad structure or a failed move.
rt::Result<int> Dout::open_prepared(std::string_view structure) {
  auto fields = structure_fields(structure.empty() ? kDoutTrautStructure : structure);
  if (!fields) return fields.error();
  const bool was_open = s_.session.used(s_.traut);
  if (!was_open) {
    const std::string file = s_.folder + "traut.dbf";
    // With an error code the existence test does not throw; a failed test counts as no file.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return 0;
    const int selected = s_.session.selected();
    rt::UseOptions o;
    o.alias = s_.traut;
    o.in = 0;
    auto opened = s_.session.use(file, o);
    (void)s_.session.select(selected);
    // A table that cannot be opened holds nothing to go on with: "ini" makes it again.
    if (!opened) return 0;
  }
  rt::WorkArea& t = *s_.session.area(s_.traut);
  bool fits = true;
  for (const rt::dbf::FieldSpec& f : *fields) {
    // Names and types have to match. Widths are not compared, and extra fields in the table do no
    // harm.
    const auto at = t.table().field_index(f.name);
    fits = fits && at && t.table().field(*at).type == f.type;
  }
  int live = 0;
  if (fits) {
    const int32_t at = t.recno();
    const auto count = static_cast<int32_t>(t.reccount());
    for (int32_t r = 1; r <= count; ++r) {
      if (auto st = t.go(r); !st.is_ok()) return st.error();
      if (!t.deleted()) ++live;
    }
    if (at > 0 && at <= count) (void)t.go(at);
  }
  if (live == 0) {
    // Closes just what this call opened; a table that was open before stays open.
    if (!was_open) (void)s_.session.close(s_.traut);
    return 0;
  }
  // The order is set only if the tag is there.
  for (const std::string& tag : t.tags())
    if (rt::ascii_iequal(tag, "artnr")) (void)t.set_order("artnr");
  return live;
}

bool Dout::addfsd1(const trans::State& state) {
  if (s_.frame) {
    Entering e{state.doc.fetr, state.doc.fldo, {state.doc.ft, state.doc.fd, 0}};
    const Dflow& d = s_.frame->key(s_.frame->activepage);
    // The source is checked before the window, so a used source is reported without the user first
    // answering the window's questions.
    if (!d.may_make(lib::trimmed(state.doc.fetr), lib::trimmed(state.doc.fldo), e)) {
      s_.messages.ww(-1, Dflow::kUsedSource);
      return false;
    }
  }
  return detaliiok();
}

rt::Status Dout::addfsd2(trans::State& state) {
  if (!s_.frame) return rt::Status::ok();
  Dflow& d = s_.frame->key(s_.frame->activepage);
  Entering e{state.doc.fetr, state.doc.fldo, {state.doc.ft, state.doc.fd, 0}};
  // The number is read from the state at this moment, so the document must have its final number
  // by then.
  const Link made{lib::trimmed(state.doc.fetr), lib::trimmed(state.doc.fldo),
                  state.doc.nrdo.to_int64()};
  Link header;
  return link_local(d, made, header, e);
}

void Dout::detalii() {
  shown_ = false;
  unread_ = false;
  // The old window goes before the new one is made, so two of them do not work on the same tables.
  cdet_.reset();
  if (!s_.make_window) return;
  cdet_ = s_.make_window();
  if (!cdet_) return;
  cdet_->set_nogridsetfocus(true);
  // The window receives this object and can call back into it while it is being shown, so cdet_
  // and the flags must be set up before this call.
  shown_ = cdet_->cshow(*this);
}

bool Dout::detaliiok() {
  bool ok = false;
  if (cdet_) {
    // The totals come first because the check judges the average margin they hold.
    cdet_->c_tot();
    ok = cdet_->detok();
  }
  // Shown for every failure, including the case where there is no window to ask.
  if (!ok) s_.messages.ww(-1, kExistaErori);
  return ok;
}

void Dout::save_layout() {
  // Without a window this does nothing, and the same holds for the two methods after it.
  if (cdet_) cdet_->save_layout();
}
void Dout::close_environments() {
  if (cdet_) cdet_->close_environments();
}
void Dout::hide() {
  if (cdet_) cdet_->hide();
}

bool Dout::mk_cout(bool nostatus) {
  // Builds the splitter anew, so that it takes the present services and rules; the methods below
  // reuse an existing one and build it only when there is none.
  cout_.emplace(cout_services());
  const bool ok = cout_->MKCOUT(nostatus);
  if (!ok) unread_ = true;
  if (ok && nostatus) mkcout = true;
  return ok;
}

rt::Status Dout::rfrcout() {
  if (!cout_) cout_.emplace(cout_services());
  // Works on the line held in hrn, so hrn has to be set before the call; replc depends on it in
  // the same way.
  rt::Status st = cout_->RFRCOUT(hrn);
  if (!st.is_ok()) unread_ = true;
  return st;
}

rt::Status Dout::replc() {
  if (!cout_) cout_.emplace(cout_services());
  return cout_->REALLOC(hrn);
}

rt::Result<rt::WorkArea*> Dout::crcout() {
  if (!cout_) cout_.emplace(cout_services());
  return cout_->CRCOUT();
}

rt::Status Dout::upd_tc1() {
  rt::WorkArea* t = s_.session.area(s_.traut);
  rt::WorkArea* c = s_.session.area(s_.cout);
  if (t == nullptr || !t->field_index("t_c1")) return rt::Status::ok();
  s_.messages.ww(1, "Asteptati..");
  std::map<int32_t, int> used;
  if (c != nullptr) {
    KeepPlace keep(s_.session, *c);
    const auto count = static_cast<int32_t>(c->reccount());
    for (int32_t r = 1; r <= count; ++r) {
      if (auto st = c->go(r); !st.is_ok()) return st;
      if (c->deleted()) continue;
      const auto host = static_cast<int32_t>(number_of(*c, "hostrn").to_int64());
      if (host > 0 && !number_of(*c, "cant").is_zero()) ++used[host];
    }
  }
  KeepPlace keep(s_.session, *t);
  const auto rows = static_cast<int32_t>(t->reccount());
  for (int32_t r = 1; r <= rows; ++r) {
    if (auto st = t->go(r); !st.is_ok()) return st;
    const auto it = used.find(r);
    // Lines without a lot are written too, so that a count from an earlier split does not remain.
    if (auto st = t->replace({{"t_c1", rt::Value::numeric(it == used.end() ? 0 : it->second)}});
        !st.is_ok())
      return st;
  }
  s_.messages.ww(0, "");
  return rt::Status::ok();
}

rt::Result<std::string> Dout::stkey(const StockLot& lot) const {
  // Keys made here are compared with the stkey column in safepack, so both have to follow the same
  // layout.
  return data::stock_key(s_.layout, {lot.artnr, lot.tl, lot.lp, lot.prun, lot.prvp, lot.lot});
}

// Fits the split rows to the stock as it is now: the rows are read into memory, changed there by
// SAFEPACK and written back where they differ. Returns SAFEPACK's count.
rt::Result<int> Dout::safepack(const std::string& alias) {
  auto found = s_.session.find(alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  if (s_.stock == nullptr) return rt::Error(rt::err::kFunctionArgument, "Stocul nu este deschis.");
  KeepPlace keep(s_.session, w);
  std::vector<CoutRow> rows;
  // Runs parallel to rows: skipped records leave gaps, so the index in rows is not the record
  // number.
  std::vector<int32_t> recno;
  std::set<std::string> seen;
  std::vector<rt::Decimal> articles;
  const auto count = static_cast<int32_t>(w.reccount());
  for (int32_t r = 1; r <= count; ++r) {
    if (auto st = w.go(r); !st.is_ok()) return st.error();
    if (w.deleted()) continue;
    CoutRow c;
    c.hostrn = static_cast<int32_t>(number_of(w, "hostrn").to_int64());
    if (c.hostrn <= 0) continue;
    c.artnr = number_of(w, "artnr");
    c.stkey = text_of(w, "stkey");
    c.cant = number_of(w, "cant");
    c.tcant = number_of(w, "tcant");
    c.forced = logical_at(w, "forced");
    // Each article goes into the stock request once, however many rows it has.
    if (seen.insert(c.artnr.to_string()).second) articles.push_back(c.artnr);
    rows.push_back(std::move(c));
    recno.push_back(r);
  }
  // The stock now, by stock key (zero-stock lots too, so that they count as 0).
  auto lots = s_.stock->lots(articles, true);
  if (!lots) return lots.error();
  std::map<std::string, rt::Decimal> now;
  for (const auto& [artnr, list] : *lots) {
    for (const StockLot& lot : list) {
      auto key = stkey(lot);
      if (!key) return key.error();
      // Lots that share a key are added up: 3 and 4 under one key give 7.
      now[*key] = now[*key] + lot.stoc;
    }
  }
  // Kept from before SAFEPACK changes the rows, to tell later which of them need writing.
  std::vector<rt::Decimal> tcant;
  for (const CoutRow& c : rows) tcant.push_back(c.tcant);
  const int n = SAFEPACK(
      rows,
      [&](const CoutRow& c) -> std::optional<rt::Decimal> {
        const auto it = now.find(c.stkey);
        // A key unknown to the stock is reported as no value, which SAFEPACK can tell apart from a
        // lot whose stock is 0.
        if (it == now.end()) return std::nullopt;
        return it->second;
      },
      false);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].hostrn != -1 && rows[i].tcant == tcant[i]) continue;
    if (auto st = w.go(recno[i]); !st.is_ok()) return st.error();
    // The rows read all had a positive hostrn, so -1 is SAFEPACK's mark. Such a row gets just the
    // mark, and its tcant in the table stays as it was.
    auto st = rows[i].hostrn == -1 ? w.replace({{"hostrn", rt::Value::numeric(-1)}})
                                   : w.replace({{"tcant", rt::Value::numeric(rows[i].tcant)}});
    if (!st.is_ok()) return st.error();
  }
  return n;
}

void Dout::repl_fazax(CoutRow& row) const { REPL_FAZAX(row, rules()); }

// The margin as a percentage of pu, to two decimals: pv 4 and pu 3 give 33.33. A pu of 0 gives 0,
// since there is nothing to divide by.
rt::Decimal Dout::padaos(const rt::Decimal& pv, const rt::Decimal& pu) {
  if (pu.is_zero()) return rt::Decimal(0);
  return ((pv - pu) / pu * rt::Decimal(100)).round(2);
}

DoutPosted Dout::urm(trans::AutoDocContext& ctx) {
  // The network status is free again on every way out.
  struct Release {
    DoutServices& s;
    ~Release() {
      if (s.status) (void)s.status->write(s.dpath, "");
    }
  } release{s_};
  DoutPosted out;
  rt::WorkArea* t = s_.session.area(s_.traut);
  if (t == nullptr || trans::countraut(s_.session, s_.traut) == 0) {
    s_.messages.ww(-1, trans::kNuExistaDate);
    return out;
  }
  auto lots = issue_lots(s_.session, s_.cout, s_.traut);
  if (!lots) {
    // Counted as one refusal although no lot was tried, so that action reports a failure and not
    // an empty success.
    ++out.refused;
    out.message = lots.error().message;
    return out;
  }
  trans::State& state = ctx.state();
  IssuePrice price;
  price.path = IssuePath::object;
  price.bo = lib::trimmed(state.doc.fldo) == "BO";
  price.with_vat = s_.prices_with_vat && s_.prices_with_vat();
  rt::WorkArea* c = s_.session.area(s_.cout);
  const auto reccount = c ? static_cast<int64_t>(c->reccount()) : 0;
  for (const IssueLot& lot : *lots) {
    // The sale price and the discount stand on the requested line, so traut has to be on the lot's
    // line before they are read. A failed move skips this lot and the loop goes on.
    if (auto st = t->go(lot.hostrn); !st.is_ok()) {
      ++out.refused;
      if (out.message.empty()) out.message = st.error().message;
      continue;
    }
    const rt::Decimal pftva = number_of(*t, "pftva");
    const rt::Decimal redu = s_.redutran ? number_of(*t, "redu") : rt::Decimal(0);
    // Fills the state's line that the save below writes, so the two have to stay in this order for
    // each lot.
    issue_line(state.line, lot, price, pftva, redu);
    if (!s_.server) s_.messages.ww(1, fmt::format("{:>8}/{:>8}", lot.recno, reccount));
    const trans::LineResult saved = ctx.save(0);
    if (saved.written) {
      ++out.written;
    } else {
      ++out.refused;
      // Later refusals are counted, but the first message is kept.
      if (out.message.empty()) out.message = saved.message;
    }
  }
  if (!s_.server) s_.messages.ww(0, "");
  (void)t->go_top();
  // The window deletes every requested line when it closes: only once all were written.
  if (cdet_) cdet_->set_date_added(out.refused == 0);
  // Called after the loop even when some lots were refused, but not after the early returns above.
  if (s_.position_tran) s_.position_tran();
  return out;
}

}  // namespace flows
