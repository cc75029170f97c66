// cdx_fuzz: a table with its compound index (and memo file), the index or the table damaged,
// reached as users reach it: through a data session's work area. A read-only USE, then for
// every tag: the walk from the top to EOF and from the bottom to BOF with SET DELETED off and
// on, COUNT, and SEEKs of the first record's key and of keys of every type. A walk must end
// within the table's record count and stay on records that exist, every error must name the
// table or its index, and the files must be as they were. Then a shared USE changes the first
// record, appends and deletes through the index's upkeep, and walks the first tag again.
#include <fmt/format.h>

#include <algorithm>

#include "fuzz/driver.h"
#include "fuzz/seed_tables.h"
#include "fuzz/seeds.h"
#include "fuzz/table_checks.h"
#include "runtime/session/session.h"

namespace {

using fuzz::Input;
using rt::Value;
using rt::WorkArea;

constexpr size_t kMaxTags = 12;

std::optional<std::string> walk(WorkArea& a, const Input& in, bool check, const std::string& tag) {
  const uint32_t n = a.reccount();
  for (int dir : {1, -1}) {
    const rt::Status start = dir > 0 ? a.go_top() : a.go_bottom();
    if (!start) {
      if (check)
        if (auto b = fuzz::unnamed(start.error(), in, "moving to the end of tag " + tag)) return b;
      continue;
    }
    uint32_t steps = 0;
    while (!(dir > 0 ? a.eof() : a.bof())) {
      const int32_t r = a.recno();
      if (check && (r < 1 || static_cast<uint32_t>(r) > n))
        return fmt::format("tag {} stands on record {} of a table of {}", tag, r, n);
      if (++steps > n + 1) {
        if (!check) return std::nullopt;
        return fmt::format("the walk of tag {} ({}) does not end after {} steps over {} records",
                           tag, dir > 0 ? "forward" : "backward", steps, n);
      }
      const rt::Status s = a.skip(dir);
      if (!s) {
        if (check)
          if (auto b = fuzz::unnamed(s.error(), in, "skipping in tag " + tag)) return b;
        break;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> seeks(WorkArea& a, const Input& in, bool check, const std::string& tag) {
  std::vector<Value> keys = {Value::character(""),
                             Value::character("r1"),
                             Value::character(std::string(300, 'z')),
                             Value::numeric(rt::Decimal(1)),
                             Value::numeric(rt::Decimal(-1)),
                             Value::date(*rt::Date::from_ymd(2024, 1, 1)),
                             Value::logical(true),
                             Value::integer(7),
                             Value::null(rt::Type::Character)};
  if (rt::Order* o = a.current_order(); o && a.go_top().is_ok() && !a.eof()) {
    if (auto e = a.bind(o->key_expression()))
      if (auto v = e->eval(a.session().settings())) keys.insert(keys.begin(), *v);
  }
  for (const Value& k : keys) {
    auto r = a.seek(k);
    if (!r && check && r.error().number != rt::err::kDataTypeMismatch)
      if (auto b = fuzz::unnamed(r.error(), in, "seeking in tag " + tag)) return b;
  }
  return std::nullopt;
}

// Every tag (or the first only) walked both ways with SET DELETED off and on, counted and
// sought in.
std::optional<std::string> read_through(rt::Session& s, WorkArea& a, const Input& in, bool check,
                                        size_t max_tags = kMaxTags) {
  std::vector<std::string> tags = a.tags();
  if (tags.size() > max_tags) tags.resize(max_tags);
  for (const std::string& tag : tags) {
    const rt::Status o = a.set_order(tag);
    if (!o) {
      if (check)
        if (auto b = fuzz::unnamed(o.error(), in, "setting the order to " + tag)) return b;
      continue;
    }
    for (bool deleted : {false, true}) {
      s.settings().deleted = deleted;
      if (auto b = walk(a, in, check, tag)) return b;
    }
    if (auto c = a.count(); !c && check)
      if (auto b = fuzz::unnamed(c.error(), in, "counting in tag " + tag)) return b;
    if (!a.current_order()) continue;  // a tag named "" in a damaged index: record order
    if (auto b = seeks(a, in, check, tag)) return b;
  }
  return std::nullopt;
}

std::optional<std::string> run(const Input& in, const std::filesystem::path& dir) {
  const std::string path = (dir / "t.dbf").string();
  {
    rt::Session s(rt::Settings{}, dir / "session");
    rt::UseOptions o;
    o.alias = "t";
    o.mode = rt::dbf::OpenMode::ReadOnly;
    auto a = s.use(path, o);
    if (!a) {
      if (auto b = fuzz::unnamed(a.error(), in, "opening the table read-only")) return b;
    } else if (auto b = read_through(s, **a, in, true)) {
      return b;
    }
  }
  if (auto f = fuzz::changed_file(in, dir)) return *f + " changed by a read-only USE and walk";
  {
    rt::Session s(rt::Settings{}, dir / "session");
    rt::UseOptions o;
    o.alias = "t";
    o.mode = rt::dbf::OpenMode::Shared;
    auto a = s.use(path, o);
    if (a) {
      WorkArea& w = **a;
      const std::vector<std::string> tags = w.tags();
      if (!tags.empty()) (void)w.set_order(tags.front());
      if (w.go_top().is_ok() && !w.eof() && w.fcount() > 0) {
        if (auto v = w.value(size_t{0})) (void)w.replace({{w.field(0), *v}});
        (void)w.delete_records();
      }
      (void)w.append_blank();
      (void)read_through(s, w, in, false, 1);
    }
  }
  return std::nullopt;
}

struct TagOptions {
  const char* condition = "";
  bool unique = false;
  bool candidate = false;
  bool descending = false;
};

rt::cdx::TagSpec tag(const char* expression, const char* name, TagOptions o = {}) {
  rt::cdx::TagSpec s;
  s.expression = expression;
  s.tag = name;
  s.condition = o.condition;
  s.unique = o.unique;
  s.candidate = o.candidate;
  s.descending = o.descending;
  return s;
}

// A table made here with the tags of `specs` over its rows.
bool make_indexed(const std::filesystem::path& path, const std::vector<rt::dbf::FieldSpec>& fields,
                  int rows, const std::vector<rt::cdx::TagSpec>& specs) {
  if (!fuzz::make_table(path.string(), fields, rows)) return false;
  rt::Session s(rt::Settings{}, path.parent_path() / "session");
  rt::UseOptions o;
  o.mode = rt::dbf::OpenMode::Exclusive;
  auto a = s.use(path.string(), o);
  if (!a) return false;
  for (const rt::cdx::TagSpec& spec : specs) {
    if (auto st = (*a)->index_on(spec); !st) {
      std::fprintf(stderr, "seed index %s: %s\n", spec.tag.c_str(), st.error().message.c_str());
      return false;
    }
  }
  return true;
}

// Long keys that differ early, so that a few hundred rows make a tree of several levels.
bool make_deep(const std::filesystem::path& path) {
  auto t = rt::dbf::Table::create(path.string(), {{"KEY", 'C', 100}, {"N", 'N', 8}});
  if (!t) return false;
  uint64_t x = 88172645463325252ull;
  for (int row = 0; row < 240; ++row) {
    std::string key(100, ' ');
    for (char& c : key) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      c = static_cast<char>('A' + x % 26);
    }
    rt::dbf::Record rec = (*t)->blank();
    if (!(*t)->set(rec, 0, Value::character(key)) ||
        !(*t)->set(rec, 1, Value::numeric(rt::Decimal(row % 17))) || !(*t)->append(rec))
      return false;
  }
  t->reset();
  rt::Session s(rt::Settings{}, path.parent_path() / "session");
  rt::UseOptions o;
  o.mode = rt::dbf::OpenMode::Exclusive;
  auto a = s.use(path.string(), o);
  return a && (*a)->index_on(tag("KEY", "KEY")).is_ok() &&
         (*a)->index_on(tag("N", "N", {.descending = true})).is_ok() &&
         (*a)->index_on(tag("STR(N,8)+KEY", "MIX", {.condition = "N > 3"})).is_ok();
}

fuzz::Target make(const std::filesystem::path& scratch) {
  fuzz::Target t;
  t.name = "cdx";
  for (const auto& dbf : fuzz::fixture_files({".dbf"})) {
    if (!fuzz::companion(dbf, ".cdx")) continue;
    if (auto in = fuzz::table_input(dbf, {".cdx", ".fpt"})) t.seeds.push_back(std::move(*in));
  }
  using rt::cdx::TagSpec;
  const std::vector<TagSpec> every = {
      tag("NAME", "NAME"),
      tag("QTY", "QTY"),
      tag("DAY", "DAY"),
      tag("ID", "ID", {.candidate = true}),
      tag("UPPER(NAME)+DTOS(DAY)", "NAMEDAY"),
      tag("RATE", "RATE", {.descending = true}),
      tag("NAME", "OKNAME", {.condition = "OK"}),
      tag("STAMP", "STAMP"),
      tag("PRICE", "PRICE"),
      tag("NAME", "UNAME", {.unique = true}),
  };
  struct Made {
    const char* name;
    int rows;
    std::vector<TagSpec> tags;
  } made[] = {{"every.dbf", 60, every},
              {"tiny.dbf", 1, {tag("NAME", "NAME")}},
              {"empty.dbf", 0, {tag("NAME", "NAME"), tag("ID", "ID", {.candidate = true})}}};
  for (const Made& m : made) {
    const auto folder = scratch / std::filesystem::path(m.name).stem();
    std::filesystem::create_directories(folder);
    const auto path = folder / m.name;
    if (make_indexed(path, fuzz::every_type_fields(true), m.rows, m.tags))
      if (auto in = fuzz::table_input(path, {".cdx", ".fpt"})) t.seeds.push_back(std::move(*in));
  }
  const auto deep = scratch / "deep" / "deep.dbf";
  std::filesystem::create_directories(deep.parent_path());
  if (make_deep(deep))
    if (auto in = fuzz::table_input(deep, {".cdx"})) t.seeds.push_back(std::move(*in));
  t.mutable_suffixes = {".cdx", ".cdx", ".dbf"};  // the memo file is memo_fuzz's
  t.run = run;
  return t;
}

}  // namespace

int main(int argc, char** argv) { return fuzz::run_main(argc, argv, make); }
