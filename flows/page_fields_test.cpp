/*
 * Runs PGTRD's SCATT and GATH against real tables through a fake page 5 and checks the values in
 * the objects, the derived prices and the tables. SetUp creates and fills three work areas, then
 * builds a shell and an object for each table and binds PGTRD's hooks to the shells. PGTRD reaches
 * the objects by asking the active line page, which frames.line points to. They stand in the order
 * fisdoc, tran, fisdrx, so objects[1] in the tests is tran.
 */
#include "flows/page_fields.h"

#include <gtest/gtest.h>

#include "flows/pgtrd.h"
#include "flows/test_pages.h"
#include "testing/temp_dir.h"

namespace flows {
namespace {

rt::Decimal d(const char* t) { return *rt::Decimal::parse(t); }
rt::Value n(const char* t) { return rt::Value::numeric(d(t)); }

// Page 5 with real extra-field objects over the tables of an external receipt.
class PageFieldsTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.create_table(file("tran_rx.dbf"), {{"pret", 'N', 15, 7}}, "tran"));
    ASSERT_TRUE(session.insert_into("tran", {{"pret", n("1.2345")}}));
    ASSERT_TRUE(session.create_table(file("fisdoc.dbf"),
                                     {{"dvta", 'C', 3, 0}, {"dcurs", 'N', 10, 4}}, "fisdoc"));
    ASSERT_TRUE(session.insert_into("fisdoc",
                                    {{"dvta", rt::Value::character("EUR")}, {"dcurs", n("4.97")}}));
    ASSERT_TRUE(session.create_table(file("fisdrx.dbf"),
                                     {{"txvam", 'N', 10, 2},
                                      {"tsport", 'N', 10, 2},
                                      {"txserv", 'N', 10, 2},
                                      {"ovrin", 'N', 10, 2},
                                      {"total", 'N', 10, 2}},
                                     "fisdrx"));
    ASSERT_TRUE(session.insert_into("fisdrx", {{"txvam", n("1")},
                                               {"tsport", n("2")},
                                               {"txserv", n("3")},
                                               {"ovrin", n("4.5")},
                                               {"total", n("100")}}));
    for (const char* name : {"fisdoc", "tran", "fisdrx"}) {
      shells.push_back(std::make_unique<shell::DbFields>(name, "frmgtrrx", nullptr));
      pgtrd.bind(*shells.back(), page);
      objects.push_back(std::make_unique<PageFields>(*shells.back(), session, nullptr, nullptr));
    }
    frames.line = &page;
    frames.header = &header;
    pgtrd.set_frames(&frames);
  }

  class Page : public test::FakeLinePage {
   public:
    explicit Page(PageFieldsTest& t) : FakeLinePage("rx"), t_(t) {}
    std::vector<DbFields*> fields() override {
      std::vector<DbFields*> out;
      for (auto& o : t_.objects) out.push_back(o.get());
      return out;
    }

   private:
    PageFieldsTest& t_;
  };

  rt::Session session;
  trans::State state;
  PGTRD pgtrd{session, state};
  // The page keeps a reference to the fixture and collects the objects at each call of fields(),
  // so it can be built before SetUp fills them.
  Page page{*this};
  test::FakeHeaderPage header;
  test::FakeFrames frames;
  std::vector<std::unique_ptr<shell::DbFields>> shells;
  std::vector<std::unique_ptr<PageFields>> objects;
};

TEST_F(PageFieldsTest, ReadingTheRowGivesTheLeiPriceAndTheCostsTotal) {
  pgtrd.Pg5Activate(page);
  EXPECT_EQ(objects[1]->get("pret").number(), rt::Decimal()) << "blank the first time";
  // The rate is read before tran because SCATT works out pretl from pret and the dcurs that the
  // fisdoc object holds at that moment.
  ASSERT_TRUE(pgtrd.SCATT(true, "fisdoc"));
  ASSERT_TRUE(pgtrd.SCATT(true, "tran,fisdrx"));
  EXPECT_EQ(objects[1]->get("pret").number(), d("1.2345"));
  // 1.2345 * 4.97 = 6.135465, kept with 4 decimals as 6.1355.
  EXPECT_EQ(pgtrd.extra().pretl.to_string(), "6.1355");
  // 1 + 2 + 3 + 4.5 = 10.50; the 100 in the column total does not enter the sum.
  EXPECT_EQ(pgtrd.rx.tchelt.to_string(), "10.50");
  EXPECT_GE(header.refreshed, 1);
  // A second activation leaves the values read.
  pgtrd.Pg5Activate(page);
  EXPECT_EQ(objects[1]->get("pret").number(), d("1.2345"));
}

TEST_F(PageFieldsTest, WritingGoesToTheTableAndAMissingTableAnswersFalse) {
  ASSERT_TRUE(pgtrd.SCATT(true));
  objects[1]->set("pret", n("2.5000000"));
  ASSERT_TRUE(pgtrd.GATH("tran"));
  EXPECT_EQ(session.area("tran")->value("pret")->number(), d("2.5"));
  // One object without its table is enough for a false answer, although SCATT and GATH still try
  // the others.
  ASSERT_TRUE(session.close("fisdrx"));
  EXPECT_FALSE(pgtrd.GATH());
  EXPECT_FALSE(pgtrd.SCATT(true));
}

}  // namespace
}  // namespace flows
