/*
 * Spreads each requested line of the document table (traut) over the stock lots of its article and
 * keeps the result in the cout table. A full build goes from the lines to their lots, to rows in
 * memory, through the allocator, and then to the table and its tags. A refresh or a re-allocation
 * reads the stored rows back, changes them in memory and writes them by record number. A row's
 * hostrn is the record number of its line in traut, and -1 marks a detached row. rows_ holds the
 * rows last worked on, which after the refresh of one line are that line's alone.
 */
#include "flows/autoissue/cout_build.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "flows/autoissue/of2.h"
#include "flows/keep_place.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "runtime/value/format.h"
#include "transactions/line_writer/server_exec.h"

namespace flows {
namespace {

// A missing column, a failed read, a null and a value that is not a number all come back as zero,
// so a table without some of the columns can be read by the same code.
rt::Decimal number_of(rt::WorkArea& w, std::optional<size_t> i) {
  if (!i) return rt::Decimal(0);
  auto v = w.value(*i);
  return v && !v->is_null() && v->is_number() ? v->number() : rt::Decimal(0);
}

std::string text_of(rt::WorkArea& w, std::optional<size_t> i) {
  if (!i) return {};
  auto v = w.value(*i);
  return v && !v->is_null() && v->is_text() ? std::string(v->text()) : std::string();
}

// A text column's bytes in the current record where it can be had in place (a character
// field that is never null), else its value's text.
std::string text_at(rt::WorkArea& w, std::optional<size_t> i) {
  std::string_view in_place;
  if (i && w.text_in_place(*i, in_place)) return std::string(in_place);
  return text_of(w, i);
}

// Whether the current row's article (column i) is `a`.
bool same_article(rt::WorkArea& w, std::optional<size_t> i, const rt::Decimal& a) {
  return number_of(w, i) == a;
}

bool logical_of(rt::WorkArea& w, std::optional<size_t> i) {
  if (!i) return false;
  auto v = w.value(*i);
  return v && !v->is_null() && v->type() == rt::Type::Logical && v->logical();
}

rt::Value num(const rt::Decimal& d) { return rt::Value::numeric(d); }
rt::Value num(int64_t n) { return rt::Value::numeric(rt::Decimal(static_cast<long long>(n))); }

// Cuts or pads to exactly two bytes. The stock keys and the place keys count on this width, and
// place_name reads both bytes without a length check.
std::string two(std::string tl) {
  tl.resize(2, ' ');
  return tl;
}

// A margin kept within its column's positions.
rt::Decimal clamp_margin(const rt::Decimal& a) {
  // The bounds are those of the N(8,3) column adaos: the sign takes one of the eight positions, so
  // the lowest value has one digit less. A margin of 12000 is stored as 9999.999 instead of
  // failing the write.
  static const rt::Decimal hi = *rt::Decimal::parse("9999.999");
  static const rt::Decimal lo = *rt::Decimal::parse("-999.999");
  return std::clamp(a, lo, hi);
}

// The selected area, order, filter and record of an area put back on every way out.
class KeepArea {
 public:
  // The order of the members matters. The destructor body puts the filter back first; then the
  // members go in reverse order, so place_ restores the record under its former filter and
  // selected_ comes last.
  KeepArea(rt::Session& s, rt::WorkArea& w) : selected_(s), w_(w), filter_(w.filter()), place_(w) {}
  ~KeepArea() {
    if (w_.filter() != filter_) (void)w_.set_filter(filter_);
  }
  KeepArea(const KeepArea&) = delete;
  KeepArea& operator=(const KeepArea&) = delete;

 private:
  rt::KeepSelected selected_;
  rt::WorkArea& w_;
  std::string filter_;
  KeepPlace place_;
};

// A value of an integer ('I') column.
struct Int32Value {
  int32_t v;
};

// Every column's value of a row, in the table's order, to f(name, value), each value as the row
// holds it: int64_t, rt::Decimal, bool, std::string_view or Int32Value.
template <class F>
void each_value(const CoutRow& c, F&& f) {
  // write_all pairs these calls with its column writers by position, so every row must give the
  // same names in the same order, with no column left out on a condition. A new column needs an
  // entry here, in Cout::fields and in read_cout_records.
  auto n = [](int64_t v) { return v; };
  // The view points into the row itself, so the row must outlive the call to f.
  auto t = [](const std::string& s) { return std::string_view(s); };
  f("hostrn", n(c.hostrn));
  f("det", c.det);
  f("artnr", c.artnr);
  f("tl", t(c.tl));
  f("lp", c.lp);
  f("prun", c.prun);
  f("prvp", c.prvp);
  f("lot", t(c.lot));
  f("tcant", c.tcant);
  f("cant", c.cant);
  f("stoc", c.stoc);
  f("prva", c.prva);
  f("tva", c.tva);
  f("fstoc", c.fstoc);
  f("g_c", n(c.g_c));
  f("t_c", n(c.t_c));
  f("g_c1", n(c.g_c1));
  f("adaos", clamp_margin(c.adaos));
  f("lpvalid", c.lpvalid);
  f("lpdrbsz", c.lpdrbsz);
  f("raft", t(c.raft));
  f("mag", t(c.mag));
  f("nivel", n(c.nivel));
  f("hnivel", c.hnivel);
  f("lopa", t(c.lopa));
  f("faza1", std::string_view(&c.faza1, 1));
  f("faza2", std::string_view(&c.faza2, 1));
  f("faza3", std::string_view(&c.faza3, 1));
  f("operat", t(c.operat));
  f("forced", c.forced);
  f("stkey", t(c.stkey));
  f("pvok", c.pvok);
  f("palet", c.palet);
  f("tpalet", c.tpalet);
  f("cutie", c.cutie);
  f("tcutie", c.tcutie);
  // The caps follow the widths of the columns: rpl has four digits and rct six. A count of 12345
  // in rpl is stored as 9999 and does not fail the row.
  f("rpl", n(std::min<int64_t>(c.rpl, 9999)));
  f("rct", n(std::min<int64_t>(c.rct, 999999)));
  f("xpl", Int32Value{static_cast<int32_t>(c.xpl)});
  f("xct", Int32Value{static_cast<int32_t>(c.xct)});
}

rt::Value value_of(int64_t v) { return num(v); }
rt::Value value_of(const rt::Decimal& d) { return num(d); }
rt::Value value_of(bool b) { return rt::Value::logical(b); }
rt::Value value_of(std::string_view s) { return rt::Value::character(std::string(s)); }
rt::Value value_of(Int32Value i) { return rt::Value::integer(i.v); }

rt::NameValues values_of(const CoutRow& c) {
  rt::NameValues out;
  each_value(c, [&out](const char* name, const auto& v) { out.emplace_back(name, value_of(v)); });
  return out;
}

// t_c of every line's rows: its lot count.
void count_lots(std::vector<CoutRow>& rows, int32_t only) {
  // Counts first and assigns in a second pass, because each row of a line carries the line's
  // total. Detached rows are neither counted nor changed. With `only` at zero or less every line
  // is counted.
  std::map<int32_t, int> n;
  for (const CoutRow& c : rows)
    if (c.hostrn > 0 && (only <= 0 || c.hostrn == only)) ++n[c.hostrn];
  for (CoutRow& c : rows)
    if (c.hostrn > 0 && (only <= 0 || c.hostrn == only)) c.t_c = n[c.hostrn];
}

}  // namespace

AllocationResult PhaseAllocator::allocate(std::vector<CoutRow>& rows, bool refreshonly, int32_t hrn,
                                          int lines, const ReceiptPoints* receipt) {
  // The orderings are taken from the settings at a full allocation and reused by the later ones. A
  // setting changed between a build and a re-allocation therefore does not change them until the
  // next full allocation.
  if (!refreshonly) orderings_ = {settings_.buc_faza3, settings_.faza2_lnivel};
  AllocationRun run;
  run.settings = settings_;
  run.orderings = orderings_;
  run.surubdb = surubdb_;
  run.lines = lines;
  run.hrn = hrn;
  run.receipt = receipt;
  if (messages_ && !quiet_)
    run.progress = [this](std::string_view t) { messages_->ww(t.empty() ? 0 : 1, t); };
  return coutrplc(rows, run);
}

// Detaches the rows whose lot is unknown to stock_of or has zero stock, and returns how many. With
// `lite` a row that has a quantity stays. Rows are marked with hostrn -1 and never erased, so the
// positions in the vector stay valid; RFRCOUT relies on this to match rows with record numbers.
int SAFEPACK(std::vector<CoutRow>& rows,
             const std::function<std::optional<rt::Decimal>(const CoutRow&)>& stock_of, bool lite) {
  int n = 0;
  std::map<int32_t, rt::Decimal> returned;
  for (CoutRow& c : rows) {
    if (c.hostrn <= 0) continue;
    const std::optional<rt::Decimal> st = stock_of(c);
    if (st && !st->is_zero()) continue;
    if (lite && !c.cant.is_zero()) continue;
    // Noted before hostrn is overwritten, since the line number is the key under which the
    // quantity is returned.
    if (c.forced && !c.cant.is_zero()) returned[c.hostrn] += c.cant;
    c.hostrn = -1;
    ++n;
  }
  // A forced quantity that leaves goes back to its line's share, so that the line still asks
  // what the user asked.
  for (CoutRow& c : rows) {
    // Every remaining row of the line takes the returned quantity, because each carries the line's
    // whole share. If a forced row with 3 leaves a line whose share is 7, its other rows go to 10.
    const auto it = c.hostrn > 0 ? returned.find(c.hostrn) : returned.end();
    if (it != returned.end()) c.tcant += it->second;
  }
  return n;
}

// Several widths are limits that other code repeats: hostrn and g_c are the ranges checked by
// tag_keys, adaos gives the bounds of clamp_margin, and rpl and rct give the caps in each_value.
// Change them together. The lot column is at least one wide, so that a layout without lots still
// gives a valid character field.
std::vector<rt::dbf::FieldSpec> Cout::fields(const data::StockKeyLayout& layout) {
  return {{"hostrn", 'N', 5, 0},
          {"det", 'L', 1, 0},
          {"artnr", 'N', 8, 0},
          {"tl", 'C', 2, 0},
          {"lp", 'N', 5, 0},
          {"prun", 'N', layout.prun_width(), layout.prun_decimals()},
          {"prvp", 'N', 14, 4},
          {"lot", 'C', std::max(1, layout.lotwi), 0},
          {"tcant", 'N', 10, 3},
          {"cant", 'N', 10, 3},
          {"stoc", 'N', 10, 3},
          {"prva", 'N', 14, 4},
          {"tva", 'N', 2, 0},
          {"fstoc", 'L', 1, 0},
          {"g_c", 'N', 3, 0},
          {"t_c", 'N', 3, 0},
          {"g_c1", 'N', 3, 0},
          {"adaos", 'N', 8, 3},
          {"lpvalid", 'L', 1, 0},
          {"lpdrbsz", 'L', 1, 0},
          {"raft", 'C', 2, 0},
          {"mag", 'C', 1, 0},
          {"nivel", 'N', 1, 0},
          {"hnivel", 'L', 1, 0},
          {"lopa", 'C', 10, 0},
          {"faza1", 'C', 1, 0},
          {"faza2", 'C', 1, 0},
          {"faza3", 'C', 1, 0},
          {"operat", 'C', 4, 0},
          {"forced", 'L', 1, 0},
          {"stkey", 'C', static_cast<int>(layout.length()), 0},
          {"pvok", 'L', 1, 0},
          {"palet", 'N', 7, 0},
          {"tpalet", 'L', 1, 0},
          {"cutie", 'N', 7, 2},
          {"tcutie", 'L', 1, 0},
          {"rpl", 'N', 4, 0},
          {"rct", 'N', 6, 0},
          {"xpl", 'I', 4, 0},
          {"xct", 'I', 4, 0}};
}

rt::Result<rt::WorkArea*> Cout::CRCOUT() {
  if (s_.session.used(s_.cout)) {
    // The old table has to be closed first, because its file is written anew under the same name.
    if (auto st = s_.session.close(s_.cout); !st.is_ok()) return st.error();
  }
  // The tags of an earlier build would be taken up by the new table and kept record by record
  // as it is written: the new one gets its own once written.
  std::error_code gone;
  // The overload with an error code is used so that a missing file raises no exception.
  std::filesystem::remove(s_.folder + s_.cout + ".cdx", gone);
  // The caller's selected area is put back whether or not the creation succeeded; the result is
  // handed on after that.
  const int selected = s_.session.selected();
  auto made = s_.session.create_table(s_.folder + s_.cout + ".dbf", fields(s_.layout), s_.cout);
  (void)s_.session.select(selected);
  return made;
}

// Reads the undeleted lines of traut, or just line `only` when it is positive. It leaves traut on
// the last record visited, so callers that must keep the position hold a KeepArea.
rt::Result<std::vector<Cout::Line>> Cout::lines(int32_t only) {
  std::vector<Line> out;
  rt::WorkArea* t = s_.session.area(s_.traut);
  if (t == nullptr) return rt::Error(rt::err::kAliasNotFound, "traut nu este deschis.");
  const auto artnr = t->field_index("artnr"), cant = t->field_index("cant"),
             pftva = t->field_index("pftva"), tva = t->field_index("tva");
  const auto count = static_cast<int32_t>(t->reccount());
  // A line number past the end gives an empty loop and no error: with `only` 9 and 5 records, r
  // starts at 9 and the limit is 5.
  for (int32_t r = only > 0 ? only : 1; r <= (only > 0 ? std::min(only, count) : count); ++r) {
    if (auto st = t->go(r); !st.is_ok()) return st.error();
    if (t->deleted()) continue;
    out.push_back(
        {r, number_of(*t, artnr), number_of(*t, cant), number_of(*t, pftva), number_of(*t, tva)});
  }
  return out;
}

// Reads the lots of the lines' articles and drops the lines that have none, both from traut and
// from `lines`. Afterwards each line left has a non-empty entry in the result, which is what lets
// build() and RFRCOUT use at() without a test.
rt::Result<Cout::Lots> Cout::stock_for(std::vector<Line>& lines, bool keep_zero) {
  std::vector<rt::Decimal> articles;
  std::set<std::string> seen;
  // An article asked on several lines is passed once. LocalStock needs this, as it would add the
  // lots of a repeated article a second time.
  for (const Line& l : lines)
    if (seen.insert(l.artnr.to_string()).second) articles.push_back(l.artnr);
  auto stock = s_.stock->lots(articles, keep_zero);
  if (!stock) return stock.error();
  // A line whose article has no stock is deleted from traut.
  rt::WorkArea& t = *s_.session.area(s_.traut);
  std::vector<Line> kept;
  for (Line& l : lines) {
    // Both forms of no stock are covered: ServerStock leaves the article out of the map,
    // LocalStock enters it with an empty list.
    if (auto it = stock->find(l.artnr.to_string()); it != stock->end() && !it->second.empty()) {
      kept.push_back(l);
      continue;
    }
    if (auto st = t.go(l.recno); !st.is_ok()) return st.error();
    if (auto st = t.delete_records(); !st.is_ok()) return st.error();
  }
  lines = std::move(kept);
  return stock;
}

// Collects prre and the trimmed lpre of each undeleted line by record number. Without a receipt
// source, without traut or without either column the map is empty, which is not an error.
rt::Result<ReceiptPoints> Cout::receipt_points() {
  ReceiptPoints out;
  rt::WorkArea* t = s_.session.area(s_.traut);
  if (!s_.receipt_source || t == nullptr) return out;
  const auto prre = t->field_index("prre"), lpre = t->field_index("lpre");
  if (!prre || !lpre) return out;
  KeepArea keep(s_.session, *t);
  const auto count = static_cast<int32_t>(t->reccount());
  for (int32_t r = 1; r <= count; ++r) {
    if (auto st = t->go(r); !st.is_ok()) return st.error();
    if (!t->deleted()) out[r] = {number_of(*t, prre), lib::trimmed(text_of(*t, lpre))};
  }
  return out;
}

rt::Decimal Cout::margin(const rt::Decimal& pv, const rt::Decimal& pu) {
  // Equal amounts with different scales, such as 1.5 and 1.50, count as different here. That can
  // cost one more calculation, but never gives the margin of another pair.
  const auto same = [](const rt::Decimal& a, const rt::Decimal& b) {
    return a.units() == b.units() && a.scale() == b.scale();
  };
  // Prices are mostly multiples of a power of ten: the slot is taken from the high bits.
  const uint64_t h = (static_cast<uint64_t>(pu.units()) * 0x9E3779B97F4A7C15ULL ^
                      static_cast<uint64_t>(pv.units()) * 0xC2B2AE3D27D4EB4FULL) +
                     static_cast<uint64_t>(pu.scale() * 8 + pv.scale());
  // The top four bits give a slot from 0 to 15, so margins_ must have at least sixteen. Two price
  // pairs that fall on the same slot overwrite each other; the full comparison on the next line
  // finds this and works the margin out again.
  Margin& m = margins_[(h * 0x9E3779B97F4A7C15ULL) >> 60];
  if (!m.set || !same(m.pv, pv) || !same(m.pu, pu)) m = {pv, pu, Of2::PADAOS(pv, pu), true};
  return m.adaos;
}

// Fills a row from a line and one of its lots, without giving it a quantity: cant is left for the
// allocator. tcant gets the whole quantity of the line, not a part for this lot. g_c is the lot's
// position within the line, counted from 1 by the callers.
void Cout::I2COUT(CoutRow& c, const Line& line, const StockLot& lot, int g_c) {
  c.hostrn = line.recno;
  c.artnr = line.artnr;
  c.tl = two(lot.tl);
  c.lp = lot.lp;
  c.prun = lot.prun;
  // Fields the layout does not use are blanked, so that the row shows no price or lot that its
  // stock key leaves out.
  c.prvp = s_.layout.with_prvp ? lot.prvp : rt::Decimal(0);
  c.lot = s_.layout.islot ? lot.lot : std::string();
  c.tcant = line.cant;
  c.stoc = lot.stoc;
  c.prva = line.pftva;
  c.tva = line.tva;
  c.g_c = c.g_c1 = g_c;
  c.adaos = margin(line.pftva, lot.prun);
  // A place's attributes are worked out once per build.
  const std::string place = c.tl + lot.lopa;
  auto known = places_.find(place);
  if (known == places_.end()) {
    CoutRow p;
    p.tl = c.tl;
    place_attributes(p, lot.lopa, s_.rules);
    known = places_.emplace(place, std::move(p)).first;
  }
  const CoutRow& p = known->second;
  c.lopa = p.lopa;
  c.lpvalid = p.lpvalid;
  c.lpdrbsz = p.lpdrbsz;
  c.raft = p.raft;
  c.mag = p.mag;
  c.nivel = p.nivel;
  c.hnivel = p.hnivel;
  c.palet = lot.palet;
  c.cutie = lot.cutie;
  auto key = data::stock_key(s_.layout, {lot.artnr, c.tl, lot.lp, lot.prun, lot.prvp, lot.lot});
  if (key) c.stkey = std::move(*key);
}

// Writes one row over record `recno`, or appends it when the number is zero or less. RFRCOUT
// passes zero for the lots it has added.
rt::Status Cout::write_row(rt::WorkArea& w, const CoutRow& row, int32_t recno) {
  if (recno <= 0) {
    rt::dbf::Table& tb = w.table();
    rt::dbf::Record r = tb.blank();
    for (const auto& [name, value] : values_of(row)) {
      const auto i = w.field_index(name);
      // A column the table lacks is passed over when appending; its value is lost without an
      // error.
      if (!i) continue;
      if (auto st = tb.set(r, *i, value); !st.is_ok()) return st;
    }
    return w.append_record(std::move(r));
  }
  if (auto st = w.go(recno); !st.is_ok()) return st;
  return w.replace(values_of(row));
}

namespace {

// One column of the rows written at once. A plain column (no null or length bit) of type C, L, N,
// F or I takes the row's value as the field stores it, written straight into the record; any
// other value goes through the table's own encoding, which also gives its errors (a number too
// wide for its field).
class ColumnWriter {
 public:
  // A null f_ means the direct path is closed and the table encodes the value. An empty i_ means
  // the table has no such column, and then every put does nothing and succeeds.
  ColumnWriter(rt::dbf::Table& tb, std::optional<size_t> i)
      : tb_(tb),
        i_(i),
        f_(i && tb.field(*i).null_bit < 0 && tb.field(*i).length_bit < 0 && !tb.field(*i).autoinc()
               ? &tb.field(*i)
               : nullptr) {}

  rt::Status put(rt::dbf::Record& r, std::string_view s) {
    if (f_ == nullptr || f_->type != 'C') return set(r, s);
    // A text longer than the field is cut without an error, and a shorter one is filled with
    // blanks so that nothing of the record's former content remains.
    const size_t n = std::min<size_t>(s.size(), f_->width);
    std::memcpy(at(r), s.data(), n);
    std::memset(at(r) + n, ' ', f_->width - n);
    return rt::Status::ok();
  }

  rt::Status put(rt::dbf::Record& r, bool b) {
    if (f_ == nullptr || f_->type != 'L') return set(r, b);
    *at(r) = b ? 'T' : 'F';
    return rt::Status::ok();
  }

  rt::Status put(rt::dbf::Record& r, int64_t n) {
    // Whole numbers are written as bare digits only in a field without decimals. For any other
    // field the value goes to the Decimal overload, which handles the decimals.
    if (!numeric() || f_->decimals != 0) return put(r, rt::Decimal(static_cast<long long>(n)));
    // The longest 64-bit number takes 20 characters with its sign, so the buffer always has room
    // and the error of to_chars need not be tested.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return right_aligned(r, std::string_view(digits, static_cast<size_t>(end - digits)), n);
  }

  rt::Status put(rt::dbf::Record& r, const rt::Decimal& d) {
    if (!numeric()) return set(r, d);
    // A number that cannot be written this way falls through to the table's own encoding, which
    // decides on the error.
    if (rt::put_number_right_aligned(at(r), static_cast<int>(f_->width), d, f_->decimals))
      return rt::Status::ok();
    return set(r, d);
  }

  rt::Status put(rt::dbf::Record& r, Int32Value v) {
    if (f_ == nullptr || f_->type != 'I') return set(r, v);
    const auto u = static_cast<uint32_t>(v.v);
    char* p = at(r);
    // Lowest byte first, as the field is stored, whatever the byte order of the machine: 258
    // becomes the bytes 2, 1, 0, 0.
    for (int k = 0; k < 4; ++k) p[k] = static_cast<char>((u >> (8 * k)) & 0xFF);
    return rt::Status::ok();
  }

 private:
  bool numeric() const { return f_ != nullptr && (f_->type == 'N' || f_->type == 'F'); }
  char* at(rt::dbf::Record& r) const { return r.bytes.data() + f_->offset; }
  template <class V>
  rt::Status set(rt::dbf::Record& r, const V& v) {
    return i_ ? tb_.set(r, *i_, value_of(v)) : rt::Status::ok();
  }
  // The number's text right-aligned in its field; a text too wide for it goes through the
  // table for its error.
  template <class V>
  rt::Status right_aligned(rt::dbf::Record& r, std::string_view text, const V& v) {
    if (text.size() > f_->width) return set(r, v);
    // For example 42 in a field of five gets three blanks before its two digits.
    const size_t pad = f_->width - text.size();
    std::memset(at(r), ' ', pad);
    std::memcpy(at(r) + pad, text.data(), text.size());
    return rt::Status::ok();
  }

  rt::dbf::Table& tb_;
  std::optional<size_t> i_;
  const rt::dbf::Field* f_;
};

}  // namespace

// Writes rows_ to the new table in blocks, in their order, so row i becomes record i + 1. tag_keys
// and index() depend on that numbering.
rt::Status Cout::write_all(rt::WorkArea& w) {
  // The table is new, this session's alone and without tags yet: the rows go in at once.
  rt::dbf::Table& tb = w.table();
  std::vector<ColumnWriter> columns;
  // The first row serves only to list the column names, so each field is looked up once and not
  // once per row. With no rows there are no writers and the loop below does not run.
  if (!rows_.empty())
    each_value(rows_.front(), [&](const char* name, const auto&) {
      columns.emplace_back(tb, w.field_index(name));
    });
  // In blocks of records whose images are made again in place for the next block.
  constexpr size_t kBlock = 2048;
  const rt::dbf::Record blank = tb.blank();
  std::vector<rt::dbf::Record> records(std::min(kBlock, rows_.size()), blank);
  rt::Status failed = rt::Status::ok();
  for (size_t from = 0; from < rows_.size(); from += kBlock) {
    const size_t n = std::min(kBlock, rows_.size() - from);
    // The last block is usually shorter: 5000 rows go as 2048, 2048 and 904. Without the resize,
    // records of the block before would be appended again.
    records.resize(n);
    for (size_t i = 0; i < n; ++i) {
      rt::dbf::Record& r = records[i];
      // Starts again from the blank image, so that a column no writer fills does not keep the
      // bytes of the previous block's row.
      r.bytes.assign(blank.bytes);
      size_t k = 0;
      each_value(rows_[from + i], [&](const char*, const auto& v) {
        ColumnWriter& column = columns[k++];
        // each_value cannot be stopped from inside, so after the first error the remaining columns
        // are passed over. The error is returned once the row ends, before its block is appended;
        // blocks already appended stay in the table.
        if (!failed.is_ok()) return;
        if (rt::Status st = column.put(r, v); !st.is_ok()) failed = std::move(st);
      });
      if (!failed.is_ok()) return failed;
    }
    if (auto st = tb.append_all(records); !st.is_ok()) return st;
  }
  return w.go_top();
}

namespace {
rt::cdx::TagSpec tag(const char* expression, const char* name, bool descending = false) {
  rt::cdx::TagSpec t;
  t.expression = expression;
  t.tag = name;
  t.descending = descending;
  return t;
}
}  // namespace

namespace {

// str(n, width) of a number 0 <= n < 10^width, appended to `to`.
void right_aligned(std::string& to, int64_t n, int width) {
  // The number must fit in `width`, otherwise the unsigned count of blanks would wrap round.
  // tag_keys checks the ranges of hostrn and g_c before it calls this.
  char digits[20];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  to.append(static_cast<size_t>(width) - static_cast<size_t>(end - digits), ' ');
  to.append(digits, end);
}

bool ascii(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char ch) { return ch >= ' ' && ch <= '~'; });
}

// The keys of the tags pky, gcd, k1operat and k1gc (in that order) of the rows as written,
// row i as record i + 1, made as their expressions make them from the stored fields; nullopt
// when a row holds a value its field would not store as it is (a line or position out of the
// field's range, a text that is not plain ASCII): the expressions then build the tags.
std::optional<std::array<std::vector<rt::cdx::KeyRecord>, 4>> tag_keys(
    const std::vector<CoutRow>& rows) {
  std::array<std::vector<rt::cdx::KeyRecord>, 4> out;
  for (auto& k : out) k.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const CoutRow& c = rows[i];
    // A detached row has a negative hostrn, so one such row is enough to send the whole table to
    // the expressions.
    if (c.hostrn < 0 || c.hostrn > 99999 || c.g_c < 0 || c.g_c > 999 || !ascii(c.stkey) ||
        !ascii(c.operat))
      return std::nullopt;
    const auto r = static_cast<uint32_t>(i + 1);
    std::string line;
    right_aligned(line, c.hostrn, 5);
    const bool no_step =
        std::all_of(c.operat.begin(), c.operat.end(), [](char ch) { return ch == ' '; });
    out[0].push_back({line + c.stkey, r});
    out[1].push_back({line, r});
    right_aligned(out[1].back().key, c.g_c, 3);
    out[2].push_back({line + (no_step ? std::string("9999") : c.operat), r});
    out[3].push_back({line, r});
    right_aligned(out[3].back().key, c.g_c, 5);
  }
  // gcd and k1gc follow the rows' order (each line's lots in their position); pky and
  // k1operat are put in tree order line by line, which leaves the tag's own check nothing to
  // sort when the lines come in order.
  for (auto* keys : {&out[0], &out[2]}) {
    // Each group is a run of keys with the same first five bytes, the line number. Equal keys go
    // by record number, so the result does not depend on how the sort treats ties.
    for (auto from = keys->begin(); from != keys->end();) {
      auto to = std::find_if(from, keys->end(), [&](const rt::cdx::KeyRecord& k) {
        return k.key.compare(0, 5, from->key, 0, 5) != 0;
      });
      std::sort(from, to, [](const rt::cdx::KeyRecord& a, const rt::cdx::KeyRecord& b) {
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : a.record < b.record;
      });
      from = to;
    }
  }
  return out;
}

}  // namespace

// Adds the tags the table does not have yet and leaves it ordered by line and lot position. Keys
// from memory are used only when the table has as many records as rows_ has rows, because they
// name records by position.
rt::Status Cout::index(rt::WorkArea& w) {
  const std::array<rt::cdx::TagSpec, 4> tags = {
      tag("str(hostrn,5)+stkey", "pky"),
      tag("str(hostrn,5)+str(g_c,3)", "gcd", true),
      tag("str(hostrn,5)+iif(empty(operat),\"9999\",operat)", "k1operat"),
      tag("str(hostrn,5)+str(g_c,5)", "k1gc"),
  };
  // The build knows every row's keys: the tags are made from them rather than by evaluating
  // the expressions record by record.
  auto keys = w.reccount() == rows_.size() ? tag_keys(rows_) : std::nullopt;
  for (size_t k = 0; k < tags.size(); ++k) {
    const rt::cdx::TagSpec& t = tags[k];
    const std::vector<std::string> have = w.tags();
    // tags() gives the names in upper case, hence the conversion before the comparison.
    if (std::find(have.begin(), have.end(), rt::ascii_upper(t.tag)) != have.end()) continue;
    if (auto st = keys ? w.index_on_keys(t, std::move((*keys)[k])) : w.index_on(t); !st.is_ok())
      return st;
  }
  return w.set_order("k1gc");
}

// Writes two counts to each line of traut: t_c, its lots, and t_c1, its lots with a quantity. A
// line with three lots of which one was used gets 3 and 1. Either column may be missing, and with
// neither there is nothing to do. It must run after the allocation, or t_c1 would count the former
// quantities.
rt::Status Cout::traut_counts(const std::vector<CoutRow>& rows, int32_t only) {
  rt::WorkArea* t = s_.session.area(s_.traut);
  if (t == nullptr) return rt::Status::ok();
  const bool has_tc = t->field_index("t_c").has_value(),
             has_tc1 = t->field_index("t_c1").has_value();
  if (!has_tc && !has_tc1) return rt::Status::ok();
  std::map<int32_t, std::pair<int, int>> n;
  for (const CoutRow& c : rows) {
    if (c.hostrn <= 0 || (only > 0 && c.hostrn != only)) continue;
    auto& [tc, tc1] = n[c.hostrn];
    // Overwriting is enough, since count_lots has given each row of the line the same total.
    tc = c.t_c;
    if (!c.cant.is_zero()) ++tc1;
  }
  const auto count = static_cast<int32_t>(t->reccount());
  for (int32_t r = only > 0 ? only : 1; r <= (only > 0 ? std::min(only, count) : count); ++r) {
    if (auto st = t->go(r); !st.is_ok()) return st;
    if (t->deleted()) continue;
    // A line without rows is written too, with zeros, so that counts from an earlier run do not
    // remain.
    const auto it = n.find(r);
    rt::NameValues v;
    if (has_tc) v.push_back({"t_c", num(it == n.end() ? 0 : it->second.first)});
    if (has_tc1) v.push_back({"t_c1", num(it == n.end() ? 0 : it->second.second)});
    if (auto st = t->replace(v); !st.is_ok()) return st;
  }
  return rt::Status::ok();
}

// Runs the whole build under the issue mark and reports failures through messages. The result is
// false when a table is missing, the mark cannot be taken or the build fails; a difference between
// the totals is only shown.
bool Cout::MKCOUT(bool nostatus) {
  if (s_.session.area(s_.traut) == nullptr || s_.stock == nullptr) {
    s_.messages.ww(-1, trans::kNuExistaDate);
    return false;
  }
  rt::WorkArea* stoc = s_.stoc.empty() ? nullptr : s_.session.area(s_.stoc);
  // The stock area may be absent, so its keeper is made only when there is one. The keepers stand
  // before the mark and the build, so every return below puts the areas back.
  std::optional<KeepArea> keep_stock;
  if (stoc) keep_stock.emplace(s_.session, *stoc);
  KeepArea keep_traut(s_.session, *s_.session.area(s_.traut));
  if (s_.mobilscan && s_.stnegw < 3 && s_.scanner) s_.scanner->set_cout_det_din0(true);
  IssueMark mark(s_.status, s_.dpath);
  // Taken before build(), which deletes lines from traut and creates the table anew; without the
  // mark neither is touched.
  if (!mark.take()) {
    s_.messages.ww(3, kNuSePotBloca);
    return false;
  }
  if (auto st = build(); !st.is_ok()) {
    s_.messages.ww(-1, st.error().message);
    return false;
  }
  if (nostatus) {
    mark.release();
    mkcout_ = true;
  } else {
    mark.keep();
  }
  // The allocated total against the requested one.
  rt::Decimal allocated(0), requested(0);
  for (const CoutRow& c : rows_)
    if (c.hostrn > 0) allocated = allocated + c.cant;
  // The lines are read again because the build may have deleted some from traut. A line dropped
  // for lack of stock therefore does not count as requested and causes no warning.
  if (auto l = lines(0)) {
    for (const Line& line : *l) requested = requested + line.cant;
  }
  if (allocated != requested)
    s_.messages.ww(-1, fmt::format("{}{} # {}", kCantitatiIncorecte, allocated.to_string(),
                                   requested.to_string()));
  return true;
}

// The order of the steps matters: the lots are read before CRCOUT, so a failed read leaves the
// former cout table in place, and the rows are complete in memory before any is written.
rt::Status Cout::build() {
  if (s_.stock == nullptr) return rt::Error(rt::err::kFunctionArgument, "Stocul nu este deschis.");
  auto wanted = lines(0);
  if (!wanted) return wanted.error();
  auto stock = stock_for(*wanted, keep_zero());
  if (!stock) return stock.error();
  auto made = CRCOUT();
  if (!made) return made.error();
  rt::WorkArea& w = **made;
  rows_.clear();
  // The number of rows is known beforehand, one for each lot of each line, so the vector is sized
  // once. An article asked on two lines gives its lots to both.
  size_t lots = 0;
  for (const Line& l : *wanted) lots += stock->at(l.artnr.to_string()).size();
  rows_.reserve(lots);
  for (const Line& l : *wanted) {
    // The numbering starts again at 1 on each line and follows the order in which the stock source
    // returned the lots.
    int g = 0;
    for (const StockLot& lot : stock->at(l.artnr.to_string()))
      I2COUT(rows_.emplace_back(), l, lot, ++g);
  }
  for (CoutRow& c : rows_) REPL_FAZAX(c, s_.rules);
  count_lots(rows_, 0);
  // Deleted records are included, because hostrn is a record number: with five records of which
  // one is deleted, a line can still be number 5.
  const int line_count = static_cast<int>(s_.session.area(s_.traut)->reccount());
  auto points = receipt_points();
  if (!points) return points.error();
  allocation_ = s_.allocator ? s_.allocator->allocate(rows_, false, 0, line_count,
                                                      s_.receipt_source ? &*points : nullptr)
                             : AllocationResult{};
  if (auto st = traut_counts(rows_, 0); !st.is_ok()) return st;
  if (auto st = write_all(w); !st.is_ok()) return st;
  return index(w);
}

// Reads the cout table back into rows, each with its record number at the same position in
// `recno`. With `only` positive just the undeleted rows of that line come back; otherwise all
// records do, the deleted ones marked as detached.
rt::Result<CoutRecords> read_cout_records(rt::Session& session, const std::string& alias,
                                          int32_t only) {
  rt::WorkArea* w = session.area(alias);
  if (w == nullptr) return rt::Error(rt::err::kAliasNotFound, "cout nu este deschis.");
  KeepArea keep(session, *w);
  std::map<std::string, std::optional<size_t>> at;
  // Each column name is looked up once and then remembered, also when the column is missing; its
  // values are then read as zero, blank or false.
  auto f = [&](const char* n) {
    auto it = at.find(n);
    if (it == at.end()) it = at.emplace(n, w->field_index(n)).first;
    return it->second;
  };
  CoutRecords out;
  auto take = [&](int32_t r) {
    CoutRow c;
    // In a full read a deleted record still gives a row, with hostrn -1, so that the row at
    // position i is record i + 1. Code that works by line then passes it over as detached.
    c.hostrn = w->deleted() ? -1 : static_cast<int32_t>(number_of(*w, f("hostrn")).to_int64());
    c.det = logical_of(*w, f("det"));
    c.artnr = number_of(*w, f("artnr"));
    c.tl = two(text_of(*w, f("tl")));
    c.lp = number_of(*w, f("lp"));
    c.prun = number_of(*w, f("prun"));
    c.prvp = number_of(*w, f("prvp"));
    c.lot = lib::trimmed(text_of(*w, f("lot")));
    c.tcant = number_of(*w, f("tcant"));
    c.cant = number_of(*w, f("cant"));
    c.stoc = number_of(*w, f("stoc"));
    c.prva = number_of(*w, f("prva"));
    c.tva = number_of(*w, f("tva"));
    c.fstoc = logical_of(*w, f("fstoc"));
    c.g_c = static_cast<int>(number_of(*w, f("g_c")).to_int64());
    c.t_c = static_cast<int>(number_of(*w, f("t_c")).to_int64());
    c.g_c1 = static_cast<int>(number_of(*w, f("g_c1")).to_int64());
    c.adaos = number_of(*w, f("adaos"));
    c.lpvalid = logical_of(*w, f("lpvalid"));
    c.lpdrbsz = logical_of(*w, f("lpdrbsz"));
    c.raft = lib::trimmed(text_of(*w, f("raft")));
    c.mag = lib::trimmed(text_of(*w, f("mag")));
    c.nivel = static_cast<int>(number_of(*w, f("nivel")).to_int64());
    c.hnivel = logical_of(*w, f("hnivel"));
    c.lopa = lib::trimmed(text_of(*w, f("lopa")));
    auto ch = [&](const char* n) {
      const std::string s = text_of(*w, f(n));
      return s.empty() ? ' ' : s[0];
    };
    c.faza1 = ch("faza1");
    c.faza2 = ch("faza2");
    c.faza3 = ch("faza3");
    c.operat = lib::trimmed(text_of(*w, f("operat")));
    c.forced = logical_of(*w, f("forced"));
    // Not trimmed, unlike the other texts: RFRCOUT compares it whole with keys it has just made,
    // and blanks are part of them.
    c.stkey = text_of(*w, f("stkey"));
    c.pvok = logical_of(*w, f("pvok"));
    c.palet = number_of(*w, f("palet"));
    c.tpalet = logical_of(*w, f("tpalet"));
    c.cutie = number_of(*w, f("cutie"));
    c.tcutie = logical_of(*w, f("tcutie"));
    c.rpl = number_of(*w, f("rpl")).to_int64();
    c.rct = number_of(*w, f("rct")).to_int64();
    c.xpl = number_of(*w, f("xpl")).to_int64();
    c.xct = number_of(*w, f("xct")).to_int64();
    out.rows.push_back(std::move(c));
    out.recno.push_back(r);
  };
  const std::vector<std::string> tags = w->tags();
  if (only > 0 && std::find(tags.begin(), tags.end(), "PKY") != tags.end()) {
    // One line's rows through the tag that begins with the line.
    if (auto st = w->set_order("pky"); !st.is_ok()) return st.error();
    rt::Settings& settings = session.settings();
    const bool exact = settings.exact;
    // The search text is only the first five characters of the pky key, which an exact comparison
    // would not match. The setting belongs to the whole session, so it is put back right after the
    // seek, before the error test can return.
    settings.exact = false;
    auto hit = w->seek(rt::Value::character(fmt::format("{:>5}", only)));
    settings.exact = exact;
    if (!hit) return hit.error();
    // The rows of a line lie together in this tag, so the first row of another line ends the read.
    // They come in the order of their stock keys and not by record, which is why callers need
    // `recno` to write them back.
    for (; *hit && !w->eof(); (void)w->skip()) {
      if (number_of(*w, f("hostrn")) != rt::Decimal(only)) break;
      if (!w->deleted()) take(w->recno());
    }
    return out;
  }
  // Without the tag, or for all lines, the records are visited by number; the test in the loop
  // then picks the line asked for.
  if (auto st = w->set_order(""); !st.is_ok()) return st.error();
  const auto count = static_cast<int32_t>(w->reccount());
  out.rows.reserve(static_cast<size_t>(count));
  for (int32_t r = 1; r <= count; ++r) {
    if (auto st = w->go(r); !st.is_ok()) return st.error();
    if (only > 0 && (w->deleted() || number_of(*w, f("hostrn")) != rt::Decimal(only))) continue;
    take(r);
  }
  return out;
}

rt::Result<CoutRecords> Cout::read_records(int32_t only) {
  return read_cout_records(s_.session, s_.cout, only);
}

rt::Result<std::vector<CoutRow>> Cout::read_rows() {
  auto r = read_records(0);
  if (!r) return r.error();
  return std::move(r->rows);
}

// Brings line hrn, or all lines when it is zero, up to the present stock: rows of vanished lots
// are detached, known lots get their new figures and new lots are added. It works on memory first
// and writes only the rows marked as changed. It allocates nothing: rows that are not forced end
// with a zero quantity until an allocation such as REALLOC runs.
rt::Status Cout::RFRCOUT(int32_t hrn) {
  rt::WorkArea* w = s_.session.area(s_.cout);
  if (w == nullptr || s_.stock == nullptr || s_.session.area(s_.traut) == nullptr)
    return rt::Error(rt::err::kAliasNotFound, std::string(trans::kNuExistaDate));
  rt::WorkArea* stoc = s_.stoc.empty() ? nullptr : s_.session.area(s_.stoc);
  std::optional<KeepArea> keep_stock;
  if (stoc) keep_stock.emplace(s_.session, *stoc);
  KeepArea keep_cout(s_.session, *w);
  KeepArea keep_traut(s_.session, *s_.session.area(s_.traut));
  // A build that let zero-stock lots in is refreshed whole.
  if (s_.scanner && s_.scanner->cout_det_din0()) {
    if (keep_zero() && (stoc == nullptr || stoc->filter().empty())) hrn = 0;
    // Cleared by the first refresh, whether or not that one was widened to all lines, so later
    // refreshes keep to the line asked for.
    s_.scanner->set_cout_det_din0(false);
  }
  auto read = read_records(hrn);
  if (!read) return read.error();
  std::vector<CoutRow> rows = std::move(read->rows);
  const std::vector<int32_t> recno = std::move(read->recno);
  // Rows below this position have a record of their own; those added later lie beyond it and are
  // appended at the end.
  const size_t on_disk = rows.size();
  std::vector<bool> changed(on_disk, false);
  auto wanted = lines(hrn);
  if (!wanted) return wanted.error();
  // The refreshed lines' rows by line and stock key.
  std::set<int32_t> refreshed;
  // Must be filled before stock_for, which drops the lines left without stock from `wanted`. The
  // rows of such a line still have to be detached, and they are recognised by this set.
  for (const Line& l : *wanted) refreshed.insert(l.recno);
  auto stock = stock_for(*wanted, false);
  if (!stock) return stock.error();
  std::map<std::pair<int32_t, std::string>, size_t> pky;
  // Rows already detached are left out, as -1 is never the number of a line. The positions stay
  // valid because SAFEPACK erases nothing and new rows go to the end.
  for (size_t i = 0; i < rows.size(); ++i)
    if (refreshed.contains(rows[i].hostrn)) pky[{rows[i].hostrn, rows[i].stkey}] = i;
  // Rows whose lot has no stock now are detached.
  std::map<std::string, rt::Decimal> now;
  for (const auto& [a, lots] : *stock)
    for (const StockLot& lot : lots) {
      auto k = data::stock_key(s_.layout, {lot.artnr, two(lot.tl), lot.lp, lot.prun, lot.prvp,
                                           s_.layout.islot ? lot.lot : std::string()});
      if (k) now[*k] = lot.stoc;
    }
  // The state before SAFEPACK, kept so that the rows it detaches or whose share it raises can be
  // told apart afterwards.
  std::vector<int32_t> host(rows.size());
  std::vector<rt::Decimal> share(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    host[i] = rows[i].hostrn;
    share[i] = rows[i].tcant;
  }
  (void)SAFEPACK(
      rows,
      [&](const CoutRow& c) -> std::optional<rt::Decimal> {
        // Any stock other than zero makes SAFEPACK leave the row as it is.
        if (!refreshed.contains(c.hostrn)) return rt::Decimal(1);  // a line not refreshed
        const auto it = now.find(c.stkey);
        if (it == now.end()) return std::nullopt;
        return it->second;
      },
      false);
  // Each line's share as its lots hold it; a new lot takes it too.
  std::map<int32_t, rt::Decimal> line_share;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].hostrn != host[i] || rows[i].tcant != share[i]) changed[i] = true;
    // The first row of each line sets the share; the value is read after SAFEPACK and so includes
    // a forced quantity that was returned.
    if (rows[i].hostrn > 0) line_share.emplace(rows[i].hostrn, rows[i].tcant);
  }
  for (const Line& l : *wanted) {
    int g = 0;
    for (const StockLot& lot : stock->at(l.artnr.to_string())) {
      CoutRow fresh;
      I2COUT(fresh, l, lot, ++g);
      auto found = pky.find({l.recno, fresh.stkey});
      if (found == pky.end()) {
        const auto held = line_share.find(l.recno);
        // The share of the rows already there is preferred to the quantity of the line that I2COUT
        // has set, so that all rows of the line ask the same. A line with no rows left keeps the
        // quantity from I2COUT.
        if (held != line_share.end()) fresh.tcant = held->second;
        rows.push_back(std::move(fresh));
        changed.push_back(true);
        continue;
      }
      // G2COUT
      CoutRow& c = rows[found->second];
      changed[found->second] = true;
      c.g_c = g;
      // A row forced by the user keeps its quantity and its figures; of the new data it takes the
      // position g_c. Any other row loses its quantity and its operat, ready to be allocated
      // again.
      if (!c.forced) {
        c.cant = rt::Decimal(0);
        c.stoc = lot.stoc;
        c.fstoc = true;
        c.operat.clear();
        c.palet = lot.palet;
      }
    }
  }
  count_lots(rows, hrn);
  // Rows just detached are no longer in the set and are passed over here, but they were marked
  // above and so still reach the table with hostrn -1.
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!refreshed.contains(rows[i].hostrn)) continue;
    REPL_FAZAX(rows[i], s_.rules);
    changed[i] = true;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!changed[i]) continue;
    if (auto st = write_row(*w, rows[i], i < on_disk ? recno[i] : 0); !st.is_ok()) return st;
  }
  if (auto st = traut_counts(rows, hrn); !st.is_ok()) return st;
  rows_ = std::move(rows);
  return rt::Status::ok();
}

// Allocates line hrn, or all lines when it is zero, again from the stored rows, without reading
// the stock. Call RFRCOUT first when the stock may have changed.
rt::Status Cout::REALLOC(int32_t hrn) {
  rt::WorkArea* w = s_.session.area(s_.cout);
  rt::WorkArea* t = s_.session.area(s_.traut);
  if (w == nullptr || t == nullptr)
    return rt::Error(rt::err::kAliasNotFound, std::string(trans::kNuExistaDate));
  KeepArea keep_cout(s_.session, *w);
  KeepArea keep_traut(s_.session, *t);
  auto read = read_records(hrn);
  if (!read) return read.error();
  std::vector<CoutRow> rows = std::move(read->rows);
  if (s_.allocator) {
    auto points = receipt_points();
    if (!points) return points.error();
    // Switches off the progress messages for this run; they are switched on again once the
    // allocator returns.
    s_.allocator->set_quiet(true);
    allocation_ = s_.allocator->allocate(rows, true, hrn, static_cast<int>(t->reccount()),
                                         s_.receipt_source ? &*points : nullptr);
    s_.allocator->set_quiet(false);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].hostrn <= 0) continue;
    // The record number is found by position, so the allocator may change the rows but must not
    // reorder, add or remove any.
    if (auto st = write_row(*w, rows[i], read->recno[i]); !st.is_ok()) return st;
  }
  if (auto st = traut_counts(rows, hrn); !st.is_ok()) return st;
  rows_ = std::move(rows);
  return rt::Status::ok();
}

// Reads the lots from the local stock table through its "ad" tag, with the place names and the
// pallet and box sizes from two further tables. Either of those may be closed; the name is then
// empty and the sizes zero. The articles must be distinct, because a repeated one would have its
// lots added twice.
rt::Result<std::unordered_map<std::string, std::vector<StockLot>>> LocalStock::lots(
    const std::vector<rt::Decimal>& articles, bool keep_zero) {
  std::unordered_map<std::string, std::vector<StockLot>> out;
  auto found = s_.find(stoc_);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  KeepArea keep(s_, w);
  if (auto st = w.set_order("ad"); !st.is_ok()) return st.error();
  // Without scanner documents the filter is on a non-zero stock.
  if (!keep_zero) {
    if (auto st = w.set_filter(""); !st.is_ok()) return st.error();
  }
  const auto artnr = w.field_index("artnr"), tl = w.field_index("tl"), lp = w.field_index("lp"),
             prun = w.field_index("prun"), prvp = w.field_index("prvp"), lot = w.field_index("lot"),
             stoc = w.field_index("stoc");
  rt::WorkArea* places = s_.area(lpk_);
  std::optional<KeepArea> keep_places;
  if (places) {
    keep_places.emplace(s_, *places);
    if (auto st = places->set_order("ci"); !st.is_ok()) return st.error();
  }
  const auto lopa = places ? places->field_index("lopa") : std::nullopt;
  std::unordered_map<std::string, std::string> names;
  // The places met so far by type and number, without making their key again.
  std::unordered_map<uint64_t, std::string> known;
  auto place_name = [&](const std::string& t, const rt::Decimal& p) -> rt::Result<std::string> {
    if (places == nullptr) return std::string();
    long long lp = -1;
    // Only whole numbers from 0 up to 2^40 - 1 get the short key: they stay below bit 48, where
    // the two bytes of the type begin, so two places never share one. Other numbers go by their
    // text key alone.
    const bool plain = p.scale() == 0 && p.try_int64(lp) && lp >= 0 && lp < (1LL << 40);
    const uint64_t id = plain ? static_cast<uint64_t>(static_cast<unsigned char>(t[0])) << 56 |
                                    static_cast<uint64_t>(static_cast<unsigned char>(t[1])) << 48 |
                                    static_cast<uint64_t>(lp)
                              : 0;
    if (plain) {
      if (auto it = known.find(id); it != known.end()) return it->second;
    }
    const std::string number = p.to_string();
    // The number is right-aligned to five after the type: type "AB" with number 12 gives "AB
    // 12". A longer number is kept whole.
    const std::string key =
        t + std::string(number.size() < 5 ? 5 - number.size() : 0, ' ') + number;
    auto it = names.find(key);
    if (it != names.end()) return it->second;
    auto hit = places->seek(rt::Value::character(key));
    if (!hit) return hit.error();
    std::string n = *hit ? text_of(*places, lopa) : std::string();
    // A place that was not found is remembered too, with an empty name, so it is not sought again
    // for the next lot.
    names.emplace(key, n);
    if (plain) known.emplace(id, n);
    return n;
  };
  rt::WorkArea* fma = s_.area(fma_);
  std::optional<KeepArea> keep_fma;
  if (fma) {
    keep_fma.emplace(s_, *fma);
    if (auto st = fma->set_order("artnr"); !st.is_ok()) return st.error();
  }
  rt::Settings& settings = s_.settings();
  const bool exact = settings.exact;
  settings.exact = false;
  // Puts the session's setting back on every return below, including the error returns inside the
  // loop.
  struct Exact {
    rt::Settings& s;
    bool was;
    ~Exact() { s.exact = was; }
  } restore{settings, exact};
  // The articles in ascending order: the stock (and the article table) are then read in one
  // pass of their tags, an article whose rows follow the previous one's without a seek.
  std::vector<rt::Decimal> sorted(articles);
  std::sort(sorted.begin(), sorted.end());
  const auto fma_artnr = fma ? fma->field_index("artnr") : std::nullopt;
  const auto fma_palet = fma ? fma->field_index("palet") : std::nullopt;
  const auto fma_cutie = fma ? fma->field_index("cutie") : std::nullopt;
  bool fma_on = false;    // fma is on the previous article's row
  bool stock_on = false;  // the stock is on the row after the previous article's rows
  for (const rt::Decimal& a : sorted) {
    rt::Decimal palet(0), cutie(0);
    if (fma) {
      bool hit = false;
      // After a hit the next row is tried before a seek. With articles 10, 11 and 15 and rows 10,
      // 11, 12 and 15, article 11 is reached by the skip, while for 15 the skip lands on 12 and a
      // seek follows.
      if (fma_on) {
        if (auto st = fma->skip(); !st.is_ok()) return st.error();
        hit = !fma->eof() && same_article(*fma, fma_artnr, a);
      }
      if (!hit) {
        auto sought = fma->seek(rt::Value::numeric(a));
        if (!sought) return sought.error();
        hit = *sought;
      }
      fma_on = hit;
      if (hit) {
        palet = number_of(*fma, fma_palet);
        cutie = number_of(*fma, fma_cutie);
      }
    }
    // The entry is made even when no lot follows, so an article without stock comes back with an
    // empty list.
    std::vector<StockLot>& into = out[a.to_string()];
    if (!stock_on || w.eof() || !same_article(w, artnr, a)) {
      // Right-aligned to eight, the width of an article number: 123 is sought with five blanks
      // before it. This prefix finds the article's first row because exact comparison is off.
      auto hit = w.seek(rt::Value::character(fmt::format("{:>8}", a.to_string())));
      if (!hit) return hit.error();
      stock_on = *hit && !w.eof();
      if (!stock_on) continue;
    }
    for (; !w.eof(); (void)w.skip()) {
      // Stops on the first row of the next article and stays there, which is what lets that
      // article be read without a seek if it is the next one asked for.
      if (!same_article(w, artnr, a)) break;
      if (w.deleted()) continue;
      rt::Decimal on_hand = number_of(w, stoc);
      // Zero stock is tested on each row here, so the result does not depend on a filter being set
      // on the area.
      if (!keep_zero && on_hand.is_zero()) continue;
      StockLot& l = into.emplace_back();
      l.stoc = on_hand;
      l.artnr = a;
      l.tl = two(text_at(w, tl));
      l.lp = number_of(w, lp);
      l.prun = number_of(w, prun);
      l.prvp = number_of(w, prvp);
      l.lot = lib::trimmed(text_at(w, lot));
      auto n = place_name(l.tl, l.lp);
      if (!n) return n.error();
      l.lopa = std::move(*n);
      l.palet = palet;
      l.cutie = cutie;
    }
  }
  return out;
}

// Gets the same data as LocalStock with SQL, the joins taking the place of the seeks. An article
// without lots has no entry in the result.
rt::Result<std::unordered_map<std::string, std::vector<StockLot>>> ServerStock::lots(
    const std::vector<rt::Decimal>& articles, bool keep_zero) {
  std::unordered_map<std::string, std::vector<StockLot>> out;
  const char* dir = lifo_ ? " desc" : "";
  // A few hundred articles a statement.
  constexpr size_t kChunk = 500;
  // For 1200 articles this makes three statements, of 500, 500 and 200. Each starts with an empty
  // list of values, so its parameters are numbered from p0 again.
  for (size_t from = 0; from < articles.size(); from += kChunk) {
    std::string marks;
    std::vector<rt::Value> values;
    for (size_t i = from; i < std::min(articles.size(), from + kChunk); ++i) {
      marks += fmt::format("{}?p{}", marks.empty() ? "" : ", ", values.size());
      values.push_back(rt::Value::numeric(articles[i]));
    }
    // A column the layout does not use is replaced by a constant, so the ten values keep their
    // positions for the code below. The left joins keep a lot whose place or article is not
    // listed. The sort decides the order of the lots within an article, and with it the g_c that
    // build() gives them.
    const std::string sql = fmt::format(
        "select s.`artnr`, s.`tl`, s.`lp`, s.`prun`, {}, {}, s.`stoc`, coalesce(l.`lopa`, ''), "
        "coalesce(m.`palet`, 0), coalesce(m.`cutie`, 0) from `{}` s "
        "left join `{}` l on l.`tl` = s.`tl` and l.`lp` = s.`lp` "
        "left join `fismat` m on m.`artnr` = s.`artnr` "
        "where s.`artnr` in ({}){} order by s.`artnr`, s.`tl`{}, s.`lp`{}, s.`dtre`{}",
        layout_.with_prvp ? "s.`prvp`" : "0", layout_.islot ? "s.`lot`" : "''", stoc_, lpk_, marks,
        keep_zero ? "" : " and s.`stoc` <> 0", dir, dir, dir);
    auto r = trans::server_exec(link_, sql, values);
    if (!r) return r.error();
    if (r->result_sets.empty()) continue;
    // A null or a value of another type becomes zero here, or an empty text in the next helper, as
    // number_of and text_of do for local tables.
    auto n = [](const rt::Value& v) { return v.is_number() ? v.number() : rt::Decimal(0); };
    auto t = [](const rt::Value& v) { return v.is_text() ? std::string(v.text()) : std::string(); };
    for (const auto& row : r->result_sets.front().rows) {
      if (row.size() < 10) continue;
      StockLot l;
      l.artnr = n(row[0]);
      l.tl = two(t(row[1]));
      l.lp = n(row[2]);
      l.prun = n(row[3]);
      l.prvp = n(row[4]);
      l.lot = lib::trimmed(t(row[5]));
      l.stoc = n(row[6]);
      l.lopa = t(row[7]);
      l.palet = n(row[8]);
      l.cutie = n(row[9]);
      out[l.artnr.to_string()].push_back(std::move(l));
    }
  }
  return out;
}

}  // namespace flows
