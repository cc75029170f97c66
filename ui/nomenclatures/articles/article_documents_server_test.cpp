// The list of an article's documents on a firm of the test server, as "Documente" shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTest>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "nomenclatures/articles/test_server_rows.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/grid_view.h"
#include "ui/grid/windows/doc_window.h"
#include "ui/nomenclatures/articles/article_documents_window.h"

namespace ui {
namespace {

// A firm with article 100 and two documents: receipt re NI 2 with quantity 0, and sale va FA 1
// with the line's default quantity. The two differ so that one row meets a colour rule and the
// other meets none.
class ArticleDocumentsServer : public ::testing::Test {
 protected:
  void SetUp() override {
    test::app();
    ASSERT_TRUE(firm_.installed().ok()) << firm_.installed().log;
    nom::test::server_row(firm_, "fismat",
                          {{"artnr", "100"}, {"dema", "'diblu'"}, {"cath", "'8MM'"}});
    firm_.header("re", "NI", 2, "2026-12-01");
    sql::test::Line receipt;
    receipt.fetr = "re";
    receipt.fldo = "NI";
    receipt.nrdo = 2;
    receipt.cant = "0";
    firm_.line(receipt);
    firm_.header("va", "FA", 1, "2026-12-02");
    sql::test::Line sale;
    sale.no = 2;
    firm_.line(sale);
    form_.messages = &messages_;
  }
  ArticleDocumentsEnv env() {
    ArticleDocumentsEnv e{form_, session_, hosts_, &sql_};
    // The trailing blanks stand for padded fields; the title expected below has them trimmed.
    e.names = [] { return std::pair<std::string, std::string>{"diblu ", "8MM "}; };
    e.artnr = [] { return 100LL; };
    return e;
  }

  // The order of these members matters: sqs_ is built from firm_, handles_ and messages_, and sql_
  // from session_, messages_ and sqs_.
  sql::test::ServerFirm firm_;
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  sql::SQS sqs_{handles_, messages_, {firm_.db().connection_string(), firm_.db().name()}};
  rt::Session session_;
  sql::SqcmdEnv sql_{session_, messages_, &sqs_};
  FormEnv form_;
  grid::HostRegistry hosts_;
};

// The document window is made inside the click, so the test has no pointer to it and searches all
// widgets for a visible one; null when none is shown.
grid::Wbr1doc* shown_document() {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* d = dynamic_cast<grid::Wbr1doc*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// The title, the colours by row, the tip; a right click on the sale opens that document with
// the article's lines, and the list answers true.
TEST_F(ArticleDocumentsServer, TheListShowsTheDocumentsAndARightClickOpensOne) {
  ArticleDocumentsWindows windows(env());
  std::string title, exported, tip, opened;
  QColor receipt_colour, sale_colour;
  // Runs from the event loop of the modal list, inside nm_ster. It must end the list itself, or
  // nm_ster would not return; what it reads is kept in locals, checked after the list has closed.
  windows.on_shown = [&](ArticleDocumenteWindow& w) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
    title = from_q(w.tba().text());
    exported = w.export_name();
    tip = from_q(w.grd1().toolTip());
    receipt_colour = w.cell_forecolor(0, 0);
    sale_colour = w.cell_forecolor(1, 0);
    QWidget* cells = w.grd1().viewport();
    // Row 1 is the sale, the receipt being row 0.
    const QPoint at = w.grd1().visualRect(w.model()->index(1, 1)).center();
    QCursor::setPos(cells->mapToGlobal(at));
    QTest::mouseClick(cells, Qt::RightButton, {}, at);
    // Without a document window opened stays empty, and the comparison with "vaFA1" fails.
    if (grid::Wbr1doc* d = shown_document()) {
      opened = d->doc().fetr + d->doc().fldo + std::to_string(d->doc().nrdo);
    }
    EXPECT_TRUE(w.isVisible());
    // Ends the modal list, so that nm_ster can go on to its answer.
    w.cmg21().button(1)->click();
  };
  nom::ArticleDeletionEnv d{sql_, messages_, windows, true};
  EXPECT_TRUE(nom::nm_ster(d, "tran", 100, true, {}, "diblu", "8MM"));
  EXPECT_EQ(title, "[DIBLU 8MM] - documente");
  EXPECT_EQ(exported, "[DIBLU 8MM] _ documente");
  EXPECT_EQ(tip, "click dreapta: vizualizare document");
  EXPECT_EQ(receipt_colour, QColor(166, 166, 166));  // quantity 0
  // An invalid colour means that no rule held: the quantity is above 0, FA is in capitals and va
  // has no colour of its own.
  EXPECT_FALSE(sale_colour.isValid());
  EXPECT_EQ(opened, "vaFA1");
  EXPECT_TRUE(messages_.texts("warn").empty()) << messages_.texts("warn")[0];
}

}  // namespace
}  // namespace ui
