#include "data/kind_rules/document_forms.h"

#include <gtest/gtest.h>

#include "runtime/expr/test_resolver.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;

class DocumentForms : public tst::TempDirTest {
 protected:
  void SetUp() override {
    session_.set_outer(&vars_);
    ASSERT_TRUE(session_.create_cursor("fisdoc", "fldo C(2), tipd C(1)"));
    ASSERT_TRUE(session_.current()->append_blank());
    ASSERT_TRUE(session_.current()->replace(
        {{"fldo", Value::character("BO")}, {"tipd", Value::character("i")}}));
    ASSERT_TRUE(session_.create_cursor("tran", "fldo C(2), prun N(14,4), prva N(14,4)"));
    ASSERT_TRUE(session_.current()->append_blank());
    ASSERT_TRUE(
        session_.current()->replace({{"fldo", Value::character("FA")},
                                     {"prun", Value::numeric(*rt::Decimal::parse("10.5"))},
                                     {"prva", Value::numeric(*rt::Decimal::parse("12.75"))}}));
    vars_.vars["fldo"] = Value::character("AV");
    vars_.vars["tipd"] = Value::character(" ");
  }
  rt::test::MapResolver vars_;
  rt::Session session_;
  const std::vector<std::string> tvam_ = {"FA ", "BOi", "AVa"};
};

TEST_F(DocumentForms, DoctvmReadsTheFormAndPriceKindFromItsSource) {
  ASSERT_TRUE(session_.select("tran"));
  // 0: FA with the header's i (not listed); 1: AV with blank (not listed); 2: FA, any kind;
  // 3: the selected alias's own fldo and tipd.
  EXPECT_FALSE(*doctvm(session_, 0, tvam_));
  EXPECT_FALSE(*doctvm(session_, 1, tvam_));
  vars_.vars["tipd"] = Value::character("a");
  EXPECT_TRUE(*doctvm(session_, 1, tvam_));
  EXPECT_TRUE(*doctvm(session_, 2, tvam_));
  ASSERT_TRUE(session_.select("fisdoc"));
  EXPECT_TRUE(*doctvm(session_, 0, tvam_));
  EXPECT_TRUE(*doctvm(session_, 3, tvam_));
  EXPECT_FALSE(doctvm(session_, 3, {}).value());
  EXPECT_TRUE(doctvm1("FA", tvam_));
  EXPECT_FALSE(doctvm1("FAi", tvam_));
  EXPECT_TRUE(*dacht(session_, 0, {"BO"}));
  EXPECT_TRUE(*dacht(session_, 1, {"AV", "BO"}));
  EXPECT_FALSE(*dacht(session_, 1, {"BO"}));
}

TEST_F(DocumentForms, ChecksAndMasks) {
  for (const char* f : {"CF", "BO", "AB"}) EXPECT_TRUE(autoach(f)) << f;
  EXPECT_FALSE(autoach("FA"));
  EXPECT_TRUE(tredv1(" "));
  EXPECT_TRUE(tredv1("n"));
  EXPECT_FALSE(tredv1("S"));
  EXPECT_EQ(trederr1(), "( ) sau (N)ormal");
  EXPECT_EQ(lotpict(10), "XXXXXXXXXX");
  auto t = session_.create_table(file("sttr.dbf"), {{"prun", 'N', 14, 4}, {"prva", 'N', 14, 2}});
  ASSERT_TRUE(t);
  session_.close("sttr").check();
  ASSERT_TRUE(session_.select("tran"));
  EXPECT_EQ(*prunpict(session_, dir().string() + "/"), "9999999999.9999");
  EXPECT_EQ(*prvapict(session_, dir().string() + "/"), "999999999999.99");
  EXPECT_EQ(session_.alias(), "TRAN");
  EXPECT_FALSE(prunpict(session_, dir().string() + "/lipsa/").is_ok());
}

TEST_F(DocumentForms, CurrencyCheckLooksInTheCurrencyTable) {
  auto v = session_.create_table(file("valuta.dbf"), {{"valuta", 'C', 3}});
  ASSERT_TRUE(v);
  ASSERT_TRUE((*v)->append_blank());
  ASSERT_TRUE((*v)->replace({{"valuta", Value::character("EUR")}}));
  rt::cdx::TagSpec tag;
  tag.tag = "valuta";
  tag.expression = "valuta";
  ASSERT_TRUE((*v)->index_on(tag));
  EXPECT_TRUE(*vtabrv(session_, ""));
  EXPECT_TRUE(*vtabrv(session_, "EUR"));
  EXPECT_FALSE(*vtabrv(session_, "USD"));
}

TEST_F(DocumentForms, ThePriceAVariantManagesStockBy) {
  ASSERT_TRUE(session_.select("tran"));
  EXPECT_EQ(*pig(session_, "ia"), *rt::Decimal::parse("10.5"));
  EXPECT_EQ(*pig(session_, "as"), *rt::Decimal::parse("12.75"));
  EXPECT_EQ(*pig(session_, ""), *rt::Decimal::parse("10.5"));
  EXPECT_EQ(mpig("am", 1, 2), rt::Decimal(2));
  EXPECT_EQ(mpig("ik", 1, 2), rt::Decimal(1));
}

TEST_F(DocumentForms, TfvTakesThePlaceFromTheChosenSource) {
  struct Src {
    const char* alias;
    const char* name;
    const char* code;
    const char* value;
    int number;
  };
  for (const Src& s :
       {Src{"dfur", "denu", "dcod", "Furnizor SA", 12}, Src{"sfur", "denu", "codi", "Propriu", 7},
        Src{"lopa", "lopa", "lp", "Magazin", 3}}) {
    ASSERT_TRUE(
        session_.create_cursor(s.alias, std::string(s.name) + " C(30), " + s.code + " N(5)"));
    ASSERT_TRUE(session_.current()->append_blank());
    ASSERT_TRUE(session_.current()->replace(
        {{s.name, Value::character(s.value)}, {s.code, Value::numeric(s.number)}}));
    ASSERT_TRUE(session_.current()->go_eof());
  }
  ASSERT_TRUE(session_.select("tran"));
  auto p = tfv(session_, 1, true);
  ASSERT_TRUE(p) << p.error().message;
  EXPECT_EQ(p->tl, "f ");
  EXPECT_EQ(p->lopa, "Furnizor SA");
  EXPECT_EQ(p->lp, rt::Decimal(12));
  p = tfv(session_, 2, true);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->tl, "s ");
  EXPECT_EQ(p->lp, rt::Decimal(7));
  p = tfv(session_, 2, false);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->tl, "  ");
  EXPECT_EQ(p->lopa, "Magazin");
  EXPECT_EQ(session_.alias(), "TRAN");
}

TEST(UserKinds, PairsAndKindsTheUserMayUse) {
  int recorded = -1;
  UserKinds plcy{[](std::string_view k) { return k == "vaFA" ? 3 : 0; },
                 [](std::string_view k) { return k == "va" ? 1 : 0; },
                 [&](int m) { recorded = m; }};
  EXPECT_TRUE(ftfdkok(plcy, "va", "FA"));
  EXPECT_FALSE(ftfdkok(plcy, "va", "BO"));
  EXPECT_TRUE(ftkok(plcy, "va"));
  EXPECT_FALSE(ftkok(plcy, "re"));
  setdocuser(plcy, 2);
  EXPECT_EQ(recorded, 2);
  EXPECT_FALSE(ftkok(UserKinds{}, "va"));
}

}  // namespace
}  // namespace data
