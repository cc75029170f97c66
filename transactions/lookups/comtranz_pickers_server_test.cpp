// The picker routines over the server's partner and article rows: the lookups' cursors come
// from the server without the local tables' orders, and the picks still land on the typed
// name and take the row into the document.
#include <gtest/gtest.h>

#include <string>

#include "data/sql/routines/test_server_firm.h"
#include "lib/values/text_helpers.h"
#include "runtime/remote/sqlexec.h"
#include "transactions/lookups/comtranz_pickers.h"

namespace trans {
namespace {

// Stands in for the window without recording repaints: the picks below run position and close as
// separate steps, so the fiscal-code box is the one part whose content is checked.
class Screen : public PickerScreen {
 public:
  bool browse(std::string_view, std::string_view) override { return true; }
  void refresh(std::string_view) override {}
  std::string codf() const override { return codf_; }
  void set_codf(std::string_view c) override { codf_ = std::string(c); }
  std::string codf_;
};

TEST(MariaDbPickers, AClientAndAnArticleArePickedFromTheServersRows) {
  sql::test::ServerFirm firm;
  ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
  // Duplicates of a unique key are skipped by "insert ignore" instead of failing the statement.
  firm.exec(
      "insert ignore into cli (denu, codi, codf, tred, acod, blocat) values "
      "('ALFA SRL', 1, 'RO1', 'N', 3, 0), ('BETA SA', 2, 'RO2', 'S', 4, 1)");
  firm.exec("insert ignore into fur (denu, codi, codf, stva) values ('FURNIZOR X', 8, 'RO8', 1)");
  firm.exec(
      "insert ignore into fismat (artnr, dema, cath, codbar, prva, tva) values "
      "(10, 'SURUB', 'M6', '111', 7, 19), (20, 'PIULITA', 'M8', '222', 2, 19)");
  rt::Session session;
  // The article table fismat is fetched under the alias fmdc, the name the article picker looks
  // for; the other two keep their table names.
  for (auto [sql, alias] : {std::pair{"select * from cli", "cli"},
                            {"select * from fur", "fur"},
                            {"select * from fismat", "fmdc"}}) {
    ASSERT_EQ(rt::remote::sqlexec(session, firm.connection(), sql, alias), 1) << alias;
  }
  State state;
  state.doc.fetr = "va";
  state.setfex("va");
  PickerVars vars;
  Screen screen;
  PickerContext c{session, state, vars, screen, {}};

  // Typed in lower case and incomplete: with no order to seek by, the rows are walked until BETA
  // SA, the second one, begins with the text regardless of case.
  state.doc.bene = "beta";
  ASSERT_TRUE(run_picker(c, "bksoabl2", 0, PickStep::position));
  ASSERT_TRUE(run_picker(c, "bksoabl2", 0, PickStep::close));
  EXPECT_EQ(state.doc.bene, "BETA SA");
  EXPECT_EQ(state.doc.ccod, rt::Decimal(2));
  EXPECT_EQ(state.doc.acod, rt::Decimal(4));
  EXPECT_TRUE(state.doc.cli_blocat);
  EXPECT_EQ(screen.codf_, "RO2");

  // The settings are the defaults, so tvainc is false and the supplier's stva 1 turns the document
  // type into "int".
  state.doc.furn = "FURN";
  ASSERT_TRUE(run_picker(c, "fksoabl1", 0, PickStep::position));
  ASSERT_TRUE(run_picker(c, "fksoabl1", 0, PickStep::close));
  EXPECT_EQ(state.doc.surs, rt::Decimal(8));
  EXPECT_EQ(lib::trimmed(state.doc.codcv), "int");

  // PIU skips SURUB and lands on article 20; the price 2 is that row's prva, where SURUB would
  // have given 7.
  state.line.dema = "PIU";
  ASSERT_TRUE(run_picker(c, "ksoabl", 1, PickStep::position));
  ASSERT_TRUE(run_picker(c, "ksoabl", 1, PickStep::close));
  EXPECT_EQ(state.line.artnr, rt::Decimal(20));
  EXPECT_EQ(vars.cath, "M8");
  EXPECT_EQ(state.line.pftva, rt::Decimal(2));
}

}  // namespace
}  // namespace trans
