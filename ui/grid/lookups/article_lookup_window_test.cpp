// The article lookup window on local tables: the mode it takes from the back end on each
// activation, its own grouped query, Ctrl+H, Ctrl+K and Ctrl+Space, the type combo, the
// colours and font sizes of its rules and the search inside the characteristics.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "runtime/session/session.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/lookups/article_lookup.h"
#include "ui/grid/lookups/article_lookup_rules.h"

namespace grid {
namespace {

rt::Value txt(std::string s) { return rt::Value::character(std::move(s)); }
rt::Value num(int n) { return rt::Value::numeric(rt::Decimal(n)); }

std::string trimmed(const rt::Value& v) {
  std::string s = v.is_text() ? v.text() : v.number().to_string();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (!v.is_text() && s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

class ArticleWindow : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    make("fmdc.dbf",
         {{"artnr", 'C', 6, 0}, {"dema", 'C', 20, 0}, {"cath", 'C', 10, 0}, {"gr1", 'C', 1, 0}},
         {{txt("A1"), txt("bere"), txt("rosu"), txt("1")},
          {txt("A2"), txt("apa"), txt(""), txt("2")},
          {txt("A3"), txt("bere"), txt("alb"), txt("")}});
    make("stoc.dbf",
         {{"artnr", 'C', 6, 0},
          {"tl", 'C', 2, 0},
          {"lp", 'N', 5, 0},
          {"stoc", 'N', 10, 2},
          {"prun", 'N', 10, 2}},
         {{txt("A1"), txt("G1"), num(1), num(2), num(10)},
          {txt("A1"), txt("G1"), num(2), num(3), num(20)},
          {txt("A1"), txt("G1"), num(3), num(5), num(30)},
          {txt("A2"), txt("G1"), num(1), num(0), num(4)},
          {txt("A2"), txt("G1"), num(2), num(0), num(8)},
          {txt("A3"), txt("G1"), num(1), num(-1), num(5)}});
    make("lpk.dbf", {{"tl", 'C', 2, 0}, {"lp", 'N', 5, 0}, {"lopa", 'C', 5, 0}},
         {{txt("G1"), num(1), txt("P1")},
          {txt("G1"), num(2), txt("P2")},
          {txt("G1"), num(3), txt("P3")}});
    // The host's alias set: the articles by name and characteristics, each on its first
    // stock row, and a second view of the stock rows.
    rt::WorkArea* fmdc = session.area("fmdc");
    rt::cdx::TagSpec dc;
    dc.expression = "upper(dema)+upper(cath)";
    dc.tag = "dc";
    ASSERT_TRUE(fmdc->index_on(dc));
    ASSERT_TRUE(fmdc->set_order(""));
    rt::WorkArea* stoc = session.area("stoc");
    rt::cdx::TagSpec art;
    art.expression = "artnr";
    art.tag = "artnr";
    ASSERT_TRUE(stoc->index_on(art));
    ASSERT_TRUE(stoc->set_order("artnr"));
    ASSERT_TRUE(fmdc->set_relation("artnr", "stoc"));
    ASSERT_TRUE(session.use(file("stoc.dbf"), rt::UseOptions::again_in_free_area(
                                                  "stnoskip", rt::dbf::OpenMode::Shared)));
    ASSERT_TRUE(session.select("fmdc"));
    env.messages = &messages;
    env.user_level = 3;
    hosts.add("comtranz", "sfltstzero", [this](HostCall&) {
      calls.push_back("sfltstzero");
      return true;
    });
    set = std::make_unique<ui::Frms>(env);
    auto f = std::make_unique<FrmgKdex>(env, session, hosts);
    f->query().set_folder(dir());
    f->fullwidth = f->fullheight = false;
    f->resize(600, 300);
    f->lines_on_server = [this] { return on_server; };
    f->fillarray("", "dema", "Denumire articol", 200, true);
    f->fillarray("", "cath", "Caracteristici", 75, true);
    f->fillarray("stoc", "prun", "PretGest", 95);
    f->fillarray("stoc", "stoc", "Stoc", 85);
    f->fillarray("lpk", "lopa", "LocPas", 60);
    f->fillarray("", "gr1", "Tip", 60, true);
    f->fillarray("", "artnr", "Cod", 60);
    form = &set->add(std::move(f));
  }
  void TearDown() override { set.reset(); }
  void make(const std::string& name, const std::vector<rt::dbf::FieldSpec>& fields,
            const std::vector<std::vector<rt::Value>>& rows) {
    const std::string alias = name.substr(0, name.find('.'));
    auto a = session.create_table(file(name), fields, alias);
    ASSERT_TRUE(a) << a.error().message;
    for (const auto& row : rows) {
      rt::NameValues nv;
      for (size_t i = 0; i < row.size(); ++i) nv.emplace_back(fields[i].name, row[i]);
      ASSERT_TRUE(session.insert_into(alias, nv));
    }
  }
  // The grid's column of that header (in any case: writable columns show theirs in lower
  // case), 0-based.
  int col(std::string_view header) {
    for (int i = 0; i < form->model()->columns(); ++i) {
      if (rt::ascii_iequal(form->model()->column(i).header, header)) return i;
    }
    ADD_FAILURE() << "no column " << header;
    return 0;
  }
  std::vector<std::string> shown(std::string_view header) {
    std::vector<std::string> out;
    const int c = col(header);
    for (int r = 0; r < form->model()->rowCount(); ++r) {
      out.push_back(trimmed(form->model()->value(r, c)));
    }
    return out;
  }
  std::string current(std::string_view field) {
    rt::WorkArea* a = form->model()->area();
    auto v = a->value(field);
    return v ? trimmed(*v) : "?";
  }
  // As the lookup box opens it: in its designed search mode, then activated.
  void activate() {
    form->set_keres(form->keres_);
    ASSERT_TRUE(ui::test::show_active(*form));
    form->activate();
    QApplication::processEvents();
  }

  // The user closes it (hiding it from outside while it is active is not what closes it).
  void close() {
    QTest::keyClick(&form->grd1(), Qt::Key_Escape);
    ASSERT_FALSE(form->isVisible());
  }

  rt::Session session;
  lib::ScriptedMessages messages;
  ui::FormEnv env;
  HostRegistry hosts;
  std::vector<std::string> calls;
  bool on_server = false;
  std::unique_ptr<ui::Frms> set;
  FrmgKdex* form = nullptr;
};

// Each activation takes the mode of the back end: 1 and 3 alternate, and a mode 4 set by
// code is not turned back to 3.
TEST_F(ArticleWindow, ActivationTakesTheModeOfTheBackEnd) {
  struct Case {
    int set_by_code;  // 0: none
    bool server;
    int expected;
  };
  const Case cases[] = {{0, false, 1}, {0, true, 3}, {0, false, 1}, {4, true, 4}, {4, false, 1}};
  for (const Case& c : cases) {
    if (c.set_by_code) form->set_rstype(c.set_by_code);
    on_server = c.server;
    activate();
    EXPECT_EQ(form->rstype(), c.expected) << c.set_by_code << " " << c.server;
    EXPECT_EQ(form->grd1().horizontalHeader()->toolTip().toStdString(),
              article_header_tooltip(c.expected));
    close();
  }
}

// In query mode the activation runs the window's own grouped query: one line per article,
// and Ctrl+H hides the zero stocks, keeps the article current and comes back to "STOC".
TEST_F(ArticleWindow, QueryModeShowsTheGroupedRowsAndCtrlHKeepsTheArticle) {
  on_server = true;
  activate();
  ASSERT_EQ(form->rstype(), 3);
  EXPECT_EQ(shown("DENUMIRE ARTICOL"), (std::vector<std::string>{"apa", "bere", "bere"}));
  EXPECT_EQ(shown("STOC"), (std::vector<std::string>{"0", "-1", "10"}));
  EXPECT_EQ(shown("PRETGEST"), (std::vector<std::string>{"6", "5", "23"}));
  EXPECT_EQ(shown("LOCPAS"), (std::vector<std::string>{"2", "1", "3"}));
  // On the article with three stock rows.
  rt::WorkArea* cursor = form->model()->area();
  ASSERT_TRUE(cursor->locate("artnr='A1'") && cursor->found());
  form->grd1().sync_to_pointer();
  QTest::keyClick(&form->grd1(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_TRUE(form->hide_zero_stock);
  EXPECT_EQ(shown("STOC <> 0 "), (std::vector<std::string>{"-1", "10"}));
  EXPECT_EQ(current("artnr"), "A1");
  EXPECT_NE(form->query_statement().find("st.stoc#0"), std::string::npos);
  QTest::keyClick(&form->grd1(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_FALSE(form->hide_zero_stock);
  EXPECT_EQ(shown("STOC").size(), 3u);
  EXPECT_EQ(current("artnr"), "A1");
  EXPECT_TRUE(calls.empty());  // the alias-mode stock filter is not the query's
  // A refresh runs the same grouping again.
  ASSERT_TRUE(form->dorefresh());
  EXPECT_EQ(shown("STOC"), (std::vector<std::string>{"0", "-1", "10"}));
}

// Alias mode: Ctrl+H applies the host's stock filter again; Ctrl+K puts the title in italics
// and back; Ctrl+Space switches the refresh off and on.
TEST_F(ArticleWindow, CtrlHKAndSpaceInAliasMode) {
  activate();
  ASSERT_EQ(form->rstype(), 1);
  QTest::keyClick(&form->grd1(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_TRUE(form->hide_zero_stock);
  EXPECT_EQ(calls, std::vector<std::string>{"sfltstzero"});
  EXPECT_EQ(form->model()->rowCount(), 3);
  QTest::keyClick(&form->grd1(), Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(form->cautsur, 1);
  EXPECT_TRUE(form->tba().font().italic());
  QTest::keyClick(&form->grd1(), Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(form->cautsur, 0);
  EXPECT_FALSE(form->tba().font().italic());
  QTest::keyClick(&form->grd1(), Qt::Key_Space, Qt::ControlModifier);
  EXPECT_TRUE(form->norefresh);
  EXPECT_FALSE(form->keresmode());  // the key goes no further
  QTest::keyClick(&form->grd1(), Qt::Key_Space, Qt::ControlModifier);
  EXPECT_FALSE(form->norefresh);
}

// The colour rules: names and characteristics by the article type, the stock grey at 0 and
// red below; the font of the article's columns small on its further stock rows.
TEST_F(ArticleWindow, TypeAndStockColoursAndTheFontOfFurtherStockRows) {
  // Back from the query mode: the columns follow the alias again.
  on_server = true;
  activate();
  close();
  on_server = false;
  activate();
  ASSERT_EQ(form->rstype(), 1);
  GridModel& m = *form->model();
  auto colour = [&](int row, std::string_view header) {
    return m.data(m.index(row, col(header)), Qt::ForegroundRole).value<QColor>();
  };
  // Rows in record order: A1 (type 1, stock 2), A2 (type 2, stock 0), A3 (no type, -1).
  EXPECT_EQ(colour(0, "DENUMIRE ARTICOL"), QColor(200, 0, 0));
  EXPECT_EQ(colour(1, "caracteristici"), QColor(0, 128, 0));
  EXPECT_EQ(colour(2, "DENUMIRE ARTICOL"), QColor(0, 0, 0));
  EXPECT_EQ(colour(0, "STOC"), QColor(0, 0, 0));
  EXPECT_EQ(colour(1, "STOC"), QColor(110, 110, 110));
  EXPECT_EQ(colour(2, "STOC"), QColor(255, 0, 0));
  // stnoskip stands on A1's first stock row: the other articles' rows count as further rows.
  form->usfntsize = 11;
  ASSERT_TRUE(session.area("stnoskip")->go(1));
  const QFont base = form->grd1().font();
  ArticleCellLook& look = form->look();
  EXPECT_EQ(look.font_for(m.index(0, col("DENUMIRE ARTICOL")), base).pointSize(), 11);
  EXPECT_EQ(look.font_for(m.index(1, col("DENUMIRE ARTICOL")), base).pointSize(), 2);
  EXPECT_EQ(look.font_for(m.index(1, col("STOC")), base).pointSize(), base.pointSize());
  EXPECT_EQ(look.font_for(m.index(1, col("LOCPAS")), base).pointSize(), base.pointSize());
  // Drawing another row does not move off an edited row (which would write it).
  rt::WorkArea* fmdc = session.area("fmdc");
  ASSERT_TRUE(fmdc->set_buffering(rt::Buffering::OptimisticRow));
  ASSERT_TRUE(fmdc->go(1));
  ASSERT_TRUE(fmdc->replace({{"dema", txt("edited")}}));
  (void)look.font_for(m.index(1, col("DENUMIRE ARTICOL")), base);
  EXPECT_TRUE(fmdc->has_changes());
  EXPECT_EQ(fmdc->recno(), 1);
  (void)fmdc->tablerevert();
  // The stock column is lighter than the grid.
  ASSERT_EQ(look.backs.count(col("STOC")), 1u);
  EXPECT_EQ(look.backs.size(), 1u);
}

// The type column offers blank, "1" and "2" in editing mode and its plain text box in a
// search mode.
TEST_F(ArticleWindow, TheTypeColumnIsAComboInEditingOnly) {
  activate();
  const QModelIndex cell = form->model()->index(0, col("TIP"));
  QStyleOptionViewItem option;
  std::unique_ptr<QWidget> search(form->look().createEditor(&form->grd1(), option, cell));
  EXPECT_EQ(qobject_cast<QComboBox*>(search.get()), nullptr);
  QTest::keyClick(&form->grd1(), Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(form->keres(), 0);
  std::unique_ptr<QWidget> editing(form->look().createEditor(&form->grd1(), option, cell));
  auto* combo = qobject_cast<QComboBox*>(editing.get());
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0).toStdString(), " ");
  EXPECT_EQ(combo->itemText(1).toStdString(), "1");
  EXPECT_EQ(combo->itemText(2).toStdString(), "2");
  form->look().setEditorData(combo, cell);
  EXPECT_EQ(combo->currentText().toStdString(), "1");
}

// Typing into the title box from the characteristics box with the search inside the
// characteristics on seeks the line's article name followed by the typed text.
TEST_F(ArticleWindow, TypingSeeksInsideTheCharacteristicsOfTheLinesArticle) {
  struct Case {
    std::string hostobj;
    int cautsur;
    std::string expected;  // the article the typing "a" stands on
  };
  const Case cases[] = {{"txtcath92", 1, "A3"}, {"txtdema91", 1, "A2"}, {"txtcath92", 0, "A2"}};
  ASSERT_TRUE(session.area("fmdc")->set_order("dc"));
  activate();
  for (const Case& c : cases) {
    ASSERT_TRUE(session.area("fmdc")->go(1));
    form->hostobj = c.hostobj;
    form->cautsur = c.cautsur;
    form->dema = "bere" + std::string(16, ' ');
    form->grd1().setFocus();
    QTest::keyClick(&form->grd1(), Qt::Key_A);
    ASSERT_TRUE(form->keresmode()) << c.hostobj << " " << c.cautsur;
    EXPECT_EQ(current("artnr"), c.expected) << c.hostobj << " " << c.cautsur;
    EXPECT_TRUE(form->ich());
    form->set_keresmode(false);
  }
}

// In query mode the typing first lets the document's page object index the query cursor,
// then seeks in that order.
TEST_F(ArticleWindow, QueryModeTypingSeeksInTheOrderThePageObjectBuilds) {
  on_server = true;
  int indexed = 0;
  form->frmgkde_index = [&](FrmgKdex& f) {
    ++indexed;
    rt::WorkArea* cursor = session.area(f.cursor_name());
    ASSERT_NE(cursor, nullptr);
    if (cursor->order().empty()) {
      rt::cdx::TagSpec dc;
      dc.expression = "upper(dema)+upper(cath)";
      dc.tag = "dc";
      ASSERT_TRUE(cursor->index_on(dc));
      f.query().state.ciexpr = dc.expression;
    }
  };
  activate();
  ASSERT_EQ(form->rstype(), 3);
  rt::WorkArea* cursor = form->model()->area();
  ASSERT_TRUE(cursor->go(1));  // apa
  form->grd1().setFocus();
  QTest::keyClick(&form->grd1(), Qt::Key_B);
  ASSERT_TRUE(form->keresmode());
  QTest::keyClicks(&form->tba(), "ere");
  EXPECT_GE(indexed, 1);
  // The first "bere" of the name and characteristics order.
  EXPECT_EQ(current("dema"), "bere");
  EXPECT_EQ(current("cath"), "alb");
  form->set_keresmode(false);
}

// While zero stocks are hidden a firm with storage-place rules keeps only the places valid
// for goods going out; the quick filters of the columns join the condition.
TEST_F(ArticleWindow, TheHiddenZeroStocksConditionOfTheStatement) {
  on_server = true;
  activate();
  form->surubdb = true;
  form->hide_zero_stock = true;
  form->mksqls();
  EXPECT_NE(form->query_statement().find("and st.stoc#0 and lpvalid(lpk.lopa) "), std::string::npos)
      << form->query_statement();
  form->hide_zero_stock = false;
  form->mksqls();
  EXPECT_EQ(form->query_statement().find("lpvalid"), std::string::npos);
  EXPECT_EQ(form->query_statement().find("st.stoc#0"), std::string::npos);
}

TEST(ArticleSeekValue, FixedPartTypedTextAndCase) {
  struct Case {
    ArticleSeek in;
    std::string typed, expected;
  };
  ArticleSeek alias_cath{false, 1, "ctbkCath.tb1", "bere  ", std::nullopt, false};
  ArticleSeek alias_name{false, 1, "ctbkdema.tb1", "bere  ", std::nullopt, false};
  ArticleSeek query_filtered{true, 0, "txtdema91", "", std::string("vin "), true};
  ArticleSeek query_plain{true, 1, "txtcath92", "bere", std::nullopt, true};
  const Case cases[] = {
      {alias_cath, " ro  ", "bere   ro"},
      {alias_name, " ro  ", "ro"},
      {query_filtered, "alb ", "VIN ALB"},
      {query_plain, " alb ", "ALB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(article_seek_value(c.in, c.typed), c.expected) << c.in.hostobj << "|" << c.typed;
  }
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

// A quick filter on the stock column narrows the grouped rows to the stock rows that pass it
// (the column is declared on the stock table, so its condition is part of the WHERE), and taken
// off brings them all back.
TEST_F(ArticleWindow, AQuickFilterOnTheStockNarrowsTheGroupedRows) {
  on_server = true;
  activate();
  ASSERT_EQ(form->rstype(), 3);
  int stock = -1;
  for (size_t i = 0; i < form->columns().size(); ++i)
    if (rt::ascii_iequal(form->columns()[i].caption, "stoc")) stock = static_cast<int>(i);
  ASSERT_GE(stock, 0);
  ASSERT_TRUE(form->flt_set(stock, ">", rt::Value::numeric(rt::Decimal(0))));
  ASSERT_TRUE(form->dorefresh());
  EXPECT_NE(form->query_statement().find("and st.stoc>?"), std::string::npos)
      << form->query_statement();
  EXPECT_EQ(shown("DENUMIRE ARTICOL"), (std::vector<std::string>{"bere"}));
  form->flt_reset(stock);
  ASSERT_TRUE(form->dorefresh());
  EXPECT_EQ(shown("DENUMIRE ARTICOL"), (std::vector<std::string>{"apa", "bere", "bere"}));
  EXPECT_EQ(form->query_statement().find("?qp_flt"), std::string::npos);
}

}  // namespace
}  // namespace grid
