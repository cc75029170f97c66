// The text-style list dialogs over the list documents: the supplier and destination taken on
// load, the partner fragment switched by "toti", the period and partner read by the report
// through its scope, the report per choice with its index built once per opening, the switch
// between the list and the line environment, "Filtre" leaving the partner as it was, and the
// filter's article narrowing the lines listed by product.
#include <gtest/gtest.h>

#include "lib/values/text_helpers.h"
#include "lists/dialogs/caller_scope.h"
#include "lists/dialogs/test_text_list_firm.h"
#include "lists/dialogs/totor.h"
#include "lists/dialogs/totrecan.h"
#include "runtime/expr/expression.h"
#include "runtime/value/ascii.h"

namespace lists {
namespace {

namespace fs = std::filesystem;

struct Firm : test::TextListFirm {
  explicit Firm(const char* host) : test::TextListFirm(host) {}
  TextListEnv env(const std::string& kind) {
    return TextListFirm::env(kind, [this](const TextListing& l, rt::Resolver& scope) {
      listed.push_back(l);
      // The rows the report prints: those of the scope's condition, in the current order.
      std::vector<std::string> rows;
      rt::WorkArea* w = s.area(l.alias);
      const std::string cond = l.range.substr(4);
      CallerScope own(s, scope);
      for (auto st = w->go_top(); st.is_ok() && !w->eof(); st = w->skip(1)) {
        auto in = rt::evaluate(cond, s, s.settings());
        EXPECT_TRUE(in) << cond << ": " << in.error().message;
        if (!in || !in->logical()) continue;
        rows.push_back(std::to_string(w->value("nrdo")->as_int()));
      }
      printed.push_back(rows);
    });
  }
  std::vector<TextListing> listed;
  std::vector<std::vector<std::string>> printed;
};

TEST(Totrecan, DebitAndCreditRunTheirReportsOverTheSupplierAndPeriod) {
  Firm f("rean");
  ASSERT_TRUE(f.s.area("fur")->go_bottom());
  ASSERT_TRUE(f.s.area("fur")->skip(1));  // past the end: the first supplier is taken
  Totrecan d(f.env("re"));
  EXPECT_EQ(d.furn, "FURNIZOR UNU");
  EXPECT_EQ(d.surs, 1);
  EXPECT_EQ(d._surs, 1);
  EXPECT_TRUE(d.totf);
  EXPECT_EQ(d.ltip, 1);

  d.recanv(1);
  d.ltip = 2;
  d.recanv(1);
  d.recanv(2);
  ASSERT_EQ(f.listed.size(), 2u);
  EXPECT_EQ(f.listed[0].repof, "totredeb");
  EXPECT_EQ(f.listed[1].repof, "totrecre");
  for (const TextListing& l : f.listed) {
    EXPECT_EQ(l.msg, "Listare receptii...");
    EXPECT_EQ(l.lla, 1);
    EXPECT_EQ(rt::ascii_lower(l.alias), "fisdoc");
  }
  // The receipt's lines and supplier follow it.
  ASSERT_TRUE(f.s.area("fisdoc")->locate("fetr = 're' AND nrdo = 1"));
  auto line = rt::evaluate("str(tran.artnr,3)+' '+trim(fur.denu)", f.s, f.s.settings());
  ASSERT_TRUE(line) << line.error().message;
  EXPECT_EQ(line->text(), "100 FURNIZOR UNU");
  // Both receipts of December, in date and number order; l1.idx built once.
  EXPECT_EQ(f.printed[0], (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(d.built(), 1);
  EXPECT_TRUE(fs::exists(f.work() / "l1.idx"));
  EXPECT_EQ(rt::ascii_lower(f.s.area("fisdoc")->order()), "l1");

  // "toti" cleared: the chosen supplier only; a narrower period from the fields.
  d.totf = false;
  d.totfv();
  EXPECT_NE(d.range.find(" AND fisdoc.surs = m.surs"), std::string::npos);
  ASSERT_TRUE(d.find_supplier("alt"));
  EXPECT_EQ(d.surs, 2);
  d.recanv(1);
  EXPECT_EQ(f.printed.back(), (std::vector<std::string>{"2"}));
  d.dat2 = *rt::Date::from_ymd(2026, 12, 4);
  d.recanv(1);
  EXPECT_TRUE(f.printed.back().empty());
  d.totf = true;
  d.totfv();
  EXPECT_EQ(d.range.find("surs"), std::string::npos);
  d.recanv(1);
  EXPECT_EQ(f.printed.back(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(d.built(), 1);
}

TEST(TextListDialogs, FiltreLeavesThePartnerWhateverTheFilterDialogDoes) {
  Firm f("rean");
  TextListEnv env = f.env("re");
  Totrecan* self = nullptr;
  env.flt = [&self](const std::string& host, const std::string& cond, TextFilterVars& v) {
    EXPECT_EQ(host, "totrean");
    // The filter dialog's pickers reach the host's partner too.
    self->surs = 99;
    self->furn = "ALTUL";
    v.tl = "s";
    return cond + " AND tran.tl = m.tl";
  };
  Totrecan d(env);
  self = &d;
  d.sfltv();
  EXPECT_EQ(d.surs, 1);
  EXPECT_EQ(d.furn, "FURNIZOR UNU");
  EXPECT_NE(d.range.find(" AND tran.tl = m.tl"), std::string::npos);
  EXPECT_EQ(d.filter().tl, "s");

  Firm g("or");
  TextListEnv envo = g.env("to");
  Totor* other = nullptr;
  envo.flt = [&other](const std::string& host, const std::string& cond, TextFilterVars&) {
    EXPECT_EQ(host, "totor");
    other->dest = 77;
    other->lopad = "ALTA";
    return cond;
  };
  Totor o(envo);
  other = &o;
  const int dest = o.dest;
  const std::string lopad = o.lopad;
  o.sfltv();
  EXPECT_EQ(o.dest, dest);
  EXPECT_EQ(o.lopad, lopad);
}

TEST(Totor, DetailedEnablesItsChoicesAndSwitchesToTheLineEnvironmentAndBack) {
  Firm f("or");
  Totor d(f.env("to"));
  EXPECT_EQ(d.ord, 1);
  EXPECT_EQ(d.tt, 1);
  EXPECT_TRUE(d.totld);
  EXPECT_FALSE(d.tsc);
  EXPECT_EQ(d.picker_code(), "ts");
  d.tsc = true;
  EXPECT_EQ(d.picker_code(), "dbe");
  for (int ord : {1, 2, 3, 1}) {
    d.ord = ord;
    EXPECT_EQ(d.tt_enabled(), ord == 3) << ord;
  }
  const auto fisdoc_relations = f.s.area("fisdoc")->relations().size();
  ASSERT_GT(fisdoc_relations, 0u);

  struct Case {
    int ord, tt;
    const char *repof, *env, *alias;
    int built;
  } cases[] = {
      {1, 1, "totorc", "liste", "fisdoc", 1}, {3, 2, "detorp", "etp", "tran", 2},
      {3, 3, "detorpm", "etp", "tran", 3},    {2, 1, "totort", "liste", "fisdoc", 4},
      {3, 1, "detor", "liste", "fisdoc", 4},  {3, 2, "detorp", "etp", "tran", 4},
      {1, 1, "totorc", "liste", "fisdoc", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.repof) + " " + c.env);
    f.messages.clear();
    const std::string was = d.env();
    d.ord = c.ord;
    d.tt = c.tt;
    d.totorv(1);
    ASSERT_FALSE(f.listed.empty());
    EXPECT_TRUE(f.messages.texts("warn").empty()) << f.messages.texts("warn").front();
    EXPECT_EQ(f.listed.back().repof, c.repof);
    EXPECT_EQ(f.listed.back().msg, "Listare iesiri cu retete...");
    EXPECT_EQ(d.env(), c.env);
    EXPECT_EQ(rt::ascii_lower(f.listed.back().alias), c.alias);
    EXPECT_EQ(d.built(), c.built);
    const auto ww = f.messages.texts("ww");
    EXPECT_EQ(!ww.empty() && ww.front() == kWait, was != d.env());
    if (std::string(c.env) == "liste") {
      EXPECT_EQ(f.s.area("fisdoc")->relations().size(), fisdoc_relations);
    }
  }
  // The hand-over of December, by its lines in article-name order in the line environment.
  d.ord = 3;
  d.tt = 2;
  d.totorv(1);
  EXPECT_EQ(f.printed.back(), (std::vector<std::string>{"1"}));
  d.totorv(2);
  EXPECT_EQ(f.listed.back().repof, "detorp");
}

TEST(Totor, TheFilterArticleNarrowsTheProductListToThatArticlesLines) {
  Firm f("or");
  // The articles as the filter dialog's pickers leave them: fma on the article picked.
  ASSERT_TRUE(f.s.use(trans::test::table_path(f.dir.path().string(), "fismat"),
                      rt::UseOptions::again_in_free_area("fma", rt::dbf::OpenMode::Shared)));
  rt::WorkArea* fma = f.s.area("fma");
  std::string wanted;
  TextListEnv env = f.env("to");
  env.flt = [&wanted](const std::string&, const std::string& cond, TextFilterVars& v) {
    v.dema = wanted;
    return cond.find(article_fragment()) == std::string::npos ? cond + article_fragment() : cond;
  };
  Totor d(env);
  d.ord = 3;
  d.tt = 2;
  // The hand-over of December has one line, of article 103.
  const std::pair<int, std::vector<std::string>> cases[] = {{103, {"1"}}, {100, {}}, {103, {"1"}}};
  for (const auto& [artnr, rows] : cases) {
    ASSERT_TRUE(fma->locate("artnr = " + std::to_string(artnr)));
    wanted =
        lib::trimmed(fma->value("dema")->text()) + " " + lib::trimmed(fma->value("cath")->text());
    d.sfltv();
    d.totorv(1);
    EXPECT_EQ(f.printed.back(), rows) << artnr << " " << d.range;
  }
}

}  // namespace
}  // namespace lists
