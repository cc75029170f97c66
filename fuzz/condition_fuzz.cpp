// condition_fuzz: the negative-stock exception as the firm's settings hold it, read through
// data::Condition and tested against a line: a text outside the little language must give an
// error value that names it; nothing may throw, crash or run away, however deep the brackets.
#include <map>

#include "data/conditions/condition.h"
#include "fuzz/driver.h"

namespace {

using fuzz::Input;
using rt::Value;

std::optional<std::string> run(const Input& in, const std::filesystem::path&) {
  const std::string& text = in.text();
  static const std::map<std::string, Value, std::less<>> line = {
      {"artnr", Value::numeric(120)},
      {"cant", Value::numeric(*rt::Decimal::parse("2.5"))},
      {"tl", Value::character("c ")},
      {"fetr", Value::character("va")},
      {"fst", Value::logical(true)},
      {"data", Value::date(*rt::Date::from_ymd(2026, 1, 31))},
      {"nul", Value::null(rt::Type::Numeric)}};
  auto c = data::Condition::parse(text);
  if (!c) {
    if (c.error().message.empty()) return std::string("a refused condition without a message");
    return std::nullopt;
  }
  (void)c->test([](std::string_view n) -> std::optional<Value> {
    auto it = line.find(n);
    if (it == line.end()) return std::nullopt;
    return it->second;
  });
  return std::nullopt;
}

const char* const kSeeds[] = {
    ".F.",
    "artnr = 120 .and. cant > 2",
    "not (tl == 'c ') or fetr <> \"va\"",
    "m.fst = .T. and (artnr >= 1 or cant <= 0.5)",
    "data = data",
    "nul > 1",
    "((((artnr = 1))))",
};

const char* const kDictionary[] = {".and.", ".or.", ".not.", "and",  "or",  "not", "!",
                                   "==",    "<>",   "!=",    "#",    "<=",  ">=",  "(",
                                   ")",     "'",    "\"",    "m.",   ".T.", ".F.", "artnr",
                                   "cant",  "tl",   "fetr",  "run(", "&"};

}  // namespace

int main(int argc, char** argv) {
  return fuzz::run_main(argc, argv, [](const std::filesystem::path&) {
    fuzz::Target t;
    t.name = "condition";
    t.text = true;
    t.max_size = 64 * 1024;
    for (std::string_view s : kSeeds) t.seeds.push_back(fuzz::text_input(std::string(s)));
    t.dictionary.assign(std::begin(kDictionary), std::end(kDictionary));
    t.run = run;
    return t;
  });
}
