/*
 * Keeps the ordering, filter and layout state of one alias and carries it between sessions through
 * an option file. The constructor clears the ordering index and loads asave_, whose rows
 * set_default() feeds one by one to apply(); that routes each to a public field, to set_icol() or
 * to set_flt(). close() sends the current state the other way, through saveto(). The order of the
 * saved rows matters, because the ordering direction must be restored before its column.
 */
#include "ui/result/result_view.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "runtime/mem/mem_file.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "shell/session/session_slot.h"
#include "ui/grid/query/grid_filter.h"
#include "ui/result/typed_filter.h"

namespace ui {

namespace {

// These names are the keys written to the option file, and apply() compares them with lower-cased
// text, so they must stay lower case. A renamed key makes rows of existing files fail in apply(),
// and set_default() then deletes the file.
constexpr std::string_view kLinkmode = "thisformset.linkmode";
constexpr std::string_view kLockcolumns = "thisformset.form1.grd1.lockcolumns";
constexpr std::string_view kPartition = "thisformset.form1.grd1.partition";
constexpr std::string_view kLeftcolumn = "thisformset.form1.grd1.leftcolumn";
constexpr std::string_view kIcoli = "thisformset.icoli";
constexpr std::string_view kIcol = "thisformset.icol";
constexpr std::string_view kFlt = "thisformset.flt";

rt::Value num(int n) { return rt::Value::numeric(rt::Decimal::from_units(n, 0)); }
rt::Value txt(std::string s) { return rt::Value::character(std::move(s)); }

// Whether two restored values are the same (a number saved as 1 restores as 1, a text as is).
bool same(const rt::Value& a, const rt::Value& b) {
  // Null is settled before the type tests, since a null can still carry a type: two nulls match, a
  // null and a value do not.
  if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
  if (a.is_text() && b.is_text()) return a.text() == b.text();
  if (a.is_number() && b.is_number()) return a.number() == b.number();
  if (a.vartype() != b.vartype()) return false;
  switch (a.type()) {
    case rt::Type::Logical:
      return a.logical() == b.logical();
    case rt::Type::Date:
    case rt::Type::DateTime:
      return a.date() == b.date();
    default:
      return false;
  }
}

// The order of the quick filter's list: nulls first, then by the value's own order.
bool before(const rt::Value& a, const rt::Value& b) {
  // Two nulls compare as not before each other, which the sort requires of equal elements.
  if (a.is_null() || b.is_null()) return a.is_null() && !b.is_null();
  if (a.is_text() && b.is_text()) return a.text() < b.text();
  if (a.is_number() && b.is_number()) return a.number() < b.number();
  if (a.type() == rt::Type::Logical && b.type() == rt::Type::Logical)
    return !a.logical() && b.logical();
  if ((a.type() == rt::Type::Date || a.type() == rt::Type::DateTime) &&
      (b.type() == rt::Type::Date || b.type() == rt::Type::DateTime))
    return a.date() < b.date();
  // Values of types that cannot be compared count as equal, so the stable sort keeps them in the
  // order they were found.
  return false;
}

rt::Result<int> as_int(const rt::Value& v, std::string_view expr) {
  if (!v.is_number() || v.is_null())
    return rt::Error(rt::err::kDataTypeMismatch, fmt::format("{}: not a number", expr));
  return static_cast<int>(v.number().to_int64());
}

rt::Result<std::string> as_text(const rt::Value& v, std::string_view expr) {
  if (!v.is_text() || v.is_null())
    return rt::Error(rt::err::kDataTypeMismatch, fmt::format("{}: not a text", expr));
  return std::string(rt::trim_right_blanks(v.text()));
}

}  // namespace

ResultView::ResultView(rt::Session& session, lib::Messages& messages, std::string alias,
                       std::filesystem::path rspath, std::filesystem::path option_file)
    : session_(session),
      messages_(messages),
      alias_(std::move(alias)),
      rspath_(std::move(rspath)),
      option_file_(std::move(option_file)) {
  std::error_code ec;
  // setorder() reuses a tag on the strength of its name and file, so a tag left by an earlier
  // viewer would be taken as it stands. A failed delete lands in ec and is not reported.
  std::filesystem::remove(rspath_ / "prezult.cdx", ec);
  (void)restfrom();
}

std::filesystem::path ResultView::option_file_for(const std::filesystem::path& users_root,
                                                  std::string_view uname, std::string_view alias) {
  return users_root / shell::udir(uname) / (rt::ascii_lower(alias) + ".mem");
}

// Looks the alias up on each call instead of keeping a pointer, so an alias closed in the meantime
// gives the callers an error to handle.
rt::Result<rt::WorkArea*> ResultView::area() const { return session_.find(alias_); }

rt::Result<rt::FieldInfo> ResultView::field_info(std::string_view field) const {
  auto a = area();
  if (!a) return a.status();
  for (const rt::FieldInfo& f : (*a)->afields()) {
    if (rt::ascii_iequal(f.name, field)) return f;
  }
  return rt::Error(rt::err::kFieldNotFound,
                   fmt::format("Variable '{}' is not found in '{}'", field, alias_));
}

// Puts the records in the order of one column, building its tag the first time. Both parts empty
// means record order. The tag is the first 9 characters of the field plus the direction:
// "cantitatea" with "d" gives "cantitated".
rt::Status ResultView::setorder(std::string_view field, std::string_view direction) {
  auto a = area();
  if (!a) return a.status();
  if (field.empty() && direction.empty()) return (*a)->set_order("");
  // A tag name holds 10 characters: the field's part is cut so that the direction stays.
  const std::string tag = rt::ascii_lower(field.substr(0, 9)) + std::string(direction);
  const std::string file = (rspath_ / "prezult.cdx").string();
  // A tag of the same name in another index file must not be taken, so file name and folder are
  // compared as well. If the tags cannot be listed, the code goes on to build one.
  auto tags = (*a)->tag_descriptions();
  if (tags) {
    for (const auto& t : *tags) {
      if (rt::ascii_iequal(t.name, tag) &&
          std::filesystem::path(t.file).filename() == std::filesystem::path(file).filename() &&
          std::filesystem::path(t.file).parent_path() == rspath_) {
        return (*a)->set_order(tag);
      }
    }
  }
  messages_.ww(1, kIndexing);
  rt::cdx::TagSpec spec;
  spec.expression = std::string(field);
  spec.tag = tag;
  spec.of_file = file;
  spec.descending = direction == "d";
  // No set_order() follows, so this relies on index_on() leaving the new tag in force. The status
  // is held back until ww(0) has been called, on failure too.
  rt::Status s = (*a)->index_on(spec);
  messages_.ww(0);
  return s;
}

// Advances the ordering cycle. From no column and icoli_ 0, the first call for "cod" just names
// it, the second gives 1 (descending), the third 2 (ascending), the fourth 0 (none). Moving from
// an ordered column to another starts the new one at 1.
rt::Status ResultView::set_icol(std::string_view column) {
  const std::string name = rt::ascii_lower(rt::trim_blanks(column));
  if (name.empty()) {
    // No column: no order at all (the defaults say "no order").
    icol_.clear();
    icoli_ = 0;
    return setorder("", "");
  }
  // While no column is named, icoli_ is left untouched. Restoring depends on this: apply() stores
  // a saved 2 first, and naming the column then orders it ascending instead of advancing the
  // cycle.
  if (name == icol_)
    icoli_ = (icoli_ + 1) % 3;
  else if (!icol_.empty() && icoli_ != 0)
    icoli_ = 1;
  icol_ = name;
  rt::Status s = icoli_ == 0 ? setorder("", "") : setorder(icol_, icoli_ == 1 ? "d" : "a");
  if (!s) return s;
  auto a = area();
  if (!a) return a.status();
  return (*a)->go_top();
}

// A click that is ignored or refused still returns ok; an error means an unknown field, a closed
// alias or a failure while ordering.
rt::Status ResultView::header_click(std::string_view field) {
  if (left_active) return rt::Status::ok();
  auto f = field_info(field);
  if (!f) return f.status();
  if (f->type == 'M') {
    messages_.ww(1, kMemoInactive);
    messages_.inkey();
    return rt::Status::ok();
  }
  return set_icol(field);
}

bool ResultView::set_flt(std::string_view condition) {
  auto a = area();
  if (!a) return false;
  const bool ok = apply_typed_filter(**a, condition, messages_);
  // Read back from the area whether or not the condition was accepted, so flt_ mirrors the filter
  // in force, and that is the text saveto() stores.
  flt_ = (*a)->filter();
  return ok;
}

// Compares against the exact text it would write itself. For COD, any other filter is replaced by
// "!empty(cod)", the next call gives "empty(cod)", and the one after that "!empty(cod)" again.
bool ResultView::toggle_empty_rows(std::string_view field) {
  const std::string f = rt::ascii_lower(rt::trim_blanks(field));
  const std::string filled = "!empty(" + f + ")";
  return set_flt(rt::ascii_iequal(flt_, filled) ? "empty(" + f + ")" : filled);
}

// Collects values from the visible rows, so a filter in force narrows the list, and returns them
// sorted by before(). A memo field gives an empty list and not an error.
rt::Result<std::vector<rt::Value>> ResultView::quick_filter_values(std::string_view field) {
  auto f = field_info(field);
  if (!f) return f.status();
  if (f->type == 'M') {
    messages_.ww(1, kMemoInactive);
    messages_.inkey();
    return std::vector<rt::Value>{};
  }
  auto a = area();
  if (!a) return a.status();
  rt::WorkArea& wa = **a;
  // The scan below moves the record pointer, so the position is kept for putting back; -1 stands
  // for end of file, where there is no record to return to.
  const int32_t here = wa.eof() ? -1 : wa.recno();
  auto rows = wa.visible_records();
  if (!rows) return rows.status();
  std::vector<rt::Value> values;
  for (int32_t r : *rows) {
    if (rt::Status s = wa.go(r); !s) return s;
    auto v = wa.value(f->name);
    if (!v) return v.status();
    rt::Value value = *v;
    // Without the trim, field padding would end up in the list entries. A null text is left alone
    // so that it stays null.
    if (value.is_text() && !value.is_null())
      value = rt::Value::character(std::string(rt::trim_right_blanks(value.text())));
    // Each row is checked against all values found so far, so the cost grows with rows times
    // distinct values.
    if (std::none_of(values.begin(), values.end(),
                     [&](const rt::Value& x) { return same(x, value); }))
      values.push_back(std::move(value));
  }
  if (here > 0)
    (void)wa.go(here);
  else
    (void)wa.go_eof();
  std::stable_sort(values.begin(), values.end(), before);
  return values;
}

std::string ResultView::quick_filter_condition(std::string_view field, const rt::Value& value) {
  const std::string f = rt::ascii_lower(rt::trim_blanks(field));
  // Null has to come first: a null of a text or number type would otherwise enter a branch that
  // reads its value. For COD it gives "isnull(cod)".
  if (value.is_null()) return "isnull(" + f + ")";
  if (value.is_text())
    return f + " = " +
           grid::expression_literal(
               rt::Value::character(std::string(rt::trim_blanks(value.text()))));
  if (value.is_number()) return f + " = " + value.number().to_string(4);
  if (value.type() == rt::Type::Date) return f + " = " + grid::expression_literal(value);
  if (value.type() == rt::Type::Logical) return f + " = " + (value.logical() ? ".T." : ".F.");
  return f + " = " + grid::expression_literal(value);
}

bool ResultView::apply_quick_filter(std::string_view field, const rt::Value& value) {
  return set_flt(quick_filter_condition(field, value));
}

// Takes the widest entry, with 2 as the minimum, which is also the answer for an empty list. Nulls
// and types without a branch of their own count 10, so "cc" and a null together give 10.
int ResultView::quick_filter_width(const std::vector<rt::Value>& values) {
  int width = 2;
  for (const rt::Value& v : values) {
    int w = 10;
    if (v.is_null())
      w = 10;
    else if (v.is_text())
      w = static_cast<int>(rt::trim_blanks(v.text()).size());
    else if (v.is_number())
      w = static_cast<int>(v.number().to_string(4).size());
    else if (v.type() == rt::Type::Date)
      w = 12;
    width = std::max(width, w);
  }
  return width;
}

void ResultView::flip_view() {
  const int left = view / 2, right = view % 2;
  // Flips one of the two layout digits and keeps the other. From view 2 (left 1, right 0) the
  // result is 0 with the left pane active and 3 with the right one; view must stay within 0 to 3.
  view = left_active ? (1 - left) * 2 + right : left * 2 + (1 - right);
}

bool ResultView::active_pane_across() const { return (left_active ? view / 2 : view % 2) == 0; }

void ResultView::cell_double_click(std::string_view caption) {
  if (!caption.empty() && caption.front() == '_') return;
  partition = partition == 0 ? 200 : 0;
  // A pane of no width cannot stay active, or header clicks would go on being ignored. Opening the
  // pane does not make it active.
  if (partition == 0) left_active = false;
}

void ResultView::freeze_to(int n) {
  int& lock = left_active ? lockcolumnsleft : lockcolumns;
  // The same column again releases the freeze, another one moves it: 3 then 3 gives 0, 3 then 5
  // gives 5. Each pane has its own count.
  lock = lock == n ? 0 : n;
}

// Writes one saved or default value into the property its name denotes. Numbers and texts are
// checked for type first, and an unknown name is an error, which set_default() counts as a failed
// row.
rt::Status ResultView::apply(const std::string& expr, const rt::Value& value) {
  const std::string e = rt::ascii_lower(rt::trim_blanks(expr));
  if (e == kLinkmode || e == kLockcolumns || e == kPartition || e == kLeftcolumn || e == kIcoli) {
    auto n = as_int(value, e);
    if (!n) return n.status();
    if (e == kLinkmode) {
      // An unknown link mode is refused, while the other numbers are brought into range: a
      // negative width becomes 0, and a first column of 9 in a 4-field table becomes 4.
      if (*n < 0 || *n > 2)
        return rt::Error(rt::err::kFunctionArgument, fmt::format("{}: {} is out of range", e, *n));
      linkmode = *n;
    } else if (e == kLockcolumns) {
      lockcolumns = std::max(0, *n);
    } else if (e == kPartition) {
      partition = std::max(0, *n);
      if (partition == 0) left_active = false;
    } else if (e == kLeftcolumn) {
      // setleftcolumn: stops at the last column.
      auto a = area();
      const int last = a ? static_cast<int>((*a)->afields().size()) : 1;
      leftcolumn = std::clamp(*n, 1, std::max(1, last));
    } else {
      // Stores the direction without ordering anything; the order is made when the icol row is
      // applied.
      icoli_ = std::clamp(*n, 0, 2);
    }
    return rt::Status::ok();
  }
  if (e == kIcol || e == kFlt) {
    auto t = as_text(value, e);
    if (!t) return t.status();
    if (e == kIcol) {
      if (t->empty()) {
        icol_.clear();
        icoli_ = 0;
        return setorder("", "");
      }
      // Checked before set_icol(), which changes icol_ and icoli_ before it tries to build the
      // order.
      if (auto f = field_info(*t); !f) return f.status();
      return set_icol(*t);
    }
    if (!set_flt(*t))
      return rt::Error(rt::err::kSyntax, fmt::format("{}: the filter cannot be applied", e));
    return rt::Status::ok();
  }
  return rt::Error(rt::err::kVariableNotFound, fmt::format("'{}' is not a property", expr));
}

void ResultView::set_default(bool value) {
  const bool changed = value != default_;
  default_ = value;
  // Setting the value already in force does nothing, so edits made since then are not overwritten.
  if (!changed) return;
  bool failed = false;
  for (const SavedProperty& row : asave_) {
    if (rt::trim_blanks(row.expr).empty()) continue;
    // A failure does not stop the loop: the remaining rows are still applied, and the option file
    // is removed once, after the last.
    if (!apply(row.expr, value ? row.def : row.saved)) failed = true;
  }
  if (failed) {
    std::error_code ec;
    std::filesystem::remove(option_file_, ec);
  }
}

// Reads the option file into asave_ and brings its values into force. A missing, unreadable or
// wrongly shaped file leaves the defaults and still returns ok, so it does not keep a viewer from
// opening.
rt::Status ResultView::restfrom() {
  std::error_code ec;
  if (!std::filesystem::exists(option_file_, ec)) {
    default_ = true;
    return rt::Status::ok();
  }
  auto vars = rt::mem::restore(option_file_.string());
  // Points into vars, which therefore has to live until the rows have been copied.
  const rt::Array* array = nullptr;
  if (vars) {
    for (const auto& v : *vars) {
      if (v.is_array() && rt::ascii_iequal(v.name, "asave")) array = &v.array();
    }
  }
  if (array == nullptr || array->cols() != 3) {
    messages_.ww(1, option_file_.string() + std::string(kIncompatible));
    default_ = true;
    return rt::Status::ok();
  }
  std::vector<SavedProperty> rows;
  bool all_default = true;
  for (size_t r = 1; r <= array->rows(); ++r) {
    SavedProperty p;
    const rt::Value& e = array->at(r, 1);
    p.expr = e.is_text() && !e.is_null() ? std::string(rt::trim_blanks(e.text())) : "";
    p.saved = array->at(r, 2);
    p.def = array->at(r, 3);
    // One differing row is enough to start the viewer on the saved values.
    if (!same(p.saved, p.def)) all_default = false;
    rows.push_back(std::move(p));
  }
  // Must precede set_default(), which reads asave_. As default_ starts out true, a file holding
  // nothing but defaults applies no rows, and the members' initial values already equal those
  // defaults.
  asave_ = std::move(rows);
  set_default(all_default);
  return rt::Status::ok();
}

rt::Status ResultView::saveto() {
  // The sequence here is the one in which the rows are applied on the next start, so icoli has to
  // stay ahead of icol. The second value of each pair is the default and must match the member's
  // initial value. The left pane's frozen columns and the view are not kept.
  const std::vector<std::pair<std::string_view, std::pair<rt::Value, rt::Value>>> pairs = {
      {kLinkmode, {num(linkmode), num(1)}},   {kLockcolumns, {num(lockcolumns), num(0)}},
      {kPartition, {num(partition), num(0)}}, {kLeftcolumn, {num(leftcolumn), num(1)}},
      {kIcoli, {num(icoli_), num(0)}},        {kIcol, {txt(icol_), txt("")}},
      {kFlt, {txt(flt_), txt("")}},
  };
  rt::Array array(pairs.size(), 3);
  std::vector<SavedProperty> rows;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const auto& [expr, values] = pairs[i];
    if (rt::Status s = array.set(i + 1, 1, txt(std::string(expr))); !s) return s;
    if (rt::Status s = array.set(i + 1, 2, values.first); !s) return s;
    if (rt::Status s = array.set(i + 1, 3, values.second); !s) return s;
    rows.push_back({std::string(expr), values.first, values.second});
  }
  std::error_code ec;
  // A failure here is not checked; the save that follows returns its own status.
  std::filesystem::create_directories(option_file_.parent_path(), ec);
  rt::Status s = rt::mem::save(option_file_.string(), {{"ASAVE", std::move(array)}});
  // Replaced after a successful write, so that on failure the rows loaded earlier remain.
  if (s) asave_ = std::move(rows);
  return s;
}

rt::Status ResultView::close() {
  left_active = false;
  // A direction without a column would be saved as a difference from the defaults, and the next
  // column named would take it over.
  if (icol_.empty()) icoli_ = 0;
  return saveto();
}

}  // namespace ui
