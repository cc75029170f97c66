/*
 * Checks how delimited text becomes entries and how moves, replacements and masks act on them.
 * Most tests build a list with create(), change it and compare the whole content as one string
 * written by items(), so a wrong order, key or item shows in a single comparison. The tables hold
 * one case per row, and each row works on a list of its own.
 */
#include "lib/collections/coll_list.h"

#include <gtest/gtest.h>

#include "lib/values/text_form.h"
#include "runtime/expr/test_resolver.h"

namespace lib {
namespace {

// "a b=key c" : items in order, "=key" for keyed ones.
std::string items(const Collection& c) {
  // Brackets make blanks and empty items visible, as in "[a] [] [b]". It reads entries(), the
  // stored order, so keysort has no influence on the result.
  std::string out;
  for (const auto& e : c.entries()) {
    if (!out.empty()) out += ' ';
    out += "[" + text_form(e.item) + "]";
    if (!e.key.empty()) out += "=" + e.key;
  }
  return out;
}

// The rows fix the edge cases: a lone delimiter gives no item, two in a row give an empty item,
// blanks around items are kept, and an empty delimiter leaves the text whole with no items.
TEST(CollListTest, ConstructionNormalisesTheTextAndSplitsIt) {
  struct Case {
    const char* text;
    bool autokey;
    const char* delim;  // nullptr: not passed
    const char* list;
    const char* items;
  };
  const Case cases[] = {
      {"", false, nullptr, ",", ""},
      {"a,b", false, nullptr, ",a,b,", "[a] [b]"},
      {",a,b,", true, nullptr, ",a,b,", "[a]=a [b]=b"},
      {"x;y", false, ";", ";x;y;", "[x] [y]"},
      {"a,,b", false, nullptr, ",a,,b,", "[a] [] [b]"},
      {" a , b", false, nullptr, ", a , b,", "[ a ] [ b]"},
      {",", false, nullptr, ",", ""},
      {"a,b", false, "", "a,b", ""},
      {"a||b", false, "||", "||a||b||", "[a] [b]"},
  };
  for (const Case& c : cases) {
    // nullptr leaves the default comma in place, whereas "" is passed on as a real, empty
    // delimiter.
    auto l = COLL_LIST::create(c.text, c.autokey,
                               c.delim ? std::optional<std::string_view>(c.delim) : std::nullopt);
    EXPECT_EQ(l->list, c.list) << c.text;
    EXPECT_EQ(items(*l), c.items) << c.text;
  }
}

// The object is constructed without init(), so this also covers the default value of list.
TEST(CollListTest, EmptyListGivesEmptyTexts) {
  COLL_LIST l;
  EXPECT_EQ(l.list, ",");
  EXPECT_EQ(l.count(), 0);
  EXPECT_EQ(l._list_(), "");
  EXPECT_EQ(l._list(), "");
  EXPECT_EQ(l.list_(), "");
  EXPECT_EQ(l.mask("#"), "");
}

TEST(CollListTest, AutokeyWithAValueMapsEveryKeyToIt) {
  auto l = COLL_LIST::create("a,b", true, ",", rt::Value::numeric(0));
  EXPECT_EQ(items(*l), "[0]=a [0]=b");
  // Keys are compared with their letter case, so "A" does not find "a".
  EXPECT_EQ(l->getkey("A"), 0);
}

// Calls init() directly because create() drops the status. The second "a" is refused, but "c"
// after it must still be added.
TEST(CollListTest, DuplicateItemsUnderAutokeyAreReportedAndSkipped) {
  COLL_LIST l;
  auto st = l.init("a,b,a,c", true);
  EXPECT_EQ(st.error().number, rt::err::kCollectionKeyExists);
  EXPECT_EQ(items(l), "[a]=a [b]=b [c]=c");
}

TEST(CollListTest, ListEndsComeOff) {
  auto l = COLL_LIST::create("a,b");
  EXPECT_EQ(l->_list(), "a,b,");
  EXPECT_EQ(l->list_(), ",a,b");
  EXPECT_EQ(l->_list_(), "a,b");
}

// The replaced entry leaves its place and returns at the end, under the old key by default and
// under the text of the new item when the last argument is true. An absent key changes nothing.
TEST(CollListTest, ReplMovesTheEntryLast) {
  auto l = COLL_LIST::create("a,b,c", true);
  l->repl("a", rt::Value::character("z"));
  EXPECT_EQ(items(*l), "[b]=b [c]=c [z]=a");
  auto k = COLL_LIST::create("a,b,c", true);
  k->repl("a", rt::Value::character("z"), true);
  EXPECT_EQ(items(*k), "[b]=b [c]=c [z]=z");
  k->repl("nope", rt::Value::character("q"));
  EXPECT_EQ(k->count(), 3);
}

// Target positions count the list without the moved item. Moving 1 before 2 takes out "a", leaves
// b, c and inserts before c, giving b, a, c; target 3 is refused because two items remain. Each
// refused row also checks that the order is unchanged.
TEST(CollListTest, MovesKeepKeysAndRefuseBadPositions) {
  struct Case {
    const char* op;
    At at;
    At before;
    bool ok;
    const char* after;
  };
  const Case cases[] = {
      {"moveb", 3, 1, true, "[c]=c [a]=a [b]=b"},      {"moveb", 1, 2, true, "[b]=b [a]=a [c]=c"},
      {"moveb", "c", "b", true, "[a]=a [c]=c [b]=b"},  {"moveb", 4, 1, false, "[a]=a [b]=b [c]=c"},
      {"moveb", 0, 1, false, "[a]=a [b]=b [c]=c"},     {"moveb", 1, 3, false, "[a]=a [b]=b [c]=c"},
      {"moveb", "a", "a", false, "[a]=a [b]=b [c]=c"}, {"movee", 1, 0, true, "[b]=b [c]=c [a]=a"},
      {"movee", "b", 0, true, "[a]=a [c]=c [b]=b"},    {"movee", 4, 0, false, "[a]=a [b]=b [c]=c"},
      {"movee", "zz", 0, false, "[a]=a [b]=b [c]=c"},
  };
  for (const Case& c : cases) {
    auto l = COLL_LIST::create("a,b,c", true);
    // The before column has no effect for movee, so its rows carry 0 there.
    bool ok = std::string(c.op) == "movee" ? l->movee(c.at) : l->moveb(c.at, c.before);
    EXPECT_EQ(ok, c.ok) << c.op << " " << c.at.pos << c.at.key;
    EXPECT_EQ(items(*l), c.after) << c.op << " " << c.at.pos << c.at.key;
  }
}

// moveb refuses an item without a key, while movee accepts it because it works by position.
TEST(CollListTest, ItemsWithoutKeyMoveLastButNotBefore) {
  auto l = COLL_LIST::create("a,b");
  EXPECT_FALSE(l->moveb(2));
  EXPECT_TRUE(l->movee(1));
  EXPECT_EQ(items(*l), "[b] [a]");
}

TEST(CollListTest, MasksWriteItemsAndKeys) {
  auto l = COLL_LIST::create("a,b,c", true);
  EXPECT_EQ(l->mask("t.#"), "t.a,t.b,t.c");
  EXPECT_EQ(l->mask("#", ""), "a,b,c");
  EXPECT_EQ(l->mask("# = ?#", " and "), "a = ?a and b = ?b and c = ?c");
  // The condition gets the position counted from 1, so this keeps the first key.
  EXPECT_EQ(l->kmask("[#]", ",", [](int p, const rt::Value&) { return p == 1; }), "[a]");
  EXPECT_EQ(l->kmask("#", ""), "abc");
  // A mask without "<<" needs no resolver, so none is passed.
  EXPECT_EQ(*l->kmask1("#", ""), "abc");
  EXPECT_EQ(*l->kmask1("#=%", ";"), "a=a;b=b;c=c");
}

// The items are added by hand because text construction cannot produce nulls. Keys x and z are
// kept for their null items, and the skipped y leaves no extra delimiter.
TEST(CollListTest, KmaskConditionSeesTheItem) {
  auto l = COLL_LIST::create();
  (void)l->add(rt::Value::null(), "x");
  (void)l->add(rt::Value::numeric(1), "y");
  (void)l->add(rt::Value::null(), "z");
  EXPECT_EQ(l->kmask("#", ",", [](int, const rt::Value& v) { return v.is_null(); }), "x,z");
}

// An object has no text of its own to write, so the mask takes its descr property.
TEST(CollListTest, MaskOfAnObjectItemWritesItsDescr) {
  auto o = std::make_shared<rt::test::BagObject>();
  o->props["descr"] = rt::Value::character("Descriere");
  auto l = COLL_LIST::create();
  (void)l->add(rt::Value::object(o), "k");
  EXPECT_EQ(l->mask("<#>"), "<Descriere>");
}

// For "bb" the first part becomes pre+upper('bb') and evaluates to "t.BB".
TEST(CollListTest, Kmask1EvaluatesTheFirstExpressionPartPerPosition) {
  rt::test::MapResolver r;
  r.vars["pre"] = rt::Value::character("t.");
  auto l = COLL_LIST::create("a,bb", true);
  auto out = l->kmask1("<<pre+upper('#')>> as %, <<len('%')>>", "|", &r);
  ASSERT_TRUE(out.is_ok()) << out.error().message;
  // Only the first expression part is evaluated; the second stays, its "%" replaced.
  EXPECT_EQ(*out, "t.A as a, <<len('a')>>|t.BB as bb, <<len('bb')>>");
  // A name the resolver does not know must come back as an error, not as an empty piece.
  auto bad = l->kmask1("<<nosuch>>", ",", &r);
  EXPECT_FALSE(bad.is_ok());
}

// From index 0, offset -1 wraps to the last item and offset 4 gives 4 modulo 3, which is 1, the
// second item. Three calls of next() on three items return to 0.
TEST(Coll1Test, RingWrapsBothWays) {
  auto r = COLL_LIST::create<COLL1>("x,y,z");
  EXPECT_EQ(r->xi()->text(), "x");
  EXPECT_EQ(r->xi(-1)->text(), "z");
  EXPECT_EQ(r->xi(4)->text(), "y");
  r->next();
  EXPECT_EQ(r->i, 1);
  EXPECT_EQ(r->xi()->text(), "y");
  r->next();
  r->next();
  EXPECT_EQ(r->i, 0);
  EXPECT_EQ(r->class_name(), "coll1");
}

}  // namespace
}  // namespace lib
