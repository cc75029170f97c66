/*
 * Runs Duplicate against document tables built in a temporary directory and checks what a run
 * leaves behind: headers, lines, the last number, the station's mark and the current document. A
 * test fills a chain key, passes it with a supplier number to run(), and reads the tables back
 * through live(), which skips deleted rows. The answer has two layers: an error, or an optional
 * number that stays empty when nothing was copied. The fixture's session, state and status are
 * shared by the cases of the refusal table, so a case that changes them must put them back.
 */
#include "flows/duplicate.h"

#include <gtest/gtest.h>

#include "flows/local_chain.h"
#include "flows/test_flow_host.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"

namespace flows {
namespace {

// A firm with supplier offer fc/OF 8 (supplier 5, its own chain, two lines), its order fc/CD 3
// (supplier 4) and an offer 10 without lines; the kind's last offer number 10.
class DuplicateTest : public ::testing::Test {
 protected:
  // A fatal assertion in a helper returns only from that helper, so the table helpers are wrapped
  // to stop SetUp as well. The document to copy is chosen through state_.doc.
  void SetUp() override {
    dpath_ = dir_.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(trans::test::make_document_tables(dpath_));
    ASSERT_NO_FATAL_FAILURE(trans::test::open_document_tables(session_, dpath_));
    // The last number equals the highest offer header, 10, so a copy is expected to become 11.
    trans::test::kind_row(session_, "fc", "OF", " ", 0, 0, 10);
    header("fc", "OF", 8, 5);
    header("fc", "CD", 3, 4);
    header("fc", "OF", 10, 5);
    line(8, 1, 20, "2.5");
    line(8, 2, 30, "1");
    ASSERT_TRUE(status_.ini(dpath_));
    state_.doc.fetr = "fc";
    state_.doc.fldo = "OF";
    state_.doc.nrdo = 8;
  }
  // Each header, offer 8 included, is linked to fc/OF 8 through ft, fd and nd. That makes 8 the
  // head of one chain with CD 3 and OF 10, whose suppliers are 5 and 4.
  void header(const char* ft, const char* fd, int nrdo, int surs) {
    ASSERT_TRUE(
        session_.insert_into("fisdoc", {{"fetr", rt::Value::character(ft)},
                                        {"fldo", rt::Value::character(fd)},
                                        {"nrdo", rt::Value::numeric(nrdo)},
                                        {"data", rt::Value::date(*rt::Date::from_ymd(2027, 1, 4))},
                                        {"surs", rt::Value::numeric(surs)},
                                        {"nota", rt::Value::character("termen 10 zile")},
                                        {"ft", rt::Value::character("fc")},
                                        {"fd", rt::Value::character("OF")},
                                        {"nd", rt::Value::numeric(8)}}));
  }
  void line(int nrdo, int no, int artnr, const char* cant) {
    ASSERT_TRUE(
        session_.insert_into("tran", {{"fetr", rt::Value::character("fc")},
                                      {"fldo", rt::Value::character("OF")},
                                      {"nrdo", rt::Value::numeric(nrdo)},
                                      {"no", rt::Value::numeric(no)},
                                      {"artnr", rt::Value::numeric(artnr)},
                                      {"cant", rt::Value::numeric(*rt::Decimal::parse(cant))}}));
  }
  // Filters by number alone, not by kind or form; this is enough while the fixture's numbers 3, 8,
  // 10 and 11 stay distinct. With nrdo 0 the number is not looked at, so tables without that
  // column can be read too.
  std::vector<std::map<std::string, rt::Value>> live(const char* alias, int nrdo = 0) {
    std::vector<std::map<std::string, rt::Value>> out;
    for (auto& r : trans::test::rows(session_, alias))
      if (!r["*deleted"].logical() && (nrdo == 0 || r["nrdo"].number() == rt::Decimal(nrdo)))
        out.push_back(r);
    return out;
  }
  // Relies on the single kind row SetUp inserts: the first live row is taken without checking that
  // there is one.
  rt::Decimal last_number() { return live("fetr")[0]["trmx"].number(); }
  // Reads the status again on each call, so a mark written by the other station shows up too.
  // EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a value.
  std::string mark() {
    EXPECT_TRUE(status_.read(dpath_));
    return status_.last().stare;
  }
  Dflow chain_key() {
    Dflow key(2, chain_);
    EXPECT_TRUE(*key.fill1(Link{"fc", "OF", 8}.key()));
    return key;
  }

  // Members are built in declaration order and destroyed in reverse: numbering_, status_ and
  // chain_ take the session, messages or state and must stay below them, and the directory
  // outlives the session that opened tables in it.
  tst::TempDir dir_;
  std::string dpath_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  trans::State state_;
  trans::Numbering numbering_{session_, messages_, state_};
  data::NetworkStatus status_{session_, messages_, data::StationId{"PC1#ana", 0}};
  LocalChain chain_{session_};
  test::RecordingHost host_;
};

// Supplier 6 is new to the chain, which holds 5 and 4, so the run is accepted; of the header
// fields checked here only the number and the supplier differ from the offer's.
TEST_F(DuplicateTest, TheCopyHasTheNextNumberTheSupplierTheLinesAndTheLink) {
  Dflow key = chain_key();
  Duplicate d(session_, messages_, state_, numbering_, &status_, dpath_);
  auto copy = d.run(key, 6, host_);
  ASSERT_TRUE(copy) << copy.error().message;
  ASSERT_EQ(*copy, std::optional<int64_t>(11)) << ::testing::PrintToString(messages_.texts("ww"));
  auto h = live("fisdoc", 11);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0]["surs"].number(), rt::Decimal(6));
  EXPECT_EQ(h[0]["data"].date(), *rt::Date::from_ymd(2027, 1, 4));
  EXPECT_EQ(lib::trimmed(h[0]["nota"].text()), "termen 10 zile");
  EXPECT_EQ(h[0]["ft"].text(), "fc");
  EXPECT_EQ(h[0]["fd"].text(), "OF");
  EXPECT_EQ(h[0]["nd"].number(), rt::Decimal(8));
  auto l = live("tran", 11);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0]["artnr"].number(), rt::Decimal(20));
  EXPECT_EQ(l[0]["cant"].number(), *rt::Decimal::parse("2.5"));
  EXPECT_EQ(l[1]["artnr"].number(), rt::Decimal(30));
  EXPECT_EQ(live("tran", 8).size(), 2u) << "the offer keeps its lines";
  EXPECT_EQ(last_number(), rt::Decimal(11));
  EXPECT_EQ(host_.opened, (std::vector<std::string>{"OF 11"}));
  EXPECT_EQ(messages_.texts("ww").back(), Duplicate::kDone);
  EXPECT_EQ(mark(), "");
  // The copy took number 11, yet the current document must still be the offer the run started
  // from.
  EXPECT_EQ(state_.doc.nrdo, rt::Decimal(8));
}

TEST_F(DuplicateTest, AnOfferOutsideAnyChainBecomesTheKeyOfTheChainOfItsCopy) {
  rt::WorkArea* f = session_.area("fisdoc");
  // Record 1 is the header of offer 8, the first one SetUp inserts; a change in that order would
  // blank another document's link.
  ASSERT_TRUE(f->go(1));
  ASSERT_TRUE(f->replace({{"ft", rt::Value::character("")},
                          {"fd", rt::Value::character("")},
                          {"nd", rt::Value::numeric(0)}}));
  Dflow key(2, chain_);
  ASSERT_TRUE(key.chkfirstkey(8));
  Duplicate d(session_, messages_, state_, numbering_, &status_, dpath_);
  auto copy = d.run(key, 6, host_);
  ASSERT_TRUE(copy) << copy.error().message;
  ASSERT_EQ(*copy, std::optional<int64_t>(11));
  // The offer's own link was blanked above, so the run has to write it into the source as well as
  // into the copy.
  for (int nrdo : {8, 11}) {
    auto h = live("fisdoc", nrdo);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0]["ft"].text(), "fc") << nrdo;
    EXPECT_EQ(h[0]["fd"].text(), "OF") << nrdo;
    EXPECT_EQ(h[0]["nd"].number(), rt::Decimal(8)) << nrdo;
  }
  // A fresh key filled from the copy's side shows that the link is in the tables and not just in
  // the key used for the run.
  Dflow again(2, chain_);
  ASSERT_TRUE(*again.fill1(Link{"fc", "OF", 11}.key()));
  // The copy's chain is its offer's: 8, the copy, and the fixture's CD 3 and OF 10 linked to 8.
  EXPECT_EQ(again.a.size(), 4u) << "the copy and its offer are one chain";
}

TEST_F(DuplicateTest, RefusalsCopyNothingAndLeaveTheLastNumber) {
  rt::Session other;
  data::NetworkStatus other_status(other, messages_, data::StationId{"PC2#ion", 0});
  // One refusal: arrange sets it up, undo restores the shared fixture, fault makes a step fail
  // when set, and said lists the last "ww" messages expected.
  struct Case {
    const char* what;
    int64_t surs;
    std::function<void(lib::ScriptedMessages&)> arrange;
    std::function<void()> undo;
    std::function<rt::Status(std::string_view)> fault;
    std::vector<std::string> said;
  };
  const auto none = [] {};
  const auto nothing = [](lib::ScriptedMessages&) {};
  // The step name is kept as a view, so pass literals or strings that outlive the case. Other
  // steps get ok and the run goes on.
  const auto fail_at = [](std::string_view at) -> std::function<rt::Status(std::string_view)> {
    return [at](std::string_view step) -> rt::Status {
      if (step == at) return rt::Error(rt::err::kFileInUse, "tabela ocupata");
      return rt::Status::ok();
    };
  };
  // Supplier 4 belongs to CD 3, not to the offer itself, so the check must cover the whole chain.
  // For offer 10 the key still comes from 8; only state_.doc changes.
  const Case cases[] = {
      {"no supplier chosen", 0, nothing, none, {}, {"Nu s-au adaugat date.."}},
      {"a supplier of the chain",
       4,
       nothing,
       none,
       {},
       {"Furnizor deja exista", "Nu s-au adaugat date.."}},
      {"another station's mark",
       6,
       [&](lib::ScriptedMessages&) {
         ASSERT_TRUE(other_status.write(dpath_, "IESIRE.AUTOMATA"));
         // The clerk stops waiting for the other station (the status asks through its own).
         messages_.press(lib::kKeyEnd);
         messages_.answer(lib::kNuda_Nu);
       },
       [&] { ASSERT_TRUE(other_status.write(dpath_, "")); },
       {},
       {"Nu s-au adaugat date.."}},
      {"an offer without lines",
       6,
       [&](lib::ScriptedMessages&) { state_.doc.nrdo = 10; },
       [&] { state_.doc.nrdo = 8; },
       {},
       {"Nu s-au adaugat date.."}},
      {"a failure after the header",
       6,
       nothing,
       none,
       fail_at("header"),
       {"Nu s-au adaugat date.."}},
      {"a failure after a line", 6, nothing, none, fail_at("line"), {"Nu s-au adaugat date.."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lib::ScriptedMessages messages;
    Dflow key = chain_key();
    Duplicate d(session_, messages, state_, numbering_, &status_, dpath_);
    d.fault = c.fault;
    c.arrange(messages);
    // Taken after arrange and compared with the value read before undo: in the case of offer 10
    // both are 10, while after undo the number is 8 again.
    const rt::Decimal entered = state_.doc.nrdo;
    auto copy = d.run(key, c.surs, host_);
    const rt::Decimal after = state_.doc.nrdo;
    // Has to run before the checks: mark() would otherwise still read the other station's mark.
    c.undo();
    ASSERT_TRUE(copy) << copy.error().message;
    EXPECT_FALSE(*copy);
    const std::vector<std::string> ww = messages.texts("ww");
    ASSERT_GE(ww.size(), c.said.size());
    // Only the tail is compared, so messages shown earlier in the run do not matter.
    EXPECT_EQ(std::vector<std::string>(ww.end() - static_cast<long>(c.said.size()), ww.end()),
              c.said);
    // Counted over all numbers, so a copy left under an unexpected number is noticed too.
    EXPECT_EQ(live("fisdoc").size(), 3u) << "no copy of the header";
    EXPECT_EQ(live("tran").size(), 2u) << "no copy of a line";
    EXPECT_EQ(last_number(), rt::Decimal(10));
    EXPECT_EQ(mark(), "");
    EXPECT_TRUE(host_.opened.empty());
    EXPECT_EQ(after, entered);
  }
}

}  // namespace
}  // namespace flows
