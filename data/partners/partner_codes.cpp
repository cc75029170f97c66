/*
 * Gives each firm its own interval of partner codes and hands out or verifies codes inside it. The
 * intervals live in ccc.dbf in a station folder; c2crea reads them, creating the table with
 * defaults when it is absent, and its result is passed to the other functions. One of these
 * proposes the next code for a partner table, another tells whether the current row's code is in
 * range and unique. Both scan the caller's open table, so they lift its filter for the time of the
 * scan and put filter and row back afterwards.
 */
#include "data/partners/partner_codes.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "data/table_opening/folder_roles.h"
#include "runtime/session/keep_selected.h"

namespace data {
namespace {

using rt::Decimal;
using rt::Value;

struct DefaultRange {
  int csoc;
  int codi1;
  int codi2;
};
// The ranges of firms 1 to 8 adjoin without overlap and together cover 1 to 99999. Firm 9 spans 1
// to 49999 and so shares codes with firms 1, 6, 7 and 8; 13000, for example, lies in the ranges of
// both 8 and 9.
constexpr DefaultRange kDefaults[] = {{1, 1, 12999},     {2, 50000, 62999}, {3, 75000, 87999},
                                      {4, 88000, 99999}, {5, 63000, 74999}, {6, 25000, 37999},
                                      {7, 38000, 49999}, {8, 13000, 24999}, {9, 1, 49999}};

using rt::KeepSelected;

// Only the firm number and its two bounds are filled in; the other columns stay as the blank
// append left them. The first failure stops the remaining steps and is returned, after the table
// has been closed.
rt::Status create_ccc(rt::Session& s, const std::string& path) {
  auto a = s.create_table(path, {{"csoc", 'N', 2},
                                 {"codi1", 'N', 6},
                                 {"codi2", 'N', 6},
                                 {"cli", 'N', 6},
                                 {"fur", 'N', 6},
                                 {"clnt", 'N', 8},
                                 {"frnz", 'N', 8},
                                 {"rc", 'N', 8},
                                 {"bn", 'N', 8}});
  if (!a) return a.error();
  rt::WorkArea* w = *a;
  rt::Status st;
  for (const DefaultRange& d : kDefaults) {
    st = w->append_blank();
    if (st.is_ok()) {
      st = w->replace({{"csoc", Value::numeric(d.csoc)},
                       {"codi1", Value::numeric(d.codi1)},
                       {"codi2", Value::numeric(d.codi2)}});
    }
    if (!st.is_ok()) break;
  }
  for (const char* tag : {"csoc", "codi1"}) {
    if (!st.is_ok()) break;
    rt::cdx::TagSpec spec;
    spec.expression = tag;
    spec.tag = tag;
    st = w->index_on(spec);
  }
  s.close(w->number());
  return st;
}

}  // namespace

rt::Result<CodeRanges> c2crea(rt::Session& session, const std::string& station_folder) {
  KeepSelected keep(session);
  const std::string path = with_trailing_separator(station_folder) + "ccc.dbf";
  if (!std::filesystem::exists(path)) {
    if (auto st = create_ccc(session, path); !st.is_ok()) return st.error();
  }
  rt::UseOptions o;
  o.alias = "ccc_";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  auto a = session.use(path, o);
  if (!a) return a.error();
  rt::WorkArea* w = *a;
  CodeRanges out;
  rt::Status st = w->go_top();
  while (st.is_ok() && !w->eof()) {
    auto cs = w->value("csoc");
    auto c1 = w->value("codi1");
    auto c2 = w->value("codi2");
    if (!cs || !c1 || !c2) {
      // Reports the first of the three reads that failed, in column order.
      st = !cs ? cs.status() : !c1 ? c1.status() : c2.status();
      break;
    }
    out.push_back({static_cast<int>(cs->number().to_int64()), c1->number(), c2->number()});
    st = w->skip();
  }
  // The table is closed before the status is looked at, so a failed read does not leave it open.
  session.close(w->number());
  if (!st.is_ok()) return st.error();
  // The sort is stable, so if a firm has two rows the one read first stays in front, and it is the
  // one range_of returns.
  std::stable_sort(out.begin(), out.end(),
                   [](const CodeRange& x, const CodeRange& y) { return x.csoc < y.csoc; });
  return out;
}

rt::Result<CodeRange> range_of(const CodeRanges& c2c, int csoc) {
  // Found by its index value, not by row position, so a gap in the table never hands one
  // firm the range of another.
  auto it =
      std::find_if(c2c.begin(), c2c.end(), [&](const CodeRange& r) { return r.csoc == csoc; });
  if (it == c2c.end()) {
    return rt::Error(rt::err::kRecordOutOfRange,
                     fmt::format("Firma {} nu are interval de coduri in ccc.dbf", csoc));
  }
  return *it;
}

// Returns the lower bound of the firm's interval, without looking whether a partner already uses
// it.
rt::Result<Decimal> ccfc(const CodeRanges& c2c, int cs) {
  auto r = range_of(c2c, cs);
  if (!r) return r.error();
  return r->codi1;
}

// Both bounds belong to the interval: by the defaults firm 2 accepts 50000 and 62999 but not
// 63000. A firm without an interval accepts no code.
bool ccc(const CodeRanges& c2c, int csoc, const Decimal& code) {
  auto r = range_of(c2c, csoc);
  return r && code >= r->codi1 && code <= r->codi2;
}

// The same inclusive test as ccc, as expression text. The names c2c and csoc are part of the text,
// so they must be known wherever it is evaluated.
std::string cccb() { return "BETWEEN(codi, c2c[csoc, 2], c2c[csoc, 3])"; }

// Proposes one more than the highest code the table holds within the firm's interval. With 50000,
// 50007 and 63001 present, firm 2 gets 50008: gaps are not refilled and 63001 is ignored as out of
// range. Nothing is written, so the code is not reserved.
rt::Result<Decimal> corcodi(rt::Session& session, std::string_view alias, const CodeRanges& c2c,
                            int csoc) {
  auto range = range_of(c2c, csoc);
  if (!range) return range.error();
  auto found = session.find(alias);
  if (!found) return found.error();
  rt::WorkArea* w = *found;
  // End of file is remembered apart from the record number, because returning there takes go_eof
  // and not a jump to a row.
  const bool at_eof = w->eof();
  const int32_t row = w->recno();
  // Rows the table's own filter hides hold their codes too: the scan sees every row.
  const std::string own_filter = w->filter();
  std::optional<Decimal> highest;
  rt::Status st = own_filter.empty() ? rt::Status() : w->set_filter("");
  if (st.is_ok()) st = w->go_top();
  while (st.is_ok() && !w->eof()) {
    auto v = w->value("codi");
    if (!v) {
      st = v.status();
      break;
    }
    const Decimal c = v->number();
    if (c >= range->codi1 && c <= range->codi2 && (!highest || c > *highest)) highest = c;
    st = w->skip();
  }
  // Runs after a failed scan too. The filter is restored before the row, so the final move happens
  // under the caller's own filter; an error of the scan is reported ahead of one from restoring.
  rt::Status back = own_filter.empty() ? rt::Status() : w->set_filter(own_filter);
  if (back.is_ok()) back = at_eof ? w->go_eof() : w->go(row);
  if (!st.is_ok()) return st.error();
  if (!back.is_ok()) return back.error();
  // No code of the interval is in use yet, so the firm starts at its lower bound.
  if (!highest) return range->codi1;
  const Decimal next = *highest + Decimal(1);
  // With 62999 taken, firm 2 would get 63000, which belongs to another firm, so an error is
  // returned instead.
  if (next > range->codi2) {
    return rt::Error(
        rt::err::kNumericOverflow,
        fmt::format("Nu mai sunt coduri libere pentru firma {}: intervalul {}-{} "
                    "este ocupat in {}",
                    csoc, range->codi1.to_string(0), range->codi2.to_string(0), w->dbf()));
  }
  return next;
}

// True when the current row's code lies in the firm's interval and no other row has it. End of
// file and an out-of-range code give false, not an error. The table needs a tag named codi for the
// seek.
rt::Result<bool> codibv(rt::Session& session, std::string_view alias, const CodeRanges& c2c,
                        int csoc) {
  auto found = session.find(alias);
  if (!found) return found.error();
  rt::WorkArea* w = *found;
  auto own = w->value("codi");
  if (!own) return own.error();
  const Decimal code = own->number();
  if (w->eof() || !ccc(c2c, csoc, code)) return false;
  const int32_t row = w->recno();
  const std::string order = w->order();
  // A row the browse's own filter hides still holds its code.
  const std::string own_filter = w->filter();
  bool other = false;
  rt::Status st = own_filter.empty() ? rt::Status() : w->set_filter("");
  if (st.is_ok()) st = w->set_order("codi");
  if (st.is_ok()) {
    auto hit = w->seek(rt::Value::numeric(code));
    if (!hit) st = hit.status();
  }
  // Equal codes are adjacent in this order, so the walk ends at the first different one. If rows 3
  // and 5 share a code and 5 is current, the seek lands on 3, which differs from 5, and the code
  // is not unique.
  while (st.is_ok() && w->found() && !w->eof() && !other) {
    auto v = w->value("codi");
    if (!v) {
      st = v.status();
      break;
    }
    if (v->number() != code) break;
    other = w->recno() != row;
    st = w->skip();
  }
  // Order and filter come back first and the row last, so that the caller ends on the row it
  // started from.
  rt::Status back = w->set_order(order);
  if (back.is_ok() && !own_filter.empty()) back = w->set_filter(own_filter);
  if (back.is_ok()) back = w->go(row);
  if (!st.is_ok()) return st.error();
  if (!back.is_ok()) return back.error();
  return !other;
}

// Strips blanks at both ends and fills short text with zeros on the right up to five characters: "
// 12 " becomes "12000". Blank text stays empty, and longer text is not cut.
std::string analbv(std::string_view anal) {
  while (!anal.empty() && anal.front() == ' ') anal.remove_prefix(1);
  while (!anal.empty() && anal.back() == ' ') anal.remove_suffix(1);
  std::string out(anal);
  if (!out.empty() && out.size() < 5) out.append(5 - out.size(), '0');
  return out;
}

}  // namespace data
