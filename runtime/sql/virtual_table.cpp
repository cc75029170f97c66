#include "runtime/sql/virtual_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/expr/operators.h"
#include "runtime/sql/sql_functions.h"
#include "runtime/sql/value_codec.h"

namespace rt::sql {
namespace {

struct Binding {
  RowSource* source;
  const Settings* settings;
  bool joined;  // the statement reads other tables too
};

// SQLite's vtab and cursor structs must come first; the rest is ours.
struct Table {
  sqlite3_vtab base;
  Binding binding;
  // The rows read to tell how many rows a lookup finds, and per column their values; taken
  // on the first planning question, kept for the statement.
  bool sampled = false;
  std::vector<int64_t> sample;
  std::map<int, std::vector<Value>> sample_values;
};

struct Cursor {
  sqlite3_vtab_cursor base;
  Binding binding;
  bool scan = true;
  int64_t row = 0;            // scan: current record number
  std::vector<int64_t> rows;  // lookup: the rows found
  size_t at = 0;
  int64_t count = 0;
  // Conditions of the statement on this table's own columns, each against a value known
  // when the rows are asked for: a row whose text certainly fails one is passed over before
  // SQLite reads it (SQLite still checks every row it gets, so a row kept is never wrong).
  struct Filter {
    int column;
    bool text_rule;  // rt_eq, the = rule of texts; else SQLite's = on the bytes
    std::string value;
  };
  std::vector<Filter> filters;
  // The last lookup: its plan and its values; its rows (hidden ones among them), filters and
  // `scan` stay as it left them until the next. A join asks again and again for the rows of
  // the key it asked last (the lines of a document share their place); the rows of a table do
  // not change under a statement.
  struct Asked {
    bool made = false;
    int idx = 0;
    const char* idx_str = nullptr;
    std::string values;
  };
  Asked asked;
  std::string values;  // this lookup's values, written as Asked::values
};

constexpr int kEq = 1, kLow = 2, kHigh = 4, kPrefix = 8;
// The bound comes from rt_lt/rt_le/rt_gt/rt_ge: a text the rule compares by its length.
constexpr int kTextLow = 16, kTextHigh = 32;
// A lookup on a compound key, its place above kColumnShift; idxStr says per component
// whether its value is exact ('e') or a text the column begins with ('p').
constexpr int kCompound = 64;
constexpr int kColumnShift = 8;
// idxStr: the compound lookup's kinds, then per filter of the rows ';', 'e' (SQLite's =) or
// 't' (rt_eq) and the column; the filters' values are the last of xFilter's arguments.
constexpr char kFilterMark = ';';

// The constraint numbers x_find_function gives the overloaded text functions.
constexpr int kFnEq = SQLITE_INDEX_CONSTRAINT_FUNCTION;
constexpr int kFnLt = kFnEq + 1, kFnLe = kFnEq + 2, kFnGt = kFnEq + 3, kFnGe = kFnEq + 4;

std::string quote_id(const std::string& id) {
  std::string out = "\"";
  for (char c : id) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

int x_connect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char** err) {
  const auto* binding = static_cast<const Binding*>(aux);
  std::string ddl = "CREATE TABLE x(";
  const auto& cols = binding->source->columns();
  for (size_t i = 0; i < cols.size(); ++i) ddl += quote_id(cols[i].name) + ", ";
  ddl += "\"_deleted\" HIDDEN)";
  const int rc = sqlite3_declare_vtab(db, ddl.c_str());
  if (rc != SQLITE_OK) {
    *err = sqlite3_mprintf("cannot declare %s", ddl.c_str());
    return rc;
  }
  auto table = std::make_unique<Table>();
  std::memset(&table->base, 0, sizeof(table->base));
  table->binding = *binding;
  *out = &table.release()->base;
  return SQLITE_OK;
}

int x_disconnect(sqlite3_vtab* vtab) {
  std::unique_ptr<Table> owned(reinterpret_cast<Table*>(vtab));
  return SQLITE_OK;
}

bool range_usable(const ColumnType& t, const char* collation) {
  const bool binary = !collation || sqlite3_stricmp(collation, "BINARY") == 0;
  if (t.is_decimal()) return collation && sqlite3_stricmp(collation, "rt_num") == 0;
  return binary;
}

// Tables of fewer rows are planned by the shape of their lookups alone, and so is a table
// read alone with one lookup at hand; any other has kSampleRows of its rows read once per
// statement, one at random from each stretch of the table, to tell how many rows an equality
// finds on average.
constexpr int64_t kSampleFrom = 100;
constexpr int64_t kSampleRows = 64;

void take_sample(Table& t) {
  t.sampled = true;
  const int64_t n = t.binding.source->row_count();
  if (n < kSampleFrom) return;
  // A fixed sequence: the same table gets the same plan every time.
  uint64_t r = 0x9E3779B97F4A7C15ull;
  for (int64_t i = 0; i < kSampleRows; ++i) {
    r = r * 6364136223846793005ull + 1442695040888963407ull;
    const int64_t from = i * n / kSampleRows, to = (i + 1) * n / kSampleRows;
    t.sample.push_back(1 + from +
                       static_cast<int64_t>((r >> 33) % static_cast<uint64_t>(to - from)));
  }
}

const std::vector<Value>& sampled_values(Table& t, int column) {
  auto it = t.sample_values.find(column);
  if (it != t.sample_values.end()) return it->second;
  std::vector<Value>& out = t.sample_values[column];
  for (int64_t row : t.sample) out.push_back(t.binding.source->value(row, column));
  return out;
}

// The rows an equality on every column of `columns` finds for a value the table holds: the
// share of pairs of sampled rows agreeing on them all, times the rows. nullopt for a table
// planned by shape, or when no pair agrees (the lookup is then as narrow as the shape says).
std::optional<double> sampled_rows(Table& t, const std::vector<int>& columns) {
  if (!t.sampled) take_sample(t);
  if (t.sample.size() < 2 || columns.empty()) return std::nullopt;
  std::vector<const std::vector<Value>*> values;
  for (int c : columns) values.push_back(&sampled_values(t, c));
  size_t agree = 0;
  const size_t k = t.sample.size();
  for (size_t i = 0; i < k; ++i)
    for (size_t j = i + 1; j < k; ++j) {
      bool same = true;
      for (const auto* v : values) same = same && (*v)[i].identical((*v)[j]);
      agree += same;
    }
  if (agree == 0) return std::nullopt;
  const double pairs = static_cast<double>(k * (k - 1) / 2);
  return std::max(
      1.0, static_cast<double>(t.binding.source->row_count()) * static_cast<double>(agree) / pairs);
}

// The compound key whose leading components the most usable equalities cover.
struct CompoundPlan {
  int key = -1;
  std::vector<int> constraints;  // per covered component, in key order
  std::string kinds;             // 'e' or 'p' per covered component
};

CompoundPlan best_compound(const RowSource& src, const sqlite3_index_info* info) {
  CompoundPlan best;
  const std::vector<CompoundKey>& keys = src.compound_keys();
  for (size_t k = 0; k < keys.size(); ++k) {
    CompoundPlan plan;
    plan.key = static_cast<int>(k);
    for (const KeyComponent& comp : keys[k].components()) {
      int eq = -1, text_eq = -1;
      for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (!c.usable || c.iColumn != comp.column) continue;
        if (c.op == SQLITE_INDEX_CONSTRAINT_EQ && eq < 0) eq = i;
        if (c.op == kFnEq && comp.type.is_text() && text_eq < 0) text_eq = i;
      }
      if (eq < 0 && text_eq < 0) break;
      plan.constraints.push_back(eq >= 0 ? eq : text_eq);
      plan.kinds += eq >= 0 ? 'e' : 'p';
    }
    if (plan.constraints.size() > best.constraints.size()) best = std::move(plan);
  }
  return best;
}

// A lookup through one single-column index: the column, the constraints it takes and the
// rows it is expected to find.
struct SinglePlan {
  int column = -1, flags = 0, eq_c = -1, low_c = -1, high_c = -1;
  double found = 0;
};

// Every usable equality on a column of the table that the lookup does not take becomes a
// filter of its rows (an IN list is left to SQLite, which would otherwise ask once per value);
// the plan and its costs stay as they are.
void add_filters(const RowSource& src, sqlite3_index_info* info, int next_arg, std::string& str) {
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    if (!c.usable || info->aConstraintUsage[i].argvIndex > 0 || c.iColumn < 0 ||
        c.iColumn >= static_cast<int>(src.columns().size()))
      continue;
    const bool text_rule =
        c.op == kFnEq && src.columns()[static_cast<size_t>(c.iColumn)].type.is_text();
    if (!text_rule) {
      if (c.op != SQLITE_INDEX_CONSTRAINT_EQ || sqlite3_vtab_in(info, i, -1)) continue;
      const char* collation = sqlite3_vtab_collation(info, i);
      if (collation && sqlite3_stricmp(collation, "BINARY") != 0) continue;
    }
    info->aConstraintUsage[i].argvIndex = next_arg++;
    info->aConstraintUsage[i].omit = 0;
    str += fmt::format("{}{}{}", kFilterMark, text_rule ? 't' : 'e', c.iColumn);
  }
}

void set_idx_str(sqlite3_index_info* info, const std::string& str) {
  if (str.empty()) return;
  info->idxStr = sqlite3_mprintf("%s", str.c_str());
  info->needToFreeIdxStr = 1;
}

int x_best_index(sqlite3_vtab* vtab, sqlite3_index_info* info) {
  Table* table = reinterpret_cast<Table*>(vtab);
  const RowSource& src = *table->binding.source;
  const double rows = std::max<double>(1.0, static_cast<double>(src.row_count()));
  // The equalities on an indexed column, the text = (rt_eq, by prefix) on one, and the
  // column with range bounds (the first one met).
  std::vector<SinglePlan> equal;
  SinglePlan range;
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < info->nConstraint; ++i) {
      const auto& c = info->aConstraint[i];
      if (!c.usable || c.iColumn < 0 || c.iColumn >= static_cast<int>(src.columns().size()) ||
          !src.indexed(c.iColumn))
        continue;
      const ColumnType& type = src.columns()[static_cast<size_t>(c.iColumn)].type;
      if ((pass == 0 && c.op == SQLITE_INDEX_CONSTRAINT_EQ) ||
          (pass == 1 && c.op == kFnEq && type.is_text())) {
        equal.push_back({.column = c.iColumn, .flags = pass == 0 ? kEq : kPrefix, .eq_c = i});
        continue;
      }
      if (pass != 2) continue;
      const bool text_fn = c.op >= kFnLt && c.op <= kFnGe;
      if (text_fn ? !type.is_text()
                  : c.op >= SQLITE_INDEX_CONSTRAINT_FUNCTION ||
                        !range_usable(type, sqlite3_vtab_collation(info, i)))
        continue;
      if (range.column >= 0 && c.iColumn != range.column) continue;
      const bool low = c.op == SQLITE_INDEX_CONSTRAINT_GT || c.op == SQLITE_INDEX_CONSTRAINT_GE ||
                       c.op == kFnGt || c.op == kFnGe;
      const bool high = c.op == SQLITE_INDEX_CONSTRAINT_LT || c.op == SQLITE_INDEX_CONSTRAINT_LE ||
                        c.op == kFnLt || c.op == kFnLe;
      if (low && range.low_c < 0) {
        range.column = c.iColumn;
        range.flags |= kLow | (text_fn ? kTextLow : 0);
        range.low_c = i;
      } else if (high && range.high_c < 0) {
        range.column = c.iColumn;
        range.flags |= kHigh | (text_fn ? kTextHigh : 0);
        range.high_c = i;
      }
    }
  }
  if (range.column >= 0)
    range.found = rows * ((range.flags & kLow) && (range.flags & kHigh) ? 0.1 : 0.3) + 1;

  const CompoundPlan compound = best_compound(src, info);
  const size_t covered = compound.constraints.size();
  double compound_found = 0;
  if (covered > 0) {
    // A share of the rows for each component left open: all of them fixed is about one row.
    const size_t parts = src.compound_keys()[static_cast<size_t>(compound.key)].components().size();
    const double open = static_cast<double>(parts - covered) / static_cast<double>(parts);
    compound_found = std::max(1.0, std::pow(rows, open));
  }

  // By shape: the first equality, else a text =, else the range; a compound key when it
  // covers more than one component, or one where no single-column equality is at hand. A
  // sampled table takes the lookup expected to find the fewest rows (in that order of
  // preference when even), each equality's rows told from the sample where its values repeat.
  const size_t choices = equal.size() + (range.column >= 0) + (covered > 0);
  const bool sampled =
      src.row_count() >= kSampleFrom && choices > 0 && (table->binding.joined || choices > 1);
  for (SinglePlan& e : equal) {
    auto found = sampled ? sampled_rows(*table, {e.column}) : std::nullopt;
    e.found = found ? *found : 2;
  }
  if (covered > 0 && sampled) {
    std::vector<int> cols;
    const auto& comps = src.compound_keys()[static_cast<size_t>(compound.key)].components();
    for (size_t j = 0; j < covered; ++j) cols.push_back(comps[j].column);
    if (auto found = sampled_rows(*table, cols)) compound_found = std::min(compound_found, *found);
  }
  const SinglePlan* single = nullptr;
  bool take_compound = false;
  if (!sampled) {
    for (int flags : {kEq, kPrefix})
      for (const SinglePlan& e : equal)
        if (!single && e.flags == flags) single = &e;
    take_compound = covered >= 2 || (covered == 1 && !single);
    if (!single && range.column >= 0) single = &range;
  } else {
    for (int flags : {kEq, kPrefix})
      for (const SinglePlan& e : equal)
        if (e.flags == flags && (!single || e.found < single->found)) single = &e;
    if (range.column >= 0 && (!single || range.found < single->found)) single = &range;
    take_compound = covered > 0 && (!single || compound_found < single->found ||
                                    (compound_found == single->found && single->flags != kEq));
  }

  if (take_compound) {
    for (size_t j = 0; j < covered; ++j) {
      info->aConstraintUsage[compound.constraints[j]].argvIndex = static_cast<int>(j) + 1;
      info->aConstraintUsage[compound.constraints[j]].omit = 0;
    }
    info->idxNum = (compound.key << kColumnShift) | kCompound;
    std::string str = compound.kinds;
    add_filters(src, info, static_cast<int>(covered) + 1, str);
    set_idx_str(info, str);
    info->estimatedCost = 1.0 + std::log2(rows) + compound_found;
    info->estimatedRows = static_cast<sqlite3_int64>(compound_found);
    return SQLITE_OK;
  }
  if (!single) {
    info->idxNum = 0;
    std::string str;
    add_filters(src, info, 1, str);
    set_idx_str(info, str);
    info->estimatedCost = rows;
    info->estimatedRows = static_cast<sqlite3_int64>(rows);
    return SQLITE_OK;
  }
  int arg = 1;
  for (int i : {single->eq_c, single->low_c, single->high_c}) {
    if (i < 0) continue;
    info->aConstraintUsage[i].argvIndex = arg++;
    info->aConstraintUsage[i].omit = 0;  // SQLite re-checks: a lookup may give more rows
  }
  info->idxNum = (single->column << kColumnShift) | single->flags;
  std::string str;
  add_filters(src, info, arg, str);
  set_idx_str(info, str);
  const bool equality = single->flags & (kEq | kPrefix);
  info->estimatedCost = 1.0 + std::log2(rows) + std::max(0.0, single->found - (equality ? 2 : 1));
  info->estimatedRows = static_cast<sqlite3_int64>(single->found);
  return SQLITE_OK;
}

// rt_eq, rt_lt, rt_le, rt_gt and rt_ge(column, value) on a column of this table become
// constraints xBestIndex sees.
int x_find_function(sqlite3_vtab* vtab, int args, const char* name,
                    void (**fn)(sqlite3_context*, int, sqlite3_value**), void** user) {
  if (args != 2) return 0;
  struct Overload {
    const char* name;
    int constraint;
    SqlFunction fn;
  };
  const Overload overloads[] = {
      {"rt_eq", kFnEq, text_equals_function()},
      {"rt_lt", kFnLt, text_order_function(TextOrder::Lt)},
      {"rt_le", kFnLe, text_order_function(TextOrder::Le)},
      {"rt_gt", kFnGt, text_order_function(TextOrder::Gt)},
      {"rt_ge", kFnGe, text_order_function(TextOrder::Ge)},
  };
  for (const Overload& o : overloads) {
    if (sqlite3_stricmp(name, o.name) != 0) continue;
    *fn = o.fn;
    *user = const_cast<Settings*>(reinterpret_cast<Table*>(vtab)->binding.settings);
    return o.constraint;
  }
  return 0;
}

// The bounds of a key range that holds every row a text comparison under the = rule admits.
// Cut to the column's width and without trailing blanks, the value is a lower bound under
// either setting; the next text after every text that begins with it is an upper one. An
// empty result leaves that side open.
std::string text_low_bound(std::string v, int width) {
  if (width > 0 && v.size() > static_cast<size_t>(width)) v.resize(static_cast<size_t>(width));
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v;
}

std::optional<std::string> text_high_bound(std::string v, int width) {
  v = text_low_bound(std::move(v), width);
  while (!v.empty() && static_cast<unsigned char>(v.back()) == 0xFF) v.pop_back();
  if (v.empty()) return std::nullopt;
  v.back() = static_cast<char>(static_cast<unsigned char>(v.back()) + 1);
  return v;
}

std::string text_arg(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return std::string(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
}

int x_open(sqlite3_vtab* vtab, sqlite3_vtab_cursor** out) {
  auto cur = std::make_unique<Cursor>();
  std::memset(&cur->base, 0, sizeof(cur->base));
  cur->binding = reinterpret_cast<Table*>(vtab)->binding;
  *out = &cur.release()->base;
  return SQLITE_OK;
}

int x_close(sqlite3_vtab_cursor* c) {
  std::unique_ptr<Cursor> owned(reinterpret_cast<Cursor*>(c));
  return SQLITE_OK;
}

// The text x_column gives for a cell, when it gives one.
bool cell_text(const RowSource& src, int64_t row, int column, std::string_view& text) {
  return src.text_at(row, column, text) || src.number_text_at(row, column, text);
}

bool passes_filters(const Cursor& cur, int64_t row) {
  const RowSource& src = *cur.binding.source;
  for (const Cursor::Filter& f : cur.filters) {
    std::string_view text;
    if (!cell_text(src, row, f.column, text)) continue;  // SQLite tells
    if (f.text_rule ? !text_equals(text, f.value, cur.binding.settings->ansi) : text != f.value)
      return false;
  }
  return true;
}

// A row the cursor passes over: hidden for its delete mark, or failing one of its filters.
bool hidden(const Cursor& cur, int64_t row) {
  return (cur.binding.settings->deleted && cur.binding.source->deleted(row)) ||
         (!cur.filters.empty() && !passes_filters(cur, row));
}

void skip_hidden(Cursor& cur) {
  if (cur.scan) {
    while (cur.row <= cur.count && hidden(cur, cur.row)) ++cur.row;
  } else {
    while (cur.at < cur.rows.size() && hidden(cur, cur.rows[cur.at])) ++cur.at;
  }
}

// The rows of a compound key lookup; nullopt when the source cannot make it.
std::optional<std::vector<int64_t>> find_compound(const Cursor& cur, int key, const char* kinds,
                                                  int argc, sqlite3_value** argv) {
  const RowSource& src = *cur.binding.source;
  const std::vector<CompoundKey>& keys = src.compound_keys();
  if (key < 0 || static_cast<size_t>(key) >= keys.size() || !kinds) return std::nullopt;
  const std::vector<KeyComponent>& comps = keys[static_cast<size_t>(key)].components();
  std::vector<KeyMatch> leading;
  for (int i = 0; i < argc && static_cast<size_t>(i) < comps.size() && kinds[i]; ++i) {
    const KeyComponent& comp = comps[static_cast<size_t>(i)];
    if (kinds[i] == 'e') {
      leading.push_back({read_value(argv[i], comp.type.type), false});
    } else {
      // With SET ANSI on, = pads the shorter side: the value at the column's width is exact.
      leading.push_back({Value::character(text_arg(argv[i])), !cur.binding.settings->ansi});
    }
  }
  return src.find_key(static_cast<size_t>(key), leading);
}

// The values of a lookup as one text: each one's kind and its bytes.
void write_values(int argc, sqlite3_value** argv, std::string& out) {
  out.clear();
  for (int i = 0; i < argc; ++i) {
    const int type = sqlite3_value_type(argv[i]);
    out += static_cast<char>(type);
    if (type == SQLITE_INTEGER) {
      const sqlite3_int64 n = sqlite3_value_int64(argv[i]);
      out.append(reinterpret_cast<const char*>(&n), sizeof n);
    } else if (type == SQLITE_FLOAT) {
      const double d = sqlite3_value_double(argv[i]);
      out.append(reinterpret_cast<const char*>(&d), sizeof d);
    } else if (type != SQLITE_NULL) {
      const void* p = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(argv[i]))
                                          : sqlite3_value_blob(argv[i]);
      const auto n = static_cast<uint32_t>(sqlite3_value_bytes(argv[i]));
      out.append(reinterpret_cast<const char*>(&n), sizeof n);
      if (p) out.append(static_cast<const char*>(p), n);
    }
  }
}

void lookup_rows(Cursor& cur, int idx, const char* idx_str, int argc, sqlite3_value** argv);

int x_filter(sqlite3_vtab_cursor* c, int idx, const char* idx_str, int argc, sqlite3_value** argv) {
  Cursor& cur = *reinterpret_cast<Cursor*>(c);
  cur.count = cur.binding.source->row_count();
  cur.at = 0;
  write_values(argc, argv, cur.values);
  Cursor::Asked& last = cur.asked;
  if (last.made && last.idx == idx && last.idx_str == idx_str && last.values == cur.values) {
    // The same lookup again: the same rows and filters, still in place.
    cur.row = 1;
    skip_hidden(cur);
    return SQLITE_OK;
  }
  lookup_rows(cur, idx, idx_str, argc, argv);
  last.made = true;
  last.idx = idx;
  last.idx_str = idx_str;
  std::swap(last.values, cur.values);
  skip_hidden(cur);
  return SQLITE_OK;
}

// The rows of the lookup asked, and the filters of its rows; the hidden rows are not skipped.
void lookup_rows(Cursor& cur, int idx, const char* idx_str, int argc, sqlite3_value** argv) {
  RowSource& src = *cur.binding.source;
  cur.rows.clear();
  cur.filters.clear();
  if (idx_str) {
    for (const char* p = std::strchr(idx_str, kFilterMark); p; p = std::strchr(p + 1, kFilterMark))
      cur.filters.push_back({std::atoi(p + 2), p[1] == 't', {}});
    // The filters' values are the last arguments, after the lookup's.
    argc -= static_cast<int>(cur.filters.size());
    for (size_t f = 0; f < cur.filters.size(); ++f) {
      sqlite3_value* v = argv[argc + static_cast<int>(f)];
      // Only a text is compared here, as SQLite would; a value of another kind is left to it.
      if (sqlite3_value_type(v) == SQLITE_TEXT)
        cur.filters[f].value = text_arg(v);
      else
        cur.filters[f].column = -1;
    }
    std::erase_if(cur.filters, [](const Cursor::Filter& f) { return f.column < 0; });
  }
  if (idx == 0) {
    cur.scan = true;
    cur.row = 1;
    return;
  }
  cur.scan = false;
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return;  // = NULL matches nothing
  const int column = idx >> kColumnShift;
  if (idx & kCompound) {
    const std::string kinds(idx_str, std::strcspn(idx_str, ";"));
    if (auto rows = find_compound(cur, column, kinds.c_str(), argc, argv)) {
      cur.rows = std::move(*rows);
    } else {
      cur.scan = true;
      cur.row = 1;
    }
    return;
  }
  const ColumnType& ctype = src.columns()[static_cast<size_t>(column)].type;
  const char type = ctype.type;
  int arg = 0;
  if (idx & kEq) {
    cur.rows = src.find_equal(column, read_value(argv[arg], type));
  } else if (idx & kPrefix) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    std::string prefix(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(argv[0])));
    // With SET ANSI on, = pads the shorter side: the value's trailing blanks may be missing
    // from the row.
    if (cur.binding.settings->ansi)
      while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
    cur.rows = src.find_prefix(column, prefix);
  } else {
    std::optional<Value> low, high;
    if (idx & kTextLow) {
      const std::string b = text_low_bound(text_arg(argv[arg++]), ctype.width);
      if (!b.empty()) low = Value::character(b);
    } else if (idx & kLow) {
      low = read_value(argv[arg++], type);
    }
    if (idx & kTextHigh) {
      if (auto b = text_high_bound(text_arg(argv[arg++]), ctype.width)) high = Value::character(*b);
    } else if (idx & kHigh) {
      high = read_value(argv[arg++], type);
    }
    cur.rows = src.find_range(column, low ? &*low : nullptr, high ? &*high : nullptr);
  }
}

int x_next(sqlite3_vtab_cursor* c) {
  Cursor& cur = *reinterpret_cast<Cursor*>(c);
  if (cur.scan) {
    ++cur.row;
  } else {
    ++cur.at;
  }
  skip_hidden(cur);
  return SQLITE_OK;
}

int x_eof(sqlite3_vtab_cursor* c) {
  const Cursor& cur = *reinterpret_cast<Cursor*>(c);
  return cur.scan ? cur.row > cur.count : cur.at >= cur.rows.size();
}

int64_t current(const Cursor& cur) { return cur.scan ? cur.row : cur.rows[cur.at]; }

int x_column(sqlite3_vtab_cursor* c, sqlite3_context* ctx, int column) {
  const Cursor& cur = *reinterpret_cast<Cursor*>(c);
  const RowSource& src = *cur.binding.source;
  if (column == static_cast<int>(src.columns().size())) {
    sqlite3_result_int(ctx, src.deleted(current(cur)) ? 1 : 0);
    return SQLITE_OK;
  }
  std::string_view text;
  if (cell_text(src, current(cur), column, text)) {
    result_text(ctx, text);
    return SQLITE_OK;
  }
  result_value(ctx, src.value(current(cur), column));
  return SQLITE_OK;
}

int x_rowid(sqlite3_vtab_cursor* c, sqlite3_int64* rowid) {
  *rowid = current(*reinterpret_cast<Cursor*>(c));
  return SQLITE_OK;
}

const sqlite3_module& module() {
  static const sqlite3_module m = [] {
    sqlite3_module x{};
    x.iVersion = 0;
    x.xCreate = nullptr;  // eponymous only: the table exists under the module's name
    x.xConnect = x_connect;
    x.xBestIndex = x_best_index;
    x.xDisconnect = x_disconnect;
    x.xOpen = x_open;
    x.xClose = x_close;
    x.xFilter = x_filter;
    x.xNext = x_next;
    x.xEof = x_eof;
    x.xColumn = x_column;
    x.xRowid = x_rowid;
    x.xFindFunction = x_find_function;
    return x;
  }();
  return m;
}

}  // namespace

Status expose_source(sqlite3* db, const std::string& name, RowSource& source,
                     const Settings& settings, bool joined) {
  auto binding = std::make_unique<Binding>(Binding{&source, &settings, joined});
  const int rc = sqlite3_create_module_v2(db, name.c_str(), &module(), binding.get(), [](void* p) {
    std::unique_ptr<Binding> owned(static_cast<Binding*>(p));
  });
  if (rc != SQLITE_OK)
    return Error(err::kNotATable,
                 fmt::format("cannot expose {} to SQL: {}", name, sqlite3_errmsg(db)));
  binding.release();  // the connection owns it now and frees it through the destructor above
  return Status::ok();
}

}  // namespace rt::sql
