/*
 * Brings an invoice cursor to two matching copies and gives its rows the codes by which a page
 * format selects them. cto52 totals the rows per copy number, judges the totals, and if allowed
 * duplicates a single-copy cursor and judges it anew. clisfv_format restarts its count at copy 2,
 * so numbering each copy separately needs the duplication done first.
 */
#include "printing/reports/print_copies.h"

#include <fmt/format.h>

#include <map>
#include <vector>

#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace printing {
namespace {

struct CopyTotals {
  int rows = 0;
  rt::Decimal value;
};

// A null or non-numeric field counts as 0, so a row with a null `nre` falls under copy 0.
rt::Result<rt::Decimal> number(rt::WorkArea& a, const char* name) {
  auto v = a.value(name);
  if (!v) return v.error();
  return v->is_number() && !v->is_null() ? v->number() : rt::Decimal(0);
}

rt::Result<std::map<int, CopyTotals>> per_copy(rt::WorkArea& a) {
  auto records = a.visible_records();
  if (!records) return records.error();
  std::map<int, CopyTotals> out;
  for (int32_t r : *records) {
    if (auto st = a.go(r); !st) return st.error();
    auto nre = number(a, "nre");
    auto prva = number(a, "prva");
    auto cant = number(a, "cant");
    for (const auto* v : {&nre, &prva, &cant}) {
      if (!*v) return v->error();
    }
    CopyTotals& t = out[static_cast<int>(nre->to_int64())];
    ++t.rows;
    t.value += *prva * *cant;
  }
  return out;
}

// Rows of 10 * 2 and 5.5 * 3 give a copy 2 rows and 36.5; a quantity of 3.001 in copy 2 makes
// 36.5055 and so "err". Copy 0 beside copies 1 and 2 is "err" too, as the map then has three
// entries.
std::string check(const std::map<int, CopyTotals>& copies) {
  if (copies.empty()) return "";
  if (copies.size() == 1 && copies.begin()->first == 0) return "0";
  auto one = copies.find(1), two = copies.find(2);
  if (copies.size() == 2 && one != copies.end() && two != copies.end() &&
      one->second.rows == two->second.rows && one->second.value == two->second.value)
    return "ok";
  return "err";
}

rt::Status dupli(rt::WorkArea& a) {
  auto records = a.visible_records();
  if (!records) return records.error();
  std::vector<rt::dbf::Record> copies;
  // All rows are read before any is changed or appended, so the copies hold the original contents
  // and are not copied in turn.
  for (int32_t r : *records) {
    rt::dbf::Record rec;
    if (auto st = a.table().read(static_cast<uint32_t>(r), rec); !st) return st;
    copies.push_back(std::move(rec));
  }
  for (int32_t r : *records) {
    if (auto st = a.go(r); !st) return st;
    if (auto st = a.replace({{"nre", rt::Value::numeric(1)}}); !st) return st;
  }
  for (rt::dbf::Record& rec : copies) {
    // The replace must follow each append at once, as it writes to the current record, which is
    // then the new one.
    if (auto st = a.append_record(std::move(rec)); !st) return st;
    if (auto st = a.replace({{"nre", rt::Value::numeric(2)}}); !st) return st;
  }
  return {};
}

}  // namespace

rt::Result<std::string> cto52(rt::Session& session, std::string_view alias, bool checkonly) {
  rt::KeepSelected keep(session);
  rt::WorkArea* a = session.area(alias);
  if (!a) return rt::Error(rt::err::kNoTableInUse, fmt::format("Cursorul {} nu exista", alias));
  auto copies = per_copy(*a);
  if (!copies) return copies.error();
  std::string result = check(*copies);
  if (result == "0" && !checkonly) {
    if (auto st = dupli(*a); !st) return st.error();
    copies = per_copy(*a);
    if (!copies) return copies.error();
    result = check(*copies);
  }
  (void)a->go_top();
  return result;
}

rt::Status clisfv_format(rt::Session& session, std::string_view alias, int nrp, int a4p, int a5p) {
  rt::WorkArea* a = session.area(alias);
  if (!a) return {};
  // The filter comes back on every way out, an error half-way included.
  struct KeepFilter {
    rt::WorkArea& a;
    const std::string filter;
    bool restored = false;
    rt::Status restore() {
      restored = true;
      return a.set_filter(filter);
    }
    // Serves the early error returns; a failure here is dropped because the first error is already
    // on its way out.
    ~KeepFilter() {
      if (!restored) (void)a.set_filter(filter);
    }
  } keep{*a, a->filter()};
  if (auto st = a->set_filter(""); !st) return st;
  auto records = a->visible_records();
  if (!records) return records.error();
  if (records->empty()) return keep.restore();
  auto format_of = [&](int n) { return n > a4p ? 9 : n > a5p ? 3 : 2; };
  std::optional<rt::NameValues> key;
  int n = 0;
  bool in_second = false;
  for (int32_t r : *records) {
    if (auto st = a->go(r); !st) return st;
    if (!key) {
      key.emplace();
      for (const char* f : {"fetr", "fldo", "nrdo"}) {
        auto v = a->value(f);
        if (!v) return v.error();
        key->emplace_back(f, *v);
      }
    }
    auto nre = number(*a, "nre");
    if (!nre) return nre.error();
    // The first row of copy 2 starts the count again.
    const bool second = *nre == rt::Decimal(2);
    // Only the step into copy 2 resets the count: rows of copies 1, 1, 2, 2 are numbered 1, 2, 1,
    // 2.
    if (second && !in_second) n = 0;
    in_second = second;
    ++n;
    const int format = n > nrp ? format_of(n) : 0;
    if (auto st = a->replace({{"format", rt::Value::numeric(format)}}); !st) return st;
  }
  // Starts at the first free number: after 3 rows with a5p 5 and a4p 7, numbers 4 and 5 get format
  // 2, and 6 and 7 get 3. With a4p or more rows nothing is appended.
  for (++n; n <= a4p; ++n) {
    if (auto st = a->append_blank(); !st) return st;
    rt::NameValues row = *key;
    row.emplace_back("format", rt::Value::numeric(n > a5p ? 3 : 2));
    if (auto st = a->replace(row); !st) return st;
  }
  if (auto st = keep.restore(); !st) return st;
  return a->go_top();
}

std::string format_filter(int v) { return fmt::format("format <= {}", v); }

bool groups_copies(const output::ReportLayout& layout) {
  const std::vector<std::string> groups = layout.group_expressions();
  if (groups.empty()) return false;
  // Lower-casing lets "+STR(nre,1)" match; the leading plus rules out an expression that starts
  // with the copy number, and only the first 252 characters are searched.
  return rt::ascii_lower(groups.front().substr(0, 252)).find("+str(nre,") != std::string::npos;
}

}  // namespace printing
