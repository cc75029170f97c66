/*
 * Runs the whole VAT edit on a small table made anew for each test, with lambdas in place of the
 * password prompt and the edit list. The results are checked in three places: the table read
 * again, the rates in memory and the recorded messages.
 */
#include "shell/settings/vat_rates_edit.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

class VatRatesEdit : public tst::TempDirTest {
 protected:
  void SetUp() override {
    path = file("tvaini.dbf");
    // A session apart from the member one; close_all() below releases the table, so the edit has
    // to open and close it by itself.
    rt::Session s;
    ASSERT_TRUE(s.create_table(path, {{"nume", 'C', 10}, {"valoare", 'N', 2}}));
    for (auto [n, v] : {std::pair{"ktva", 19}, std::pair{"ntva", 9}, std::pair{"ntva1", 19},
                        std::pair{"ktva0", 0}, std::pair{"ntva0", 5}, std::pair{"ktva3", 9}})
      ASSERT_TRUE(s.insert_into("tvaini", {{"nume", rt::Value::character(n)},
                                           {"valoare", rt::Value::numeric(rt::Decimal(v))}}));
    s.close_all();
    auto r = tvaini_read(session, path);
    ASSERT_TRUE(r) << r.error().message;
    rates = *r;
  }
  // The password hook reads granted when it is called, so a test can change the flag at any point
  // before the edit. Each operation asked for is recorded.
  VatEditHooks hooks(std::function<void(std::vector<VatRow>&)> edit) {
    return {[this](std::string_view op) {
              asked.emplace_back(op);
              return granted;
            },
            std::move(edit)};
  }

  std::string path;
  rt::Session session;
  VatRates rates;
  lib::ScriptedMessages messages;
  std::vector<std::string> asked;
  bool granted = true;
};

TEST_F(VatRatesEdit, AChangedRateReachesTheTableTheVariableAndTheRateListsWithTwoMessages) {
  auto done = tvaini_edit(session, path, rates, hooks([](std::vector<VatRow>& rows) {
                            ASSERT_EQ(rows.size(), 6u);
                            // Rows come in table order, so index 2 is the third record inserted in
                            // SetUp().
                            EXPECT_EQ(rows[2].nume, "ntva1");
                            rows[2].valoare = 21;
                          }),
                          messages);
  ASSERT_TRUE(done) << done.error().message;
  EXPECT_TRUE(*done);
  EXPECT_EQ(asked, (std::vector<std::string>{"TVAINI"}));
  EXPECT_EQ(rates.get("ntva1"), rt::Decimal(21));
  EXPECT_EQ(rates.get("ktva"), rt::Decimal(19));
  // The list holds each rate once, in rising order and padded to two places. 21 joins it, and 19
  // stays because ktva still has it.
  EXPECT_EQ(rates.atva1, (std::vector<std::string>{" 0", " 5", " 9", "19", "21"}));
  const std::string key(lib::kPressAKey);
  EXPECT_EQ(messages.texts("ww"),
            (std::vector<std::string>{std::string(kVatChanged) + key,
                                      std::string(kVatAdjustReminder) + key}));
  auto again = tvaini_read(session, path);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->get("ntva1"), rt::Decimal(21));
  // The table was not open before the edit, so it must not be open after it.
  EXPECT_FALSE(session.used("tvaini"));
}

TEST_F(VatRatesEdit, AnUnchangedListShowsNothingAndARefusedPasswordShowsNoList) {
  auto same = tvaini_edit(session, path, rates, hooks([](std::vector<VatRow>&) {}), messages);
  ASSERT_TRUE(same);
  // True means the edit was carried through, not that a rate changed.
  EXPECT_TRUE(*same);
  EXPECT_TRUE(messages.shown().empty());

  granted = false;
  bool listed = false;
  auto refused = tvaini_edit(session, path, rates,
                             hooks([&](std::vector<VatRow>&) { listed = true; }), messages);
  ASSERT_TRUE(refused);
  EXPECT_FALSE(*refused);
  EXPECT_FALSE(listed);
}

// Row 0 gets a valid 5 ahead of the bad row 1, so a write made row by row would have stored it.
// The values 100 and -1 lie just outside the two ends of the range.
TEST_F(VatRatesEdit, ARateOutsideTwoDigitsIsRefusedNamingTheTableAndNothingIsWritten) {
  for (int bad : {100, -1}) {
    auto r = tvaini_edit(session, path, rates, hooks([bad](std::vector<VatRow>& rows) {
                           rows[0].valoare = 5;
                           rows[1].valoare = bad;
                         }),
                         messages);
    ASSERT_FALSE(r) << bad;
    EXPECT_NE(r.error().message.find("tvaini.dbf"), std::string::npos) << r.error().message;
  }
  auto kept = tvaini_read(session, path);
  ASSERT_TRUE(kept);
  // Still 19, not 5: the valid change was held back together with the bad one.
  EXPECT_EQ(kept->get("ktva"), rt::Decimal(19));
  EXPECT_EQ(rates.get("ktva"), rt::Decimal(19));
  EXPECT_TRUE(messages.shown().empty());
}

}  // namespace
}  // namespace shell
