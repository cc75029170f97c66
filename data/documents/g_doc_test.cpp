/*
 * Checks the document key against a real index. The fixture fills a header table, tags it by kind,
 * form and number, and makes that tag the current order, which the seeks depend on. Each key built
 * by G_DOC must find its own row and equal the text that the index expression gives there. The
 * refusals need no table and run without the fixture.
 */
#include "data/documents/g_doc.h"

#include <gtest/gtest.h>

#include "runtime/session/session.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;

// A header table with the tag the documents are found by.
class GDocTest : public tst::TempDirTest {
 protected:
  struct Doc {
    const char* fetr;
    const char* fldo;
    int nrdo;
  };
  void SetUp() override {
    auto a =
        s_.create_table(file("fisdoc.dbf"), {{"fetr", 'C', 2}, {"fldo", 'C', 2}, {"nrdo", 'N', 7}});
    ASSERT_TRUE(a);
    for (const Doc& d : docs_)
      ASSERT_TRUE(s_.insert_into("fisdoc", {{"fetr", Value::character(d.fetr)},
                                            {"fldo", Value::character(d.fldo)},
                                            {"nrdo", Value::numeric(d.nrdo)}}));
    rt::cdx::TagSpec tag;
    // The fields keep their padding: form F counts as two characters, and 12 becomes five blanks
    // and two digits, so each key has 11 characters.
    tag.expression = "fetr+fldo+STR(nrdo,7)";
    tag.tag = "ffn";
    ASSERT_TRUE((*a)->index_on(tag));
    ASSERT_TRUE((*a)->set_order("ffn"));
    area_ = *a;
  }
  // Documents whose keys differ only by padding: a short form, one digit, the widest number.
  const Doc docs_[5] = {
      {"va", "FA", 12}, {"va", "F", 12}, {"va", "FA", 1}, {"re", "NT", 9999999}, {"va", "FA", 121}};
  rt::Session s_;
  rt::WorkArea* area_ = nullptr;
};

TEST_F(GDocTest, TheKeyFindsExactlyItsOwnDocument) {
  auto expr = area_->bind("fetr+fldo+STR(nrdo,7)");
  ASSERT_TRUE(expr);
  for (int i = 0; i < 5; ++i) {
    const Doc& d = docs_[i];
    auto g = G_DOC::make(d.fetr, d.fldo, d.nrdo, "ffn");
    ASSERT_TRUE(g) << g.error().message;
    EXPECT_EQ(g->fetr, d.fetr);
    EXPECT_EQ(g->fldo, d.fldo);
    EXPECT_EQ(g->nrdo, d.nrdo);
    EXPECT_EQ(g->tag, "ffn");
    auto found = area_->seek(Value::character(g->key));
    ASSERT_TRUE(found);
    ASSERT_TRUE(*found) << d.fetr << d.fldo << d.nrdo;
    // Rows were inserted in the order of `docs_`, so document i is record i + 1. This catches a
    // key that finds a neighbour, such as 121 in place of 12.
    EXPECT_EQ(area_->recno(), i + 1);
    // The same text the table's own key expression gives for the row.
    auto v = expr->eval(s_.settings());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->text(), g->key);
  }
  auto absent = G_DOC::make("va", "FA", 13);
  ASSERT_TRUE(absent);
  EXPECT_TRUE(absent->tag.empty());
  auto found = area_->seek(Value::character(absent->key));
  ASSERT_TRUE(found);
  EXPECT_FALSE(*found);
}

TEST(GDoc, ValuesThatWouldBeCutAreRefusedNamingThem) {
  struct Case {
    const char* fetr;
    const char* fldo;
    int32_t nrdo;
    const char* named;
  };
  // 9999999 is the largest number that fits seven positions; 10000000 needs eight. The minus sign
  // takes a position too, so -1000000 also needs eight.
  const Case cases[] = {{"tso", "FA", 1, "fetr"},
                        {"va", "FAX", 1, "fldo"},
                        {"va", "FA", 10000000, "nrdo"},
                        {"va", "FA", -1000000, "nrdo"}};
  for (const Case& c : cases) {
    auto g = G_DOC::make(c.fetr, c.fldo, c.nrdo);
    ASSERT_FALSE(g) << c.fetr << c.fldo << c.nrdo;
    EXPECT_NE(g.error().message.find(c.named), std::string::npos) << g.error().message;
  }
}

}  // namespace
}  // namespace data
