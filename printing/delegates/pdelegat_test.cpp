// The delegates of a document's partner: the modes that read and write them, the lookup box's
// steps, a new delegate row, the delegate kind of a document and its re-reading.
#include "printing/delegates/pdelegat.h"

#include <gtest/gtest.h>

#include "printing/delegates/deletype.h"
#include "printing/delegates/lfv_pdelv.h"
#include "printing/document_changes/test_print_firm.h"

namespace printing {
namespace {

using rt::Value;

// Gives each test a `delegat` table of six rows, chosen so that kind, partner, selection and
// deletion mark each rule out some of them.
class PdelegatTest : public test::PrintFirm {
 protected:
  void SetUp() override {
    // A fatal assertion in the base SetUp() returns only from that function; the wrapper stops
    // this one too, before it uses the folder and session.
    ASSERT_NO_FATAL_FAILURE(test::PrintFirm::SetUp());
    const auto p = trans::test::document_profile();
    ASSERT_TRUE(sql::create_local_table(session, sql::test::table("DELEGAT"), p,
                                        sql::test::macros_for(p), dpath));
    rt::UseOptions o;
    o.alias = "delegat";
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    ASSERT_TRUE(session.use(dpath + sql::local_file_name(sql::test::table("DELEGAT")), o));
    struct Row {
      const char* tip;
      int codi;
      const char* ndel;
      const char* serb;
      bool sel, df;
    } rows[] = {
        {"c", 7, "POPESCU ION", "AB", false, false}, {"c", 7, "IONESCU DAN", "CD", true, false},
        {"c", 8, "ALT CLIENT", "EF", true, false},   {" ", 0, "SOFER FIRMA", "GH", true, false},
        {"c", 7, "STERS VASILE", "IJ", true, true},  {"l", 3, "MAGAZIONER", "KL", true, false},
    };
    for (const Row& r : rows) {
      ASSERT_TRUE(session.insert_into("delegat", {{"tip", Value::character(r.tip)},
                                                  {"codi", Value::numeric(r.codi)},
                                                  {"ndel", Value::character(r.ndel)},
                                                  {"serb", Value::character(r.serb)},
                                                  {"numb", Value::character("123")},
                                                  {"sel", Value::logical(r.sel)},
                                                  {"df", Value::logical(r.df)}}));
    }
  }
  std::string serb_of(const char* ndel) {
    for (auto& r : trans::test::rows(session, "delegat")) {
      if (test::trimmed(r["ndel"].text()) == ndel) return test::trimmed(r["serb"].text());
    }
    return "<none>";
  }
  // Uses the default alias "delegat", local behaviour and no commit step.
  Pdelegat delegates{session};
};

TEST_F(PdelegatTest, TheReadingModesFindTheRowsOfTheKindAndPartner) {
  // Where nothing is found, `read` repeats the name given before the call, which shows that a miss
  // leaves the data alone.
  struct Case {
    const char* mode;
    const char* kind;
    int codi;
    const char* ndel;  // the data's name before the call
    bool found;
    const char* read;  // the name read
  } cases[] = {
      {"rdc", "c", 7, "", true, "IONESCU DAN"},                // the selected one of client 7
      {"rdc", "c", 9, "", false, ""},                          // a client without delegates
      {"rdc", " ", 0, "", true, "SOFER FIRMA"},                // the firm's own
      {"rdc", "l", 3, "", true, "MAGAZIONER"},                 // a storage place's
      {"rdn", "c", 7, "popescu ion  ", true, "POPESCU ION"},   // by name, any case
      {"rdn", "c", 8, "POPESCU ION", false, "POPESCU ION"},    // another client's name
      {"rdn", "c", 7, "STERS VASILE", false, "STERS VASILE"},  // marked deleted
      {"xx", "c", 7, "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << " " << c.kind << " " << c.codi);
    Delegate d;
    d.ndel = c.ndel;
    // An unknown mode such as "xx" is also a successful call that answers false, so the result
    // must hold a value in every case.
    auto r = delegates(c.mode, c.kind, c.codi, d);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(*r, c.found);
    EXPECT_EQ(test::trimmed(d.ndel), test::trimmed(c.read));
    // `numb` is not set before the call, so "123" can only have come from the table.
    if (c.found) {
      EXPECT_EQ(test::trimmed(d.numb), "123");
    }
  }
}

TEST_F(PdelegatTest, WritingGoesToTheRowOfTheNameOnly) {
  Delegate d;
  // The name differs in case from the stored "POPESCU ION" and still leads to its row.
  d.ndel = "Popescu Ion";
  d.serb = "XY";
  d.numb = "999";
  auto r = delegates("wr", "c", 7, d);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(serb_of("POPESCU ION"), "XY");
  // The other delegate of client 7 keeps its "CD": the write reached one row, not the whole
  // partner.
  EXPECT_EQ(serb_of("IONESCU DAN"), "CD");
  // A name the partner has not: nothing written.
  d.ndel = "NOU NOUT";
  auto none = delegates("wr", "c", 7, d);
  ASSERT_TRUE(none) << none.error().message;
  EXPECT_FALSE(*none);
  EXPECT_EQ(serb_of("NOU NOUT"), "<none>");
  // The commit step runs after a write and its refusal is the answer.
  int commits = 0;
  // Refuses the first commit and accepts the second, so the same write answers false and then
  // true.
  delegates.set_commit([&] { return ++commits > 1; });
  d.ndel = "IONESCU DAN";
  auto refused = delegates("wr", "c", 7, d);
  ASSERT_TRUE(refused) << refused.error().message;
  EXPECT_FALSE(*refused);
  auto kept = delegates("wr", "c", 7, d);
  ASSERT_TRUE(kept) << kept.error().message;
  EXPECT_TRUE(*kept);
  EXPECT_EQ(commits, 2);
  // Six rows as at the start: "wr" changes rows and adds none, even for the unknown name.
  EXPECT_EQ(trans::test::rows(session, "delegat").size(), 6u);
}

TEST_F(PdelegatTest, TheLookupBoxListsSeeksAndTakesAndANewDelegateIsAdded) {
  auto listed = delegates.KBRI("c", 7);
  ASSERT_TRUE(listed) << listed.error().message;
  // Client 7 has three rows of kind "c", but the one marked deleted is not listed, which leaves
  // two.
  ASSERT_EQ(listed->size(), 2u);
  // Typed in lower case and matched at the start of the name only: "POPESCU ION" is listed first,
  // yet "IONESCU DAN" is the hit.
  auto hit = delegates.KBRS("c", 7, "ion");
  ASSERT_TRUE(hit) << hit.error().message;
  ASSERT_TRUE(*hit);
  EXPECT_EQ(test::trimmed((*hit)->ndel), "IONESCU DAN");
  Delegate data;
  Pdelegat::KBRE(**hit, data);
  EXPECT_EQ(test::trimmed(data.serb), "CD");

  // The typed name is stored on a local table, so "rdn" finds the new row by it straight away.
  ASSERT_TRUE(delegates.ins_dl("c", 7, "NOU NOUT"));
  Delegate n;
  n.ndel = "NOU NOUT";
  auto found = delegates("rdn", "c", 7, n);
  ASSERT_TRUE(found && *found);
  // The third argument switches to server behaviour on the same local table: the typed name is
  // dropped and the new row, last in the table, has a blank `ndel`.
  Pdelegat server_side{session, "delegat", true};
  ASSERT_TRUE(server_side.ins_dl("c", 8, "NUME TASTAT"));
  auto rows = trans::test::rows(session, "delegat");
  EXPECT_EQ(test::trimmed(rows.back()["ndel"].text()), "");
  EXPECT_TRUE(rows.back()["sel"].logical());
}

TEST_F(PdelegatTest, TheDelegateKindFollowsTheKindAndTheOwnDelegateChoice) {
  // For "va" and "vr" the own-delegate choice decides and the destination type is ignored. For the
  // other kinds it is the reverse: "to" with "e " stays "e" although `own` is true.
  struct Case {
    const char* kind;
    const char* td;
    bool own;
    const char* expected;
  } cases[] = {{"va", "c ", false, "c"}, {"va", "c ", true, " "},  {"vr", "  ", false, "c"},
               {"vr", "  ", true, " "},  {"to", "c ", false, "c"}, {"ts", "l ", false, "l"},
               {"to", "e ", true, "e"},  {"re", "  ", false, " "}};
  for (const Case& c : cases) {
    EXPECT_EQ(DELETYPE(c.kind, c.td, c.own), c.expected) << c.kind << " " << c.td << " " << c.own;
  }
}

TEST_F(PdelegatTest, TheOwnDelegateChoiceReadsTheDelegateAgain) {
  trans::Document doc;
  doc.fetr = "va";
  doc.ccod = 7;
  doc.dest = 7;
  Delegate data;
  int refreshed = 0;
  // Kind "va" without the own delegate gives "c", so the code is `ccod`, 7, and the selected row
  // is "IONESCU DAN".
  auto r = LFV_PDELV(delegates, doc, false, data, [&] { ++refreshed; });
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(test::trimmed(data.ndel), "IONESCU DAN");
  EXPECT_EQ(doc.tdel, "c");
  // The same document now gives the blank kind and code 0, so the firm's delegate replaces the
  // client's in `data`.
  auto own = LFV_PDELV(delegates, doc, true, data, [&] { ++refreshed; });
  ASSERT_TRUE(own) << own.error().message;
  EXPECT_TRUE(*own);
  EXPECT_EQ(test::trimmed(data.ndel), "SOFER FIRMA");
  EXPECT_EQ(doc.tdel, " ");
  // One refresh for each of the two calls.
  EXPECT_EQ(refreshed, 2);
}

}  // namespace
}  // namespace printing
