/*
 * Runs the card driver over a firm tree on disk, with a host whose launch records what the window
 * would see instead of showing one. Each test sets the switches or files it needs, calls fisamagw
 * on a fresh driver, then compares the recorded state, the messages and the tables still open. The
 * recording is needed because the driver closes its tables before it returns.
 */
#include "stockreports/card_environment/card_driver.h"

#include <gtest/gtest.h>

#include "data/table_opening/table_sets_fixture.h"
#include "lib/messages/scripted_messages.h"

namespace stock {
namespace {

// A firm tree with every table of the data model, two places, two groups and two headers.
class CardDriverTest : public tst::TempDirTest {
 protected:
  // The rows are written through a separate session, which closes its tables before the session
  // under test opens the same files.
  void SetUp() override {
    root_ = dir().string() + "/";
    data::make_local_firm(root_, profile_);
    folders_.set(data::FolderRole::dpath, root_ + "date");
    folders_.set(data::FolderRole::ppath, root_ + "firma");
    folders_.set(data::FolderRole::vzroot, root_);
    folders_.set(data::FolderRole::mdpath, root_ + "mdate");
    session_.set_outer(&vars_);
    const data::TableSetSwitches t = data::switches_for(profile_);
    sw_.tk = t.tk;
    sw_.tnk = t.tnk;
    sw_.k = t.k;
    sw_.nk = t.nk;
    sw_.k1 = t.k1;
    rt::Session s;
    auto date = [](int y, int m, int d) { return rt::Value::date(*rt::Date::from_ymd(y, m, d)); };
    // In each table the row expected first is stored second (place 1 after 3, group 2 after 7,
    // 2025 after 2026), so reading in file order would give wrong results.
    const struct {
      const char* table;
      std::vector<rt::NameValues> rows;
    } rows[] = {
        {"lopa",
         {{{"lp", rt::Value::numeric(3)}, {"lopa", rt::Value::character("MAGAZIN")}},
          {{"lp", rt::Value::numeric(1)}, {"lopa", rt::Value::character("DEPOZIT")}}}},
        {"grdic",
         {{{"cod", rt::Value::numeric(7)}, {"den", rt::Value::character("VOPSELE")}},
          {{"cod", rt::Value::numeric(2)}, {"den", rt::Value::character("FIER")}}}},
        {"fisdoc",
         {{{"fetr", rt::Value::character("va")}, {"data", date(2026, 3, 9)}},
          {{"fetr", rt::Value::character("re")}, {"data", date(2025, 11, 2)}}}},
    };
    for (const auto& t : rows) {
      rt::UseOptions o;
      o.in = 0;
      ASSERT_TRUE(s.use(root_ + "date/" + t.table + ".dbf", o));
      for (const rt::NameValues& r : t.rows) ASSERT_TRUE(s.insert_into(t.table, r));
    }
    s.close_all();
  }

  // The driver is a temporary in the tests, so launch copies the state; a reference to it would
  // dangle after the call.
  CardDriver driver() {
    CardHost host;
    host.hide_menus = [this] { ++hidden_; };
    // Later than both documents, so a period taken from today instead of from fisdoc would show.
    host.today = [] { return *rt::Date::from_ymd(2027, 1, 1); };
    host.launch = [this](CardState& st) {
      launched_ = st;
      open_at_launch_ = session_.aused().size();
      selected_at_launch_ = session_.alias();
      return rt::Status::ok();
    };
    return CardDriver(session_, openers_, messages_, sw_, host);
  }

  // stoc made again with a lot field `width` wide.
  void widen_stoc_lot(int width) {
    // The index file goes with the table, since it belongs to the old structure.
    for (const char* ext : {".dbf", ".cdx"}) std::filesystem::remove(root_ + "date/stoc" + ext);
    rt::Session s;
    ASSERT_TRUE(s.create_table(root_ + "date/stoc.dbf", {{"artnr", 'N', 8}, {"lot", 'C', width}}));
    s.close_all();
  }

  std::string root_;
  sql::Profile profile_;
  data::FolderRoles folders_;
  lib::ScriptedMessages messages_;
  rt::test::MapResolver vars_;
  rt::Session session_;
  data::TableOpeners openers_{session_, folders_, messages_};
  CardSwitches sw_;
  int hidden_ = 0;
  std::optional<CardState> launched_;
  size_t open_at_launch_ = 0;
  std::string selected_at_launch_;
};

TEST_F(CardDriverTest, TheWindowOpensOverTheCardsTablesWithTheFirstPlaceGroupAndThePeriod) {
  auto opened = driver().fisamagw();
  ASSERT_TRUE(opened) << opened.error().message;
  EXPECT_TRUE(*opened);
  EXPECT_EQ(hidden_, 1);
  ASSERT_TRUE(launched_);
  EXPECT_EQ(selected_at_launch_, "FMDC");
  // Sixteen aliases from the first group of the local opening and eleven from the second.
  EXPECT_EQ(open_at_launch_, 27u);
  EXPECT_EQ(launched_->views.lopa, "DEPOZIT");
  EXPECT_EQ(launched_->lp, 1);
  EXPECT_EQ(launched_->tl, "  ");
  EXPECT_EQ(launched_->den, "FIER");
  EXPECT_EQ(launched_->grup, 2);
  // The earliest and the latest document date, which have replaced the date from the host.
  EXPECT_EQ(launched_->dat1.dtos(), "20251102");
  EXPECT_EQ(launched_->dat2.dtos(), "20260309");
  EXPECT_EQ(launched_->datx1, launched_->dat1);
  EXPECT_EQ(launched_->datx2, launched_->dat2);
  EXPECT_EQ(launched_->lla, 1);
  EXPECT_FALSE(launched_->stoc.empty());
  // The closing after the window has left no work area in use.
  EXPECT_TRUE(session_.aused().empty());
}

TEST_F(CardDriverTest, AWrongLotWidthRefusesBeforeAnythingOpens) {
  // The switches keep the default lot width of 8, so a field of 10 fails the check.
  widen_stoc_lot(10);
  auto opened = driver().fisamagw();
  ASSERT_TRUE(opened) << opened.error().message;
  EXPECT_FALSE(*opened);
  EXPECT_FALSE(launched_);
  // The lot check comes before the menus are hidden, so a refusal leaves them as they were.
  EXPECT_EQ(hidden_, 0);
  EXPECT_FALSE(session_.used("fmdc"));
  EXPECT_FALSE(messages_.shown().empty());
}

TEST_F(CardDriverTest, VariantIiRefusesAfterTheLotCheckAndLeavesTheOpenTablesOpen) {
  sw_.pvar = "ii";
  // Opened before the call to show that the refusal returns ahead of the point where the driver
  // closes every table.
  ASSERT_TRUE(openers_.dcu("cli", "cli", "codi"));
  auto opened = driver().fisamagw();
  // Tests for the absence of an error; the refusal itself is the value false on the next line.
  ASSERT_TRUE(opened);
  EXPECT_FALSE(*opened);
  EXPECT_FALSE(launched_);
  EXPECT_TRUE(session_.used("cli"));
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].text, kVariantRefused);

  // With a wrong lot width the check speaks first and the variant is not reached.
  widen_stoc_lot(10);
  // Drops the message of the first run, which would otherwise fail the loop below.
  messages_ = lib::ScriptedMessages();
  ASSERT_TRUE(driver().fisamagw());
  for (const auto& m : messages_.shown()) EXPECT_NE(m.text, kVariantRefused);
}

}  // namespace
}  // namespace stock
