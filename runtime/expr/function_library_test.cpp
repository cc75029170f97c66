#include "runtime/expr/function_library.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "runtime/expr/expression.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/expr/test_show.h"
#include "runtime/value/codepage.h"

namespace rt {
namespace {

using test::show;

struct Case {
  const char* text;
  const char* expected;
};

class FunctionTest : public ::testing::Test {
 protected:
  FunctionTest() {
    r.vars = {{"nul", Value::null(Type::Character)},
              {"nn", Value::null(Type::Numeric)},
              {"n", Value::numeric(Decimal(5))},
              {"c", Value::character("abc")},
              {"d", Value::date(*Date::from_ymd(2026, 1, 31))},
              {"ed", Value::date(Date())},
              {"pre", Value::character("cli")},
              {"bag", Value::object(std::make_shared<test::BagObject>())}};
    r.current = "cli";
    r.areas["cli"] = {{"massm", Value::numeric(Decimal(5))}};
  }

  Result<Value> eval(std::string_view text) {
    auto e = Expression::compile(text, s);
    if (!e) return e.error();
    return e->eval(r, s);
  }
  void run(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(show(eval(c.text)), c.expected) << c.text;
  }

  test::MapResolver r;
  Settings s;
};

TEST_F(FunctionTest, TrimsCutsAndPads) {
  run({{"alltrim('  a b  ')", "C [a b]"},
       {"allt('  x ')", "C [x]"},
       {"ltrim('  a ')", "C [a ]"},
       {"rtrim('  a ')", "C [  a]"},
       {"trim('a  ')", "C [a]"},
       {"alltrim('   ')", "C []"},
       {"left('abc',2)", "C [ab]"},
       {"left('abc',5)", "C [abc]"},
       {"left('abc',0)", "C []"},
       {"left('abc',-1)", "C []"},
       {"right('abc',2)", "C [bc]"},
       {"right('abc',9)", "C [abc]"},
       {"substr('abcdef',2,3)", "C [bcd]"},
       {"subs('abcdef',4)", "C [def]"},
       {"substr('abc',5)", "C []"},
       {"substr('abc',2,10)", "C [bc]"},
       {"substr('abc',0,2)", "C []"},
       {"len('ab  ')", "N 4"},
       {"len('')", "N 0"},
       {"padl('ab',5)", "C [   ab]"},
       {"padr('ab',4,'*')", "C [ab**]"},
       {"padc('ab',5)", "C [ ab  ]"},
       {"padc('ab',6,'-')", "C [--ab--]"},
       {"padl('abcdef',3)", "C [abc]"},
       {"padr('abcdef',3)", "C [abc]"},
       {"padl(5,3,'0')", "C [005]"},
       {"padl(n,4)", "C [   5]"},
       {"padl('x',0)", "C []"},
       {"replicate('ab',3)", "C [ababab]"},
       {"replicate('ab',0)", "C []"},
       {"replicate('ab',16777185)", "error 11"},
       {"replicate('abc',6148914691236517206)", "error 11"},
       {"replicate('',1000000000000000)", "C []"},
       {"space(3)", "C [   ]"},
       {"spac(0)", "C []"},
       {"stuff('abcdef',2,3,'XY')", "C [aXYef]"},
       {"stuff('abc',4,0,'d')", "C [abcd]"}});
}

TEST_F(FunctionTest, SearchesAndReplaces) {
  run({{"at('b','abcb')", "N 2"},
       {"at('b','abcb',2)", "N 4"},
       {"at('b','abcb',3)", "N 0"},
       {"at('','abc')", "N 0"},
       {"at('aa','aaaa',2)", "N 2"},
       {"atc('B','abcb')", "N 2"},
       {"rat('b','abcb')", "N 4"},
       {"rat('b','abcb',2)", "N 2"},
       {"rat('x','abcb')", "N 0"},
       {"occurs('aa','aaaaa')", "N 2"},
       {"occurs('x','abc')", "N 0"},
       {"occurs('','abc')", "N 0"},
       {"strtran('a,b,c',',',';')", "C [a;b;c]"},
       {"strtran('a,b,c',',')", "C [abc]"},
       {"strtran('aaaa','a','b',2,2)", "C [abba]"},
       {"strtran('abc','','x')", "C [abc]"},
       {"strtran('\"q\"','\"','\"\"')", "C [\"\"q\"\"]"},
       {"chrtran('abcabc','ab','x')", "C [xcxc]"},
       {"chrtran('a/b:c','/:','--')", "C [a-b-c]"},
       {"getwordcount('  one two   three ')", "N 3"},
       {"getwordcount('')", "N 0"},
       {"getwordcount('a,b,,c',',')", "N 3"},
       {"getwordnum('one two three',2)", "C [two]"},
       {"getwordnum('one two',3)", "C []"},
       {"getwordnum('a;b;c',3,';')", "C [c]"},
       {"strextract('x<id>y','<','>')", "C [id]"},
       {"strextract('x<a><b>','<','>',2)", "C [b]"},
       {"strextract('x<a','<','>')", "C []"},
       {"strextract('x<a','<','>',1,2)", "C [a]"},
       {"strextract('x<a>','<','>',1,4)", "C [<a>]"},
       {"like('ab*','abcd')", "L .T."},
       {"like('a?c','abc')", "L .T."},
       {"like('a?c','abbc')", "L .F."},
       {"like('*b','abc')", "L .F."},
       {"like('*','*a')", "L .T."},
       {"like('a*','A1')", "L .F."},
       {"'b' $ c", "L .T."}});
}

TEST_F(FunctionTest, CaseMapsFollowTheCodePage) {
  auto cp = [](const char* utf8) { return cp::from_utf8(utf8, CodePage::Cp1250); };
  struct U {
    std::string text, expected;
  };
  for (const U& u : std::initializer_list<U>{
           {"upper('ăâîşţ abc')", "C [" + cp("ĂÂÎŞŢ ABC") + "]"},
           {"uppe('ș')", "C [" + cp("Ş") + "]"},
           {"lower('ĂÂÎŞŢ')", "C [" + cp("ăâîşţ") + "]"},
           {"proper('ştefan MARE')", "C [" + cp("Ştefan Mare") + "]"},
           {"isalpha('ţ')", "L .T."},
           {"isalpha('1a')", "L .F."},
           {"isupper('Ă')", "L .T."},
           {"islower('Ă')", "L .F."},
           {"atc('Ş','aşb')", "N 2"},
           {"upper('ş')=='Ş'", "L .T."},
           {"strconv('ş',9)", "C [ş]"},
       }) {
    EXPECT_EQ(show(eval(cp(u.text.c_str()))), u.expected) << u.text;
  }
}

TEST_F(FunctionTest, CharactersAndCodes) {
  run({{"chr(65)", "C [A]"},
       {"len(chr(0))", "N 1"},
       {"asc('A')", "N 65"},
       {"asc('')", "N 0"},
       {"chr(256)", "error 11"},
       {"isdigit('7a')", "L .T."},
       {"isdigit('')", "L .F."},
       {"rgb(1,2,3)", "N 197121"},
       {"rgb(256,0,0)", "error 11"}});
}

TEST_F(FunctionTest, NumbersRoundHalfAwayFromZero) {
  run({{"round(2.345,2)", "N 2.35"},
       {"round(-2.345,2)", "N -2.35"},
       {"round(-2.5,0)", "N -3"},
       {"roun(2.5,0)", "N 3"},
       {"round(1234.5,-2)", "N 1200"},
       {"round(-1250,-2)", "N -1300"},
       {"round(1.005,2)", "N 1.01"},
       {"int(-2.7)", "N -2"},
       {"int(2.7)", "N 2"},
       {"ceiling(2.1)", "N 3"},
       {"ceiling(-2.1)", "N -2"},
       {"floor(-2.1)", "N -3"},
       {"abs(-3.50)", "N 3.50"},
       {"mod(-7,3)", "N 2"},
       {"mod(7,-3)", "N -2"},
       {"mod(10*7,11)", "N 4"},
       {"mod(1,0)", "error 1307"},
       {"sign(-4)", "N -1"},
       {"max(1,5,3)", "N 5"},
       {"min('b','a','c')", "C [a]"},
       {"max({^2026-01-01},d)", "D 20260131"},
       {"max(1,'a')", "error 9"},
       {"between(5,1,10)", "L .T."},
       {"between(10,1,10)", "L .T."},
       {"between(11,1,10)", "L .F."},
       {"between('b','a','c')", "L .T."},
       {"between(d,{^2026-01-01},{^2026-01-30})", "L .F."}});
}

TEST_F(FunctionTest, StrValAndTransformWriteNumbersAsThePlatform) {
  run({{"str(1234)", "C [      1234]"},
       {"str(1234,7)", "C [   1234]"},
       {"str(123456,5)", "C [*****]"},
       {"str(-1234,5)", "C [-1234]"},
       {"str(-12345,5)", "C [*****]"},
       {"str(3.14159,6,2)", "C [  3.14]"},
       {"str(1234.56,6,2)", "C [1234.6]"},
       {"str(2.5)", "C [         3]"},
       {"str(-2.5)", "C [        -3]"},
       {"str(n,7)+str(12,4)", "C [      5  12]"},
       {"str(nn,4)", "null C"},
       {"val('12.50')", "N 12.50"},
       {"val('  -3abc')", "N -3"},
       {"val('abc')", "N 0"},
       {"val('')", "N 0"},
       {"transform(1234567.891,'99,999,999.99')", "C [ 1,234,567.89]"},
       {"transform(0,'@Z 999')", "C [   ]"},
       {"transform(123456,'999')", "C [***]"},
       {"transform(5)", "C [5]"},
       {"tran(.t.)", "C [.T.]"},
       {"transform(d)", "C [31.01.2026]"},
       {"transform(nn)", "C [.NULL.]"},
       {"cast(2.567 as n(5,2))", "N 2.57"},
       {"cast(123456 as n(4,0))", "error 39"},
       {"cast('ab' as c(4))", "C [ab  ]"},
       {"cast(12 as c(4))", "C [12  ]"},
       {"cast(2.6 as i)", "I 3"}});
}

TEST_F(FunctionTest, DatesAndTheEmptyDate) {
  run({{"dtos(d)", "C [20260131]"},
       {"dtos(ed)", "C [        ]"},
       {"dtoc(d)", "C [31.01.2026]"},
       {"dtoc(ed)", "C [  .  .    ]"},
       {"dtoc(d,1)", "C [20260131]"},
       {"ctod('31.01.2026')", "D 20260131"},
       {"ctod('31.02.2026')", "D         "},
       {"ctod('')", "D         "},
       {"day(d)", "N 31"},
       {"mont(d)", "N 1"},
       {"year(d)", "N 2026"},
       {"day(ed)", "N 0"},
       {"year(ed)", "N 0"},
       {"dow(d)", "N 7"},
       {"cdow(d)", "C [Saturday]"},
       {"cmonth(d)", "C [January]"},
       {"gomonth(d,1)", "D 20260228"},
       {"gomonth({^2024-01-31},1)", "D 20240229"},
       {"gomonth(d,-2)", "D 20251130"},
       {"gomonth(ed,1)", "D         "},
       {"gomonth({^2026-01-31},4294967297)", "D         "},
       {"gomonth({^2026-01-31},-4294967295)", "D         "},
       {"date(4294969322,1,1)", "error 11"},
       {"date(2099,12,31)", "D 20991231"},
       {"date(2026,2,30)", "error 11"},
       {"datetime(2026,1,31,10,20,30)", "T 20260131102030"},
       {"ttoc({^2026-01-31 10:20:30})", "C [31.01.2026 10:20:30]"},
       {"ttoc({^2026-01-31 10:20:30},1)", "C [20260131102030]"},
       {"ttod({^2026-01-31 10:20:30})", "D 20260131"},
       {"hour({^2026-01-31 10:20:30})", "N 10"},
       {"minute({^2026-01-31 10:20:30})", "N 20"},
       {"sec({^2026-01-31 10:20:30})", "N 30"},
       {"len(time())", "N 8"},
       {"dtos(1)", "error 11"}});
}

TEST_F(FunctionTest, NullsAndTypes) {
  run({{"isnull(nul)", "L .T."},
       {"isnull('')", "L .F."},
       {"nvl(nul,'x')", "C [x]"},
       {"nvl('a','x')", "C [a]"},
       {"evl('  ','x')", "C [x]"},
       {"evl(nul,'x')", "C [x]"},
       {"evl(3,4)", "N 3"},
       {"empty('  ')", "L .T."},
       {"empty(0)", "L .T."},
       {"empty(ed)", "L .T."},
       {"empty(.f.)", "L .T."},
       {"empty(nul)", "L .F."},
       {"empty('a')", "L .F."},
       {"upper(nul)", "null C"},
       {"len(nul)", "null N"},
       {"vartype(nul)", "C [X]"},
       {"vartype(nul,.t.)", "C [C]"},
       {"vartype(n)", "C [N]"},
       {"vartype(d)", "C [D]"},
       {"vartype(bag)", "C [O]"},
       {"type('n')", "C [N]"},
       {"type('c+c')", "C [C]"},
       {"type('nosuch')", "C [U]"},
       {"type('1 +')", "C [U]"},
       {"type('nn')", "C [N]"},
       {"type('massm')", "C [N]"},
       {"type('{^2026-01-01}')", "C [D]"},
       {"type('bag')", "C [O]"},
       {"iif(n>1,'big','small')", "C [big]"},
       {"iif(nn>1,'big','small')", "C [small]"},
       {"iif(.t.,1,nosuch)", "N 1"},
       {"iif(1,2,3)", "error 9"},
       {"if(n>1,'y','n')", "error 1"},
       {"icase(n=1,'one',n=5,'five','other')", "C [five]"},
       {"icase(n=1,'one','other')", "C [other]"},
       {"icase(n=1,'one')", "null L"},
       {"inlist(n,1,5,7)", "L .T."},
       {"inlist(c,'x','ab')", "L .T."},
       {"inlist(n,1,2)", "L .F."},
       {"inlist(nn,1,2)", "null L"},
       {"inlist(n,1,nn)", "null L"},
       {"inlist(n,'a')", "error 9"}});
}

TEST_F(FunctionTest, EvaluateAndObjects) {
  run({{"evaluate('n*2')", "N 10"},
       {"eval('massm<8')", "L .T."},
       {"evaluate(pre+'.massm')", "N 5"},
       {"evaluate('nosuch')", "error 12"},
       {"evaluate('1 +')", "error 10"},
       {"addproperty(bag,'Value_',3)", "L .T."},
       {"bag.value_", "N 3"},
       {"pemstatus(bag,'VALUE_',5)", "L .T."},
       {"pemstatus(bag,'other',5)", "L .F."},
       {"pemstatus(n,'x',5)", "error 11"}});
}

TEST_F(FunctionTest, SetReportsTheSessionSettings) {
  s.exact = true;
  s.decimals = 4;
  run({{"set('exact')", "C [ON]"},
       {"set('DELETED')", "C [OFF]"},
       {"set('deci')", "N 4"},
       {"set('date')", "C [GERMAN]"},
       {"set('century')", "C [ON]"},
       {"set('mark')", "C [.]"},
       {"set('point')", "C [.]"},
       {"set('nosuch')", "error 11"}});
  r.functions["set"] = [](const ExternalCall& c) -> Result<Value> {
    return Value::character("path of " + c.args[0].text());
  };
  run({{"set('path')", "C [path of path]"}});
}

TEST_F(FunctionTest, ArraysByName) {
  run({{"alines(lines,'one'+chr(13)+chr(10)+'two'+chr(10)+chr(10)+'four'+chr(13)+chr(10))", "N 4"},
       {"lines[2]", "C [two]"},
       {"lines[3]", "C []"},
       {"alen(lines)", "N 4"},
       {"alines(lines,' a , b ,,c',1+4,',')", "N 3"},
       {"lines[2]", "C [b]"},
       {"ascan(lines,'c')", "N 3"},
       {"ascan(lines,'zz')", "N 0"},
       {"asort(lines,1,-1,1)", "N 1"},
       {"lines[1]", "C [c]"},
       {"alines(lines,'')", "N 0"},
       {"type('lines')", "C [C]"},
       {"type('lines',1)", "C [A]"},
       {"type('c',1)", "C [U]"},
       {"alen(notanarray)", "error 12"},
       {"alen('x')", "error 11"}});
}

TEST_F(FunctionTest, NamesCutToFourLettersFindTheirFunction) {
  struct N {
    const char* written;
    const char* full;
  };
  for (const N& n : std::initializer_list<N>{
           {"uppe", "UPPER"},        {"UPPER", "UPPER"},    {"allt", "ALLTRIM"},
           {"alltri", "ALLTRIM"},    {"tran", "TRANSFORM"}, {"roun", "ROUND"},
           {"mont", "MONTH"},        {"spac", "SPACE"},     {"lowe", "LOWER"},
           {"empt", "EMPTY"},        {"subs", "SUBSTR"},    {"date", "DATE"},
           {"datet", "DATETIME"},    {"str", "STR"},        {"strt", "STRTRAN"},
           {"getw", "GETWORDCOUNT"}, {"sec", "SEC"},        {"seco", "SECONDS"},
           {"eval", "EVALUATE"},     {"evl", "EVL"}}) {
    const FunctionInfo* f = find_function(n.written);
    ASSERT_NE(f, nullptr) << n.written;
    EXPECT_EQ(f->name, n.full) << n.written;
  }
  for (const char* none : {"upp", "al", "upperx", "recno", "eof"}) {
    EXPECT_EQ(find_function(none), nullptr) << none;
  }
}

TEST(CallFunction, ServesOtherLayersByName) {
  Settings s;
  Value args[] = {Value::character("ab"), Value::numeric(Decimal(4)), Value::character("0")};
  auto v = call_function("padl", args, s);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->text(), "00ab");
  EXPECT_EQ(call_function("nosuch", args, s).error().number, err::kFunctionNotFound);
  EXPECT_EQ(call_function("padl", std::span<const Value>(args, 1), s).error().number,
            err::kFunctionArgument);
  Value choice[] = {Value::logical(false), Value::numeric(Decimal(1)), Value::numeric(Decimal(2))};
  EXPECT_EQ(call_function("iif", choice, s)->number(), Decimal(2));
  EXPECT_EQ(call_function("icase", choice, s)->number(), Decimal(2));
  Value null_args[] = {Value::null(Type::Character)};
  EXPECT_TRUE(call_function("upper", null_args, s)->is_null());
}

// Counts and positions of any size: beyond 64 bits numeric overflow (39), a result longer
// than the longest text error 11 (or 1903 when it grows from the texts themselves), else the
// part that exists, as for small ones. Nothing throws, wraps or allocates gigabytes.
TEST_F(FunctionTest, HugeAndOddCountsAndPositions) {
  const std::string nines(40, '9');
  r.vars["big"] = Value::dbl(1e300);
  r.vars["nan"] = Value::dbl(std::numeric_limits<double>::quiet_NaN());
  struct Owned {
    std::string text;
    const char* expected;
  };
  const Owned cases[] = {
      {"replicate('a',99999999999)", "error 11"},
      {"replicate('a',99999999999999999999)", "error 39"},
      {"replicate('a',-99999999999999999999)", "error 39"},
      {"replicate('a',big)", "error 39"},
      {"replicate('a',nan)", "error 39"},
      {"space(99999999999)", "error 11"},
      {"space(-99999999999)", "C []"},
      {"space(99999999999999999999)", "error 39"},
      {"padl('a',99999999999)", "error 11"},
      {"padr('a',-99999999999)", "C []"},
      {"padc('a',99999999999999999999)", "error 39"},
      {"left('abc',99999999999)", "C [abc]"},
      {"left('abc',-99999999999)", "C []"},
      {"left('abc',99999999999999999999)", "error 39"},
      {"right('abc',9223372036854775807)", "C [abc]"},
      {"right('abc',-9223372036854775807-1)", "C []"},
      {"substr('abc',9223372036854775807)", "C []"},
      {"substr('abc',-9223372036854775807-1,2)", "C []"},
      {"substr('abc',2,9223372036854775807)", "C [bc]"},
      {"substr('abc',1,-1)", "C []"},
      {"substr('abc',1.9,1.9)", "C [a]"},
      {"at('b','abc',9223372036854775807)", "N 0"},
      {"at('b','abc',-1)", "N 0"},
      {"atc('b','abc',99999999999999999999)", "error 39"},
      {"rat('b','abcb',9223372036854775807)", "N 0"},
      {"stuff('abc',-9223372036854775807-1,1,'x')", "C [xbc]"},
      {"stuff('abc',9223372036854775807,1,'x')", "C [abcx]"},
      {"stuff('abc',2,-9223372036854775807-1,'x')", "C [axbc]"},
      {"strtran('aaa','a','b',9223372036854775807,9223372036854775807)", "C [aaa]"},
      {"strtran('aaa','a','b',2,9223372036854775807)", "C [abb]"},
      {"getwordnum('a b',9223372036854775807)", "C []"},
      {"chr(-1)", "error 11"},
      {"chr(99999999999999999999)", "error 39"},
      {"chr(65.9)", "C [A]"},
      {"len(str(1,99999999999))", "N 255"},
      {"str(1,-99999999999)", "C []"},
      {"str(1,-4294967286)", "C []"},
      {"str(1.5,5,99999999999)", "C [1.500]"},
      {"round(1,99999999999)", "error 11"},
      {"round(1,-99999999999999999999)", "error 39"},
      {"date(99999,1,1)", "error 11"},
      {"date(-1)", "error 11"},
      {"date(2026,1)", "error 11"},
      {"date(2026,99999999999,1)", "error 11"},
      {"date(2026,1,99999999999999999999)", "error 39"},
      {"datetime(2026,1,1,99999999999)", "error 11"},
      {"gomonth(d,99999999999999999999)", "error 39"},
      {"gomonth(d,-9223372036854775807-1)", "D         "},
      {"ctod('31.01.99999')", "D         "},
      {"ctod('99999999999999.01.2026')", "D         "},
      {"ctod('31.99999999999999.2026')", "D         "},
      {"dtoc(d,99999999999999999999)", "error 39"},
      {"mod(170141183460469231731687303715884105727,0.3)", "error 39"},
      {"int(-170141183460469231731687303715884105727)",
       "N -170141183460469231731687303715884105727"},
      {"cast(1 as n(10,-2147483648))", "error 11"},
      {"cast(1 as n(99999999999))", "error 11"},
      {"cast(1 as c(99999999999))", "error 11"},
      {"cast(99999999999 as i)", "error 39"},
      {"cast(170141183460469231731687303715884105727 as i)", "error 39"},
      {"strconv('a',9,99999)", "error 11"},
      {"val('" + nines + "')", "error 39"},
      {"val('-" + nines + "x')", "error 39"},
      {"strtran(replicate('a',10000),'a',replicate('b',10000))", "error 1903"},
      {"stuff(space(16777184),1,0,'x')", "error 1903"},
      {"len(stuff(space(16777183),1,0,'x'))", "N 16777184"},
  };
  for (const Owned& c : cases) EXPECT_EQ(show(eval(c.text)), c.expected) << c.text;
}

TEST_F(FunctionTest, ArrayFunctionsRefuseHugeSizesAndPositions) {
  Array grid(2, 2);
  r.arrays["grid"] = grid;
  r.arrays["one"] = Array(3);
  run({{"asubscript(grid,1,4294967297)", "error 31"},
       {"alen(grid,4294967298)", "N 4"},
       {"aelement(grid,-1,1)", "error 31"},
       {"ains(one,99999999999)", "error 31"},
       {"adel(one,-99999999999)", "error 31"},
       {"acopy(one,dst,1,-1,99999999999999)", "error 31"},
       {"acopy(one,dst,1,-1,18446744073709551615)", "error 39"},
       {"ascan(one,.f.,99999999999)", "N 0"},
       {"ascan(one,.f.,1,9223372036854775807)", "N 1"},
       {"asort(one,99999999999)", "error 31"},
       {"asort(one,1,9223372036854775807)", "N 1"}});
}

}  // namespace
}  // namespace rt
