// The browses of the text-style dialog (offscreen): the stock list's "Materiale" browse that
// follows each change, and the picker browse taking or not taking a row.
#include "ui/lists/flt_browse.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "lib/messages/scripted_messages.h"
#include "runtime/cdx/table_indexes.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

class FltBrowseTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    env.messages = &msgs;
    ASSERT_TRUE(s.create_cursor("stoc", "artnr N(8), tl C(2), lp N(5)"));
    for (auto [artnr, tl, lp] : {std::tuple{100, " ", 1}, {101, " ", 2}, {103, "c", 41}})
      ASSERT_TRUE(s.insert_into("stoc", {{"artnr", Value::numeric(artnr)},
                                         {"tl", Value::character(tl)},
                                         {"lp", Value::numeric(lp)}}));
    ASSERT_TRUE(s.create_cursor("fma", "artnr N(8), dema C(40), cath C(40), grup N(3)"));
    ASSERT_TRUE(s.insert_into(
        "fma", {{"artnr", Value::numeric(100)}, {"dema", Value::character("SURUB")}}));
    s.set_outer(&v);
    lists::iniflt(v);
    b.query_folder = dir().string();
  }

  rt::Session s;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
  lists::TextFilterVars v;
  FltBrowse b{env, s, hosts};
};

TEST_F(FltBrowseTest, TheStockListsBrowseShowsTheFilteredRowsAndGivesTheActivationBack) {
  QWidget owner;
  ASSERT_TRUE(test::show_active(owner));
  lists::TextFilter f(s, v, "listoc");
  b.attach(f);
  v.lp = 2;
  v.totl = 0;
  f.totiv('l');
  ASSERT_NE(b.materiale(), nullptr);
  EXPECT_TRUE(b.materiale()->isVisible());
  EXPECT_EQ(b.materiale()->p.title, "Materiale");
  ASSERT_NE(b.materiale()->model(), nullptr);
  EXPECT_EQ(b.materiale()->model()->rowCount(), 1);
  // The next change shows the same browse again, with the rows of the new condition.
  grid::Wbr1* first = b.materiale();
  v.totl = 1;
  f.totiv('l');
  EXPECT_EQ(b.materiale(), first);
  EXPECT_EQ(b.materiale()->model()->rowCount(), 3);
  QApplication::processEvents();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
}

TEST_F(FltBrowseTest, ThePickerBrowseTakesTheRowOnlyWhenTheUserChoseIt) {
  lists::TextFilter f(s, v, "fisa");
  b.attach(f);
  for (bool take : {false, true}) {
    SCOPED_TRACE(take);
    v.artnr = 0;
    QTimer::singleShot(0, [take] {
      QWidget* w = QApplication::activeModalWidget();
      ASSERT_NE(w, nullptr);
      QTest::keyClick(w, take ? Qt::Key_Return : Qt::Key_Escape);
    });
    f.ksoabl();
    EXPECT_EQ(v.artnr, take ? 100 : 0);
  }
}

// The article picker's browse over articles kept out of name order, with the name key `dc`:
// in name order they are CUI, PIULITA M6, SAIBA, SURUB M6, VOPSEA.
class FltTypeaheadTest : public FltBrowseTest {
 protected:
  void SetUp() override {
    FltBrowseTest::SetUp();
    rt::WorkArea* fma = s.area("fma");
    ASSERT_TRUE(fma->zap());
    for (auto [artnr, dema, cath] : {std::tuple{1, "SURUB", "M6"},
                                     {2, "PIULITA", "M6"},
                                     {3, "SAIBA", ""},
                                     {4, "VOPSEA", "ALBA"},
                                     {5, "CUI", "50MM"}})
      ASSERT_TRUE(s.insert_into("fma", {{"artnr", Value::numeric(artnr)},
                                        {"dema", Value::character(dema)},
                                        {"cath", Value::character(cath)}}));
    rt::cdx::TagSpec dc;
    dc.tag = "dc";
    dc.expression = "upper(dema)+upper(cath)";
    ASSERT_TRUE(fma->index_on(dc));
    ASSERT_TRUE(fma->set_order({}));
    field_ = std::make_unique<QLineEdit>("former");
    focus_field();
  }

  void focus_field() {
    ASSERT_TRUE(test::show_active(*field_));
    field_->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return field_->hasFocus(); }, 2000));
  }

  // The position in the browse's order of the row it stands on, checked against its grid.
  int at(grid::Wbr1& w) {
    rt::WorkArea* a = s.area("fma");
    EXPECT_FALSE(a->eof());
    const int artnr = a->value("artnr")->as_int();
    const std::map<int, int> position = {{5, 0}, {2, 1}, {3, 2}, {1, 3}, {4, 4}};
    EXPECT_EQ(w.grd1().currentIndex().row(), position.at(artnr)) << artnr;
    return artnr;
  }

  // The field that has the focus when a picker opens its browse.
  std::string field() const { return field_->text().toStdString(); }
  std::unique_ptr<QLineEdit> field_;
};

TEST_F(FltTypeaheadTest, TheArticlePickerSearchesTheNamesAsTheUserTypes) {
  lists::TextFilter f(s, v, "fisa");
  b.attach(f);
  struct Step {
    int key;
    const char* text;
    const char* shown;  // the field while the browse is open
    int artnr;          // the row the browse stands on
  };
  const Step steps[] = {
      {Qt::Key_S, "s", "S", 3},
      {Qt::Key_U, "u", "SU", 1},
      {Qt::Key_Backspace, nullptr, "S", 3},
      {Qt::Key_Backspace, nullptr, "", 5},
      {Qt::Key_P, "p", "P", 2},
      {Qt::Key_Backspace, nullptr, "", 5},
      // Past the last name the browse stands on the last row.
      {Qt::Key_Z, "z", "Z", 4},
      {Qt::Key_Backspace, nullptr, "", 5},
      {Qt::Key_P, "P", "P", 2},
      {Qt::Key_I, "i", "PI", 2},
  };
  bool ran = false;
  test::when_window_opens("wbr_fma", [&](QWidget& m) {
    auto* w = dynamic_cast<grid::Wbr1*>(&m);
    ASSERT_NE(w, nullptr);
    ran = true;
    for (const Step& st : steps) {
      QKeyEvent press(QEvent::KeyPress, st.key, Qt::NoModifier,
                      st.text ? QString(st.text) : QString());
      QApplication::sendEvent(w, &press);
      EXPECT_EQ(field(), st.shown) << st.shown;
      EXPECT_EQ(at(*w), st.artnr) << st.shown;
    }
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible()) << "Enter takes the row";
  });
  f.ksoabl();
  EXPECT_TRUE(ran);
  EXPECT_EQ(v.artnr, 2);
  EXPECT_EQ(v.dema, "PIULITA M6");
  EXPECT_EQ(field(), "former") << "the field gets its text back";
  EXPECT_EQ(s.area("fma")->order(), "") << "the articles' order is given back";
}

TEST_F(FltTypeaheadTest, APickerWithoutTypeAheadIgnoresTypingAndAnEscapeTakesNothing) {
  ASSERT_TRUE(s.select("fma"));
  ASSERT_TRUE(s.area("fma")->set_order("dc"));
  ASSERT_TRUE(s.area("fma")->go_top());
  for (const size_t lbuf : {size_t{0}, size_t{35}}) {
    SCOPED_TRACE(lbuf);
    focus_field();
    bool ran = false;
    test::when_window_opens("wbr_fma", [&](QWidget& m) {
      auto* w = dynamic_cast<grid::Wbr1*>(&m);
      ASSERT_NE(w, nullptr);
      ran = true;
      QTest::keyClick(w, Qt::Key_V);
      EXPECT_EQ(at(*w), lbuf ? 4 : 5);
      EXPECT_EQ(field(), lbuf ? "V" : "former");
      QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(b.browker({"Nomenclator", "wflt", "bklis", lbuf, {}}));
    EXPECT_TRUE(ran);
    EXPECT_EQ(field(), "former");
    ASSERT_TRUE(s.area("fma")->go_top());
  }
}

}  // namespace
}  // namespace ui
