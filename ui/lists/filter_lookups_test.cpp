// The filter lookup windows on the list firm (offscreen): the five windows a host's form set
// gets, the articles' and the dealers' row colours, a pick handed to the filter object, a
// close on an empty result, and the search index built once.
#include "ui/lists/filter_lookups.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "lib/messages/scripted_messages.h"
#include "lists/fixture/list_firm.h"
#include "lists/flt/test_filter_container.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_form/quick_filter_window.h"
#include "ui/lists/cntn_flt.h"

namespace ui {
namespace {

using rt::Value;

// The optional is dereferenced unchecked, so the arguments must form a real date.
rt::Date day(int y, int m, int d) { return *rt::Date::from_ymd(y, m, d); }

// Builds the whole setting of a filter container: local tables on disk, the work areas under the
// aliases the windows use, then a host form with the container and its lookups. Tests open a
// lookup through a container box with open(), read it with shown(), and check what a close leaves
// in the filter object o.
class FilterLookups : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    const std::string folder = dir().string();
    lists::test::write_local(lists::test::ListFirm::standard(), folder);
    const sql::Profile p = trans::test::local_profile();
    for (const char* t : {"cli", "fur", "lopa"}) {
      ASSERT_TRUE(sql::create_local_table(session, sql::test::table(t), p, sql::test::macros_for(p),
                                          folder + "/"));
    }
    // The tables just created are closed first, so that the tests' own aliases are opened from a
    // clean session.
    session.close_all();
    trans::test::open_tables(session, folder);
    // The client and supplier tables are each opened twice, under their own name and under the
    // dealer alias (dcli, dfur); the again option below permits the second opening.
    for (auto [name, alias] : {std::pair{"fismat", "fma"},
                               {"grdic", "grdic"},
                               {"cli", "cli"},
                               {"fur", "fur"},
                               {"lopa", "lopa"},
                               {"cli", "dcli"},
                               {"fur", "dfur"}}) {
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      o.again = true;
      ASSERT_TRUE(session.use(trans::test::table_path(folder, name), o)) << name;
    }
    // Article types, and an article without any stock row.
    rt::WorkArea* fma = session.area("fma");
    // replace() writes to the current row, so each article is located first and a failed search
    // stops the set-up.
    ASSERT_TRUE(fma->locate("artnr = 100"));
    ASSERT_TRUE(fma->replace({{"gr1", Value::character("1")}}));
    ASSERT_TRUE(fma->locate("artnr = 101"));
    ASSERT_TRUE(fma->replace({{"gr1", Value::character("2")}}));
    ASSERT_TRUE(session.insert_into(
        "fma", {{"artnr", Value::numeric(110)}, {"dema", Value::character("CUTIT")}}));
    for (auto [denu, dcod, deal] :
         {std::tuple{"ALFA", 41, true}, {"BETA", 43, false}, {"GAMA", 42, true}}) {
      // The same three partners go into both tables. ALFA (41) and GAMA (42) are dealers and BETA
      // (43) is not, so a dealer list that filters properly has two rows.
      ASSERT_TRUE(session.insert_into("cli", {{"denu", Value::character(denu)},
                                              {"dcod", Value::numeric(dcod)},
                                              {"deal", Value::logical(deal)}}));
      ASSERT_TRUE(session.insert_into("fur", {{"denu", Value::character(denu)},
                                              {"dcod", Value::numeric(dcod)},
                                              {"deal", Value::logical(deal)}}));
    }
    for (auto [lopa, lp] : {std::pair{"DEPOZIT CENTRAL", 1}, {"MAGAZIN 50%", 2}})
      ASSERT_TRUE(session.insert_into(
          "lopa", {{"lopa", Value::character(lopa)}, {"lp", Value::numeric(lp)}}));
    // The hand-over to ALFA (lines of kind to at place c 41) is dated in January.
    ASSERT_TRUE(session.insert_into("fisdoc", {{"fetr", Value::character("to")},
                                               {"fldo", Value::character("AV")},
                                               {"nrdo", Value::numeric(1)},
                                               {"data", Value::date(day(2026, 1, 15))}}));
    env.messages = &msgs;
    env.user_level = 3;
    // Has to come before frmsload(), which is given the hosts registered here.
    register_flt_module(hosts, session, o);
    set = std::make_unique<Frms>(env);
    host = &set->add(std::make_unique<Frm>(env));
    host->setObjectName("form1");
    host->set_kind(Frm::Kind::Modeless);
    host->resize(900, 600);
    auto* lay = new QVBoxLayout(host);
    // The host form is the Qt parent and deletes the container, so c is valid only as long as the
    // form set.
    c = new CntnFlt(o, 3, msgs, host);
    lay->addWidget(c);
    frmsload(*set, session, hosts);
    for (const auto& f : set->forms()) {
      // The set also holds the plain host form; the cast picks out the lookups, whose query files
      // then go to the test's temporary folder.
      if (auto* k = dynamic_cast<FrmgKx*>(f.get())) {
        k->query().set_folder(dir());
        k->resize(600, 300);
      }
    }
    o.booted = true;
    ASSERT_TRUE(test::show_active(*host));
  }
  // The forms go first, while the session, the registry and the filter object they were given
  // still exist.
  void TearDown() override { set.reset(); }

  // Finds a window by name whether or not it has been opened; nullptr when the set has none of
  // that name. The set keeps ownership.
  FrmgKx* lookup(const char* name) {
    for (const auto& f : set->forms())
      if (auto* k = dynamic_cast<FrmgKx*>(f.get()); k && k->name() == name) return k;
    return nullptr;
  }
  // Opens the lookup of a container box by a right click; the lookup shown.
  FrmgKx* open(FltCtbk1* box) {
    box->tb1->right_click();
    QApplication::processEvents();
    // Asks the box which window it opened, so that a test can compare it with lookup() and see
    // that the right one was chosen.
    auto* k = dynamic_cast<FrmgKx*>(box->tb1->lookup());
    // A function that returns a value cannot use ASSERT, so a failure is recorded here and the
    // caller may receive nullptr.
    EXPECT_NE(k, nullptr);
    if (k) {
      EXPECT_TRUE(test::show_active(*k));
    }
    return k;
  }
  // The rows shown: the field's trimmed text (or number) per row, with its colour.
  std::vector<std::pair<std::string, QColor>> shown(FrmgKx& k, const char* field) {
    std::vector<std::pair<std::string, QColor>> out;
    grid::GridModel* m = k.model();
    // Without a model the list is empty.
    if (!m) return out;
    const int col = k.column_of(field);
    for (int r = 0; r < m->rowCount(); ++r) {
      const QModelIndex i = m->index(r, col);
      // Rows stay in grid order and repeated texts are kept, so an index into the result is also a
      // row number of the model.
      out.emplace_back(m->data(i, Qt::DisplayRole).toString().trimmed().toStdString(),
                       m->data(i, Qt::ForegroundRole).value<QColor>());
    }
    return out;
  }

  rt::Session session;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
  lists::Flt o;
  std::unique_ptr<Frms> set;
  Frm* host = nullptr;
  CntnFlt* c = nullptr;
};

TEST_F(FilterLookups, TheFormSetGetsTheFiveWindowsShrunkWithTheirTitles) {
  const std::vector<std::pair<const char*, const char*>> names = {
      {"frmgklp", "LOC PASTRARE"},
      {"frmgkgr", "GRUPE"},
      {"frmgkdc", "NOMENCLATOR (gri: nu figureaza in stoc)"},
      {"frmgkcl", "CLIENTI"},
      {"frmgkfu", "FURNIZORI (dealeri)"}};
  // The host form plus its five lookups.
  ASSERT_EQ(set->forms().size(), 6u);
  for (const auto& [name, title] : names) {
    FrmgKx* k = lookup(name);
    ASSERT_NE(k, nullptr) << name;
    EXPECT_TRUE(k->shrink) << name;
    EXPECT_EQ(k->hostproc, "flt");
    EXPECT_EQ(k->tba().text().toStdString(), title);
    EXPECT_EQ(k->keres_, 2);
  }
  EXPECT_TRUE(dynamic_cast<FrmgKclxd*>(lookup("frmgkcl"))->nomousedelete);
}

TEST_F(FilterLookups, EditableColumnsFollowTheUserLevel) {
  // Level 3: "below 3" columns are read-only, "below 4" and "all" columns writable.
  FrmgKx* dc = lookup("frmgkdc");
  FrmgKx* cl = lookup("frmgkcl");
  // The first column row with this source decides; a field that is not among the rows counts as
  // not writable.
  auto writable = [](FrmgKx* k, const char* field) {
    for (const auto& row : k->a.rows())
      if (row.source == field) return row.writable;
    return false;
  };
  EXPECT_TRUE(writable(dc, "dema"));
  EXPECT_FALSE(writable(dc, "unma"));
  EXPECT_TRUE(writable(cl, "loca"));
  EXPECT_FALSE(writable(cl, "disc"));
  EXPECT_FALSE(writable(cl, "trase"));
  EXPECT_FALSE(writable(lookup("frmgkgr"), "den"));
  // Two columns pass the kit's own checks.
  auto checked = [](FrmgKx* k, const char* field) {
    // Both conditions must be the text "."; one alone is not enough.
    for (const auto& row : k->a.rows())
      if (row.source == field) return row.valid == "." && row.when == ".";
    return false;
  };
  EXPECT_TRUE(checked(cl, "reco"));
  EXPECT_TRUE(checked(lookup("frmgkfu"), "jude"));
  EXPECT_FALSE(checked(cl, "jude"));
}

TEST_F(FilterLookups, ArticlesWithoutStockAreGreyAndTheTypesColoured) {
  FrmgKx* k = open(c->ctbkdema());
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->rstype(), 3);  // the box searches (mode 1): the query
  EXPECT_EQ(k->grd1().horizontalHeader()->toolTip().toStdString(), kKxHeaderTip);
  // Keyed by article number so that the checks do not depend on the order of the rows; a repeated
  // number would make the size fall short of 11.
  std::map<std::string, QColor> colour;
  for (const auto& [artnr, col] : shown(*k, "artnr")) colour[artnr] = col;
  ASSERT_EQ(colour.size(), 11u);
  // 110 has no stock row. SetUp gave 100 the type 1 and 101 the type 2, while 102 got none there
  // and shows in black.
  EXPECT_EQ(colour["110"], QColor(122, 122, 122));
  EXPECT_EQ(colour["100"], QColor(122, 0, 0));
  EXPECT_EQ(colour["101"], QColor(0, 122, 0));
  EXPECT_EQ(colour["102"], QColor(0, 0, 0));
}

TEST_F(FilterLookups, TheArticleNamesQuickFilterReadsTheCharacteristicsToo) {
  FrmgKx* k = open(c->ctbkdema());
  ASSERT_NE(k, nullptr);
  // "=" on a text: the name, a blank and the characteristics begin with the value.
  ASSERT_TRUE(k->flt_set(k->column_of("dema"), "=", Value::character("SURUB M1")));
  ASSERT_TRUE(k->dorefresh());
  auto rows = shown(*k, "artnr");
  // The value spans two fields: SURUB is the name and M1 begins the characteristics. A comparison
  // with the name alone would find no row.
  ASSERT_EQ(rows.size(), 1u) << k->query_statement();
  EXPECT_EQ(rows[0].first, "101");
  // Another column's filter compares its own field.
  k->flt_reset(k->column_of("dema"));
  // The name's filter was reset just before; left in place, it would still restrict the rows to
  // SURUB M1 and hide article 104.
  ASSERT_TRUE(k->flt_set(k->column_of("artnr"), "=", Value::numeric(104)));
  ASSERT_TRUE(k->dorefresh());
  rows = shown(*k, "artnr");
  ASSERT_EQ(rows.size(), 1u) << k->query_statement();
  EXPECT_EQ(rows[0].first, "104");
}

TEST_F(FilterLookups, AClientDealerWithoutADocumentOfTheKindInThePeriodIsGrey) {
  auto* cl = dynamic_cast<FrmgKclxd*>(lookup("frmgkcl"));
  KindPeriod kp{"to", day(2026, 1, 1), day(2026, 1, 31)};
  // The callback captures kp by reference, so changing the dates below is enough for the next
  // opening to use the new period.
  cl->kind_period = [&] { return std::optional<KindPeriod>(kp); };
  // This kind makes the place box open the client window; without it the same box opens frmgklp,
  // as the index test shows.
  o.set_ctl(lists::kCtlTerti);
  FrmgKx* k = open(c->ctbklopa());
  ASSERT_EQ(k, cl);
  // Only the dealers; ALFA has the hand-over in January, GAMA nothing.
  std::map<std::string, QColor> colour;
  for (const auto& [denu, col] : shown(*k, "denu")) colour[denu] = col;
  ASSERT_EQ(colour.size(), 2u);
  EXPECT_EQ(colour["ALFA"], QColor(0, 0, 0));
  EXPECT_EQ(colour["GAMA"], QColor(122, 122, 122));
  // Closed before the period changes, so that the next open() reads the rows and their colours
  // anew.
  k->cmdclose();
  // Out of the period ALFA is grey too; without a kind and period nobody is.
  kp.dat1 = day(2026, 2, 1);
  kp.dat2 = day(2026, 2, 28);
  k = open(c->ctbklopa());
  for (const auto& [denu, col] : shown(*k, "denu")) EXPECT_EQ(col, QColor(122, 122, 122)) << denu;
  k->cmdclose();
  // Empties the callback, so the window has no kind and period to judge by.
  cl->kind_period = nullptr;
  k = open(c->ctbklopa());
  for (const auto& [denu, col] : shown(*k, "denu")) EXPECT_EQ(col, QColor(0, 0, 0)) << denu;
}

TEST_F(FilterLookups, AGroupPickedMakesTheGroupFragmentExact) {
  o.totg = 1;
  FrmgKx* k = open(c->ctbkgrupa());
  ASSERT_EQ(k, lookup("frmgkgr"));
  const auto rows = shown(*k, "den");
  // The position of FIER depends on the list's order, so it is searched for; -1 means not found
  // and fails the assertion below.
  int fier = -1;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].first == "FIER") fier = static_cast<int>(i);
  ASSERT_GE(fier, 0);
  // The grid's current cell and the model's row are both put on FIER, so that the view and the
  // data agree when the close takes the row.
  k->grd1().setCurrentIndex(k->model()->index(fier, 0));
  ASSERT_TRUE(k->model()->move_to(fier));
  ASSERT_TRUE(k->cmdclose());
  EXPECT_EQ(o.grup, 2);
  // Comparing four characters leaves any padding of the name out of the check.
  EXPECT_EQ(o.den.substr(0, 4), "FIER");
  EXPECT_TRUE(c->ctbkgrupa()->lists::FltBox::exact);
  // The fragment now compares the group number itself, here 2, through the parameter flt_grup.
  EXPECT_NE(o.flt().find("nm.grup = ?flt_grup"), std::string::npos) << o.flt();
}

TEST_F(FilterLookups, ClosingOnAnEmptyResultChangesNothing) {
  o.totg = 1;
  FrmgKx* k = open(c->ctbkgrupa());
  // No group has this name, so the refreshed grid is empty and the close has no row to hand over.
  ASSERT_TRUE(k->flt_set(k->column_of("den"), "=", Value::character("NIMIC")));
  ASSERT_TRUE(k->dorefresh());
  ASSERT_EQ(k->model()->rowCount(), 0);
  // Taken after the filter has emptied the list and before the close, so a difference could come
  // only from the close.
  const std::string before = o.flt();
  // An empty result does not block the close: it still succeeds, and group, name, exact mark and
  // fragment stay as they were.
  ASSERT_TRUE(k->cmdclose());
  EXPECT_EQ(o.grup, 0);
  EXPECT_EQ(o.den, "");
  EXPECT_FALSE(c->ctbkgrupa()->lists::FltBox::exact);
  EXPECT_EQ(o.flt(), before);
}

TEST_F(FilterLookups, TheFirstTypedSearchBuildsTheIndexOnce) {
  FrmgKx* k = open(c->ctbklopa());
  ASSERT_EQ(k, lookup("frmgklp"));
  // Opening the window alone builds no index.
  EXPECT_FALSE(k->indexed());
  // Drops the messages of the set-up and the opening, so that the count below covers the typed
  // searches only.
  msgs.clear();
  k->set_keresmode(true);
  // Two texts are searched, MAG and then its extension MAGAZIN. The first call builds the index
  // and the second must reuse it.
  k->tba().setText("MAG");
  k->tba_changed();
  k->tba().setText("MAGAZIN");
  k->tba_changed();
  EXPECT_TRUE(k->indexed());
  EXPECT_EQ(k->index_builds(), 1);
  int said = 0;
  // The comparison adds 1 for each matching message and 0 for others, so 1 means the notice was
  // given a single time.
  for (const std::string& t : msgs.texts("ww")) said += t == "Indexare..";
  EXPECT_EQ(said, 1);
  rt::WorkArea* cur = k->model()->area();
  // At the end of the table there is no row to read, so this is checked before the value is taken.
  ASSERT_FALSE(cur->eof());
  EXPECT_EQ(cur->value("lopa")->text().substr(0, 7), "MAGAZIN");
}

TEST_F(FilterLookups, ABoxWithoutSearchOpensTheTableItself) {
  // Mode 0 has to be set before opening, because the box's mode decides between the query (rstype
  // 3) and the table (rstype 1).
  c->ctbkgrupa()->set_mode(0);
  FrmgKx* k = open(c->ctbkgrupa());
  EXPECT_EQ(k->rstype(), 1);
  EXPECT_TRUE(k->grd1().horizontalHeader()->toolTip().isEmpty());
  // The pointers are equal: the grid works on the session's own work area and not on a query
  // result, so moving in the grid also moves the row of that alias.
  EXPECT_EQ(k->model()->area(), session.area("grdic"));
  ASSERT_TRUE(k->cmdclose());
  // The client dealers in table mode: the dealer alias itself.
  o.set_ctl(lists::kCtlTerti);
  c->ctbklopa()->set_mode(0);
  k = open(c->ctbklopa());
  EXPECT_EQ(k->rstype(), 1);
  ASSERT_NE(k->model(), nullptr);
  // dcli is the second opening of the client table made in SetUp, so the row pointer of the alias
  // cli is not the one the grid moves.
  EXPECT_EQ(k->model()->area(), session.area("dcli"));
}

TEST_F(FilterLookups, ARightClickOnSelectedTextOpensTheQuickFilterScreen) {
  FrmgKx* k = open(c->ctbkdema());
  ASSERT_NE(k, nullptr);
  const QModelIndex cell = k->model()->index(0, k->column_of("dema"));
  k->grd1().setCurrentIndex(cell);
  // Called through the base class, where edit(index) is a public slot that opens the cell's
  // editor.
  static_cast<QAbstractItemView&>(k->grd1()).edit(cell);
  QApplication::processEvents();
  // The open editor holds the focus inside the grid; the cast gives nullptr if no line editor was
  // opened.
  auto* editor = qobject_cast<QLineEdit*>(k->grd1().focusWidget());
  ASSERT_NE(editor, nullptr);
  // The selection is what this case depends on: the right click comes while two characters are
  // marked.
  editor->setSelection(0, 2);
  bool screen = false;
  // Queued before the click is sent, because a modal screen runs its own event loop and
  // sendEvent() returns only after it closes. The timer fires inside that loop, notes the type of
  // the window and closes it; otherwise the test would hang.
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    screen = dynamic_cast<grid::QuickFilterWindow*>(w) != nullptr;
    if (w) w->close();
  });
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(3, 3), editor->mapToGlobal(QPoint(3, 3)));
  QApplication::sendEvent(editor, &menu);
  // Read after sendEvent() has returned, when the timer has run inside the modal loop.
  EXPECT_TRUE(screen);
  EXPECT_TRUE(k->isVisible());  // the lookup stays open
}

}  // namespace
}  // namespace ui
