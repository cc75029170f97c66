#include "flows/fccompar/comparison.h"

#include <gtest/gtest.h>

#include "flows/fccompar/supplier_windows.h"
#include "flows/fccompar/test_comparison_chain.h"
#include "flows/local_chain.h"

namespace flows::fccompar {
namespace {

using test::ComparisonChain;

TEST(ComparisonMarks, TheNoteBlockRoundTrip) {
  const std::map<int64_t, std::set<std::string>> two = {{7, {"furn2_c", "furni_c"}},
                                                        {12, {"abc_c"}}};
  const std::string block =
      "cgrid.begin\r\n~7~,~furn2_c~,~furni_c~\r\n~12~,~abc_c~\r\ncgrid.end\r\n";
  struct Case {
    const char* what;
    std::string note;
    std::map<int64_t, std::set<std::string>> marks;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"appended to a note without a block", "livrare urgenta\r\n", two,
       "livrare urgenta\r\n" + block},
      {"replaces the block between its neighbours",
       "sus\r\ncgrid.begin\r\n~3~,~x_c~\r\ncgrid.end\r\njos", two, "sus\r\n" + block + "jos"},
      {"removed when nothing is marked", "sus\r\n" + block + "jos", {}, "sus\r\njos"},
      {"an empty note stays empty", "", {}, ""},
  };
  for (const Case& c : cases) {
    const std::string w = write_marks(c.note, c.marks);
    EXPECT_EQ(w, c.written) << c.what;
    EXPECT_EQ(read_marks(w), c.marks) << c.what;
  }
}

TEST_F(ComparisonChain, RowsInLeiAndTheCheapestSupplierTakesTheWholeQuantity) {
  Comparison c(session_, messages_, nullptr, dir_.path().string() + "/");
  ASSERT_TRUE(load(c));
  ASSERT_EQ(c.suppliers().size(), 2u);
  // The two names share five letters: the second gets a column of its own.
  EXPECT_EQ(c.suppliers()[0].prefix, "furni");
  EXPECT_EQ(c.suppliers()[1].prefix, "furn2");
  ASSERT_EQ(c.rows().size(), 2u);
  const Row& surub = c.rows()[0];
  EXPECT_EQ(surub.dema, "Surub M6");
  EXPECT_EQ(surub.cells[0].currency, "EUR");
  EXPECT_EQ(surub.cells[0].lei.to_string(5), "7.46550");  // 1.5 x 4.977
  EXPECT_EQ(surub.cells[1].lei.to_string(5), "6.88000");  // 1.6 x 4.3
  EXPECT_EQ(surub.cells[1].quantity.to_string(0), "10");
  EXPECT_EQ(surub.cells[0].quantity.to_string(0), "0");
  // 2.5 on the offer being entered becomes 3; 0.2 EUR (0.9954) is below 0.3 USD (1.29).
  const Row& piulita = c.rows()[1];
  EXPECT_EQ(piulita.cant.to_string(0), "3");
  EXPECT_EQ(piulita.cells[0].quantity.to_string(0), "3");
  EXPECT_EQ(piulita.tcant.to_string(0), "3");
  // A marked cell keeps what is typed; the rest goes to the cheapest unmarked supplier.
  c.toggle_mark(0, 0);
  c.set_quantity(0, 0, rt::Decimal(4));
  EXPECT_EQ(c.rows()[0].cells[0].quantity.to_string(0), "4");
  EXPECT_EQ(c.rows()[0].cells[1].quantity.to_string(0), "6");
  // A currency changed: the price in lei follows it and the row is distributed afresh.
  c.set_currency(1, 0, "usd");
  EXPECT_EQ(c.rows()[1].cells[0].lei.to_string(5), "0.86000");
  EXPECT_EQ(c.rows()[1].cells[0].quantity.to_string(0), "3");
}

TEST_F(ComparisonChain, SavingTwiceMakesOneOrderPerSupplierThenOnlyUpdates) {
  Comparison c(session_, messages_, nullptr, dir_.path().string() + "/");
  ASSERT_TRUE(load(c));
  c.set_price(0, 0, *rt::Decimal::parse("1.2"));  // Unu now cheaper for Surub: 5.9724 lei
  ASSERT_TRUE(c.save());
  EXPECT_EQ(lines("OF"),
            (std::vector<std::string>{"1 1 10 1.20", "1 2 4 0.20", "2 1 10 1.60", "2 2 3 0.30"}));
  // Unu takes both articles: one order, the offer's header copied with its supplier.
  EXPECT_EQ(heads("CD"), (std::vector<std::string>{"1 1"}));
  EXPECT_EQ(lines("CD"), (std::vector<std::string>{"1 1 10 1.20", "1 2 3 0.20"}));
  EXPECT_EQ(status_lines().back(), "S-a creat CD 1");
  ASSERT_TRUE(c.suppliers()[0].order.has_value());
  // The second save finds the order: Piulita moved to Doi by a mark on Unu's cell at 0.
  c.toggle_mark(1, 0);
  c.set_quantity(1, 0, rt::Decimal(0));
  EXPECT_EQ(c.rows()[1].cells[1].quantity.to_string(0), "3");
  messages_.clear();
  ASSERT_TRUE(c.save());
  EXPECT_EQ(heads("CD"), (std::vector<std::string>{"1 1", "2 2"}));
  EXPECT_EQ(lines("CD"), (std::vector<std::string>{"1 1 10 1.20", "2 2 3 0.30"}));
  // The marks go into the key document's note, offer 1's header.
  ASSERT_TRUE(c.store_marks());
  rt::WorkArea* f = session_.area("fisdoc");
  ASSERT_TRUE(f->go(1));
  EXPECT_EQ(f->value("notai")->text(), "cgrid.begin\r\n~2~,~furni_c~\r\ncgrid.end\r\n");
}

TEST_F(ComparisonChain, AnOrderWhoseQuantitiesAllBecomeZeroLosesItsLinesAndHeader) {
  Comparison c(session_, messages_, nullptr, dir_.path().string() + "/");
  ASSERT_TRUE(load(c));
  c.set_price(0, 0, *rt::Decimal::parse("1.2"));
  ASSERT_TRUE(c.save());
  ASSERT_EQ(heads("CD"), (std::vector<std::string>{"1 1"}));
  // Both of Unu's cells marked at 0: Doi takes everything.
  c.toggle_mark(0, 0);
  c.toggle_mark(1, 0);
  c.set_quantity(0, 0, rt::Decimal(0));
  c.set_quantity(1, 0, rt::Decimal(0));
  messages_.clear();
  ASSERT_TRUE(c.save());
  EXPECT_EQ(heads("CD"), (std::vector<std::string>{"2 2"}));
  EXPECT_EQ(lines("CD"), (std::vector<std::string>{"2 1 10 1.60", "2 2 3 0.30"}));
  const auto shown = status_lines();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "fcCD      1 sters din fisdoc"), shown.end())
      << ::testing::PrintToString(shown);
}

TEST_F(ComparisonChain, AnOrderIsWrittenWholeOrNotAtAll) {
  Comparison c(session_, messages_, nullptr, dir_.path().string() + "/");
  ASSERT_TRUE(load(c));
  c.set_price(0, 0, *rt::Decimal::parse("1.2"));
  c.fault = [](std::string_view step) {
    return step == "line" ? rt::Status(rt::Error(1, "disc plin")) : rt::Status::ok();
  };
  ASSERT_TRUE(c.save());
  EXPECT_TRUE(heads("CD").empty());
  EXPECT_TRUE(lines("CD").empty());
  EXPECT_FALSE(c.suppliers()[0].order.has_value()) << "the window holds no order not written";
  EXPECT_EQ(status_lines().back(), "Nu s-au adaugat date..");
  // The last number stays: the next order takes number 1.
  c.fault = {};
  ASSERT_TRUE(c.save());
  EXPECT_EQ(heads("CD"), (std::vector<std::string>{"1 1"}));
}

TEST_F(ComparisonChain, AMarkHeldByAnotherStationRefusesTheNewOrderAndTheOtherStepsRun) {
  const std::string dpath = dir_.path().string() + "/";
  data::NetworkStatus status(session_, messages_, data::StationId{"PC1#ana", 0});
  ASSERT_TRUE(status.ini(dpath));
  rt::Session other;
  data::NetworkStatus other_status(other, messages_, data::StationId{"PC2#ion", 0});
  ASSERT_TRUE(other_status.write(dpath, "IESIRE.AUTOMATA"));
  // The clerk stops waiting for the other station.
  messages_.press(lib::kKeyEnd);
  messages_.answer(lib::kNuda_Nu);
  Comparison c(session_, messages_, &status, dpath);
  ASSERT_TRUE(load(c));
  c.set_price(0, 0, *rt::Decimal::parse("1.2"));
  ASSERT_TRUE(c.save());
  EXPECT_TRUE(heads("CD").empty());
  EXPECT_EQ(status_lines().back(), "Nu s-au adaugat date..");
  EXPECT_EQ(lines("OF")[0], "1 1 10 1.20") << "the offers are still updated";
  EXPECT_FALSE(c.suppliers()[0].order.has_value());

  ASSERT_TRUE(other_status.write(dpath, ""));
  ASSERT_TRUE(c.save());
  EXPECT_EQ(heads("CD"), (std::vector<std::string>{"1 1"}));
  ASSERT_TRUE(status.read(dpath));
  EXPECT_EQ(status.last().stare, "") << "the mark is released";
}

// The window as a user leaves it: one mark toggled, then "Ok" or "Renunta".
class ScriptedWindow : public ComparisonWindow {
 public:
  explicit ScriptedWindow(bool ok) : ok_(ok) {}
  bool show(Comparison& c) override {
    // The mark a cancelled window kept is read back from the note when the window opens again.
    if (!c.rows()[1].cells[0].marked) c.toggle_mark(1, 0);
    c.set_quantity(1, 0, rt::Decimal(1));
    return ok_;
  }

 private:
  bool ok_;
};

TEST_F(ComparisonChain, CompareFromThePageSavesOnOkAndKeepsTheMarksEitherWay) {
  for (bool ok : {false, true}) {
    LocalChain source(session_);
    Dflow key(2, source);
    key.key = Link{"fc", "OF", 1}.key();
    ScriptedWindow window(ok);
    SupplierWindows windows(session_, messages_, &window, nullptr, dir_.path().string() + "/");
    messages_.clear();
    windows.compara(key, {"fc", "OF", 2});
    rt::WorkArea* f = session_.area("fisdoc");
    ASSERT_TRUE(f->go(1));
    auto note = f->scatter({"notai"}, true);
    ASSERT_TRUE(note);
    ASSERT_EQ(note->size(), 1u);
    EXPECT_EQ((*note)[0].second.text(), "cgrid.begin\r\n~2~,~furni_c~\r\ncgrid.end\r\n") << ok;
    if (!ok) {
      EXPECT_TRUE(heads("CD").empty()) << "a cancelled window writes nothing";
      EXPECT_EQ(status_lines().back(), "Nu s-au inregistrat date");
    } else {
      EXPECT_EQ(lines("CD"), (std::vector<std::string>{"1 2 1 0.20", "2 1 10 1.60", "2 2 2 0.30"}));
    }
  }
}

}  // namespace
}  // namespace flows::fccompar
