// The partner lookup of a list's partner box on the list documents (offscreen): the
// hand-over's client and external place of one name, the client in blue; a blocked header
// double click; a pick handed to the filter object and shown in the box; the partners of a new
// period at the next opening; two quick filters as one HAVING part; the search index built
// once.
#include "ui/lists/lookups/partner_lookup_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>

#include "lib/messages/scripted_messages.h"
#include "lists/lookups/test_partner_documents.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/output/listing_ctbk1.h"

namespace ui {
namespace {

// Valid for days 1 to 31 only, as the result is dereferenced unchecked.
rt::Date dec(int d) { return *rt::Date::from_ymd(2026, 12, d); }

// Sets up the list documents as local tables and puts the partner box on a form named like the
// listing window. make() builds the form and the lookup without opening it, so a test can change
// the filter first; open() then brings the lookup up, and pick() chooses a row and closes it.
class PartnerLookupWindow : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    const std::string folder = dir().string();
    lists::test::write_local_documents(lists::test::partner_documents(), folder);
    // The helpers assert inside themselves, which only ends the helper. Each result is checked
    // here so that set-up stops at the first failure.
    ASSERT_FALSE(HasFatalFailure());
    lists::test::open_local_documents(session, folder);
    ASSERT_FALSE(HasFatalFailure());
    lists::test::add_local_partner_rows(session);
    ASSERT_FALSE(HasFatalFailure());
    env.messages = &msgs;
    env.user_level = 3;
  }

  // The listing form's partner box over the list of `h`, with its lookup.
  void make(const char* h) {
    o = std::make_unique<lists::ListFilter>(h, sql::ServerKind::Native);
    o->set_fetr(h);
    o->set_dat1(dec(1));
    o->set_dat2(dec(31));
    // Counts how often the filter object asks for the list to be run again.
    o->on_hrefr = [this] { ++runs; };
    o->booted = true;
    // `box` is assigned further down. That is enough, because the call-back reads it only when a
    // pick is made.
    register_liste_module(hosts, session, *o, [this](lists::PickEffect e) {
      box->tb1->setText(QString::fromStdString(o->partner_text()));
      effects.push_back(e);
    });
    host = std::make_unique<Frm>(env);
    host->setObjectName("listare_");
    host->set_kind(Frm::Kind::Modeless);
    host->resize(700, 400);
    auto* lay = new QVBoxLayout(host.get());
    box = new Ctbk1(host.get());
    box->setObjectName("CtbkExtern");
    box->tb1->kform = "frmgkext";
    box->tb1->hostproc = "liste";
    lay->addWidget(box);
    // Holds references to the filter object and the registry, so both are filled before the lookup
    // is made.
    k = std::make_unique<Frmgk3>(env, session, hosts, *lists::partner_lookup(h), *o);
    k->query().set_folder(dir());
    k->resize(500, 300);
    box->tb1->set_lookup(k.get());
    ASSERT_TRUE(test::show_active(*host));
  }

  void open() {
    box->tb1->right_click();
    // Lets the events queued by the right click run before the lookup is expected on screen.
    QApplication::processEvents();
    ASSERT_TRUE(test::show_active(*k));
  }

  // The partner column's rows with their colour.
  std::vector<std::pair<std::string, QColor>> shown() {
    std::vector<std::pair<std::string, QColor>> out;
    grid::GridModel* m = k->model();
    // Without a model the result is empty, so callers that index into it must assert the size or
    // be sure of rows.
    if (!m) return out;
    for (int r = 0; r < m->rowCount(); ++r) {
      const QModelIndex i = m->index(r, 0);
      out.emplace_back(m->data(i, Qt::DisplayRole).toString().trimmed().toStdString(),
                       m->data(i, Qt::ForegroundRole).value<QColor>());
    }
    return out;
  }

  void pick(int row) {
    // The grid's current cell and the cursor's record are both moved, since the kbre call-back
    // reads the current record and not the grid.
    k->grd1().setCurrentIndex(k->model()->index(row, 0));
    ASSERT_TRUE(k->model()->move_to(row));
    ASSERT_TRUE(k->cmdclose());
    QApplication::processEvents();
  }

  void TearDown() override {
    // The lookup goes first, while the box it was set on still exists.
    k.reset();
    host.reset();
  }

  rt::Session session;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
  std::unique_ptr<lists::ListFilter> o;
  std::unique_ptr<Frm> host;
  Ctbk1* box = nullptr;
  std::unique_ptr<Frmgk3> k;
  int runs = 0;
  std::vector<lists::PickEffect> effects;
};

// The client and the external place share one name, so only the colour tells the two rows apart.
// Exactly one of them must be blue.
TEST_F(PartnerLookupWindow, TheHandOversClientAndExternalPlaceOfOneNameTheClientBlue) {
  make("to");
  ASSERT_FALSE(HasFatalFailure());
  open();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(k->tba().text().toStdString(), " PREDAT LA ");
  EXPECT_EQ(k->rstype(), 3);
  EXPECT_EQ(k->columns().size(), 1u) << "td and dest stay hidden";
  const auto rows = shown();
  ASSERT_EQ(rows.size(), 2u);
  int blue = 0;
  for (const auto& [name, colour] : rows) {
    EXPECT_EQ(name, "CLIENT ALFA SRL");
    if (colour == QColor(0, 0, 188)) ++blue;
  }
  EXPECT_EQ(blue, 1);
  // The header double click on the partner column sets no quick filter.
  k->h1_dblclick(0);
  // An empty operator shows that the blocked double click never reached the base class, and the
  // row count shows that nothing was filtered.
  EXPECT_TRUE(k->columns()[0].flt_op.empty());
  EXPECT_EQ(shown().size(), 2u);
}

TEST_F(PartnerLookupWindow, APickGoesToTheFilterObjectAndTheBox) {
  make("to");
  ASSERT_FALSE(HasFatalFailure());
  o->set_extf(true);
  // Cleared after set_extf, so the counts below come from the picks alone.
  runs = 0;
  open();
  ASSERT_FALSE(HasFatalFailure());
  // The client (the row in blue): another kind than the blank one before any pick.
  const auto rows = shown();
  // The row order of equal names is not assumed: the client is row 0 if that row is blue,
  // otherwise row 1.
  const int client = rows[0].second == QColor(0, 0, 188) ? 0 : 1;
  pick(client);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(o->la, "CLIENT ALFA SRL");
  EXPECT_EQ(o->dest, 1);
  EXPECT_EQ(o->td, "c");
  EXPECT_EQ(box->tb1->text().toStdString(), "CLIENT ALFA SRL");
  // One pick must reach the call-back exactly once and cause a single run.
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0], lists::PickEffect::Rebuilt);
  EXPECT_EQ(runs, 1);
  // The external place of the same name: another kind again.
  open();
  ASSERT_FALSE(HasFatalFailure());
  // Takes the other of the two rows: 1 - 0 is 1, and 1 - 1 is 0.
  pick(1 - client);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(o->dest, 8);
  EXPECT_EQ(o->td, " ");
  EXPECT_EQ(effects.back(), lists::PickEffect::Rebuilt);
  EXPECT_EQ(runs, 2);
}

TEST_F(PartnerLookupWindow, TheNextOpeningShowsThePartnersOfTheNewPeriod) {
  make("re");
  ASSERT_FALSE(HasFatalFailure());
  // Shortened between make() and open(), so the first statement covers 1 to 3 December.
  o->set_dat2(dec(3));
  open();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, "FURNIZOR UNU");
  ASSERT_TRUE(k->cmdclose());
  // The same lookup object is opened again over the whole month. ALT FURNIZOR appears only if the
  // statement is built afresh and not kept from the first opening.
  o->set_dat2(dec(31));
  open();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0].first, "ALT FURNIZOR");
}

// Checks the text of the statement as well as its rows, since two separate HAVING parts or a value
// pasted into the text would not show in the grid alone.
TEST_F(PartnerLookupWindow, TwoQuickFiltersAreOneHavingPartWithBoundValues) {
  make("re");
  ASSERT_FALSE(HasFatalFailure());
  open();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(k->flt_set(0, "=", rt::Value::character("ALT FURNIZOR")));
  ASSERT_TRUE(k->flt_set(1, "=", rt::Value::character("")));
  ASSERT_TRUE(k->dorefresh());
  const std::string st = k->query_statement();
  const size_t having = st.find(" having ");
  ASSERT_NE(having, std::string::npos) << st;
  // The search resumes one character past the first match, so finding nothing proves there is a
  // single HAVING part.
  EXPECT_EQ(st.find(" having ", having + 1), std::string::npos) << st;
  // Searched from the HAVING part onward, so an "and" in the WHERE part cannot satisfy it.
  EXPECT_NE(st.find(" and ", having), std::string::npos) << st;
  EXPECT_EQ(st.find("ALT FURNIZOR"), std::string::npos) << "the value is bound: " << st;
  ASSERT_EQ(shown().size(), 1u) << st;
  EXPECT_EQ(shown()[0].first, "ALT FURNIZOR");
}

TEST_F(PartnerLookupWindow, TheClientsLookupBlocksEveryHeaderAndGreysTheBlocked) {
  make("va");
  ASSERT_FALSE(HasFatalFailure());
  open();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(k->columns().size(), 5u);
  // A partner missing from the grid would get a default, invalid QColor here, which equals neither
  // expected colour, so the test would fail.
  std::map<std::string, QColor> colour;
  grid::GridModel* m = k->model();
  // The name is read from column 1 of this lookup, not from column 0 as shown() does.
  for (int r = 0; r < m->rowCount(); ++r)
    colour[m->data(m->index(r, 1), Qt::DisplayRole).toString().trimmed().toStdString()] =
        m->data(m->index(r, 1), Qt::ForegroundRole).value<QColor>();
  EXPECT_EQ(colour["BETA COM"], QColor(122, 122, 122));
  EXPECT_EQ(colour["CLIENT ALFA SRL"], QColor(0, 0, 0));
  // The size check above makes these five indexes valid.
  for (int c = 0; c < 5; ++c) {
    k->h1_dblclick(c);
    EXPECT_TRUE(k->columns()[static_cast<size_t>(c)].flt_op.empty()) << c;
  }
}

TEST_F(PartnerLookupWindow, TheLookupOpensOnThePartnerOfTheBox) {
  make("ti");
  ASSERT_FALSE(HasFatalFailure());
  // Only the start of a name: "MAG" has to find "MAGAZIE EXTERNA".
  o->dela = "MAG";
  open();
  ASSERT_FALSE(HasFatalFailure());
  rt::WorkArea* cur = k->model()->area();
  ASSERT_NE(cur, nullptr);
  ASSERT_FALSE(cur->eof());
  // The first 15 characters are the whole name, so blanks that pad the field do not matter.
  EXPECT_EQ(cur->value("dela")->text().substr(0, 15), "MAGAZIE EXTERNA");
  // Rows count from 0, so this is the third row. It shows that the grid followed the cursor after
  // kbri moved it.
  EXPECT_EQ(k->grd1().currentIndex().row(), 2);
}

TEST_F(PartnerLookupWindow, TheFirstTypedSearchIndexesTheUpperCasedPartnerOnce) {
  make("ti");
  ASSERT_FALSE(HasFatalFailure());
  open();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(k->indexed());
  // The index is built only in search mode, so the mode is set before any text is typed.
  k->set_keresmode(true);
  k->tba().setText("mag");
  k->tba_changed();
  k->tba().setText("magazie");
  // The second call finds the build already counted and goes straight to the base class, so the
  // count stays at 1.
  k->tba_changed();
  EXPECT_EQ(k->index_builds(), 1);
  rt::WorkArea* cur = k->model()->area();
  ASSERT_NE(cur, nullptr);
  // The tag was named after the partner column, and the work area reports it in upper case.
  EXPECT_EQ(cur->order(), "DELA");
  ASSERT_FALSE(cur->eof());
  EXPECT_EQ(cur->value("dela")->text().substr(0, 15), "MAGAZIE EXTERNA");
}

}  // namespace
}  // namespace ui
