/*
 * Holds one table open for exclusive use while a clean-up finds rows to drop, shows them, marks
 * them deleted and packs the table. open() comes first and notes the rows that were already
 * deleted; these stay out of the searches, and unmark() won't recall them. Rows are named by
 * record number throughout, and most steps move the table's record pointer to the row before they
 * act. Marks made here are tracked apart from the earlier ones until pack() ends both sets.
 */
#include "data/sql/local_maintenance/cleanup_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace sql {
namespace {

constexpr const char* kWorkAlias = "_vd";
constexpr const char* kBrowseAlias = "_vdb";

// Gives each kind of value its place, so that values of different kinds still have an order and
// compare() reads just the accessors that fit. Null comes first.
int rank(const rt::Value& v) {
  if (v.is_null()) return 0;
  if (v.is_text()) return 1;
  if (v.is_number()) return 2;
  if (v.type() == rt::Type::Date || v.type() == rt::Type::DateTime) return 3;
  if (v.type() == rt::Type::Logical) return 4;
  return 5;
}

// The order of two key values, as an index orders them.
int compare(const rt::Value& a, const rt::Value& b) {
  const int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (ra) {
    case 1: {
      // Trailing blanks don't count, so "AB" and "AB  " are one key.
      const int c = rt::trim_right_blanks(a.text()).compare(rt::trim_right_blanks(b.text()));
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    case 2: {
      if (a.type() == rt::Type::Double || b.type() == rt::Type::Double) {
        // A double need not have a decimal form (an infinity read from a damaged field).
        const double x = a.as_double(), y = b.as_double();
        return x < y ? -1 : y < x ? 1 : 0;
      }
      const auto c = a.number() <=> b.number();
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    case 3: {
      const auto x = a.date().julian(), y = b.date().julian();
      if (x != y) return x < y ? -1 : 1;
      // The time of day counts just between two DateTime values; otherwise the same day is equal.
      if (a.type() != rt::Type::DateTime || b.type() != rt::Type::DateTime) return 0;
      const auto p = a.datetime().ms_of_day(), q = b.datetime().ms_of_day();
      return p < q ? -1 : p > q ? 1 : 0;
    }
    case 4:
      return a.logical() == b.logical() ? 0 : a.logical() ? 1 : -1;
    default:
      // Two nulls are equal here, so rows with a null key count as duplicates of each other.
      return 0;
  }
}

// Orders keys part by part, the first difference deciding. The map and set below treat two keys as
// the same when neither is less.
struct KeyLess {
  bool operator()(const std::vector<rt::Value>& a, const std::vector<rt::Value>& b) const {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      if (int c = compare(a[i], b[i]); c != 0) return c < 0;
    }
    return a.size() < b.size();
  }
};

bool memo_type(char t) { return t == 'M' || t == 'G' || t == 'W'; }

}  // namespace

CleanupTable::CleanupTable(rt::Session& session, lib::Messages& messages, AliasBrowse browse,
                           std::string path, std::string name)
    : session_(&session),
      messages_(&messages),
      browse_(std::move(browse)),
      path_(std::move(path)),
      name_(std::move(name)) {}

// The moved-from object is left with area 0, so its destructor doesn't close the table the new
// object now holds.
CleanupTable::CleanupTable(CleanupTable&& o) noexcept
    : session_(o.session_),
      messages_(o.messages_),
      browse_(std::move(o.browse_)),
      path_(std::move(o.path_)),
      name_(std::move(o.name_)),
      area_(std::exchange(o.area_, 0)),
      before_(std::move(o.before_)),
      ours_(std::move(o.ours_)) {}

CleanupTable::~CleanupTable() {
  if (area_ != 0) session_->close(area_);
  // show() closes its cursor at its normal end; one left open by an error return there is closed
  // here.
  if (session_ && session_->used(kBrowseAlias)) (void)session_->close(kBrowseAlias);
}

rt::Result<CleanupTable> CleanupTable::open(rt::Session& session, lib::Messages& messages,
                                            AliasBrowse browse, std::string path,
                                            std::string name) {
  rt::UseOptions o;
  o.alias = kWorkAlias;
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Exclusive;
  auto a = session.use(path, o);
  if (!a) return rt::Error(a.error().number, fmt::format("{}: {}", path, a.error().message));
  CleanupTable t(session, messages, std::move(browse), std::move(path), std::move(name));
  // Set before the scan, so that an error return from the loop closes the table through the
  // destructor.
  t.area_ = (*a)->number();
  for (uint32_t r = 1; r <= (*a)->reccount(); ++r) {
    if (auto s = t.go(static_cast<int32_t>(r)); !s) return s.error();
    if ((*a)->deleted()) t.before_.insert(static_cast<int32_t>(r));
  }
  return t;
}

// The area is looked up by number on each call and used without a test, so it must still be open.
rt::WorkArea& CleanupTable::area() { return *session_->area(area_); }

// A message that already holds the path is passed on as it is, so the path isn't put in twice.
rt::Error CleanupTable::named(const rt::Error& e) const {
  if (e.message.find(path_) != std::string::npos) return e;
  return rt::Error(e.number, fmt::format("{}: {}", path_, e.message));
}

rt::Status CleanupTable::go(int32_t r) {
  if (auto s = area().go(r); !s) return named(s.error());
  return rt::Status::ok();
}

// Gives the rows in record order. Those marked since open() are still included, as just before_ is
// left out.
rt::Result<std::vector<int32_t>> CleanupTable::rows() {
  std::vector<int32_t> out;
  const uint32_t n = area().reccount();
  for (uint32_t r = 1; r <= n; ++r) {
    if (!before_.count(static_cast<int32_t>(r))) out.push_back(static_cast<int32_t>(r));
  }
  return out;
}

rt::Result<rt::Value> CleanupTable::value(int32_t r, std::string_view field) {
  if (auto s = go(r); !s) return s.error();
  auto v = area().value(field);
  if (!v) return named(v.error());
  return *v;
}

rt::Status CleanupTable::replace(int32_t r, const rt::NameValues& values) {
  if (auto s = go(r); !s) return s;
  if (auto s = area().replace(values); !s) return named(s.error());
  return rt::Status::ok();
}

rt::Status CleanupTable::mark(int32_t r) {
  if (auto s = go(r); !s) return s;
  if (auto s = area().delete_records(); !s) return named(s.error());
  // Noted after the delete has succeeded, so a failed one leaves no entry for marked().
  ours_.insert(r);
  return rt::Status::ok();
}

rt::Status CleanupTable::unmark(int32_t r) {
  if (before_.count(r)) return rt::Status::ok();
  if (auto s = go(r); !s) return s;
  if (auto s = area().recall(); !s) return named(s.error());
  ours_.erase(r);
  return rt::Status::ok();
}

rt::Result<std::vector<int32_t>> CleanupTable::marked() {
  return std::vector<int32_t>(ours_.begin(), ours_.end());
}

rt::Status CleanupTable::pack() {
  if (auto s = area().pack(); !s) return named(s.error());
  // Packing removes the deleted rows and renumbers the rest, so both sets are void, as are record
  // numbers a caller got earlier. After a failure the sets stay.
  before_.clear();
  ours_.clear();
  return rt::Status::ok();
}

// Groups come in key order, each with its rows in record order. If rows 1 to 4 hold A, B, A, C,
// the result is the one group {1, 3}. With no fields each row has the same empty key, so two or
// more rows form a single group.
rt::Result<std::vector<std::vector<int32_t>>> CleanupTable::duplicate_groups(
    const std::vector<std::string>& fields) {
  auto all = rows();
  if (!all) return all.error();
  std::map<std::vector<rt::Value>, std::vector<int32_t>, KeyLess> groups;
  for (int32_t r : *all) {
    std::vector<rt::Value> key;
    for (const std::string& f : fields) {
      auto v = value(r, f);
      if (!v) return v.error();
      key.push_back(std::move(*v));
    }
    groups[std::move(key)].push_back(r);
  }
  std::vector<std::vector<int32_t>> out;
  for (auto& [key, recnos] : groups) {
    if (recnos.size() > 1) out.push_back(std::move(recnos));
  }
  return out;
}

rt::Result<std::vector<int32_t>> CleanupTable::beyond_first(std::string_view expression) {
  auto all = rows();
  if (!all) return all.error();
  auto bound = area().bind(expression);
  if (!bound) return named(bound.error());
  std::set<std::vector<rt::Value>, KeyLess> held;
  std::vector<int32_t> out;
  for (int32_t r : *all) {
    if (auto s = go(r); !s) return s.error();
    auto v = bound->eval(session_->settings());
    if (!v) return named(v.error());
    // insert() reports false when the value is already held, so the first row of each value is
    // left out: X, Y, X, X in rows 1 to 4 gives {3, 4}.
    if (!held.insert({std::move(*v)}).second) out.push_back(r);
  }
  return out;
}

rt::Status CleanupTable::show(std::string_view title, const std::vector<int32_t>& rows,
                              const std::vector<std::string>& fields,
                              const std::vector<int>& counts) {
  // Without a browse function nothing is shown, and that counts as success.
  if (!browse_) return rt::Status::ok();
  rt::WorkArea& a = area();
  std::vector<rt::dbf::FieldSpec> specs = {{"nrec", 'N', 10}};
  std::vector<std::string> names;
  for (size_t i = 0; i < a.table().field_count(); ++i) {
    const rt::dbf::Field& f = a.table().field(i);
    // With no fields named, all but the memo columns are shown; a memo appears when asked for by
    // name. Columns keep the table's order, and a name the table lacks is passed over.
    const bool wanted = fields.empty()
                            ? !memo_type(f.type)
                            : std::any_of(fields.begin(), fields.end(), [&](const std::string& n) {
                                return rt::ascii_iequal(n, f.name);
                              });
    if (!wanted) continue;
    specs.push_back(rt::dbf::FieldSpec::of(f));
    specs.back().autoinc = false;  // the cursor takes the table's numbers as they are
    names.push_back(rt::ascii_lower(f.name));
  }
  if (!counts.empty()) specs.push_back({"nr", 'N', 5});
  auto cursor = session_->create_cursor(kBrowseAlias, specs);
  if (!cursor) return named(cursor.error());
  for (size_t k = 0; k < rows.size(); ++k) {
    rt::NameValues values = {{"nrec", rt::Value::numeric(rows[k])}};
    for (const std::string& n : names) {
      auto v = value(rows[k], n);
      if (!v) return v.error();
      values.emplace_back(n, std::move(*v));
    }
    // counts runs parallel to rows; where it is shorter, the remaining rows get no "nr" value.
    if (k < counts.size()) values.emplace_back("nr", rt::Value::numeric(counts[k]));
    if (auto s = session_->insert_into(kBrowseAlias, values); !s) return named(s.error());
  }
  if (rt::WorkArea* b = session_->area(kBrowseAlias)) (void)b->go_top();
  // The browse is read-only, so nothing has to be read back before the cursor is closed.
  browse_(*session_, kBrowseAlias, title, false);
  (void)session_->close(kBrowseAlias);
  return rt::Status::ok();
}

bool CleanupTable::confirm(std::string_view text) {
  // Any answer other than OK counts as a refusal.
  return messages_->okcancel(name_, text) == lib::kOk;
}

}  // namespace sql
