// A printed buffer-warehouse sale re-booked as a hand-over into its buffer place, on local
// tables: the header's new key, link, places and notes, the lines with it, the stock as the
// lines imply it, the mark held elsewhere and the documents it leaves alone.
#include "printing/document_changes/totampon.h"

#include <gtest/gtest.h>

#include "printing/document_changes/test_print_firm.h"
#include "transactions/document/kinds.h"

namespace printing {
namespace {

using rt::Value;

// Each test starts with an open sale, FA 7, that meets all conditions of the rule, and an older
// hand-over, BF 4, that must stay as it is. A test then breaks one condition, or blocks one
// resource, and looks at what changed.
class TotamponTest : public test::PrintFirm {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::PrintFirm::SetUp());
    const auto p = trans::test::document_profile();
    ASSERT_TRUE(sql::create_local_table(session, sql::test::table("lopae"), p,
                                        sql::test::macros_for(p), dpath));
    rt::UseOptions o;
    o.alias = "lopae";
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    ASSERT_TRUE(session.use(dpath + sql::local_file_name(sql::test::table("lopae")), o));
    // Range type B leads to place 60. Place 50 has another code and place 70 a blank one, so a
    // lookup that ignored the code could land on the wrong place.
    for (auto [lp, code] : {std::pair{50, "A"}, {60, "B"}, {70, " "}}) {
      ASSERT_TRUE(session.insert_into(
          "lopae", {{"lp", Value::numeric(lp)}, {"tampon", Value::character(code)}}));
    }
    test::kind_row(session, "va", "FA", " ", 1, 999, 7);
    // The last hand-over number is 4, matching the BF 4 added below, so the re-booked sale must
    // become BF 5.
    test::kind_row(session, "to", "BF", " ", 1, 999, 4);
    add_document("to", "BF", 4, 1);
    // The sale is added last so that its header is the current row, which the replace below
    // changes. Its two lines and the one of BF 4 make the three lines behind the stock of -6.
    add_document("va", "FA", 7, 2);
    ASSERT_TRUE(
        session.area("fisdoc")->replace({{"tampon", Value::logical(true)},
                                         {"vali", Value::logical(true)},
                                         {"valii", Value::logical(true)},
                                         {"tipd", Value::character("B")},
                                         {"flpl", Value::character("CH")},
                                         {"nrpl", Value::numeric(33)},
                                         {"data", Value::date(*rt::Date::from_dtos("20261205"))}}));
    // The stock the three lines took from article 10 at place 1.
    ASSERT_TRUE(session.insert_into("stoc", {{"artnr", Value::numeric(10)},
                                             {"tl", Value::character("  ")},
                                             {"lp", Value::numeric(1)},
                                             {"prun", Value::numeric(2)},
                                             {"stoc", Value::numeric(-6)}}));
    ASSERT_TRUE(status.ini(dpath));
    // The sale is opened after its stored flags and fields are set, so that the document in entry
    // and the table agree. The beneficiary is then set in the entry state by hand, since the note
    // ends with it.
    open_document("va", "FA", 7);
    state.doc.bene = "CLIENT SRL";
    settings.hastampon = true;
  }
  // Reports the differences itself and also returns the outcome, so that a test can stop on it
  // with ASSERT or go on with EXPECT.
  bool stock_as_lines_imply() {
    auto d = trans::test::stock_differences(session, trans::test::lot_layout(), trans::fttip);
    EXPECT_TRUE(d.empty()) << ::testing::PrintToString(d);
    return d.empty();
  }

  data::NetworkStatus status{session, messages, data::StationId{"PC1#ana", 0}};
  TamponSettings settings;
};

TEST_F(TotamponTest, TheSaleBecomesAHandOverIntoItsBufferPlaceWithItsLines) {
  // Checked before the change as well, otherwise a wrong starting stock could be taken for an
  // effect of the re-booking.
  ASSERT_TRUE(stock_as_lines_imply());
  Totampon t(env, numbering, status, settings);
  auto r = t();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r) << ::testing::PrintToString(messages.texts("ww"));
  // Still two headers: the sale's own row got the new key, and no hand-over was added beside it.
  EXPECT_EQ(live_headers(), (std::vector<std::string>{"to BF 4", "to BF 5"}));
  EXPECT_EQ(live_lines(), (std::vector<std::string>{"to BF 4/1", "to BF 5/1", "to BF 5/2"}));
  struct Field {
    const char* name;
    const char* value;
  } fields[] = {{"ft", "va"},
                {"fd", "FA"},
                {"nd", "7"},
                {"surs", "7"},
                {"dest", "60"},
                {"td", "  "},
                {"notam", "NOTA VECHE"},
                {"nota", "CF. FA 7 CH 33/05.12.2026 CLIENT SRL"}};
  for (const Field& f : fields) {
    // Both sides are trimmed because character fields come back padded to their width.
    EXPECT_EQ(test::trimmed(header_field("to", "BF", 5, f.name)), test::trimmed(f.value)) << f.name;
  }
  EXPECT_TRUE(stock_as_lines_imply());
  EXPECT_EQ(state.doc.fetr, "to");
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(5));
  // The mark is released.
  ASSERT_TRUE(status.read(dpath));
  EXPECT_EQ(status.last().stare, "");
}

// Calls the static note function on a document built in memory, so the stored sale plays no part.
TEST_F(TotamponTest, TheNoteNamesThePaymentOnlyWhenThereIsOne) {
  trans::Document d;
  d.fldo = "FA";
  d.nrdo = 12;
  d.data = *rt::Date::from_dtos("20270103");
  d.bene = "ALFA  ";
  const rt::Settings s;
  struct Case {
    const char* flpl;
    int nrpl;
    // NA and a blank form both leave the payment out: FA 12 with NA gives "CF. FA 12/", while CH 4
    // gives "CF. FA 12 CH 4/". The date is written day first, and the trailing blanks of "ALFA  "
    // are dropped.
    const char* expected;
  } cases[] = {{"CH", 4, "CF. FA 12 CH 4/03.01.2027 ALFA"},
               {"OP", 77, "CF. FA 12 OP 77/03.01.2027 ALFA"},
               {"NA", 0, "CF. FA 12/03.01.2027 ALFA"},
               {"", 0, "CF. FA 12/03.01.2027 ALFA"}};
  for (const Case& c : cases) {
    d.flpl = c.flpl;
    d.nrpl = c.nrpl;
    EXPECT_EQ(Totampon::nota(d, s), c.expected) << c.flpl;
  }
}

TEST_F(TotamponTest, AMarkHeldElsewhereChangesNothing) {
  rt::Session other_session;
  lib::ScriptedMessages other_messages;
  data::NetworkStatus other(other_session, other_messages, data::StationId{"PC2#ion", 0});
  ASSERT_TRUE(other.write(dpath, "ARHIVARE"));
  const auto headers = all_rows("fisdoc");
  const auto lines = all_rows("tran");
  // The key and the answer are queued before the call, because the wait for the mark happens
  // inside it.
  messages.press(lib::kKeyEnd);
  messages.answer(lib::kNuda_Nu);  // do not wait for it
  Totampon t(env, numbering, status, settings);
  auto r = t();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_FALSE(*r);
  EXPECT_EQ(all_rows("fisdoc"), headers);
  EXPECT_EQ(all_rows("tran"), lines);
  EXPECT_EQ(state.doc.fetr, "va");
  // A station that failed to take the mark must not clear it on the way out, so the other
  // station's text is still there.
  ASSERT_TRUE(other.read(dpath));
  EXPECT_EQ(other.last().stare, "ARHIVARE");
}

TEST_F(TotamponTest, ALineHeldByAnotherStationLeavesTheSaleAsItWas) {
  const auto headers = all_rows("fisdoc");
  const auto lines = all_rows("tran");
  {
    // The other station lives in this block so that its lock is gone before the tables are
    // compared. It holds the second line, so a change that had already reached the header or the
    // first line would show.
    test::OtherStation other(dpath);
    ASSERT_TRUE(other.lock_line("va", "FA", 7, 2));
    Totampon t(env, numbering, status, settings);
    auto r = t();
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_FALSE(*r);
  }
  EXPECT_EQ(all_rows("fisdoc"), headers);
  EXPECT_EQ(all_rows("tran"), lines);
  EXPECT_TRUE(stock_as_lines_imply());
  EXPECT_EQ(state.doc.fetr, "va");
  ASSERT_TRUE(status.read(dpath));
  EXPECT_EQ(status.last().stare, "");
}

// In each case a single condition fails while the others hold, so a check missing from the rule
// shows up under its own name.
TEST_F(TotamponTest, DocumentsOutsideTheRuleAreLeftAlone) {
  struct Case {
    const char* what;
    const char* field;  // a header flag cleared, or none
    bool proforma, buffer_session, hastampon;
  } cases[] = {
      {"not buffered", "tampon", false, false, true},
      {"not validated", "vali", false, false, true},
      {"not validated twice", "valii", false, false, true},
      {"proforma", nullptr, true, false, true},
      {"buffer session", nullptr, false, true, true},
      {"no buffer warehouses", nullptr, false, false, false},
  };
  const auto headers = all_rows("fisdoc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.field) {
      ASSERT_TRUE(session.area("fisdoc")->replace({{c.field, Value::logical(false)}}));
    }
    TamponSettings s = settings;
    s.proforma = c.proforma;
    s.buffer_session = c.buffer_session;
    s.hastampon = c.hastampon;
    Totampon t(env, numbering, status, s);
    auto r = t();
    ASSERT_TRUE(r) << r.error().message;
    // True here means there was nothing to do, unlike the false of a refusal or a failed change.
    EXPECT_TRUE(*r);
    EXPECT_EQ(live_headers(), (std::vector<std::string>{"to BF 4", "va FA 7"}));
    if (c.field) {
      // The flag is set again so that the next case starts from a sale that meets the rule.
      ASSERT_TRUE(session.area("fisdoc")->replace({{c.field, Value::logical(true)}}));
    }
  }
  EXPECT_EQ(all_rows("fisdoc"), headers);
}

// The places have the codes A, B and blank, so range type C finds none.
TEST_F(TotamponTest, ARangeWithoutABufferPlaceIsRefusedWithNothingChanged) {
  ASSERT_TRUE(session.area("fisdoc")->replace({{"tipd", Value::character("C")}}));
  const auto headers = all_rows("fisdoc");
  Totampon t(env, numbering, status, settings);
  auto r = t();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_FALSE(*r);
  // The first 47 characters end exactly with the range letter, so the rest of the message may
  // vary.
  EXPECT_EQ(messages.texts("ww").back().substr(0, 47),
            "Nu exista loc de pastrare tampon pentru plaja C");
  EXPECT_EQ(all_rows("fisdoc"), headers);
  ASSERT_TRUE(status.read(dpath));
  EXPECT_EQ(status.last().stare, "");
}

}  // namespace
}  // namespace printing
