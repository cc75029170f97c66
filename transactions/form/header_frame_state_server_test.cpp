// The header frame's partner switch on the test server: the client view is queried again for
// the code, and the closing step of the client pick takes the row from the view's result set,
// which has none of the local tables' orders.
#include <gtest/gtest.h>

#include <string>

#include "data/sql/routines/test_server_firm.h"
#include "lib/values/text_helpers.h"
#include "runtime/remote/sqlexec.h"
#include "transactions/form/header_frame_state.h"

namespace trans {
namespace {

// The outside effects are ignored because the test looks at the document and at the page look. The
// client table is reported open.
class NoHost : public HeaderFrameHost {
 public:
  void set_adauga_enabled(bool) override {}
  void set_fetrqry(std::string_view) override {}
  void show_docflow(bool) override {}
  void ptstoc_check() override {}
  bool client_table_open() const override { return true; }
  void refresh_page(int) override {}
  void refresh_pages() override { ++repaints; }
  void colour_balances(int) override {}
  int repaints = 0;
};

// Keeps the fiscal code that the closing step of the pick writes, so the test can read it back.
class Screen : public PickerScreen {
 public:
  bool browse(std::string_view, std::string_view) override { return true; }
  void refresh(std::string_view) override {}
  std::string codf() const override { return codf_; }
  void set_codf(std::string_view c) override { codf_ = std::string(c); }
  std::string codf_;
};

TEST(MariaDbHeaderFrame, ClichangeQueriesTheClientAgainAndTakesIt) {
  sql::test::ServerFirm firm;
  ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
  firm.exec(
      "insert ignore into cli (denu, codi, codf, tred, acod, blocat) values "
      "('ALFA SRL', 1, 'RO1', 'N', 3, 0), ('BETA SA', 2, 'RO2', 'S', 4, 1)");
  firm.exec("insert ignore into fur (denu, codi, codf, stva) values ('FURNIZOR X', 8, 'RO8', 0)");
  rt::Session session;
  // The window's client view starts on the first client only.
  ASSERT_EQ(rt::remote::sqlexec(session, firm.connection(), "select * from cli where codi = 1",
                                "cli"),
            1);
  ASSERT_EQ(rt::remote::sqlexec(session, firm.connection(), "select * from fur", "fur"), 1);
  State state;
  // The document starts on client 1, so each field checked after the switch must have been changed
  // by it.
  state.doc.fetr = "va";
  state.setfex("va");
  state.doc.bene = "ALFA SRL";
  state.doc.ccod = rt::Decimal(1);
  PickerVars vars;
  Screen screen;
  PickerContext ctx{session, state, vars, screen, {}};
  NoHost host;
  HeaderFrameSettings s;
  s.issqs = true;
  // Init is not called: without it the balance setting in the frame stays 0 and no balances are
  // coloured, which the switch does not need.
  HeaderFrameState frame(state, host, s);
  frame.activepage_assign(2);
  std::vector<std::string> queried;
  // Stands in for the window's requery: the new result set takes the place of the old one under
  // the same alias. A failed query becomes an error, which is different from a result without
  // rows.
  PartnerSwitch how{&ctx, [&](std::string_view alias, const rt::Decimal& code) -> rt::Status {
                      queried.push_back(std::string(alias));
                      const std::string sql = "select * from " + std::string(alias) +
                                              " where codi = " + code.to_string();
                      if (rt::remote::sqlexec(session, firm.connection(), sql, alias) != 1)
                        return rt::Error(1526, "view query failed");
                      return {};
                    }};
  // Noted before the switch, because both the query and the search work in other areas and the
  // selection must come back.
  const int selected = session.selected();

  // Client 2 is not in the view opened above, so finding it depends on the requery having run
  // first.
  auto r = frame.clichange(rt::Decimal(2), how);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(lib::trimmed(state.doc.bene), "BETA SA");
  EXPECT_EQ(state.doc.ccod, rt::Decimal(2));
  EXPECT_EQ(state.doc.acod, rt::Decimal(4));
  EXPECT_TRUE(state.doc.cli_blocat);
  EXPECT_EQ(lib::trimmed(screen.codf_), "RO2");
  EXPECT_EQ(session.selected(), selected);
  // Follows the whole path: blocat 1 in the row, cli_blocat in the document, then the struck box
  // through the activation of page 2.
  EXPECT_TRUE(frame.look(2).client_struck) << "the refresh ran the page's activation";

  // The query for 42 succeeds with no rows, so the scan ends at once: the result holds false and
  // no error, and the document stays on client 2.
  auto missing = frame.clichange(rt::Decimal(42), how);
  ASSERT_TRUE(missing) << missing.error().message;
  EXPECT_FALSE(*missing);
  EXPECT_EQ(lib::trimmed(state.doc.bene), "BETA SA");
  EXPECT_EQ(state.doc.ccod, rt::Decimal(2));

  // Page 2 is still active; the supplier switch does not depend on the page shown.
  auto supplier = frame.furchange(rt::Decimal(8), how);
  ASSERT_TRUE(supplier) << supplier.error().message;
  EXPECT_TRUE(*supplier);
  EXPECT_EQ(state.doc.surs, rt::Decimal(8));
  // One query for each call, the unknown code included, and each under its own alias.
  EXPECT_EQ(queried, (std::vector<std::string>{"cli", "cli", "fur"}));
}

}  // namespace
}  // namespace trans
