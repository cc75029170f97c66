/*
 * Runs the list procedures on small arrays, lists and resolvers and compares the exact text or
 * items they give. Most expected strings pin down order, delimiters and quoting at once, so a
 * change to any of these shows up here. The vlst tests share a fixture whose resolver has one
 * current area; the other tests build their own data.
 */
#include "lib/collections/list_procs.h"

#include <gtest/gtest.h>

#include "lib/collections/rcoll.h"
#include "runtime/expr/test_resolver.h"

namespace lib {
namespace {

// Brackets make the blanks around an item visible, which the trim cases rely on.
std::string items(const Collection& c) {
  std::string out;
  for (const auto& e : c.entries()) {
    if (!out.empty()) out += ' ';
    out += "[" + text_form(e.item) + "]";
    if (!e.key.empty()) out += "=" + e.key;
  }
  return out;
}

rt::Value C(const char* s) { return rt::Value::character(s); }

TEST(TocollTest, RowsBecomeItemsAndKeys) {
  rt::Array two(2, 2);
  two.at(1, 1) = C(" Ana ");
  two.at(1, 2) = C("K1");
  two.at(2, 1) = C("Bob");
  two.at(2, 2) = C("K2");
  // The first star opens the result and the second the shared pointer; a failed tocoll has no list
  // to open.
  EXPECT_EQ(items(**tocoll(two)), "[ Ana ]=K1 [Bob]=K2");
  EXPECT_EQ(items(**tocoll(two, false, true, true)), "[ana]=k1 [bob]=k2");

  rt::Array one(3);
  one.at(1) = C("x");
  one.at(2) = rt::Value::numeric(7);
  one.at(3) = C("Y");
  EXPECT_EQ(items(**tocoll(one)), "[x] [7] [Y]");
  // Lowering changes the text "Y" in both item and key, while 7 remains a number and only its key
  // is text.
  EXPECT_EQ(items(**tocoll(one, true, false, true)), "[x]=x [7]=7 [y]=y");

  // Three columns are not the item-and-key shape, so only column 1 is read and no key is set.
  rt::Array three(1, 3);
  three.at(1, 1) = C("first");
  EXPECT_EQ(items(**tocoll(three)), "[first]");
}

TEST(TocollTest, DuplicateKeysAreAnError) {
  rt::Array a(2);
  a.at(1) = C("A");
  a.at(2) = C("a");
  // Keys are compared exactly, so "A" and "a" can stand together; lowering turns both into "a" and
  // the second add fails.
  EXPECT_TRUE(tocoll(a, true).is_ok());
  auto r = tocoll(a, true, false, true);
  ASSERT_FALSE(r.is_ok());
  EXPECT_EQ(r.error().number, rt::err::kCollectionKeyExists);
}

TEST(Tocoll1Test, WordsWithoutEmptiesAsTextOrNumbers) {
  auto a = tocoll1("a,,b");
  EXPECT_EQ(items(*a), "[a] [b]");
  // list is joined again from the kept items, so the empty word leaves no double comma.
  EXPECT_EQ(a->list, "a,b");
  EXPECT_EQ(a->class_name(), "coll1");
  // The trailing comma adds no third item, and the blank before 2.5 disappears in the conversion
  // to a number.
  auto n = tocoll1("1, 2.5,", true);
  ASSERT_EQ(n->count(), 2);
  EXPECT_EQ(n->item(At(2))->number(), rt::Decimal::parse("2.5").value());
  EXPECT_EQ(n->list, "1,2.5");
  auto plain = tocoll1<COLL_LIST>(" x ,y");
  EXPECT_EQ(items(*plain), "[ x ] [y]");
  EXPECT_EQ(plain->class_name(), "coll_list");
}

TEST(CcopyTest, SameClassSameItemsSharedObjects) {
  auto src = COLL_LIST::create<COLL1>("a,b", true);
  auto obj = std::make_shared<rt::test::BagObject>();
  (void)src->add(rt::Value::object(obj), "o");
  auto copy = ccopy(*src);
  EXPECT_EQ(copy->class_name(), "coll1");
  EXPECT_EQ(items(*copy), items(*src));
  EXPECT_EQ(copy->item(At("o"))->object().get(), obj.get());

  // The first word has no key here, so the copy also drops the "k" of the last item.
  auto unkeyed = COLL_LIST::create("a,b");
  (void)unkeyed->add(C("c"), "k");
  EXPECT_EQ(items(*ccopy(*unkeyed)), "[a] [b] [c]");

  rt::Value v = ccopy(C("not a list"));
  EXPECT_EQ(v.type(), rt::Type::Logical);
  EXPECT_FALSE(v.logical());
  // Even an empty list comes back as its own class, because make_empty is virtual.
  EXPECT_EQ(ccopy(rt::Value::object(std::make_shared<RCOLL>())).object()->class_name(), "rcoll");
}

TEST(ConcatTest, OneDimensionalElementsWithDelimitersAndMask) {
  rt::Array a(3);
  a.at(1) = C("a");
  a.at(2) = rt::Value::numeric(rt::Decimal::parse("1.50").value());
  a.at(3) = C("c");
  EXPECT_EQ(*concat(a), "\"a\"\"1.50\"\"c\"");
  EXPECT_EQ(*concat(a, ",", "'"), "'a','1.50','c'");
  EXPECT_EQ(*concat(a, ",", "[", "]", "t.#"), "[t.a],[t.1.50],[t.c]");
}

TEST(ConcatTest, LineBreaksBecomeExpressionParts) {
  rt::Array a(2);
  a.at(1) = C("ab\r\ncd\ref\ngh");
  a.at(2) = C("x\ny");
  // CR LF and the lone CR each become one break, while the lone LF between "ef" and "gh" vanishes.
  // The second element is rewritten too, although it holds only an LF.
  EXPECT_EQ(*concat(a), "\"ab\"+chr(13)+chr(10)+\"cd\"+chr(13)+chr(10)+\"efgh\"\"xy\"");
  // Only the first element decides.
  rt::Array b(2);
  b.at(1) = C("plain");
  b.at(2) = C("x\ny");
  EXPECT_EQ(*concat(b, "|"), "\"plain\"|\"x\ny\"");
  // Other delimiters leave line breaks alone.
  EXPECT_EQ(*concat(a, "|", "'"), "'ab\r\ncd\ref\ngh'|'x\ny'");
}

TEST(ConcatTest, TwoDimensionalRowsAndCellMasks) {
  rt::Array a(2, 2);
  a.at(1, 1) = C("a");
  a.at(1, 2) = C("b");
  a.at(2, 1) = C("c");
  a.at(2, 2) = C("d");
  // The row delimiter is given, and the cells fall back to the default TAB.
  EXPECT_EQ(*concat(a, ";", "'"), "'a'\t'b';'c'\t'd'");
  rt::test::MapResolver r;
  r.vars["p"] = C("f");
  // p comes from the resolver, row and col from the cell: at (2,1) the mask becomes "f21=#" and
  // then "f21=c". The empty td1 also serves as td2, so nothing surrounds the pieces.
  auto out = concat(a, "\n", "", std::nullopt, "<<p+str(row,1)+str(col,1)>>=#", ",", &r);
  ASSERT_TRUE(out.is_ok()) << out.error().message;
  EXPECT_EQ(*out, "f11=a,f12=b\nf21=c,f22=d");
}

TEST(ConcatTest, CollectionItemsAndConcat1) {
  auto l = COLL_LIST::create("x,y");
  EXPECT_EQ(concat(*l, "+"), "\"x\"+\"y\"");
  rt::Array a(2);
  a.at(1) = C("x");
  a.at(2) = C("y");
  EXPECT_EQ(concat1(a), "\"x\"\t\"y\"");
  // The empty delimiter turns into TAB, and the mask adds "!" inside the text delimiters.
  EXPECT_EQ(concat1(a, "", "<", ">", "#!"), "<x!>\t<y!>");
  EXPECT_EQ(concat1(a, ","), "\"x\",\"y\"");
}

// Fills one current area with a value for each literal form vlst writes, among them a typed null
// and an empty date, which must both come out as null.
class VlstTest : public ::testing::Test {
 protected:
  VlstTest() {
    r.current = "t";
    r.areas["t"]["den"] = C("O'Brien \\ Co");
    r.areas["t"]["cant"] = rt::Value::numeric(rt::Decimal::parse("-12.50").value());
    r.areas["t"]["dt"] = rt::Value::date(*rt::Date::from_ymd(2026, 3, 5));
    r.areas["t"]["ed"] = rt::Value::date(rt::Date());
    r.areas["t"]["ts"] = rt::Value::datetime(*rt::DateTime::from_parts(2026, 3, 5, 14, 7, 9));
    r.areas["t"]["nul"] = rt::Value::null(rt::Type::Numeric);
    r.areas["t"]["ok"] = rt::Value::logical(true);
  }
  rt::test::MapResolver r;
};

TEST_F(VlstTest, ValuesBecomeOneSqlRow) {
  struct Case {
    const char* names;
    const char* delim;
    const char* expected;
  };
  // The "|" rows show why the delimiter can be chosen: left(den,1) holds a comma of its own. In
  // "cant||den" the empty name is skipped and leaves no gap, and the output is still joined by
  // commas.
  const Case cases[] = {
      {"den", ",", "'O''Brien \\\\ Co'"},
      {"cant,nul,ok", ",", "-12.50,null,.T."},
      {"dt,ed,ts", ",", "'2026-03-05',null,'2026-03-05 14:07:09'"},
      {"cant||den", "|", "-12.50,'O''Brien \\\\ Co'"},
      {"cant*2|left(den,1)", "|", "-25.00,'O'"},
      {"?den,?cant", ",", "?den,?cant"},
  };
  for (const Case& c : cases) {
    auto out = vlst(c.names, c.delim, r);
    ASSERT_TRUE(out.is_ok()) << c.names << ": " << out.error().message;
    EXPECT_EQ(*out, c.expected) << c.names;
  }
}

TEST_F(VlstTest, NumbersKeepThePointWhateverTheSettingsAndMsSqlQuotesOnly) {
  rt::Settings comma;
  // The decimal comma in the settings must not reach the SQL number, where it would read as a
  // separator between two values.
  comma.point = ',';
  EXPECT_EQ(*vlst("cant", ",", r, comma), "-12.50");
  EXPECT_EQ(*vlst("den", ",", r, comma, SqlServer::MsSql), "'O''Brien \\ Co'");
  EXPECT_FALSE(vlst("nosuch", ",", r).is_ok());
}

TEST(IsinTest, CommaListMembership) {
  struct Case {
    const char* value;
    const char* list;
    bool matchcase;
    bool expected;
  };
  // Only the outer blanks of the list are trimmed, never the value, so "a " is not found in "a,b".
  // A value with a comma matches as a run of neighbours: ",a,b," lies within ",x,a,b,y,".
  const Case cases[] = {
      {"B", "a,b", false, true},   {"B", "a,b", true, false},       {"", "a,,b", false, true},
      {"", "", false, false},      {"a ", "a,b", false, false},     {"a", " a,b ", false, true},
      {"b", ",a,b,", false, true}, {"a,b", "x,a,b,y", false, true}, {"ab", "a,b", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isin(c.value, c.list, c.matchcase), c.expected)
        << "'" << c.value << "' in '" << c.list << "'";
  }
}

TEST(MTest, EvaluatesWhereTheCallerStands) {
  rt::test::MapResolver r;
  r.vars["x"] = rt::Value::numeric(4);
  EXPECT_EQ(m("x", r)->number(), rt::Decimal(4));
  // The argument is evaluated as a full expression: 4*2+1 gives 9. An unknown name gives an error
  // value.
  EXPECT_EQ(m("x*2+1", r)->number(), rt::Decimal(9));
  EXPECT_FALSE(m("y", r).is_ok());
}

}  // namespace
}  // namespace lib
