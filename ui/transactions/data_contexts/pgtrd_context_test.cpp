// The boxes of the currency line pages reach the flow pages' object by name: the line object
// of the active page, the lei price and the external receipt's values; other names go on.
#include "ui/transactions/data_contexts/pgtrd_context.h"

#include <gtest/gtest.h>

#include <map>

namespace ui_tr {
namespace {

// Keeps the columns in a public map, so a test can see exactly what a binding wrote. A column not
// yet written reads as a numeric null, not as an error.
class FakeFields : public flows::DbFields {
 public:
  std::string name() const override { return "tran"; }
  rt::Value get(std::string_view column) const override {
    auto it = values.find(std::string(column));
    return it == values.end() ? rt::Value::null(rt::Type::Numeric) : it->second;
  }
  void set(std::string_view column, const rt::Value& value) override {
    values[std::string(column)] = value;
  }
  bool scatt(bool) override { return true; }
  bool gath() override { return true; }
  void initialize() override {}
  std::map<std::string, rt::Value> values;
};

// Offers the same "tran" object however it is asked for; the remaining methods do nothing of
// interest to the bindings.
class FakePage : public flows::LinePage {
 public:
  std::string kind() const override { return "fc"; }
  flows::DbFields& add_fields(std::string_view, std::string_view) override { return tran; }
  std::vector<flows::DbFields*> fields() override { return {&tran}; }
  void refresh() override {}
  void focus(flows::PageField) override {}
  FakeFields tran;
};

// The order of the members matters: pgtrd is built from session and state, and context from pgtrd
// and outer, so those must be declared first.
class PgtrdContextTest : public ::testing::Test {
 protected:
  // Binds the name afresh and reads it. A failure is recorded with the name, and zero is returned
  // so that the test can go on.
  rt::Decimal number(const char* source) {
    auto b = context.bind(source);
    EXPECT_TRUE(b) << source;
    if (!b) return {};
    auto v = (*b)->read();
    EXPECT_TRUE(v) << source;
    return v && v->is_number() ? v->number() : rt::Decimal();
  }
  trans::State state;
  rt::Session session;
  flows::PGTRD pgtrd{session, state};
  ui::Variables outer;
  PgtrdContext context{pgtrd, outer};
  FakePage page;
};

TEST_F(PgtrdContextTest, TheLineObjectIsThatOfTheActivePageAndNoneWithout) {
  flows::LinePage* active = nullptr;
  // Captures `active` by reference, so assigning it later changes the page without a new binding.
  context.active_page = [&] { return active; };
  // Binding succeeds although no page is active; the failure comes at the read and the write.
  auto b = context.bind("tran.pret");
  ASSERT_TRUE(b);
  EXPECT_FALSE((*b)->read()) << "no currency page active";
  EXPECT_FALSE((*b)->write(rt::Value::numeric(1)));
  active = &page;
  // The binding made while there was no page now reaches the object of the page.
  ASSERT_TRUE((*b)->write(rt::Value::numeric(*rt::Decimal::parse("2.55102"))));
  EXPECT_EQ(page.tran.values.at("pret").number(), *rt::Decimal::parse("2.55102"));
  EXPECT_EQ(number("tran.pret"), *rt::Decimal::parse("2.55102"));
}

TEST_F(PgtrdContextTest, TheFlowValuesAreReadAndWrittenWhereThePriceChainKeepsThem) {
  // Pairs each name with the field expected to hold its value, including the "m." prefix and
  // capitals.
  const struct {
    const char* source;
    rt::Decimal* kept;
  } cases[] = {{"pretl", &pgtrd.extra().pretl},
               {"m.pretl", &pgtrd.extra().pretl},
               {"pgtrd.rx.p1000", &pgtrd.rx.p1000},
               {"PGTRD.RX.PRVA", &pgtrd.rx.prva},
               {"pgtrd.rx.adaov", &pgtrd.rx.adaov}};
  int n = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    auto b = context.bind(c.source);
    ASSERT_TRUE(b);
    // Each case types another number, 13.5 for the first and 14.5 for the second. "pretl" and
    // "m.pretl" share one field, so the second write has to replace the 13.5 left by the first.
    const rt::Decimal typed = *rt::Decimal::parse("12.5") + rt::Decimal(n++);
    ASSERT_TRUE((*b)->write(rt::Value::numeric(typed)));
    EXPECT_EQ(*c.kept, typed);
    EXPECT_EQ(number(c.source), typed);
  }
}

TEST_F(PgtrdContextTest, TickingAPriceCheckBoxOfTheReceiptSwitchesThePriceTyped) {
  auto unit = context.bind("pgtrd.rx.p2");
  auto p1000 = context.bind("pgtrd.rx.p1");
  ASSERT_TRUE(unit && p1000);
  // Ticking the unit box must also leave the other one unticked, which shows that the write went
  // through the receipt's method.
  ASSERT_TRUE((*unit)->write(rt::Value::logical(true)));
  EXPECT_EQ(pgtrd.rx.pmode, 1);
  EXPECT_TRUE((*unit)->read()->logical());
  EXPECT_FALSE((*p1000)->read()->logical());
  ASSERT_TRUE((*p1000)->write(rt::Value::logical(true)));
  EXPECT_EQ(pgtrd.rx.pmode, 1000);
}

TEST_F(PgtrdContextTest, OtherNamesGoToTheOuterContext) {
  outer.set("termen", rt::Value::numeric(3));
  // The value comes from `outer`, because the context has no name "termen" of its own. A name
  // unknown to both must fail at bind().
  EXPECT_EQ(number("termen"), rt::Decimal(3));
  EXPECT_FALSE(context.bind("fisdoc.dcurs")) << "nothing of the outer context by that name";
}

}  // namespace
}  // namespace ui_tr
