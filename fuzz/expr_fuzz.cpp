// expr_fuzz: expressions as users and data type them (index keys, filters, report fields,
// key macros), damaged and deepened, through rt::Expression: compile, then evaluate once by
// name, as a condition, and bound twice; EVALUATE; macro substitution; text merge. A text
// that does not compile must give an error value; nothing may throw, crash or run away,
// however deep the brackets, long the chains or huge the numbers. The names resolve through a
// small resolver of its own: variables of every type, a one- and a two-dimensional array, an
// object with properties and a user function.
#include <fmt/format.h>

#include <map>

#include "fuzz/driver.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/macro.h"
#include "runtime/expr/object.h"
#include "runtime/expr/text_merge.h"
#include "runtime/value/array.h"

namespace {

using fuzz::Input;
using rt::Value;

// The object behind the variable `o`. It is a real property store rather than a stub, so seeds
// such as `o.nume + o.count()` and `ADDPROPERTY(o, 'x', 1)` have members to read, call and add.
class Bag : public rt::Object {
 public:
  // `std::less<>` lets `find` and `count` take a `string_view` directly, without building a
  // `std::string` for each lookup. Names are compared exactly, so case matters here.
  std::map<std::string, Value, std::less<>> props = {{"nume", Value::character("bag")},
                                                     {"nr", Value::numeric(rt::Decimal(3))}};
  std::string class_name() const override { return "Empty"; }
  bool has_member(std::string_view name) const override { return props.count(name) > 0; }
  rt::Result<Value> get_property(std::string_view name) const override {
    auto it = props.find(name);
    if (it == props.end()) return rt::Error(rt::err::kVariableNotFound, "no property");
    return it->second;
  }
  rt::Status set_property(std::string_view name, Value v) override {
    // The bound keeps an expression from growing the object without end. Once 100 properties
    // exist, every set is dropped, even of a name already present, and the caller still gets
    // success.
    if (props.size() < 100) props[std::string(name)] = std::move(v);
    return {};
  }
  rt::Status add_property(std::string_view name, Value v) override {
    return set_property(name, std::move(v));
  }
  // The result is the number of arguments, so `o.count()` gives 0 and `o.count(1, 2)` gives 2. Any
  // other method name is an error value, not an exception.
  rt::Result<Value> call_method(std::string_view name, std::span<const Value> args) override {
    if (name == "count") return Value::numeric(rt::Decimal(static_cast<long long>(args.size())));
    return rt::Error(rt::err::kVariableNotFound, "no method");
  }
};

// Variables, arrays and one user function; slots are indexes into `slots_`.
class SmallResolver : public rt::Resolver {
 public:
  // Fills every variable and array before the first `bind`. `vars_` must not lose entries
  // afterwards, because `slots_` keeps the addresses of its values.
  SmallResolver() {
    // Several values sit at an edge: `c` holds letters outside ASCII, `d` is a 31st whose
    // following month has no such day, `t` is one second before midnight, `b` overflows a double
    // when squared, and `z` is a null that still has a type. `expr` holds expression text, so
    // `EVALUATE(expr)` and `&expr` lead to a second expression inside the first.
    vars_ = {{"n", Value::numeric(*rt::Decimal::parse("12.345"))},
             {"c", Value::character("abc ăîş")},
             {"e", Value::character("")},
             {"d", Value::date(*rt::Date::from_ymd(2026, 1, 31))},
             {"t", Value::datetime(*rt::DateTime::from_parts(2026, 1, 31, 23, 59, 59, 0))},
             {"l", Value::logical(true)},
             {"y", Value::currency(*rt::Decimal::parse("1.2345"))},
             {"i", Value::integer(-7)},
             {"b", Value::dbl(1e300)},
             {"z", Value::null(rt::Type::Numeric)},
             {"expr", Value::character("n * 2")},
             {"o", Value::object(std::make_shared<Bag>())}};
    // Subscripts start at 1 and each element equals its own subscript, so `a[2] + a(3)` is 2 + 3 =
    // 5.
    rt::Array a(5);
    for (size_t k = 1; k <= 5; ++k)
      (void)a.set(k, Value::numeric(rt::Decimal(static_cast<long long>(k))));
    // Each cell spells its row and column as text: `m[2,1]` holds "21" and `m[3,2]` holds "32", so
    // a swapped subscript shows in the result.
    rt::Array m(3, 2);
    for (size_t r = 1; r <= 3; ++r)
      for (size_t col = 1; col <= 2; ++col)
        (void)m.set(r, col, Value::character(fmt::format("{}{}", r, col)));
    arrays_.emplace("a", std::move(a));
    arrays_.emplace("m", std::move(m));
  }

  // Gives a name a slot by appending the address of its value to `slots_`. A name bound twice gets
  // two slots with the same address: binding `n`, `c`, `n` yields 0, 1, 2, where 0 and 2 both lead
  // to `n`. The addresses stay valid because map nodes do not move. Any name with an alias is
  // refused first.
  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override {
    if (!ref.alias.empty()) return rt::Error(rt::err::kAliasNotFound, "no alias");
    auto it = vars_.find(ref.name);
    if (it == vars_.end()) return rt::Error(rt::err::kVariableNotFound, "no variable");
    slots_.push_back(&it->second);
    return static_cast<rt::Slot>(slots_.size() - 1);
  }
  // The counterpart of `bind`: it turns a slot back into the current value. A slot that `bind` did
  // not hand out gives an error value instead of a read outside `slots_`.
  rt::Result<Value> value(rt::Slot slot) override {
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size())
      return rt::Error(rt::err::kVariableNotFound, "bad slot");
    return *slots_[static_cast<size_t>(slot)];
  }
  // An unknown name gives a null pointer, not an error. Unlike `declare_array`, this lookup does
  // not create the array.
  rt::Array* array(std::string_view name) override {
    auto it = arrays_.find(name);
    return it == arrays_.end() ? nullptr : &it->second;
  }
  rt::Result<rt::Array*> declare_array(std::string_view name) override {
    // Stops a text from declaring arrays without end. With 32 arrays present a new name fails,
    // while a name already held still gets its array back.
    if (arrays_.size() >= 32 && !arrays_.count(name))
      return rt::Error(rt::err::kInvalidSubscript, "too many arrays");
    // `operator[]` creates a default array for a new name and returns the existing one, contents
    // included, for a known name. The pointer stays valid as more arrays are added, since map
    // nodes keep their place.
    return &arrays_[std::string(name)];
  }
  // Two levels of result: `nullopt` says the name is not a function known here, while a filled
  // optional carries the outcome of the call. `udf` hands back its first argument, so `udf(n) + 1`
  // is 13.345, and without arguments it gives a logical false.
  std::optional<rt::Result<Value>> call(const rt::ExternalCall& call) override {
    if (call.name == "udf") return call.args.empty() ? Value::logical(false) : call.args[0];
    return std::nullopt;
  }

 private:
  std::map<std::string, Value, std::less<>> vars_;
  std::map<std::string, rt::Array, std::less<>> arrays_;
  // Addresses of values inside `vars_`, in the order they were bound; a slot is an index into this
  // vector. It only grows, so earlier slots keep their meaning.
  std::vector<const Value*> slots_;
};

// Runs one text through every entry point. The folder argument is unused because the text is taken
// from memory. A returned string describes a broken rule and `nullopt` means none was found.
std::optional<std::string> run(const Input& in, const std::filesystem::path&) {
  const std::string& text = in.text();
  rt::Settings settings;
  // The choice depends only on the length of the text, so the same text meets the same settings
  // whenever it is replayed. `(((n)))` has 7 bytes, 7 % 3 = 1, and gets the other values;
  // `SPACE(4) + CHR(65)` has 18 and keeps the defaults.
  if (text.size() % 3 == 1) {  // the other SET values now and then
    settings.exact = true;
    settings.date_order = rt::DateOrder::American;
    settings.century = false;
    settings.decimals = 2;
  }
  // One resolver serves all the calls below, so an array or property made by one evaluation is
  // still there for the next. It is declared before the bound expression and therefore outlives
  // it.
  SmallResolver r;
  auto e = rt::Expression::compile(text, settings);
  if (e) {
    (void)e->names();
    // The value is also formatted, so display code meets whatever odd values the expression
    // yields. An evaluation error is acceptable and simply skips this step.
    if (auto v = e->eval(r, settings)) (void)v->display(settings);
    (void)e->condition(r, settings);
    // Names are resolved once here, and both calls on `bound` then work from that binding, a
    // different path from the evaluations by name above.
    const rt::BoundExpression bound = e->bind(r);
    (void)bound.eval(settings);
    (void)bound.condition(settings);
  } else if (e.error().message.empty()) {
    // The one rule checked by hand: a refused text must say why. The results of the calls below
    // are discarded, since both success and an error value are acceptable there.
    return std::string("a text that does not compile gives an error without a message");
  }
  (void)rt::evaluate(text, r, settings);
  (void)rt::substitute_macros(text, r);
  (void)rt::textmerge(text, r, settings);
  return std::nullopt;
}

// Well-formed starting texts for the mutator. Some name arrays the resolver does not hold at
// first, such as `lin` and `b2`, and the one with text between `<<n>>` and `<<c>>` is meant for
// the text merge.
constexpr std::string_view kSeeds[] = {
    "UPPER(c)+DTOS(d)",
    "IIF(n > 0, 'da', 'nu')",
    "STR(n, 10, 2)",
    "a[2] + a(3)",
    "m[2,1]",
    "TRANSFORM(n, '999,999.99')",
    "CTOD('01.02.2024')",
    "{^2024-01-31}",
    "{31.01.2026}",
    ".T. AND !l OR .NULL.",
    "c $ 'abc' AND c == 'abc'",
    "LEN(ALLTRIM(c))",
    "EVALUATE(expr)",
    "ALINES(lin, c + CHR(13) + c)",
    "ASCAN(a, 3)",
    "m.n * 1.19",
    "ROUND(n / 3, 2)",
    "PADL(c, 10, '0')",
    "STRTRAN(c, 'a', 'b')",
    "DATE() - d",
    "CAST(n AS C(10))",
    "SUBSTR(c, 2, 3)",
    "NVL(z, 0)",
    "ICASE(n = 1, 'a', n = 2, 'b', 'c')",
    "INLIST(n, 1, 2, 3)",
    "BETWEEN(d, {^2020-01-01}, {^2030-01-01})",
    "TTOC(t)",
    "VAL('12.5') ^ 2",
    "MOD(n, 7) % 2",
    "GOMONTH(d, -1)",
    "o.nume + o.count()",
    "TEXTMERGE('<<n>> si <<c>>')",
    "&expr + 1",
    "udf(n) + 1",
    "TYPE('n')",
    "VARTYPE(z)",
    "EMPTY(e)",
    "ISNULL(z)",
    "REPLICATE('ab', 3)",
    "SPACE(4) + CHR(65)",
    "ASC('A')",
    "INT(-3.5) + CEILING(2.1) + FLOOR(2.9)",
    "MAX(1, 2, 3)",
    "DTOC(d) + TTOC(t, 1)",
    "HOUR(t) * 60 + MINUTE(t)",
    "y * 2 + i - b",
    "GETWORDNUM(c, 2)",
    "STREXTRACT('<a>x</a>', '<a>', '</a>')",
    "STUFF(c, 2, 1, 'X')",
    "ADDPROPERTY(o, 'x', 1)",
    "PEMSTATUS(o, 'nume', 5)",
    "ALEN(m, 1) * ALEN(m, 2)",
    "SET('DECIMALS')",
    "-n ** 2",
    "(((n)))",
    "n <> 1 AND n # 2 AND n != 3",
    "CTOT('2026-01-31T10:00:00')",
    "SECONDS() > 0",
    "<<n>> text <<c>>",
    "ATC('B', c)",
    "OCCURS('a', c)",
    "PROPER(c)",
    "EVL(e, 'x')",
    "DOW(d) + DAY(d) + MONTH(d) + YEAR(d)",
    "CDOW(d) + CMONTH(d)",
    "RIGHT(c, 2) + LEFT(c, 1)",
    "ASORT(a, 1, -1, 1)",
    "AINS(a, 2)",
    "ADEL(a, 1)",
    "ACOPY(a, b2)",
    "AELEMENT(m, 2, 2)",
};

// Fragments for the mutator to splice in. Many are deliberately incomplete, such as `a[` or
// `IIF(`, to unbalance brackets. Others are extremes: 30 February, 2147483648 (one past the
// largest signed 32-bit integer), a 21-digit number too big for 64 bits, and `1.5.2` with two
// points. `uppe(` and its like are function names cut to four letters.
constexpr std::string_view kDictionary[] = {
    "n",
    "c",
    "e",
    "d",
    "t",
    "l",
    "y",
    "i",
    "b",
    "z",
    "a",
    "m",
    "o",
    "m.",
    "expr",
    "udf(",
    "a[",
    "m[",
    "o.",
    "&",
    "&expr",
    "&c.",
    "(",
    ")",
    "[",
    "]",
    ",",
    "+",
    "-",
    "*",
    "/",
    "^",
    "**",
    "%",
    "=",
    "==",
    "<>",
    "#",
    "!=",
    "<",
    ">",
    "<=",
    ">=",
    "$",
    "!",
    "NOT",
    ".NOT.",
    "AND",
    ".AND.",
    "OR",
    ".OR.",
    ".T.",
    ".F.",
    ".NULL.",
    "{",
    "}",
    "{^",
    "{^2024-02-30}",
    "{//}",
    "{:}",
    "'",
    "\"",
    "''",
    "'x'",
    "\"y\"",
    "[z]",
    "0",
    "1",
    "-1",
    "0.5",
    "1e308",
    "2147483648",
    "NULL",
    "<<",
    ">>",
    "IIF(",
    "ICASE(",
    "EVALUATE(",
    "TEXTMERGE(",
    "CAST(",
    " AS ",
    "C(",
    "N(",
    "D",
    "UPPER(",
    "LOWER(",
    "SUBSTR(",
    "LEFT(",
    "RIGHT(",
    "PADL(",
    "PADR(",
    "REPLICATE(",
    "SPACE(",
    "STR(",
    "VAL(",
    "TRANSFORM(",
    "ROUND(",
    "INT(",
    "MOD(",
    "ABS(",
    "DTOC(",
    "CTOD(",
    "DTOS(",
    "TTOC(",
    "CTOT(",
    "GOMONTH(",
    "DATE(",
    "DATETIME(",
    "CHR(",
    "ASC(",
    "LEN(",
    "AT(",
    "RAT(",
    "STRTRAN(",
    "CHRTRAN(",
    "STUFF(",
    "ALLTRIM(",
    "ALINES(",
    "ASCAN(",
    "ASORT(",
    "ALEN(",
    "AINS(",
    "ADEL(",
    "ACOPY(",
    "ASUBSCRIPT(",
    "AELEMENT(",
    "INLIST(",
    "BETWEEN(",
    "MAX(",
    "MIN(",
    "NVL(",
    "EVL(",
    "TYPE(",
    "VARTYPE(",
    "EMPTY(",
    "ISNULL(",
    "GETWORDNUM(",
    "GETWORDCOUNT(",
    "STREXTRACT(",
    "STRCONV(",
    "PEMSTATUS(",
    "ADDPROPERTY(",
    "SET(",
    "SECONDS(",
    "TIME(",
    "RGB(",
    "SIGN(",
    "CEILING(",
    "FLOOR(",
    "LIKE(",
    "OCCURS(",
    "PROPER(",
    "upper(",
    "uppe(",
    "allt(",
    "tran(",
    "roun(",
    "-2147483648",
    "999999999999999999999",
    "1.5.2",
};

}  // namespace

int main(int argc, char** argv) {
  // The scratch folder is ignored because all the seeds come from `kSeeds` in memory.
  return fuzz::run_main(argc, argv, [](const std::filesystem::path&) {
    fuzz::Target t;
    t.name = "expr";
    t.text = true;
    // 262144 bytes, far longer than any seed, which leaves room for deep nesting and long chains.
    t.max_size = 256 * 1024;
    for (std::string_view s : kSeeds) t.seeds.push_back(fuzz::text_input(std::string(s)));
    t.dictionary.assign(std::begin(kDictionary), std::end(kDictionary));
    t.run = run;
    return t;
  });
}
