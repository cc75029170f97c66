// The partner lookup of a list's partner box on the test server: the same partners, colours
// and quick filters as on the local tables.
#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "lib/messages/scripted_messages.h"
#include "lists/lookups/test_partner_documents.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_form/grid_server.h"
#include "ui/lists/lookups/partner_lookup_window.h"
#include "ui/output/listing_ctbk1.h"

namespace ui {
namespace {

// The optional is dereferenced unchecked, so `d` must be a day of December.
rt::Date dec(int d) { return *rt::Date::from_ymd(2026, 12, d); }

// Keeps a test server firm, a box on a host form and the lookup opened from it. Each test opens a
// list by its host code and compares what the grid shows.
class ServerPartnerLookup : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    lists::test::write_server_documents(lists::test::partner_documents(), db);
    lists::test::add_server_partner_rows(db);
    env.messages = &msgs;
    env.user_level = 3;
    services.issqs = true;
    services.sqs = &sqs;
    services.dbc_path = file("vz.dbc");
    services.key = &key;
  }

  // A failed ASSERT leaves only this function, so a test must check HasFatalFailure after calling
  // it. The old filter object is replaced first, hence an earlier lookup that refers to it must
  // already be gone.
  void open(const char* h) {
    o = std::make_unique<lists::ListFilter>(h, sql::ServerKind::Mysql);
    // The period is set before the right click, because opening the lookup builds the statement
    // from it.
    o->set_dat1(dec(1));
    o->set_dat2(dec(31));
    register_liste_module(hosts, session, *o);
    host = std::make_unique<Frm>(env);
    host->set_kind(Frm::Kind::Modeless);
    host->resize(700, 400);
    auto* lay = new QVBoxLayout(host.get());
    box = new Ctbk1(host.get());
    box->tb1->hostproc = "liste";
    lay->addWidget(box);
    k = std::make_unique<Frmgk3>(env, session, hosts, *lists::partner_lookup(h), *o);
    k->query().set_folder(dir());
    k->server_services = &services;
    k->resize(500, 300);
    box->tb1->set_lookup(k.get());
    ASSERT_TRUE(test::show_active(*host));
    box->tb1->right_click();
    ASSERT_TRUE(test::show_active(*k));
    // Shows that the lookup really took the server path.
    ASSERT_TRUE(k->issqs);
  }

  // The rows of a column as "text colour".
  std::vector<std::string> shown(int column) {
    std::vector<std::string> out;
    grid::GridModel* m = k->model();
    // The expectation records the failure with the status line, and the return below keeps the
    // null model from being used.
    EXPECT_NE(m, nullptr) << msgs.status_line();
    if (!m) return out;
    for (int r = 0; r < m->rowCount(); ++r) {
      const QModelIndex i = m->index(r, column);
      out.push_back(m->data(i, Qt::DisplayRole).toString().trimmed().toStdString() + " " +
                    m->data(i, Qt::ForegroundRole).value<QColor>().name().toStdString());
    }
    // Sorted by text, so the comparison does not depend on the order in which the server returns
    // rows.
    std::sort(out.begin(), out.end());
    return out;
  }

  void TearDown() override {
    // The lookup goes before the form that owns the box it was set on.
    k.reset();
    host.reset();
  }

  sql::test::ServerFirm db;
  rt::Session session;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
  sql::Handles handles;
  sql::SQS sqs{handles, msgs, {db.db().connection_string(), db.db().name()}};
  lib::SettingsKey key = lib::SettingsKey::of({7, 1, 2, 3});
  grid::ServerServices services;
  std::unique_ptr<lists::ListFilter> o;
  std::unique_ptr<Frm> host;
  Ctbk1* box = nullptr;
  std::unique_ptr<Frmgk3> k;
};

// Colour #0000bc is the blue (0, 0, 188) and marks the supplier alone; both external places stay
// black. On a mismatch the server command is printed.
TEST_F(ServerPartnerLookup, ASupplierAndAnExternalPlaceOfOneCodeTheSupplierBlue) {
  open("ti");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(shown(0), (std::vector<std::string>{"DEPOZIT EXTERN #000000", "FURNIZOR UNU #0000bc",
                                                "MAGAZIE EXTERNA #000000"}))
      << k->server()->scmd();
}

TEST_F(ServerPartnerLookup, BlockedClientsGreyAndTwoQuickFiltersOneHavingPart) {
  open("re");
  ASSERT_FALSE(HasFatalFailure());
  // Both filters are set before the single refresh, so the rows below come from a statement that
  // holds them together.
  ASSERT_TRUE(k->flt_set(0, "=", rt::Value::character("ALT FURNIZOR")));
  ASSERT_TRUE(k->flt_set(1, "=", rt::Value::character("")));
  ASSERT_TRUE(k->dorefresh());
  EXPECT_EQ(shown(0), std::vector<std::string>{"ALT FURNIZOR #000000"}) << k->server()->scmd();
  // Dropped here because the next open() replaces the filter object this lookup refers to.
  k.reset();
  host.reset();
  // Grey #7a7a7a is (122, 122, 122), the colour of the blocked client.
  open("va");
  ASSERT_FALSE(HasFatalFailure());
  // The sale without a partner has no client row.
  EXPECT_EQ(shown(1), (std::vector<std::string>{".NULL. #000000", "BETA COM #7a7a7a",
                                                "CLIENT ALFA SRL #000000"}))
      << k->server()->scmd();
}

}  // namespace
}  // namespace ui
