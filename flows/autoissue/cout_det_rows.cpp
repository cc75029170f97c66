/*
 * Copies requested lines and their candidate lots into vectors, and writes single flags, positions
 * and margins back to the source and the copy. Table rows read one work area directly and get the
 * other through read_cout_records; memory rows read public vectors that stand in for both. Either
 * way lines end up by record number and lots by line and g_c, and the search helpers rely on the
 * order of the lines. Nothing is loaded until refresh() has run, and each later refresh() replaces
 * the elements, so pointers into the vectors must not be kept across it.
 */
#include "flows/autoissue/cout_det_rows.h"

#include <algorithm>
#include <map>

#include "flows/autoissue/cout_build.h"
#include "flows/keep_place.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"

namespace flows {
namespace {

// The fields of one work area by name, looked up once.
class Fields {
 public:
  explicit Fields(rt::WorkArea& w) : w_(w) {}
  // A missing field, a null and a value of another type all read as 0, so tables with fewer
  // columns go through the same loop; text() and logical() fall back to empty and false in the
  // same way.
  rt::Decimal number(const char* n) {
    auto v = value(n);
    return v && v->is_number() ? v->number() : rt::Decimal(0);
  }
  std::string text(const char* n) {
    auto v = value(n);
    return v && v->is_text() ? lib::trimmed(std::string(v->text())) : std::string();
  }
  bool logical(const char* n) {
    auto v = value(n);
    return v && v->type() == rt::Type::Logical && v->logical();
  }

 private:
  // The map also remembers names that were not found, so a missing field costs one look-up per
  // Fields object. The value itself is read anew on each call, from the record the area stands on.
  std::optional<rt::Value> value(const char* n) {
    auto it = at_.find(n);
    if (it == at_.end()) it = at_.emplace(n, w_.field_index(n)).first;
    if (!it->second) return std::nullopt;
    auto v = w_.value(*it->second);
    if (!v || v->is_null()) return std::nullopt;
    return *v;
  }
  rt::WorkArea& w_;
  std::map<std::string, std::optional<size_t>, std::less<>> at_;
};

// The sort is stable, so lots with the same line and the same g_c stay in the order they were
// read.
void order_lots(std::vector<CoutDetLot>& lots) {
  std::stable_sort(lots.begin(), lots.end(), [](const CoutDetLot& a, const CoutDetLot& b) {
    if (a.row.hostrn != b.row.hostrn) return a.row.hostrn < b.row.hostrn;
    return a.row.g_c < b.row.g_c;
  });
}

// Binary search: the vector must be in ascending recno order. Gives null when no line has that
// number.
CoutDetLine* line_of(std::vector<CoutDetLine>& lines, int32_t recno) {
  auto it = std::lower_bound(lines.begin(), lines.end(), recno,
                             [](const CoutDetLine& l, int32_t r) { return l.recno < r; });
  return it != lines.end() && it->recno == recno ? &*it : nullptr;
}

// A linear search, because lots are ordered by line and g_c and their record numbers follow no
// order.
CoutDetLot* lot_of(std::vector<CoutDetLot>& lots, int32_t recno) {
  auto it =
      std::find_if(lots.begin(), lots.end(), [&](const CoutDetLot& l) { return l.recno == recno; });
  return it != lots.end() ? &*it : nullptr;
}

}  // namespace

// Fills local vectors first, so a failure in either table returns with the rows of the last good
// refresh still in place.
rt::Status CoutDetTableRows::refresh() {
  rt::WorkArea* t = s_.area(traut_);
  if (t == nullptr) return rt::Error(rt::err::kAliasNotFound, traut_ + " nu este deschis.");
  std::vector<CoutDetLine> lines;
  {
    // The inner block ends the life of both guards before the lots are read.
    rt::KeepSelected selected(s_);
    KeepPlace place(*t);
    Fields f(*t);
    const auto count = static_cast<int32_t>(t->reccount());
    lines.reserve(static_cast<size_t>(count));
    for (int32_t r = 1; r <= count; ++r) {
      if (auto st = t->go(r); !st.is_ok()) return st.error();
      CoutDetLine l;
      l.recno = r;
      l.deleted = t->deleted();
      l.det = f.logical("det");
      l.artnr = f.number("artnr");
      l.cant = f.number("cant");
      l.tcant_ = f.number("tcant_");
      l.pftva = f.number("pftva");
      l.pvofer = f.number("pvofer");
      l.prvr = f.number("prvr");
      l.tva = f.number("tva");
      l.redu = f.number("redu");
      l.redu1 = f.number("redu1");
      l.prre = f.number("prre");
      l.lpre = f.text("lpre");
      l.dema = f.text("dema");
      l.cath = f.text("cath");
      l.codbar = f.text("codbar");
      l.pasiv = f.logical("pasiv");
      l.isnew = f.logical("new");
      // Without an ncrt field the line counts as known; with the field, a null or 0 makes it
      // unknown.
      l.known = t->field_index("ncrt") ? f.number("ncrt") != rt::Decimal(0) : true;
      l.t_c = static_cast<int>(f.number("t_c").to_int64());
      l.t_c1 = static_cast<int>(f.number("t_c1").to_int64());
      l.adaosmin = f.number("adaosmin");
      l.adaosmed = f.number("adaosmed");
      lines.push_back(std::move(l));
    }
  }
  auto read = read_cout_records(s_, cout_);
  if (!read) return read.error();
  std::vector<CoutDetLot> lots;
  lots.reserve(read->rows.size());
  // rows and recno run in parallel, so the index must pair them before the row is moved out. Lots
  // with hostrn 0 or below, such as detached ones at -1, are left out.
  for (size_t i = 0; i < read->rows.size(); ++i)
    if (read->rows[i].hostrn > 0) lots.push_back({read->recno[i], std::move(read->rows[i])});
  order_lots(lots);
  lines_ = std::move(lines);
  lots_ = std::move(lots);
  return rt::Status::ok();
}

// values is taken by copy because names the table has no field for are removed from it before the
// replace.
rt::Status CoutDetTableRows::write(const std::string& alias, int32_t recno, rt::NameValues values) {
  rt::WorkArea* w = s_.area(alias);
  if (w == nullptr) return rt::Error(rt::err::kAliasNotFound, alias + " nu este deschis.");
  rt::KeepSelected selected(s_);
  KeepPlace place(*w);
  if (auto st = w->go(recno); !st.is_ok()) return st;
  std::erase_if(values, [&](const auto& nv) { return !w->field_index(nv.first); });
  return w->replace(values);
}

rt::Status CoutDetTableRows::write_det(int32_t line, bool det) {
  // The table is written first, and the kept line changes only after that succeeded, so the two do
  // not part on an error.
  if (auto st = write(traut_, line, {{"det", rt::Value::logical(det)}}); !st.is_ok()) return st;
  if (CoutDetLine* l = line_of(lines_, line)) l->det = det;
  return rt::Status::ok();
}

rt::Status CoutDetTableRows::write_g_c1(int32_t lot, int g_c1) {
  if (auto st = write(cout_, lot, {{"g_c1", rt::Value::numeric(rt::Decimal(g_c1))}}); !st.is_ok())
    return st;
  // g_c1 is no sort key of order_lots(), so the kept lots need no new sort.
  if (CoutDetLot* l = lot_of(lots_, lot)) l->row.g_c1 = g_c1;
  return rt::Status::ok();
}

rt::Status CoutDetTableRows::write_margins(int32_t line, const rt::Decimal& adaosmin,
                                           const rt::Decimal& adaosmed) {
  if (auto st = write(
          traut_, line,
          {{"adaosmin", rt::Value::numeric(adaosmin)}, {"adaosmed", rt::Value::numeric(adaosmed)}});
      !st.is_ok())
    return st;
  if (CoutDetLine* l = line_of(lines_, line)) {
    l->adaosmin = adaosmin;
    l->adaosmed = adaosmed;
  }
  return rt::Status::ok();
}

rt::Status CoutDetMemoryRows::refresh() {
  lines_ = traut;
  // The public vector may be in any order; the copy is sorted for line_of().
  std::sort(lines_.begin(), lines_.end(),
            [](const CoutDetLine& a, const CoutDetLine& b) { return a.recno < b.recno; });
  lots_.clear();
  for (const CoutDetLot& l : cout)
    if (l.row.hostrn > 0) lots_.push_back(l);
  order_lots(lots_);
  return rt::Status::ok();
}

rt::Status CoutDetMemoryRows::write_det(int32_t line, bool det) {
  for (auto* v : {&traut, &lines_})
    if (CoutDetLine* l = line_of(*v, line)) l->det = det;
  return rt::Status::ok();
}

// Changes the source row as well as the kept one, so the next refresh() does not bring the old
// position back.
rt::Status CoutDetMemoryRows::write_g_c1(int32_t lot, int g_c1) {
  for (auto* v : {&cout, &lots_})
    if (CoutDetLot* l = lot_of(*v, lot)) l->row.g_c1 = g_c1;
  return rt::Status::ok();
}

rt::Status CoutDetMemoryRows::write_margins(int32_t line, const rt::Decimal& adaosmin,
                                            const rt::Decimal& adaosmed) {
  for (auto* v : {&traut, &lines_})
    if (CoutDetLine* l = line_of(*v, line)) {
      l->adaosmin = adaosmin;
      l->adaosmed = adaosmed;
    }
  return rt::Status::ok();
}

const CoutDetArticle* CoutDetMemoryLookup::article(const rt::Decimal& artnr) const {
  // The key is the number written with no decimals, so the map must be filled with keys made the
  // same way. The pointer given back leads into the map and ends with its entry.
  auto it = articles.find(artnr.to_string(0));
  return it != articles.end() ? &it->second : nullptr;
}

const CoutDetStock* CoutDetMemoryLookup::stock(std::string_view stkey) const {
  auto it = stocks.find(stkey);
  return it != stocks.end() ? &it->second : nullptr;
}

std::optional<rt::Decimal> CoutDetMemoryLookup::total_stock(const rt::Decimal& artnr) const {
  auto it = tstoc.find(artnr.to_string(0));
  // No entry gives nullopt, which callers can tell from a total of 0.
  if (it == tstoc.end()) return std::nullopt;
  return it->second;
}

}  // namespace flows
