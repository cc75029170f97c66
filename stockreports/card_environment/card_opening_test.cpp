/*
 * Opens the card's local tables in a small firm tree on disk and checks the result at two levels.
 * The first tests look at the opening itself: aliases, orders, relations, the position of the
 * stock aliases and the timing log. The later ones use the opened tables as the card does, for the
 * partner text, the copy of the listed movements and the listing dialog. The fixture writes its
 * rows through one session and the code under test reads them through another, with a clock that
 * advances by a fixed step.
 */
#include "stockreports/card_environment/card_opening.h"

#include <gtest/gtest.h>

#include "data/table_opening/table_sets_fixture.h"
#include "lib/messages/scripted_messages.h"
#include "stockreports/card_listing/card_listing_dialog.h"
#include "stockreports/card_listing/partner_text.h"
#include "stockreports/card_movements/listed_movements.h"

namespace stock {
namespace {

// A firm tree with every table of the data model, two articles with two and one stock rows,
// and an article without any.
class CardOpeningTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    root_ = dir().string() + "/";
    data::make_local_firm(root_, profile_);
    folders_.set(data::FolderRole::dpath, root_ + "date");
    folders_.set(data::FolderRole::ppath, root_ + "firma");
    folders_.set(data::FolderRole::vzroot, root_);
    folders_.set(data::FolderRole::mdpath, root_ + "mdate");
    session_.set_outer(&vars_);
    // The key expressions and order tags come from the profile that built the tables, so they
    // agree with the indexes on disk.
    const data::TableSetSwitches t = data::switches_for(profile_);
    sw_.tk = t.tk;
    sw_.tnk = t.tnk;
    sw_.k = t.k;
    sw_.nk = t.nk;
    sw_.k1 = t.k1;
    rt::Session s;
    auto fismat = s.use(root_ + "date/fismat.dbf");
    ASSERT_TRUE(fismat);
    // Article 102 gets no stock row below, which gives the tests a parent without a match.
    for (int a : {100, 101, 102})
      ASSERT_TRUE(
          s.insert_into("fismat", {{"artnr", rt::Value::numeric(a)},
                                   {"dema", rt::Value::character("ART" + std::to_string(a))}}));
    rt::UseOptions o;
    // Work area 0 stands for a free one, so stoc opens beside fismat instead of replacing it.
    o.in = 0;
    auto stoc = s.use(root_ + "date/stoc.dbf", o);
    ASSERT_TRUE(stoc);
    // The first pair names its type so that the element type of the list can be deduced; the
    // others convert to it.
    for (auto [a, lp] : {std::pair{100, 1}, {100, 2}, {101, 1}})
      ASSERT_TRUE(s.insert_into("stoc", {{"artnr", rt::Value::numeric(a)},
                                         {"tl", rt::Value::character(" ")},
                                         {"lp", rt::Value::numeric(lp)}}));
    // A sale to client 11 and a receipt from supplier 21, each with a line of article 100.
    const struct {
      const char* table;
      rt::NameValues row;
    } documents[] = {
        {"cli", {{"codi", rt::Value::numeric(11)}, {"denu", rt::Value::character("CLIENT UNU")}}},
        {"fur", {{"codi", rt::Value::numeric(21)}, {"denu", rt::Value::character("FURNIZOR")}}},
        {"fisdoc",
         {{"fetr", rt::Value::character("va")},
          {"fldo", rt::Value::character("FA")},
          {"nrdo", rt::Value::numeric(1)},
          {"dest", rt::Value::numeric(11)}}},
        {"fisdoc",
         {{"fetr", rt::Value::character("re")},
          {"fldo", rt::Value::character("NR")},
          {"nrdo", rt::Value::numeric(2)},
          {"surs", rt::Value::numeric(21)}}},
        {"tran",
         {{"fetr", rt::Value::character("va")},
          {"fldo", rt::Value::character("FA")},
          {"nrdo", rt::Value::numeric(1)},
          {"artnr", rt::Value::numeric(100)}}},
        {"tran",
         {{"fetr", rt::Value::character("re")},
          {"fldo", rt::Value::character("NR")},
          {"nrdo", rt::Value::numeric(2)},
          {"artnr", rt::Value::numeric(100)}}},
    };
    for (const auto& d : documents) {
      // fisdoc and tran come twice in the list, and a table already open from its first row must
      // not be opened again.
      if (!s.used(d.table)) {
        rt::UseOptions u;
        u.in = 0;
        ASSERT_TRUE(s.use(root_ + "date/" + d.table + ".dbf", u)) << d.table;
      }
      ASSERT_TRUE(s.insert_into(d.table, d.row)) << d.table;
    }
    // The files have to be free before the session under test opens them.
    s.close_all();
  }

  CardOpening opening() {
    // Each reading adds a quarter of a second, a step that binary floating point holds exactly, so
    // the times in the log can be compared as text.
    return CardOpening(session_, openers_, messages_, sw_, [this] { return clock_ += 0.25; });
  }

  std::string root_;
  sql::Profile profile_;
  data::FolderRoles folders_;
  lib::ScriptedMessages messages_;
  rt::test::MapResolver vars_;
  rt::Session session_;
  // Built from session_, folders_ and messages_, so it has to be declared after them.
  data::TableOpeners openers_{session_, folders_, messages_};
  CardSwitches sw_;
  double clock_ = 0;
};

TEST_F(CardOpeningTest, TheTablesOpenUnderTheCardsAliasesOrdersAndRelations) {
  // Selects a free work area, so that the check after sttr compares with an area that none of the
  // card's tables was opened in beforehand.
  ASSERT_TRUE(session_.select(0));
  const int before = session_.selected();
  CardOpening c = opening();
  const rt::Status s = c.sttr();
  ASSERT_TRUE(s) << s.error().message;
  EXPECT_EQ(session_.selected(), before);
  const auto open = data::describe(session_);
  const std::string nk = rt::ascii_lower(sw_.nk), tnk = rt::ascii_lower(sw_.tnk);
  const std::string k1 = sw_.k1, k = sw_.k, tk = sw_.tk;
  // One line per alias: the table, its order, the relations as expression>target in the order they
  // were set, then the skip list. A relation set twice, once by emn and again by relations(),
  // would appear twice in the line of fmdc.
  const std::map<std::string, std::string> expected = {
      {"valuta", "valuta = valuta order valuta"},
      {"intrfac", "intrfac = intrfac"},
      {"unma", "unma = unma order unma"},
      {"grdic", "grdic = grdic order cod"},
      {"fmdc",
       "fmdc = fismat order dc rel " + k1 + ">stoc;grup>grdic;" + k1 + ">stnoskip skip stoc"},
      {"fma", "fma = fismat order artnr"},
      {"fma1", "fma1 = fismat order artnr"},
      {"lopa", "lopa = lopa order lp"},
      {"fmlopa", "fmlopa = lopa order lp"},
      {"fur", "fur = fur order codi"},
      {"dfur", "dfur = fur order dcod"},
      {"dcli", "dcli = cli order dcod"},
      {"stoc", "stoc = stoc order " + nk + " rel " + k + ">kstoc;tl+str(lp,5)>lpk"},
      {"stnoskip", "stnoskip = stoc order " + nk},
      {"tran", "tran = tran order " + nk + " rel " + tk + ">fisdoc;left(fetr,2)>fetr"},
      {"tran_", "tran_ = ctran order " + nk},
      {"fetr", "fetr = fetr order cdetr"},
      {"lopad", "lopad = lopa order lp"},
      {"lopas", "lopas = lopa order lp"},
      {"scoco", "scoco = scoco order codi"},
      {"lopaed", "lopaed = lopae order lp"},
      {"lopaes", "lopaes = lopae order lp"},
      {"cli", "cli = cli order codi"},
      {"tdcli", "tdcli = cli order dcod"},
      {"kstoc", "kstoc = kstoc order " + nk},
      {"fisdoc", "fisdoc = fisdoc order " + tnk +
                     " rel dest>cli;dest>tdcli;dest>lopad;dest>lopaed;dest>scoco;surs>fur;"
                     "surs>lopas;surs>lopaes"},
      {"lpk", "lpk = lpk order ci"},
  };
  for (const auto& [alias, line] : expected) {
    ASSERT_TRUE(open.count(alias)) << alias;
    EXPECT_EQ(open.at(alias), line);
  }
  // With each expected alias found above, equal counts mean that no other table was opened.
  EXPECT_EQ(open.size(), expected.size());
}

// The articles step one to many through stoc (the work area keeps the list; its navigation
// does not repeat parent rows yet), and both stock aliases follow the current article.
TEST_F(CardOpeningTest, TheStockAliasesFollowTheCurrentArticle) {
  CardOpening c = opening();
  ASSERT_TRUE(c.sttr());
  ASSERT_TRUE(session_.select("fmdc"));
  rt::WorkArea* fmdc = session_.area("fmdc");
  ASSERT_TRUE(fmdc->go_top());
  std::vector<std::string> seen;
  while (!fmdc->eof()) {
    // A stock alias with no row for the current article stands at the end of its table, shown as
    // "-"; reading lp there would give no real place.
    auto lp_of = [&](const char* alias) {
      rt::WorkArea* a = session_.area(alias);
      return a->eof() ? std::string("-") : a->value("lp")->number().to_string();
    };
    seen.push_back(fmdc->value("artnr")->number().to_string() + "/" + lp_of("stoc") + "/" +
                   lp_of("stnoskip"));
    ASSERT_TRUE(fmdc->skip(1));
  }
  EXPECT_EQ(fmdc->skip_list(), "stoc");
  // Article 100 has places 1 and 2 but appears once, with both aliases on place 1. Article 102 has
  // no stock row, so both aliases are at the end.
  EXPECT_EQ(seen, (std::vector<std::string>{"100/1/1", "101/1/1", "102/-/-"}));
}

TEST_F(CardOpeningTest, TheTimingLogShowsEachAliasOfTheSecondGroup) {
  CardOpening c = opening();
  ASSERT_TRUE(c.sttr());
  // Emptied after the first group: the log starts with the kinds table.
  EXPECT_TRUE(c.log().text().starts_with("  4.25s    fetr\r")) << c.log().text();
  EXPECT_TRUE(c.log().text().ends_with("     lpk\r")) << c.log().text();
  // The last status text shown is the complete log, as lpk is the last alias and nothing is
  // written to the status line after it.
  EXPECT_EQ(messages_.status_line(), c.log().text());
}

// The partner text of a movement line comes through the card's relations from the line to
// its header and from the header to the partner.
TEST_F(CardOpeningTest, EachLineNamesItsDocumentsPartner) {
  // The firm's document key reads the kind's two letters (the local lines keep three).
  sw_.tk = "left(fetr,2)+fldo+str(nrdo,7)";
  // opening() copies the switches, so the changed document key has to be set before this call.
  CardOpening c = opening();
  ASSERT_TRUE(c.sttr());
  rt::WorkArea* tran = session_.area("tran");
  ASSERT_TRUE(session_.select("tran"));
  ASSERT_TRUE(tran->go_top());
  std::vector<std::string> seen;
  while (!tran->eof()) {
    const std::string kind = tran->value("fetr")->text();
    // Nothing but tran is moved in this loop; fisdoc, cli and fur follow through the relations,
    // and delala reads the partner from where they stand.
    auto text = delala(session_, kind);
    ASSERT_TRUE(text) << text.error().message;
    // The local field is wider than the two letters of the kind, so its text is cut before
    // comparing.
    seen.push_back(kind.substr(0, 2) + ":" + *text);
    ASSERT_TRUE(tran->skip(1));
  }
  // Sorted because the test is about which partner belongs to which line, not about the order in
  // which the lines are visited.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"re:FURNIZOR", "va:CLIENT UNU"}));
}

// The direct-mode listing copies the article's lines the movements page shows into the
// session folder and gives the copy the lines' relations.
TEST_F(CardOpeningTest, TheListingCopiesTheShownMovementsWithTheirRelations) {
  sw_.tk = "left(fetr,2)+fldo+str(nrdo,7)";
  CardOpening c = opening();
  ASSERT_TRUE(c.sttr());
  MovementStatus status(session_, root_ + "wfisa.cdx");
  status.db = "tran";
  rt::WorkArea* tran = session_.area("tran");
  const std::string folder = root_ + "slot";
  std::filesystem::create_directories(folder);
  // The article number as str(artnr,8) writes it, five blanks and three digits. It limits tran to
  // the two lines of article 100.
  ASSERT_TRUE(tran->set_key(rt::Value::character("     100")));
  auto copied = copy_listed_movements(session_, messages_, folder, "liscursor", &status);
  ASSERT_TRUE(copied) << copied.error().message;
  EXPECT_EQ(*copied, 2u);
  rt::WorkArea* listed = session_.area("liscursor");
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->reccount(), 2u);
  // The copy carries the same two relations as tran, so a report over it can reach the header and
  // the kind of each line.
  EXPECT_EQ(data::relations(listed), sw_.tk + ">fisdoc;left(fetr,2)>fetr");

  // An article without movements: an empty copy, left on disk.
  ASSERT_TRUE(tran->set_key(rt::Value::character("     999")));
  copied = copy_listed_movements(session_, messages_, folder, "liscursor", &status);
  ASSERT_TRUE(copied) << copied.error().message;
  EXPECT_EQ(*copied, 0u);
  EXPECT_EQ(session_.area("liscursor")->reccount(), 0u);
  EXPECT_TRUE(std::filesystem::exists(folder + "/liscursor.dbf"));
}

// Start of the listing dialog in the direct movements mode: the report runs over the copy of
// the shown lines, with the card's variables, and the copy is closed afterwards.
TEST_F(CardOpeningTest, TheListingDialogRunsTheCardsReportOverTheShownLines) {
  sw_.tk = "left(fetr,2)+fldo+str(nrdo,7)";
  CardOpening c = opening();
  ASSERT_TRUE(c.sttr());
  MovementStatus status(session_, root_ + "wfisa.cdx");
  // The dialog is given no article of its own; the key set on tran decides which lines it lists.
  ASSERT_TRUE(session_.area("tran")->set_key(rt::Value::character("     100")));
  const std::string folder = root_ + "slot";
  std::filesystem::create_directories(folder);
  CardListingHost host;
  host.session = &session_;
  host.status = &status;
  host.session_folder = folder;
  host.pg1mode = [] { return 0; };
  host.pg2mode = [] { return 0; };
  host.place_name = [] { return std::string("DEPOZIT"); };
  int small = 0, saved = 0, restored = 0;
  // Counts up when switched on and down when switched off, so 1 means on during the report and 0
  // means that the calls were balanced.
  host.repeated_columns_small = [&](bool on) { small += on ? 1 : -1; };
  host.save_articles = [&] { ++saved; };
  host.restore_articles = [&] { ++restored; };
  output::ListRequest asked;
  uint32_t rows_at_run = 0;
  std::string relations_at_run;
  // Stands in for the report. The row count and the relations must be read here, while the copy is
  // open, because the dialog closes it before start() returns.
  auto run = [&](const output::ListRequest& r) {
    asked = r;
    rt::WorkArea* a = session_.area(r.alias);
    // 999 cannot be mistaken for the two rows expected if the alias is not open.
    rows_at_run = a ? a->reccount() : 999;
    relations_at_run = data::relations(a);
    EXPECT_EQ(small, 1);
    return rt::Status::ok();
  };
  shell::PrintContext context;
  context.ppath = root_ + "firma/";
  context.rpath = root_;
  CardListingDialog dialog(context, run, messages_, host);
  dialog.activate();
  // The dialog proposes a report once it is activated, before start() has made any copy.
  EXPECT_TRUE(dialog.ps().repof().starts_with("fisa"));
  ASSERT_TRUE(dialog.start());
  EXPECT_EQ(asked.alias, "liscursor");
  EXPECT_EQ(asked.port, "win");
  EXPECT_EQ(rows_at_run, 2u);
  EXPECT_EQ(relations_at_run, sw_.tk + ">fisdoc;left(fetr,2)>fetr");
  EXPECT_EQ(dialog.vars().lopa, "DEPOZIT");
  EXPECT_EQ(dialog.vars().repof, "fisad");
  // The columns were switched back after the report, and the articles were saved and restored once
  // each.
  EXPECT_EQ(small, 0);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(restored, 1);
  // The alias is closed but its file stays in the session folder.
  EXPECT_FALSE(session_.used("liscursor"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/liscursor.dbf"));
}

}  // namespace
}  // namespace stock
