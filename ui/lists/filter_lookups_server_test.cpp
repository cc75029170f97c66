// The filter lookups on the test server: the articles' stock mark and the client dealers'
// trading mark come from the server's rows as they do from the local tables.
#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "lists/fixture/list_firm.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_form/grid_server.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/lists/filter_lookups.h"

namespace ui {
namespace {

// Each test gets a fresh server firm in db, changed so that the expected colours follow from a few
// known rows. SetUp only fills the data and the services; the window under test is made later by
// window(), because its type differs per test, and is then shown by open() and read by colours().
class ServerFilterLookups : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    lists::test::write_server(lists::test::ListFirm::standard(), db);
    db.exec("update fismat set gr1 = '1' where artnr = 100");
    db.exec("update fismat set gr1 = '2' where artnr = 101");
    // Only the article row is written for 110, with no stock row beside it, which is what makes it
    // the grey one.
    db.exec("insert into fismat (artnr, dema) values (110, 'CUTIT')");
    // With an empty sql_mode the MariaDB session is not strict, so the insert below may leave out
    // columns that have no default.
    db.exec("SET SESSION sql_mode = ''");
    db.exec(
        "insert into cli (codi, denu, dcod, deal) values (1, 'ALFA', 41, 1), "
        "(2, 'BETA', 43, 0), (3, 'GAMA', 42, 1)");
    db.exec("update fisdoc set data = '2026-01-15' where fetr = 'to' and fldo = 'AV' and nrdo = 1");
    env.messages = &msgs;
    env.user_level = 3;
    services.issqs = true;
    services.sqs = &sqs;
    services.dbc_path = file("vz.dbc");
    services.key = &key;
  }

  // The window in a form set whose first form holds a searching box (mode 1) that opens it.
  template <class W>
  W* window(const char* name) {
    // The form set owns both the host and the lookup; the pointer returned is valid until
    // TearDown.
    set = std::make_unique<Frms>(env);
    Frm* host = &set->add(std::make_unique<Frm>(env));
    host->setObjectName("form1");
    host->set_kind(Frm::Kind::Modeless);
    host->resize(700, 400);
    box = new grid::Ctbk(host);
    box->setObjectName("ctbkx");
    box->set_mode(1);
    box->tb1->kform = name;
    for (const KxWindow& w : filter_lookup_table()) {
      // A name that is not in the table adds no window and ends in the nullptr below.
      if (std::string(w.name) != name) continue;
      auto k = std::make_unique<W>(env, session, hosts, w);
      k->resize(600, 300);
      k->query().set_folder(dir());
      k->server_services = &services;
      // The raw pointer is taken before the move, since k is empty afterwards.
      W* out = k.get();
      set->add(std::move(k));
      EXPECT_TRUE(test::show_active(*host));
      return out;
    }
    return nullptr;
  }
  // Destroys the forms while the session, the messages and the services they point to still exist.
  void TearDown() override { set.reset(); }
  void open(FrmgKx& k) {
    box->tb1->right_click();
    ASSERT_TRUE(test::show_active(k));
  }

  // Maps the trimmed text of a field to its row's text colour. Rows with equal text fall together,
  // so the size counts distinct values. Looking up a text that is absent yields an invalid QColor,
  // which does not equal black.
  std::map<std::string, QColor> colours(FrmgKx& k, const char* field) {
    std::map<std::string, QColor> out;
    grid::GridModel* m = k.model();
    EXPECT_NE(m, nullptr) << msgs.status_line();
    if (!m) return out;
    for (int r = 0; r < m->rowCount(); ++r) {
      const QModelIndex i = m->index(r, k.column_of(field));
      out[m->data(i, Qt::DisplayRole).toString().trimmed().toStdString()] =
          m->data(i, Qt::ForegroundRole).value<QColor>();
    }
    return out;
  }

  sql::test::ServerFirm db;
  rt::Session session;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
  sql::Handles handles;
  // Built from handles, msgs and db, so those three have to be declared above it.
  sql::SQS sqs{handles, msgs, {db.db().connection_string(), db.db().name()}};
  lib::SettingsKey key = lib::SettingsKey::of({7, 1, 2, 3});
  grid::ServerServices services;
  std::unique_ptr<Frms> set;
  grid::Ctbk* box = nullptr;
};

TEST_F(ServerFilterLookups, ArticlesWithoutStockAreGreyAndTheTypesColoured) {
  auto* k = window<FrmgKdc>("frmgkdc");
  open(*k);
  ASSERT_TRUE(k->issqs);
  auto c = colours(*k, "artnr");
  // The eleven articles include 110, so having no stock row does not drop an article from the
  // list.
  ASSERT_EQ(c.size(), 11u) << k->server()->scmd();
  EXPECT_EQ(c["110"], QColor(122, 122, 122));
  EXPECT_EQ(c["100"], QColor(122, 0, 0));
  EXPECT_EQ(c["101"], QColor(0, 122, 0));
  EXPECT_EQ(c["102"], QColor(0, 0, 0));
  // The name's quick filter reads the characteristics too.
  ASSERT_TRUE(k->flt_set(k->column_of("dema"), "=", rt::Value::character("SURUB M1")));
  ASSERT_TRUE(k->dorefresh());
  c = colours(*k, "artnr");
  EXPECT_EQ(c.size(), 1u) << k->server()->scmd();
  EXPECT_EQ(c.count("101"), 1u);
}

TEST_F(ServerFilterLookups, AClientDealerWithoutADocumentOfTheKindInThePeriodIsGrey) {
  auto* k = window<FrmgKclxd>("frmgkcl");
  // Set before the window opens, so that the period is there when its rows are read and coloured.
  k->kind_period = [] {
    return std::optional<KindPeriod>(
        KindPeriod{"to", *rt::Date::from_ymd(2026, 1, 1), *rt::Date::from_ymd(2026, 1, 31)});
  };
  open(*k);
  ASSERT_TRUE(k->issqs);
  auto c = colours(*k, "denu");
  // BETA has deal 0 and is missing from the list; ALFA and GAMA remain.
  ASSERT_EQ(c.size(), 2u) << k->server()->scmd();
  EXPECT_EQ(c["ALFA"], QColor(0, 0, 0));
  EXPECT_EQ(c["GAMA"], QColor(122, 122, 122));
}

}  // namespace
}  // namespace ui
