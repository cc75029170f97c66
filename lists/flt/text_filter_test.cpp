// The text-style filter dialog: the condition it writes for each host, what it reads back from
// a condition, "Ok" and "Renunta", and the stock list's table following every change, over the
// list firm.
#include "lists/flt/text_filter.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "lib/values/text_helpers.h"
#include "lists/fixture/list_firm.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"

namespace lists {
namespace {

using rt::Value;

// The form: runs the user's steps when it opens.
class ScriptedForm : public TextFilterForm {
 public:
  std::function<void()> steps;
  int refreshes = 0;
  bool place_all = true;
  bool closed = false;
  void show_modal() override {
    closed = false;
    if (steps) steps();
  }
  void refresh() override { ++refreshes; }
  void set_place_all_enabled(bool on) override { place_all = on; }
  void close() override { closed = true; }
};

struct ConditionCase {
  const char* host;
  int ctl, totl, totg, totd;
  const char* cond;
};

TEST(TextFilter, TheConditionNamesTheHostsTableAndVariablesByTheBoxes) {
  const std::vector<ConditionCase> cases = {
      {"listoc", 4, 1, 1, 1, ".t."},
      {"listoc", 1, 1, 1, 1, ".t. and stoc.tl=m.tl"},
      {"listoc", 2, 0, 1, 1, ".t. and stoc.tl=m.tl and stoc.lp=m.lp"},
      {"listoc", 4, 0, 1, 1, ".t. and stoc.lp=m.lp"},
      {"fisa", 3, 0, 0, 0,
       ".t. and stoc.tl=m.tl and stoc.lp=m.lp and fma.grup=m.grup"
       " and alltrim(fma.dema)+' '+alltrim(fma.cath)=alltrim(m.dema)"},
      {"totre", 1, 0, 0, 1, ".t. and tran.tl=m.tl and tran.lp=m.lp and fma.grup=m.grup"},
      {"TOTVA", 4, 1, 1, 0, ".t. and alltrim(fma.dema)+' '+alltrim(fma.cath)=alltrim(m.dema)"},
      // A host of no table gets no place fragments; the group and article still apply.
      {"altceva", 1, 0, 0, 1, ".t. and fma.grup=m.grup"},
  };
  rt::Session s;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " ctl " + std::to_string(c.ctl));
    TextFilterVars v;
    TextFilter f(s, v, c.host);
    v.ctl = c.ctl;
    v.totl = c.totl;
    v.totg = c.totg;
    v.totd = c.totd;
    for (char w : {'l', 'g', 'd'}) f.totiv(w);
    EXPECT_EQ(v.cond, c.cond);
    // Switched twice, no fragment is written twice.
    for (char w : {'l', 'g', 'd'}) f.totiv(w);
    EXPECT_EQ(v.cond, c.cond);
    // Everything off again gives the empty condition back.
    v.ctl = 4;
    v.totl = v.totg = v.totd = 1;
    for (char w : {'l', 'g', 'd'}) f.totiv(w);
    EXPECT_EQ(v.cond, ".t.");
  }
}

TEST(TextFilter, RdfltReadsTheBoxesAndThePlaceTypeBackFromTheCondition) {
  struct Case {
    const char* host;
    const char* cond;
    int ctl_before;
    int totl, totg, totd, ctl;
  };
  const std::vector<Case> cases = {
      {"listoc", ".t.", 2, 1, 1, 1, 4},
      {"listoc", ".t. and stoc.tl=m.tl", 2, 1, 1, 1, 2},
      {"listoc", ".t. and stoc.lp=m.lp and fma.grup=m.grup", 3, 0, 0, 1, 4},
      {"fisa", ".t. and stoc.tl=m.tl and alltrim(fma.dema)+' '+alltrim(fma.cath)=alltrim(m.dema)",
       1, 1, 1, 0, 1},
      // The fragments of another table are not this host's.
      {"totre", ".t. and stoc.tl=m.tl and stoc.lp=m.lp", 1, 1, 1, 1, 4},
      {"totre", ".t. and tran.tl=m.tl and tran.lp=m.lp", 3, 0, 1, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.host) + ": " + c.cond);
    TextFilterVars v;
    v.cond = c.cond;
    v.ctl = c.ctl_before;
    v.totl = v.totg = v.totd = 7;
    rdflt(v, c.host);
    EXPECT_EQ(v.totl, c.totl);
    EXPECT_EQ(v.totg, c.totg);
    EXPECT_EQ(v.totd, c.totd);
    EXPECT_EQ(v.ctl, c.ctl);
  }
}

TEST(TextFilter, PushmemAndPopmemKeepTheNineValuesButNotTheBoxes) {
  TextFilterVars v;
  v.cond = ".t. and tran.lp=m.lp";
  v.tl = "f";
  v.lp = 51;
  v.grup = 2;
  v.artnr = 100;
  v.lopa = "FURNIZOR BETA";
  v.den = "FIER";
  v.dema = "SURUB M8X20";
  v.ctl = 2;
  const SavedFilter saved = pushmem(v);
  v.cond = ".t.";
  v.tl = "c";
  v.lp = 41;
  v.grup = 3;
  v.artnr = 104;
  v.lopa = "CLIENT ALFA";
  v.den = "VOPSELE";
  v.dema = "VOPSEA";
  v.ctl = 3;
  v.totl = 0;
  v.totg = 0;
  v.totd = 0;
  popmem(v, saved);
  EXPECT_EQ(pushmem(v), saved);
  EXPECT_EQ(v.cond, ".t. and tran.lp=m.lp");
  EXPECT_EQ(v.lopa, "FURNIZOR BETA");
  EXPECT_EQ(v.ctl, 2);
  EXPECT_EQ(v.totl + v.totg + v.totd, 0);
}

TEST(TextFilter, RenuntaAfterChangingThePlaceTypeGivesTheConditionAndTypeBack) {
  rt::Session s;
  TextFilterVars v;
  iniflt(v);
  v.ctl = 1;
  v.tl = " ";
  v.lp = 1;
  TextFilter f(s, v, "totre");
  ScriptedForm form;
  const std::string start = ".t. and tran.tl=m.tl and tran.lp=m.lp";
  form.steps = [&] {
    f.rdwh();
    EXPECT_TRUE(form.place_all);
    f.ctlv(4);  // global: both place fragments go, the place box is all and disabled
    EXPECT_EQ(v.cond, ".t.");
    EXPECT_FALSE(form.place_all);
    v.totg = 0;
    f.totiv('g');
    f.flpbv(2);
  };
  EXPECT_EQ(f.run(start, form), start);
  EXPECT_TRUE(form.closed);
  EXPECT_EQ(f.flpb, 2);
  EXPECT_EQ(v.cond, start);
  EXPECT_EQ(v.ctl, 1);
  EXPECT_EQ(v.tl, " ");
  EXPECT_EQ(v.lp, 1);
  // The boxes keep their last state; the next opening reads them back from the condition.
  EXPECT_EQ(v.totl, 1);
  EXPECT_EQ(v.totg, 0);
  form.steps = [&] { f.flpbv(2); };
  (void)f.run(v.cond, form);
  EXPECT_EQ(v.totl, 0);
  EXPECT_EQ(v.totg, 1);
}

TEST(TextFilter, OkKeepsTheChangedConditionAndWritesTheHostsTexts) {
  rt::Session s;
  TextFilterVars v;
  iniflt(v);
  TextFilter f(s, v, "fisa");
  ScriptedForm form;
  form.steps = [&] {
    v.grup = 2;
    v.den = "fier ";
    v.totg = 0;
    f.totiv('g');
    f.flpbv(1);
  };
  EXPECT_EQ(f.run(".t.", form), ".t. and fma.grup=m.grup");
  EXPECT_EQ(v.grup, 2);
  EXPECT_EQ(v.denlopa, "toate gestiunile");
  EXPECT_EQ(v.tiplopa, "situatie globala");
  EXPECT_EQ(v.dengrup, "FIER");
  EXPECT_EQ(v.denmat, "toate produsele");
}

// The stock list: its table over the list firm, filtered through the dialog's variables.
class ListocFilter : public tst::TempDirTest {
 protected:
  void SetUp() override {
    const std::string folder = dir().string();
    test::write_local(test::ListFirm::standard(), folder);
    trans::test::open_tables(s, folder);
    for (auto [name, alias] : {std::pair{"fismat", "fma"}, {"LPK", "lpk"}, {"grdic", "grdic"}}) {
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      o.again = true;
      ASSERT_TRUE(s.use(trans::test::table_path(folder, name), o)) << name;
    }
    ASSERT_TRUE(s.area("fma")->set_order("artnr"));
    ASSERT_TRUE(s.select("stoc"));
    ASSERT_TRUE(s.area("stoc")->set_relation("artnr", "fma"));
    ASSERT_TRUE(s.create_cursor("dcli", "denu C(30), dcod N(5)"));
    ASSERT_TRUE(s.insert_into(
        "dcli", {{"denu", Value::character("CLIENT ALFA")}, {"dcod", Value::numeric(41)}}));
    s.set_outer(&v);
    iniflt(v);
  }

  std::set<std::string> rows() {
    std::set<std::string> out;
    rt::WorkArea* a = s.area("stoc");
    EXPECT_TRUE(a->go_top());
    while (!a->eof()) {
      out.insert(std::to_string(a->value("artnr")->as_int()) + "@" +
                 std::to_string(a->value("lp")->as_int()));
      EXPECT_TRUE(a->skip(1));
    }
    return out;
  }

  rt::Session s;
  TextFilterVars v;
};

const std::set<std::string> kOwn = {"100@1", "100@2", "101@1", "102@2", "105@3", "107@4"};
const std::set<std::string> kAll = {"100@1", "100@2",  "101@1", "102@2",  "103@41", "104@51",
                                    "105@3", "106@61", "107@4", "108@61", "109@61"};

TEST_F(ListocFilter, EveryChangeFiltersTheTableAtOnceAndRenuntaBringsTheRowsBack) {
  TextFilter f(s, v, "listoc");
  v.ctl = kTxtPropriu;
  const std::string start = ".t. and stoc.tl=m.tl";
  ScriptedForm form;
  form.steps = [&] {
    v.lp = 2;
    v.totl = 0;
    f.totiv('l');
    EXPECT_EQ(rows(), (std::set<std::string>{"100@2", "102@2"}));
    f.ctlv(kTxtBeneficiar);  // goods at customers: the first client dealer
    EXPECT_EQ(v.tl, "c");
    EXPECT_EQ(v.lp, 41);
    EXPECT_EQ(rows(), (std::set<std::string>{"103@41"}));
    f.ctlv(kTxtGlobal);
    EXPECT_EQ(rows(), kAll);
    v.dema = "SURUB";
    v.totd = 0;
    f.totiv('d');
    // The name is compared as far as the chosen text reaches.
    EXPECT_EQ(rows(), (std::set<std::string>{"100@1", "100@2", "101@1"}));
    // A value chosen under the same text is read when the rows are read.
    v.dema = "SURUB M10";
    EXPECT_EQ(rows(), (std::set<std::string>{"101@1"}));
    v.grup = 3;
    v.totg = 0;
    f.totiv('g');
    EXPECT_EQ(rows(), (std::set<std::string>{}));
    f.flpbv(2);
  };
  EXPECT_EQ(f.run(start, form), start);
  EXPECT_EQ(v.ctl, kTxtPropriu);
  EXPECT_EQ(s.area("stoc")->filter(), start);
  EXPECT_EQ(rows(), kOwn);
}

TEST_F(ListocFilter, OkLeavesTheTableFilteredByTheNewCondition) {
  TextFilter f(s, v, "listoc");
  ScriptedForm form;
  form.steps = [&] {
    f.ctlv(kTxtFurnizor);  // no supplier dealers open: no place, type f alone
    EXPECT_EQ(rows(), (std::set<std::string>{"104@51"}));
    f.flpbv(1);
  };
  EXPECT_EQ(f.run(".t.", form), ".t. and stoc.tl=m.tl");
  EXPECT_EQ(rows(), (std::set<std::string>{"104@51"}));
  EXPECT_EQ(v.tiplopa, "MARFA FURNIZORULUI");
}

TEST_F(ListocFilter, TheArticlePickerTakesTheStockRowsArticleAndPlace) {
  TextFilter f(s, v, "listoc");
  std::vector<std::string> said;
  f.status = [&](std::string_view t) { said.emplace_back(t); };
  PickerBrowse seen;
  f.browse = [&](const PickerBrowse& b) {
    seen = b;
    // Every stock row is there to be chosen, whatever the filter.
    EXPECT_EQ(s.area("stoc")->filter(), "");
    EXPECT_TRUE(s.area("stoc")->locate("artnr = 103"));
    return true;
  };
  ScriptedForm form;
  form.steps = [&] {
    f.ctlv(kTxtFurnizor);
    v.totd = 0;
    f.totiv('d');
    f.ksoabl();
    f.flpbv(1);
  };
  (void)f.run(".t.", form);
  EXPECT_EQ(said, std::vector<std::string>{"Asteptati va rog..."});
  EXPECT_EQ(seen.title, "Nomenclator");
  EXPECT_EQ(seen.preference, "bklis");
  EXPECT_EQ(seen.lbuf, 35u);
  EXPECT_EQ(v.artnr, 103);
  EXPECT_EQ(v.grup, 1);
  EXPECT_EQ(v.dema, "SCANDURA BRAD");
  EXPECT_EQ(lib::trimmed(v.den), "LEMN");
  EXPECT_EQ(lib::trimmed(v.tl), "c");
  EXPECT_EQ(v.lp, 41);
  EXPECT_EQ(v.ctl, kTxtBeneficiar);
  EXPECT_EQ(v.lopa, "CLIENT ALFA");
  // The stock filter is back, the type f of the condition now compares c.
  EXPECT_EQ(s.area("stoc")->filter(), ".t. and stoc.tl=m.tl" + article_fragment());
  EXPECT_EQ(rows(), (std::set<std::string>{"103@41"}));
}

TEST_F(ListocFilter, TheArticlePickerOfTheOtherHostsBrowsesTheArticlesInTheNameKeysOrder) {
  struct Case {
    const char* host;
    std::string dnk;  // empty: the default tag
    std::string order;
    std::vector<int> first;  // the first articles of the browse
  };
  const Case cases[] = {
      {"fisa", {}, "dc", {102, 105}},
      {"totva", {}, "dc", {102, 105}},
      // A firm whose key macro names another tag.
      {"fisa", "artnr", "artnr", {100, 101}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " " + c.dnk);
    TextFilter f(s, v, c.host);
    if (!c.dnk.empty()) f.dnk = c.dnk;
    std::string order;
    std::vector<int> first;
    f.browse = [&](const PickerBrowse& b) {
      EXPECT_EQ(b.lbuf, 35u);
      rt::WorkArea* a = s.current();
      EXPECT_EQ(rt::ascii_lower(a->alias()), "fma");
      order = rt::ascii_lower(a->order());
      EXPECT_TRUE(a->go_top());
      for (int i = 0; i < 2 && !a->eof(); ++i, (void)a->skip(1))
        first.push_back(a->value("artnr")->as_int());
      return static_cast<bool>(a->locate("artnr = 104")) && !a->eof();
    };
    f.ksoabl();
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(v.dema, "VOPSEA ALBA 50%");
    EXPECT_EQ(rt::ascii_lower(s.area("fma")->order()), "artnr")
        << "the articles' order is given back";
  }
}

}  // namespace
}  // namespace lists
