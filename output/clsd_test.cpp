/*
 * Checks the balance colours and the update steps against a fake refresh and a fake page, both
 * kept in maps. FakeRefr serves rows and records calls and writes; MapPage remembers the last
 * colour given to each box. Tests that depend on the due date replace today with the fixed kToday,
 * so the results do not change with the calendar.
 */
#include "output/clsd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "lib/messages/scripted_messages.h"

namespace output {
namespace {

// For valid literals only: the parse result is used without a check.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

const rt::Date kToday = *rt::Date::from_ymd(2026, 3, 10);

// Rows can be set up by a test and are also changed by write_ntrsfrt(), so a later row() sees what
// was written. Only ct1 and nt1 are noted in calls, which is enough to check that the refresh
// comes before the untransferred value.
class FakeRefr : public ClsdRefr {
 public:
  bool reachable = true;
  std::map<int64_t, ClsdRow> rows;
  rt::Decimal not_transferred, limit;
  std::optional<rt::Error> write_error;
  std::vector<std::pair<int64_t, rt::Decimal>> writes;
  std::vector<std::string> calls;

  bool ct1(int64_t cc) override {
    calls.push_back("ct1 " + std::to_string(cc));
    return reachable;
  }
  rt::Decimal nt1(int64_t cc) override {
    calls.push_back("nt1 " + std::to_string(cc));
    return not_transferred;
  }
  std::optional<ClsdRow> row(int64_t cc) override {
    auto it = rows.find(cc);
    return it == rows.end() ? std::nullopt : std::optional<ClsdRow>(it->second);
  }
  rt::Status write_ntrsfrt(int64_t cc, rt::Decimal v) override {
    // A set error is returned before anything is recorded, so a refused write leaves both writes
    // and rows untouched.
    if (write_error) return *write_error;
    writes.emplace_back(cc, v);
    // Indexing the map adds the row when the client has none, as the interface asks.
    rows[cc].ntrsfrt = v;
    return {};
  }
  rt::Decimal soldl(int64_t) override { return limit; }
  std::string client_name(int64_t) override { return "SC ALFA SRL"; }
};

// A page of boxes by name: a missing entry is a box the page lacks; an entry without a value
// is an unbound box.
class MapPage : public BalancePage {
 public:
  bool header = false, is_new = true;
  std::map<std::string, std::optional<bool>> boxes;  // name -> empty?
  std::map<std::string, Rgb> colors;
  bool is_header_page() const override { return header; }
  bool document_is_new() const override { return is_new; }
  bool has_box(std::string_view n) const override { return boxes.count(std::string(n)) > 0; }
  std::optional<bool> box_empty(std::string_view n) const override {
    // Throws for a box the page lacks, so setcolors() has to ask has_box() first.
    return boxes.at(std::string(n));
  }
  void set_box_color(std::string_view n, Rgb c) override { colors[std::string(n)] = c; }
};

// Every box is present, bound and not empty, so each starts out black and any other colour comes
// from the rule under test.
MapPage all_filled() {
  MapPage p;
  for (const std::string& n : Clsd::box_names()) p.boxes[n] = false;
  return p;
}

TEST(Clsd, TheBoxListIsTheEightBalanceBoxes) {
  EXPECT_EQ(Clsd::box_names(),
            (std::vector<std::string>{"tbsntrsfrt", "tbstdoc", "tbsinca", "tbssold", "tblbuscad",
                                      "tbsuscad", "tblbsoldl", "tbssoldl"}));
}

TEST(Clsd, SetcolorsFollowsTheDueDateAndTheLimit) {
  struct Case {
    const char* what;
    // Counted back from 10 March 2026: 3 gives 7 March, which is exactly the bound and not
    // overdue, and 4 gives 6 March, which is.
    int days_past;  // the due date this many days before today; -1: none
    const char* sold;
    const char* ntrsfrt;
    const char* soldl;
    Rgb sold_c, soldl_c, uscad_c;
  } cases[] = {
      {"in order", 1, "100", "0", "1000", kBlack, kBlack, kBlack},
      {"3 days is not yet overdue", 3, "100", "0", "1000", kBlack, kBlack, kBlack},
      {"4 days is overdue", 4, "100", "0", "1000", kRed, kBlack, kRed},
      {"no due date", -1, "100", "0", "1000", kBlack, kBlack, kBlack},
      {"balance with untransferred over the limit", 0, "900", "100.01", "1000", kRed, kRed, kBlack},
      {"at the limit", 0, "900", "100", "1000", kBlack, kBlack, kBlack},
      {"both", 10, "2000", "0", "1000", kRed, kRed, kRed},
      {"a limit of 0 with only untransferred sales", 0, "0", "0.01", "0", kRed, kRed, kBlack},
      {"a limit of 0 with a balance", 0, "5", "0", "0", kRed, kRed, kBlack},
      {"a limit of 0 and nothing owed", 0, "0", "0", "0", kBlack, kBlack, kBlack},
  };
  FakeRefr refr;
  lib::ScriptedMessages shown;
  // The limit cases sit on both sides of the bound: 900 + 100 equals 1000 and stays black, 900 +
  // 100.01 exceeds it. A limit of 0 is a real limit, not "no limit", so 0.01 is already over it.
  // tbstdoc stays black throughout, as red belongs to three boxes only.
  for (const Case& c : cases) {
    Clsd o(refr, shown, 2);
    o.today = [] { return kToday; };
    o.uscadent = c.days_past < 0 ? rt::Date() : kToday.plus_days(-c.days_past);
    o.t_sold = dec(c.sold);
    o.ntrsfrt = dec(c.ntrsfrt);
    o.soldl = dec(c.soldl);
    MapPage page = all_filled();
    o.setcolors(page);
    EXPECT_EQ(page.colors["tbssold"], c.sold_c) << c.what;
    EXPECT_EQ(page.colors["tbssoldl"], c.soldl_c) << c.what;
    EXPECT_EQ(page.colors["tbsuscad"], c.uscad_c) << c.what;
    EXPECT_EQ(page.colors["tbstdoc"], kBlack) << c.what;
  }
}

TEST(Clsd, SetcolorsGreysEmptyBoxesAnOldDocumentAndNothingBelowLevel2) {
  FakeRefr refr;
  lib::ScriptedMessages shown;
  Clsd o(refr, shown, 2);
  o.today = [] { return kToday; };
  o.soldl = dec("1000");

  MapPage page = all_filled();
  page.boxes["tbsinca"] = true;            // bound, empty
  page.boxes["tblbuscad"] = std::nullopt;  // a label: not bound
  page.boxes.erase("tbsntrsfrt");          // not on this page
  o.setcolors(page);
  EXPECT_EQ(page.colors["tbsinca"], kGrey);
  // count() is used because reading colors by index would add the missing entry.
  EXPECT_EQ(page.colors.count("tblbuscad"), 0u);
  EXPECT_EQ(page.colors.count("tbsntrsfrt"), 0u);
  EXPECT_EQ(page.colors["tbstdoc"], kBlack);

  MapPage old = all_filled();
  old.header = true;
  old.is_new = false;
  // Overdue by 30 days, yet the header page of an existing document returns after the grey pass
  // and never reaches the red one.
  o.uscadent = kToday.plus_days(-30);  // would be red on a new document
  o.setcolors(old);
  for (const std::string& n : Clsd::box_names()) EXPECT_EQ(old.colors[n], kGrey) << n;

  MapPage none = all_filled();
  // Level 1 is the highest at which nothing is coloured; the same object at level 2 coloured the
  // pages above.
  o.vfclsd = 1;
  o.setcolors(none);
  EXPECT_TRUE(none.colors.empty());
}

TEST(Clsd, UpdateTakesTheRefreshedRowAndTheRoundedUntransferredValue) {
  FakeRefr refr;
  // In the order of ClsdRow: t_doc, t_inca, t_sold, ntrsfrt, uscadent. The stored ntrsfrt of 0
  // must not be the one shown, since update() takes that value from nt1().
  refr.rows[7] = {dec("1500"), dec("500"), dec("1000"), dec("0"), kToday.plus_days(-5)};
  refr.not_transferred = dec("12.345");
  // 1000 + 12.35 stays well under 5000, so the red checked at the end can come only from the due
  // date.
  refr.limit = dec("5000");
  lib::ScriptedMessages shown;
  Clsd o(refr, shown, 3);
  o.today = [] { return kToday; };
  MapPage page = all_filled();
  o.update(7, page);
  EXPECT_EQ(refr.calls, (std::vector<std::string>{"ct1 7", "nt1 7"}));
  EXPECT_EQ(o.t_doc, dec("1500"));
  EXPECT_EQ(o.t_inca, dec("500"));
  EXPECT_EQ(o.t_sold, dec("1000"));
  // 12.345 rounded to two decimals; the same rounded value must go into the row, not the raw one.
  EXPECT_EQ(o.ntrsfrt, dec("12.35"));
  EXPECT_EQ(o.soldl, dec("5000"));
  ASSERT_EQ(refr.writes.size(), 1u);
  EXPECT_EQ(refr.writes[0].second, dec("12.35"));
  EXPECT_EQ(page.colors["tbssold"], kRed);  // five days overdue
}

TEST(Clsd, UpdateLeavesEverythingWhenTheAccountingDataCannotBeReached) {
  FakeRefr refr;
  refr.reachable = false;
  refr.rows[7] = {dec("1500"), dec("500"), dec("1000"), dec("0"), {}};
  lib::ScriptedMessages shown;
  Clsd o(refr, shown, 2);
  // A mark left in the object: the client's row holds 1000, so 42 survives only if update() stops
  // before reading it.
  o.t_sold = dec("42");
  MapPage page = all_filled();
  o.update(7, page);
  EXPECT_EQ(o.t_sold, dec("42"));
  EXPECT_TRUE(refr.writes.empty());
  EXPECT_TRUE(page.colors.empty());
}

TEST(Clsd, Rdntrs1AddsARowOnlyForAValueAndReportsARowInUse) {
  // A zero is skipped only when there is no row to hold it; an existing row is written even with
  // 0, so that an older value there is replaced.
  struct Case {
    const char* value;
    bool has_row;
    bool writes;
  } cases[] = {{"0", false, false}, {"0", true, true}, {"3.1", false, true}};
  for (const Case& c : cases) {
    FakeRefr refr;
    if (c.has_row) refr.rows[9] = {};
    refr.not_transferred = dec(c.value);
    lib::ScriptedMessages shown;
    Clsd o(refr, shown, 2);
    o.rdntrs1(9);
    EXPECT_EQ(refr.writes.size(), c.writes ? 1u : 0u) << c.value << c.has_row;
    EXPECT_EQ(o.gatherr, 0);
  }
  FakeRefr refr;
  refr.not_transferred = dec("5");
  // From here the row is held by another user, with a value other than 0 so that the write is
  // really tried.
  refr.write_error = rt::Error(rt::err::kLockFailed, "in use");
  lib::ScriptedMessages shown;
  Clsd o(refr, shown, 2);
  o.rdntrs1(9);
  EXPECT_EQ(o.gatherr, rt::err::kLockFailed);
  // The figure in memory is kept although it could not be stored.
  EXPECT_EQ(o.ntrsfrt, dec("5"));
  ASSERT_EQ(shown.shown().size(), 1u);
  EXPECT_EQ(shown.shown()[0].title, "SC ALFA SRL este folosit!");
  // Two line ends, as the message is given in three pieces.
  EXPECT_EQ(std::count(shown.shown()[0].text.begin(), shown.shown()[0].text.end(), '\n'), 2);
  o.rdntrs1(9);  // still held: still reported
  EXPECT_EQ(o.gatherr, rt::err::kLockFailed);
  refr.write_error.reset();
  // With the row free again, the same object clears the error left by the two calls before.
  o.rdntrs1(9);
  EXPECT_EQ(o.gatherr, 0);
}

}  // namespace
}  // namespace output
