/*
 * Checks the keyed collection through its public calls, then two classes built on it: RCOLL, which
 * replaces an item under its key, and SZTAR, which translates text by its pairs. Each test fills a
 * fresh object, so no state passes between tests. Contents are mostly compared as one string from
 * the items helper, which shows order and keys together.
 */
#include "lib/collections/collection.h"

#include <gtest/gtest.h>

#include "lib/collections/rcoll.h"
#include "lib/values/text_form.h"

namespace lib {
namespace {

// Walks entries(), so the text shows position order even where keysort would enumerate
// differently.
std::string items(const Collection& c) {
  std::string out;
  for (const auto& e : c.entries()) {
    if (!out.empty()) out += ' ';
    out += text_form(e.item);
    if (!e.key.empty()) out += "=" + e.key;
  }
  return out;
}

TEST(CollectionTest, KeysAreExactAndUnique) {
  Collection c;
  ASSERT_TRUE(c.add(rt::Value::character("x"), "Abc").is_ok());
  ASSERT_TRUE(c.add(rt::Value::character("y"), "abc").is_ok());
  ASSERT_TRUE(c.add(rt::Value::character("z"), "abc ").is_ok());
  // The failed add must leave the collection untouched, which is why the count below stays at 3.
  auto dup = c.add(rt::Value::character("w"), "abc");
  EXPECT_EQ(dup.error().number, rt::err::kCollectionKeyExists);
  EXPECT_NE(dup.error().message.find("'abc'"), std::string::npos);
  EXPECT_EQ(c.count(), 3);
  EXPECT_EQ(c.getkey("ABC"), 0);
  EXPECT_EQ(c.getkey("abc "), 3);
  EXPECT_EQ(c.getkey(2), "abc");
  EXPECT_EQ(c.getkey(9), "");
}

TEST(CollectionTest, InsertBeforeRemoveAndLookupsAfterPositionsShift) {
  Collection c;
  ASSERT_TRUE(c.add(rt::Value::numeric(1), "a").is_ok());
  ASSERT_TRUE(c.add(rt::Value::numeric(3), "c").is_ok());
  ASSERT_TRUE(c.add(rt::Value::numeric(2), "b", At("c")).is_ok());
  // An empty key with a position inserts an item without a key at the front, so "c", moved from 2
  // to 3 by the previous insert, now stands at 4.
  ASSERT_TRUE(c.add(rt::Value::numeric(0), "", At(1)).is_ok());
  EXPECT_EQ(items(c), "0 1=a 2=b 3=c");
  EXPECT_EQ(c.getkey("c"), 4);
  ASSERT_TRUE(c.remove(At("a")).is_ok());
  EXPECT_EQ(c.getkey("c"), 3);
  EXPECT_EQ(c.item(At("b"))->number(), rt::Decimal(2));
  ASSERT_TRUE(c.remove(-1).is_ok());
  EXPECT_EQ(c.count(), 0);
}

TEST(CollectionTest, MissingKeysAndPositionsAreErrors) {
  Collection c;
  ASSERT_TRUE(c.add(rt::Value::numeric(1), "a").is_ok());
  // With one item under "a", 0 and 2 lie just outside the range, "A" differs by case, and an empty
  // key matches nothing.
  for (At at : {At(0), At(2), At(-2), At("A"), At("")}) {
    auto r = c.item(at);
    ASSERT_FALSE(r.is_ok());
    EXPECT_EQ(r.error().number, rt::err::kCollectionNoMember);
  }
  EXPECT_FALSE(c.remove(At("zz")).is_ok());
  EXPECT_FALSE(c.add(rt::Value::numeric(2), "b", At("zz")).is_ok());
  EXPECT_EQ(c.count(), 1);
}

TEST(CollectionTest, KeySortTwoEnumeratesInKeyOrder) {
  Collection c;
  (void)c.add(rt::Value::numeric(1), "b");
  (void)c.add(rt::Value::numeric(2), "a");
  c.keysort = 2;
  // Only the enumerated copy is sorted; the stored order checked through entries() keeps "b"
  // first.
  auto e = c.enumerate();
  EXPECT_EQ(e[0].key, "a");
  EXPECT_EQ(c.entries()[0].key, "b");
}

TEST(CollectionTest, ExpressionsReachCountAndItems) {
  Collection c;
  (void)c.add(rt::Value::character("v"), "k");
  EXPECT_EQ(c.get_property("count")->number(), rt::Decimal(1));
  rt::Value arg = rt::Value::character("k");
  EXPECT_EQ(c.call_method("item", std::span(&arg, 1))->text(), "v");
  EXPECT_FALSE(c.get_property("nosuch").is_ok());
}

TEST(RcollTest, ReplaceMovesToTheEndUnderTheSameKey) {
  RCOLL c;
  (void)c.add(rt::Value::character("x"), "a");
  (void)c.add(rt::Value::character("y"), "b");
  EXPECT_TRUE(c.repl(rt::Value::character("z"), "a"));
  // An absent key makes repl return false without adding "q", so the list below holds just two
  // items.
  EXPECT_FALSE(c.repl(rt::Value::character("q"), "nope"));
  EXPECT_EQ(items(c), "y=b z=a");
}

TEST(SztarTest, TranslatesWordsAndTextsPairByPair) {
  SZTAR t;
  EXPECT_EQ(t.trs("abc"), "abc");
  (void)t.add(rt::Value::character("b"), "a");
  (void)t.add(rt::Value::character("c"), "b");
  (void)t.add(rt::Value::character("X"), "Cat");
  struct Case {
    const char* in;
    const char* trs1;
    const char* trs;
  };
  // trs1 looks up the whole word, while trs runs the pairs in order over the text: "ab" becomes
  // "bb" by the first pair and "cc" by the second, yet trs1 finds no key "ab" and returns it as it
  // came.
  const Case cases[] = {
      {"a", "b", "c"},                               // a -> b, then b -> c
      {"ab", "ab", "cc"},    {"cat", "cat", "cct"},  // case kept: "Cat" does not match
      {"Cat", "X", "Cct"},                           // the earlier pairs change it first
      {"Xyz", "Xyz", "Xyz"}, {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.trs1(c.in), c.trs1) << c.in;
    EXPECT_EQ(t.trs(c.in), c.trs) << c.in;
  }
}

}  // namespace
}  // namespace lib
