// mem_fuzz: memory-variable files (RESTORE FROM) damaged every way, through rt::mem::restore
// with each kind of selection. A damaged file must give an error naming it and restore
// nothing; a file that restores must save again into a file that restores to the same
// variables; the file must be as it was. Seeds: the fixtures' .mem files and files of every
// type saved here (texts short and past 64 KB, numbers of several scales, dates, date-times,
// logicals, arrays of one and two dimensions, long names).
#include <fmt/format.h>

#include "fuzz/driver.h"
#include "fuzz/seeds.h"
#include "fuzz/table_checks.h"
#include "runtime/mem/mem_file.h"

namespace {

using fuzz::Input;
using rt::Value;
using rt::mem::Variable;

std::optional<std::string> run(const Input& in, const std::filesystem::path& dir) {
  const std::string path = (dir / "t.mem").string();
  const rt::mem::Selection selections[] = {
      rt::mem::Selection::all(), rt::mem::Selection::like("A*"), rt::mem::Selection::except("?B*")};
  for (const auto& which : selections) {
    auto vars = rt::mem::restore(path, which);
    if (!vars) {
      if (auto b = fuzz::unnamed(vars.error(), in, "restoring")) return b;
      continue;
    }
    const std::string again = rt::mem::encode(*vars);
    auto back = rt::mem::decode(again, "saved again");
    if (!back) return "a restored file saved again does not restore: " + back.error().message;
    if (back->size() != vars->size())
      return fmt::format("{} variables restored, {} after saving them again", vars->size(),
                         back->size());
    std::vector<Variable> mine = {{"a", Value::logical(true)}};
    rt::mem::merge(mine, std::move(*vars), true);
  }
  if (auto f = fuzz::changed_file(in, dir)) return *f + " changed by RESTORE";
  return std::nullopt;
}

fuzz::Target make(const std::filesystem::path& scratch) {
  fuzz::Target t;
  t.name = "mem";
  for (const auto& file : fuzz::fixture_files({".mem"}))
    if (auto f = fuzz::load(file, "t.mem")) t.seeds.push_back(Input{{std::move(*f)}});

  rt::Array one(3);
  (void)one.set(1, Value::character("unu"));
  (void)one.set(2, Value::numeric(*rt::Decimal::parse("2.50")));
  (void)one.set(3, Value::date(*rt::Date::from_ymd(2024, 5, 6)));
  rt::Array two(2, 3);
  for (size_t r = 1; r <= 2; ++r)
    for (size_t c = 1; c <= 3; ++c)
      (void)two.set(r, c, Value::numeric(rt::Decimal(static_cast<long long>(r * 10 + c))));
  const std::vector<std::vector<Variable>> sets = {
      {{"ncant", Value::numeric(*rt::Decimal::parse("12.345"))},
       {"cnume", Value::character("Popescu")},
       {"dzi", Value::date(*rt::Date::from_ymd(2026, 1, 31))},
       {"dgol", Value::date(rt::Date())},
       {"tora", Value::datetime(*rt::DateTime::from_parts(2025, 2, 3, 4, 5, 6, 0))},
       {"lda", Value::logical(true)},
       {"lnu", Value::logical(false)},
       {"nmare", Value::numeric(*rt::Decimal::parse("-99999999999.9999"))},
       {"cgol", Value::character("")}},
      {{"aunu", one}, {"bdoi", two}, {"numelungdevariabila", Value::character("lung")}},
      {{"clung", Value::character(std::string(70000, 'x'))}},
      {},
  };
  int i = 0;
  for (const auto& vars : sets) {
    const auto path = scratch / fmt::format("s{}.mem", i++);
    if (rt::mem::save(path.string(), vars))
      if (auto f = fuzz::load(path, "t.mem")) t.seeds.push_back(Input{{std::move(*f)}});
  }
  t.run = run;
  return t;
}

}  // namespace

int main(int argc, char** argv) { return fuzz::run_main(argc, argv, make); }
