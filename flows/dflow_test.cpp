/*
 * Checks the key object of the document flow and the local tables behind it. The first tests run
 * Dflow over a session in which they open no table, so levels, keys and labels have to follow from
 * the page, the step and the numbers set by hand. The LocalHeaders tests put the same object over
 * a header table in a temporary directory: a pick goes through fill1, new headers are linked, and
 * the links are read back from the table. The last tests cover the lookup rows and the cursor that
 * carries them to a form.
 */
#include "flows/dflow.h"

#include <gtest/gtest.h>

#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "flows/flow_lookup_rows.h"
#include "flows/linking.h"
#include "flows/local_chain.h"
#include "flows/test_chains.h"
#include "flows/test_local_tables.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"

namespace flows {
namespace {

// A local header table with the headers of test_chains.h, open as fisdoc.
class LocalHeaders : public ::testing::Test {
 protected:
  // The fatal-failure guard is needed because an ASSERT inside the helper returns only from the
  // helper; without it the headers would be inserted into a table that never opened.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::open_local_tables(session_, dir_, {{"fisdoc", "fisdoc"}}));
    for (const test::Header& h : test::headers()) add(h);
  }
  // Returns void because the ASSERT macros can only be used in such a function. The discount
  // travels as text and is parsed to a decimal here, so a header's disc has to be a readable
  // number.
  void add(const test::Header& h) {
    ASSERT_TRUE(
        session_.insert_into("fisdoc", {{"fetr", rt::Value::character(h.fetr)},
                                        {"fldo", rt::Value::character(h.fldo)},
                                        {"nrdo", rt::Value::numeric(h.nrdo)},
                                        {"data", rt::Value::date(test::date(h.y, h.m, h.d))},
                                        {"ft", rt::Value::character(h.ft)},
                                        {"fd", rt::Value::character(h.fd)},
                                        {"nd", rt::Value::numeric(h.nd)},
                                        {"disc", rt::Value::numeric(*rt::Decimal::parse(h.disc))},
                                        {"surs", rt::Value::numeric(h.surs)}}));
  }
  // Every header's client by test::dest_of.
  void set_clients() {
    // Changes dest on records that SetUp inserted, so tests that need clients call it after the
    // table is filled and before they set the order and record they want kept: the walk leaves the
    // table at its end.
    rt::WorkArea* h = session_.area("fisdoc");
    ASSERT_TRUE(h->go_top());
    while (!h->eof()) {
      const int nrdo = static_cast<int>(h->value("nrdo")->number().to_int64());
      ASSERT_TRUE(h->replace({{"dest", rt::Value::numeric(test::dest_of(nrdo))}}));
      ASSERT_TRUE(h->skip());
    }
  }
  // The link of the first header with that document key, as its key text.
  std::string link_of(const Link& doc) {
    // A failed read and a document without a link both give "none", but the failed read also marks
    // the test failed. EXPECT is used since ASSERT cannot return from a function with a result.
    auto l = chain_.link_of(doc);
    EXPECT_TRUE(l);
    return l && *l ? (*l)->key() : "none";
  }

  // The order of these three matters: chain_ is built on session_, and destruction runs backwards,
  // so the session is gone before the directory that holds its table files.
  tst::TempDir dir_;
  rt::Session session_;
  LocalChain chain_{session_};
};

// Kinds and forms are compared with their case: on page 1 va/fa is level 3, va/FA level 4, and
// va/Fa or VA/FA level 0, which means the document has no step on the page. Page 4 also looks at
// the document being entered: va/FA is level 1 while va/BO is entered, but level 4 while va/FA is
// entered or nothing is.
TEST(DflowLevels, FollowThePageKindFormAndDocumentBeingEntered) {
  struct Case {
    int page;
    const char* ft;
    const char* fd;
    const char* entering_ft;
    const char* entering_fd;
    // In this table the switch matters for kind "to" on page 1: to/av moves from 0 to 3 and to/AV
    // from 0 to 4, while re/FA stays 0 with it on.
    bool avdflow;
    int level;
  } cases[] = {
      {1, "cc", "OF", "", "", false, 1},     {1, "cc", "CD", "", "", false, 2},
      {1, "va", "fa", "", "", false, 3},     {1, "va", "FA", "", "", false, 4},
      {1, "va", "Fa", "", "", false, 0},     {1, "VA", "FA", "", "", false, 0},
      {1, "cc", "of", "", "", false, 0},     {1, "to", "av", "", "", false, 0},
      {1, "to", "AV", "", "", false, 0},     {1, "to", "av", "", "", true, 3},
      {1, "to", "AV", "", "", true, 4},      {1, "re", "FA", "", "", true, 0},
      {2, "fc", "OF", "", "", false, 1},     {2, "fc", "CD", "", "", false, 2},
      {2, "cc", "OF", "", "", false, 0},     {3, "rp", "fa", "", "", false, 1},
      {3, "re", "FA", "", "", false, 2},     {3, "rp", "FA", "", "", false, 0},
      {4, "re", "FA", "va", "FA", false, 1}, {4, "va", "FA", "va", "BO", false, 1},
      {4, "va", "FA", "va", "FA", false, 4}, {4, "va", "FA", "", "", false, 4},
      {4, "va", "BO", "va", "BO", false, 4}, {5, "va", "XY", "", "", false, 4},
      {5, "cc", "CD", "", "", false, 0},     {6, "rx", "AB", "", "", false, 3},
      {6, "re", "ZZ", "", "", false, 4},
  };
  rt::Session session;
  LocalChain source(session);
  for (const Case& c : cases) {
    Dflow f(c.page, source, c.avdflow);
    // The third part of the entering document is left at its default, so the expected levels rest
    // on its kind and form alone.
    EXPECT_EQ(f.level(c.ft, c.fd, {c.entering_ft, c.entering_fd, {}}), c.level)
        << "page " << c.page << " " << c.ft << "/" << c.fd << " entering " << c.entering_ft << "/"
        << c.entering_fd << (c.avdflow ? " avdflow" : "");
  }
}

// A key is eleven characters: two of kind, two of form and the number right-aligned in seven, so
// number 1 in cc/OF gives "ccOF", six blanks and "1". An empty string stands for a step that has
// no key on that page, such as page 2 level 3, or a level past the last step, such as 5.
TEST(DflowKeys, FollowThePageAndLevel) {
  struct Case {
    int page;
    int level;
    const char* key;
  } cases[] = {
      {1, 1, "ccOF      1"},
      {1, 2, "ccCD      2"},
      {1, 3, "vafa      3"},
      {1, 4, "vaFA      4"},
      {2, 1, "fcOF      1"},
      {2, 2, "fcCD      2"},
      {2, 3, ""},
      {2, 4, ""},
      {3, 1, "rpfa      1"},
      {3, 2, "reFA      2"},
      {4, 1, "reFA      1"},
      {4, 2, ""},
      {5, 1, "reSD      1"},
      {6, 1, ""},
      {6, 2, "fcCD      2"},
      {6, 3, ""},
      {6, 4, ""},
      {1, 5, ""},
  };
  rt::Session session;
  LocalChain source(session);
  for (const Case& c : cases) {
    Dflow f(c.page, source);
    // The first document's kind and form feed some keys: page 4 level 1 is expected as re/FA. Page
    // 5 level 1 is expected as re/SD in spite of the FA set here, so its form does not come from
    // fd01.
    f.ft01 = "re";
    f.fd01 = "FA";
    // Numbering the steps by their own index makes the number in a key tell which step it was read
    // from. Index 0 is no step and stays out of the loop.
    for (int i = 1; i <= 4; ++i) f.nr[i] = i;
    EXPECT_EQ(f.xkey(c.level), c.key) << "page " << c.page << " level " << c.level;
    // Has to be checked before fill2, which is the call that stores the key.
    EXPECT_TRUE(f.key.empty()) << "xkey changes nothing";
    f.fill2(c.level);
    EXPECT_EQ(f.key, c.key) << "page " << c.page << " level " << c.level;
    EXPECT_EQ(f.kft.empty(), std::string(c.key).empty());
    // A level without a key still counts as reached: page 2 level 3 leaves key and kft empty and
    // knd 0, yet klevel and xlevel both become 3.
    EXPECT_EQ(f.knd, std::string(c.key).empty() ? 0 : c.level);
    EXPECT_EQ(f.klevel, c.level);
    EXPECT_EQ(f.xlevel, c.level);
  }
}

TEST(DflowKeys, DelClearsTheChainButKeepsKeyAndLabels) {
  rt::Session session;
  LocalChain source(session);
  Dflow f(1, source);
  // Assigns all five slots, the unused slot 0 included, so the later comparison with an all-zero
  // array shows that del resets the whole array.
  f.nr = {0, 1, 2, 3, 4};
  f.dt[2] = test::date(2026, 1, 1);
  f.lb[1] = "OFERTA";
  f.fill2(2);
  f.del();
  EXPECT_EQ(f.nr, (std::array<int64_t, 5>{}));
  EXPECT_EQ(f.dt[2], rt::Date());
  // One sum covers three fields; fill2(2) had raised them to 2, so a field that del missed would
  // show up here.
  EXPECT_EQ(f.xlevel + f.klevel + f.knd, 0);
  EXPECT_TRUE(f.kft.empty() && f.kfd.empty());
  EXPECT_EQ(f.key, "ccCD      2");
  EXPECT_EQ(f.lb[1], "OFERTA");
}

// On page 2 the first call puts 8 into step 1 and builds the key from it. The second call finds a
// key, returns false and leaves 8 in place instead of 9. On page 1 even an object without a key
// refuses.
TEST(DflowKeys, ChkfirstkeyOnlyWithoutAKeyAndOnlyOffPageOne) {
  rt::Session session;
  LocalChain source(session);
  Dflow two(2, source);
  EXPECT_TRUE(two.chkfirstkey(8));
  EXPECT_EQ(two.key, "fcOF      8");
  EXPECT_FALSE(two.chkfirstkey(9));
  EXPECT_EQ(two.nr[1], 8);
  Dflow one(1, source);
  EXPECT_FALSE(one.chkfirstkey(8));
  EXPECT_TRUE(one.key.empty());
}

// The lookup respects case, so "AV" becomes AVIZ while "av" comes back unchanged, and "fa" and
// "FA" have different labels.
TEST(DflowLabels, NameTheFiveFormsAndGiveAnyOtherBack) {
  const std::pair<const char*, const char*> cases[] = {
      {"OF", "OFERTA"}, {"CD", "COMANDA"}, {"fa", "L.PREGATIRE"}, {"FA", "FACTURA"},
      {"AV", "AVIZ"},   {"av", "av"},      {"BO", "BO"},          {"", ""}};
  for (const auto& [form, label] : cases) EXPECT_EQ(Dflow::lbx(form), label) << form;
}

TEST(DflowKeys, XkGivesPageOnesRowsAndNothingForOtherLevels) {
  rt::Session session;
  LocalChain source(session);
  // The object sits on page 2, where level 3 has no key of its own, yet xk answers va/fa for it.
  // That shows the kind and form come from page 1's steps, while number and date come from this
  // object's arrays.
  Dflow f(2, source);
  f.nr[3] = 21;
  f.dt[3] = test::date(2026, 3, 9);
  EXPECT_EQ(f.xk("ft", 3).text(), "va");
  EXPECT_EQ(f.xk("fd", 3).text(), "fa");
  EXPECT_EQ(f.xk("nd", 3).number(), rt::Decimal(21));
  EXPECT_EQ(f.xk("dt", 3).date(), test::date(2026, 3, 9));
  // Levels 0 and 5 lie just outside the steps 1 to 4; they give an empty value of the column's
  // type rather than an error or a read past the arrays.
  EXPECT_EQ(f.xk("fd", 0).text(), "");
  EXPECT_EQ(f.xk("nd", 5).number(), rt::Decimal(0));
  EXPECT_EQ(f.xk("dt", 5).date(), rt::Date());
}

TEST(ParseKey, TakesOnlyWholeKeys) {
  EXPECT_EQ(parse_key("ccOF     12"), (Link{"cc", "OF", 12}));
  EXPECT_EQ(parse_key("va fa    21"), std::nullopt) << "a kind of one letter and a blank";
  // The bad keys in turn: empty, cut after the form, a blank inside the number, a blank kind, a
  // letter in the number, and the full length with no number at all.
  for (const char* bad : {"", "ccOF", "ccOF    1 2", "  OF     12", "ccOF    x12", "ccOF       "})
    EXPECT_EQ(parse_key(bad), std::nullopt) << "[" << bad << "]";
}

TEST_F(LocalHeaders, ReadChainsThroughTheLinkTag) { test::check_chain_reads(chain_); }

TEST_F(LocalHeaders, PutBackTheRecordTheOrderAndTheSelectedArea) {
  // The second cursor gives the session another work area, so that a change of the selected area
  // by the reads below can be noticed.
  ASSERT_TRUE(session_.create_cursor("other", "x N(1)"));
  rt::WorkArea* h = session_.area("fisdoc");
  ASSERT_TRUE(h->set_order("ffn"));
  ASSERT_TRUE(h->go(4));
  const int selected = session_.selected();
  Dflow f(1, chain_);
  // fill1 returns a result around a bool: the outer part tells whether the table could be read,
  // the inner one whether the document has a chain. Order 15 has one, so both the dereference and
  // the value are needed.
  ASSERT_TRUE(*f.fill1(Link{"cc", "CD", 15}.key()));
  ASSERT_TRUE(f.disc1());
  EXPECT_EQ(h->recno(), 4);
  EXPECT_EQ(rt::ascii_upper(h->order()), "FFN");
  EXPECT_EQ(session_.selected(), selected);
  // At the end of the table the pointer stays on the document read.
  ASSERT_TRUE(h->go_eof());
  auto l = chain_.link_of({"cc", "CD", 15});
  ASSERT_TRUE(l && *l);
  EXPECT_FALSE(h->eof());
  // There was no record to go back to, so the table rests on record 2, the order 15 that was asked
  // for.
  EXPECT_EQ(h->recno(), 2);
}

TEST_F(LocalHeaders, AHeaderTableThatIsNotOpenIsAnErrorNamingIt) {
  ASSERT_TRUE(session_.close("fisdoc"));
  Dflow f(1, chain_);
  f.nr[1] = 3;
  auto r = f.fill1(Link{"cc", "CD", 15}.key());
  ASSERT_FALSE(r);
  // Only the table's name is looked for, and in lower case, so the wording and case of the message
  // may change without breaking the test.
  EXPECT_NE(rt::ascii_lower(r.error().message).find("fisdoc"), std::string::npos)
      << r.error().message;
  // A failed read leaves the numbers already held untouched, so the caller does not lose the chain
  // it was showing.
  EXPECT_EQ(f.nr[1], 3);
}

TEST_F(LocalHeaders, LinkingMakesTheKeyDocumentLinkItselfAndTheOthersLinkTheKey) {
  // A chain of new documents: offer 100, an order made from it, a list made from the order.
  add({"cc", "OF", 100, 2026, 6, 1, "", "", 0, "0", 1});
  Dflow f(1, chain_);
  Link header;
  // The pick of the offer: no chain, so the offer starts one.
  f.del();
  // The offer is in the table but carries no link yet, hence a successful read with the answer
  // false.
  ASSERT_FALSE(*f.fill1(Link{"cc", "OF", 100}.key()));
  // The number has to stand in step 1 before fill2(1), since fill2 builds the key from it; the
  // result is the key of offer 100, which the next linking uses.
  f.nr[1] = 100;
  f.fill2(1);
  add({"cc", "CD", 101, 2026, 6, 2, "", "", 0, "0", 1});
  // Writes the key both on order 101 and on offer 100 itself; a chain's first document links to
  // itself, so a search by link finds it along with the others.
  ASSERT_TRUE(link_local(f, {"cc", "CD", 101}, header));
  EXPECT_EQ(header, (Link{"cc", "OF", 100}));
  EXPECT_EQ(f.xlevel, 2);
  // The pick of the order hands on its chain.
  f.del();
  // Now the order leads to a chain, whose key is the offer's. The list made next therefore gets
  // offer 100 as its link, not the order it was picked from.
  ASSERT_TRUE(*f.fill1(Link{"cc", "CD", 101}.key()));
  ASSERT_TRUE(f.may_make("va", "fa", {}));
  add({"va", "fa", 102, 2026, 6, 3, "", "", 0, "0", 1});
  ASSERT_TRUE(link_local(f, {"va", "fa", 102}, header));
  const std::string offer = Link{"cc", "OF", 100}.key();
  EXPECT_EQ(link_of({"cc", "OF", 100}), offer);
  EXPECT_EQ(link_of({"cc", "CD", 101}), offer);
  EXPECT_EQ(link_of({"va", "fa", 102}), offer);
  EXPECT_EQ(f.nr[3], 102);
  EXPECT_EQ(f.xlevel, 3);
  // The same question was true before list 102 was linked; with step 3 taken, the chain accepts no
  // second list.
  EXPECT_FALSE(f.may_make("va", "fa", {}));
}

TEST_F(LocalHeaders, ARenumberedListStartsAChainAndIsNotedCancelled) {
  add({"va", "fa", 70, 2026, 7, 1, "", "", 0, "0", 1});
  add({"va", "FA", 71, 2026, 7, 2, "", "", 0, "0", 1});
  Dflow f(1, chain_);
  rt::Settings s;
  // No chain is held yet, so list 70 becomes the key document at step 3 and invoice 71 takes step
  // 4. Both end up linked to the list's key.
  auto started = start_chain_on_renumber(f, 70, {"va", "FA", 71}, s);
  ASSERT_TRUE(started) << started.error().message;
  EXPECT_TRUE(*started);
  const std::string list = Link{"va", "fa", 70}.key();
  EXPECT_EQ(link_of({"va", "fa", 70}), list);
  EXPECT_EQ(link_of({"va", "FA", 71}), list);
  EXPECT_EQ(f.xlevel, 4);
  EXPECT_EQ(f.nr[4], 71);
  rt::WorkArea* h = session_.area("fisdoc");
  ASSERT_TRUE(h->set_order("ffn"));
  ASSERT_TRUE(*h->seek(rt::Value::character(list)));
  // The note is built from the new document's form, number and date. Trimming takes off only the
  // outer blanks, so the blank before the closing bracket is part of the expected text.
  EXPECT_EQ(lib::trimmed(h->value("nota")->text()), "Anulat (FA71/02.07.2026 )");
  // A key object that holds a chain starts none.
  auto again = start_chain_on_renumber(f, 70, {"va", "FA", 72}, s);
  // f still holds the chain of the first call. The refusal is a successful result with false, not
  // an error.
  ASSERT_TRUE(again);
  EXPECT_FALSE(*again);
}

TEST_F(LocalHeaders, FlowLookupsListTheFilteredHeadersWithTheirChainsLevels) {
  ASSERT_NO_FATAL_FAILURE(set_clients());
  rt::WorkArea* h = session_.area("fisdoc");
  ASSERT_TRUE(h->set_order("ffn_"));
  // Record 3 under order ffn_ is the place the lookups have to restore; it is set after
  // set_clients, whose walk would otherwise move the table.
  ASSERT_TRUE(h->go(3));
  test::check_flow_rows(
      [this](int page, const FlowFilter& f, int64_t) { return local_flow_rows(session_, page, f); },
      false);
  EXPECT_EQ(h->recno(), 3) << "the table's record and order are put back";
  EXPECT_EQ(rt::ascii_upper(h->order()), "FFN_");
}

TEST_F(LocalHeaders, FlowLookupsNameTheClientThroughItsCodeTag) {
  sql::Profile p;
  ASSERT_TRUE(sql::create_local_table(session_, sql::test::table("cli"), p,
                                      sql::test::macros_for(p), dir_.path().string()));
  (void)session_.close("cli");
  rt::UseOptions o;
  o.alias = "cli";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  ASSERT_TRUE(session_.use(dir_.file(sql::local_file_name(sql::test::table("cli"))), o));
  // Only client 7 goes into the table, so one test shows both a name that is found and the empty
  // name of a client that is not.
  ASSERT_TRUE(session_.insert_into("cli", {{"codi", rt::Value::numeric(7)},
                                           {"denu", rt::Value::character("Client Sapte SRL")}}));
  ASSERT_NO_FATAL_FAILURE(set_clients());
  FlowFrameSettings s;
  // With this on, the client code in the filter does not narrow the list to that client: offer 50,
  // whose client is not 7, is still among the four rows.
  s.pgdflow_cliall = true;
  FilterInput in;
  in.ccod = 7;
  auto rows = local_flow_rows(session_, 1, *setcwhere(1, 1, in, s));
  ASSERT_TRUE(rows) << rows.error().message;
  // Stops the test on a wrong count, as the indexing below would otherwise read past the rows.
  ASSERT_EQ(rows->size(), 4u);
  EXPECT_EQ((*rows)[0].name, "Client Sapte SRL") << "offer 12, client 7";
  EXPECT_EQ((*rows)[1].name, "") << "offer 50's client is not in the table";
}

TEST(FlowCursor, KeepsTheRowsAndAnEmptyLevel) {
  rt::Session session;
  PickRow a;
  a.fetr = "cc";
  a.fldo = "OF";
  a.nrdo = 12;
  a.data = test::date(2026, 3, 2);
  a.level = 3;
  a.dest = 7;
  PickRow b = a;
  b.nrdo = 70;
  // An empty level must survive the trip through the cursor as empty; turning into 0 would make it
  // look like a real level.
  b.level = std::nullopt;
  ASSERT_TRUE(write_flow_cursor(session, "_frmgkdfnr1", {a, b}));
  for (const PickRow& want : {a, b}) {
    // Reads the current record without moving, so the loop steps on itself. The first read needs
    // no positioning because writing leaves the cursor on its first row.
    auto got = flow_cursor_row(session, "_frmgkdfnr1");
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->nrdo, want.nrdo);
    EXPECT_EQ((*got)->level, want.level) << want.nrdo;
    EXPECT_EQ((*got)->dest, 7);
    EXPECT_EQ((*got)->data, want.data);
    ASSERT_TRUE(session.area("_frmgkdfnr1")->skip());
  }
  // Past the last row the read still succeeds, and it is the optional inside that is empty.
  EXPECT_FALSE(*flow_cursor_row(session, "_frmgkdfnr1")) << "at the end no row";
}

}  // namespace
}  // namespace flows
