// The document-entry window as the program opens it, on a local firm: a sale typed through the
// assembled window reaches the tables, the stock and the lines grid once; "Listare" opens the
// invoice print dialog and gives the focus to the client box; everything the window made is
// gone when it closes.
#include "ui/transactions/entry_window/comtranz_window.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <filesystem>
#include <thread>

#include "flows/autoissue/cout_build.h"
#include "flows/autoissue/issue_mark.h"
#include "flows/fccompar/supplier_windows.h"
#include "lib/values/text_helpers.h"
#include "printing/reports/default_layouts.h"
#include "printing/reports/test_print_reports.h"
#include "shell/session/app.h"
#include "transactions/engine/test_entry_firm.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/grid/lookups/lookup_form.h"
#include "ui/invoicing/lisfv_window.h"
#include "ui/transactions/entry_window/form_set.h"
#include "ui/transactions/entry_window/line_page.h"
#include "ui/transactions/header_frame/header_frame.h"
#include "ui/transactions/header_frame/header_frame_pages.h"
#include "ui/transactions/header_pages/currency_header_pages.h"
#include "ui/transactions/header_pages/delivery_lookups.h"
#include "ui/transactions/lines/br_ach.h"
#include "ui/transactions/lines/lines_grid.h"
#include "ui/transactions/lines/traut_page.h"

namespace ui_tr {
namespace {

class ComtranzWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    ASSERT_NO_FATAL_FAILURE(firm.make());
    ASSERT_NO_FATAL_FAILURE(open_lookup_tables());
    args.app = &app;
    args.session = &firm.session;
    args.messages = &firm.messages;
    args.hosts = &hosts;
    args.user_level = 2;
    args.dpath = firm.dpath;
    args.ppath = firm.dpath;
    args.rpath = firm.dpath;
    args.status = &firm.status;
    args.engine.writer.dpath = firm.dpath;
    args.engine.writer.lock_wait = std::chrono::milliseconds(100);
    args.engine.stock.layout = trans::test::lot_layout(trans::test::document_profile());
  }
  // A test that let the session read the program's variables leaves it without them.
  void TearDown() override { firm.session.set_outer(nullptr); }
  // The tables the lines grid of a sale joins, as document entry opens them: the articles
  // again as fma, the clients (client 7) and the location keys; the print configuration,
  // without rows.
  void open_lookup_tables() {
    const sql::Profile p = trans::test::document_profile();
    {
      rt::Session maker;
      for (const char* t : {"cli", "lpk", "confdrs"}) {
        const rt::Status made = sql::create_local_table(maker, sql::test::table(t), p,
                                                        sql::test::macros_for(p), firm.dpath);
        ASSERT_TRUE(made) << t << ": " << made.error().message;
      }
      maker.close_all();
    }
    for (auto [name, alias] :
         {std::pair{"fismat", "fma"}, {"cli", "cli"}, {"lpk", "lpk"}, {"confdrs", "confdrs"}}) {
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      o.again = true;
      o.mode = rt::dbf::OpenMode::Shared;
      auto w = firm.session.use(trans::test::table_path(firm.dpath, name), o);
      ASSERT_TRUE(w) << name << ": " << w.error().message;
    }
    ASSERT_TRUE(firm.session.insert_into(
        "cli", {{"codi", rt::Value::numeric(7)}, {"denu", rt::Value::character("CLIENT SAPTE")}}));
  }
  // Runs the window; `work` acts in it as a user does, then the window is closed.
  void run(const std::function<void(Comtranz&)>& work) {
    bool ran = false;
    args.shown = [&](Comtranz& set) {
      ran = true;
      work(set);
      set.form1().done(QDialog::Rejected);
    };
    const rt::Status st = run_comtranz(args);
    ASSERT_TRUE(st) << st.error().message;
    ASSERT_TRUE(ran) << "the window was not shown";
  }
  static bool type(ui::Tb& box, const char* text) {
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, text);
    return box.commit();
  }
  // The article lookup closing on article `artnr`, its row taken into the line.
  void pick_article(Comtranz& set, int artnr) {
    rt::WorkArea* a = firm.session.area("fmdc");
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->go_top());
    while (!a->eof() && a->value("artnr")->number() != rt::Decimal(artnr)) ASSERT_TRUE(a->skip(1));
    ASSERT_FALSE(a->eof());
    ASSERT_TRUE(a->replace({{"prva", rt::Value::numeric(4)}, {"tva", rt::Value::numeric(19)}}));
    ASSERT_TRUE(set.rules().setmemv(set.rules().state().doc.fetr));
    set.form1().pgtrand1().refresh_boxes();
  }
  // A sale of 3 of article 10 typed into the window.
  void type_sale(Comtranz& set) {
    ASSERT_TRUE(type(set.form1().detr(), "va"));
    ASSERT_EQ(lib::trimmed(set.rules().state().doc.fetr), "va");
    set.rules().state().doc.dest = set.rules().state().doc.ccod = 7;  // the header's client pick
    ASSERT_NO_FATAL_FAILURE(pick_article(set, 10));
    ui::Tb* cant = set.form1().pgtrand1().box(1, "cant");
    ASSERT_TRUE(cant);
    ASSERT_TRUE(type(*cant, "3"));
    QTest::mouseClick(set.form1().pgtrand1().cmg31()->button(1), Qt::LeftButton);
  }
  // Order stock on: the reservation tables and client orders 1 (5 March, 4 units) and 2 (1 March,
  // 3 units) of each of articles 10 and 20 still to be ordered, and the supplier-order kind cf.
  void open_orders() {
    const sql::Profile p = trans::test::document_profile();
    {
      rt::Session maker;
      // The order lines: the window puts them under the line alias while an order is entered.
      for (const char* t : {"cstoc", "ctrana", "ctran"}) {
        const rt::Status made = sql::create_local_table(maker, sql::test::table(t), p,
                                                        sql::test::macros_for(p), firm.dpath);
        ASSERT_TRUE(made) << t << ": " << made.error().message;
      }
      maker.close_all();
    }
    for (const char* t : {"cstoc", "ctrana"}) {
      rt::UseOptions o;
      o.alias = t;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      auto w = firm.session.use(trans::test::table_path(firm.dpath, t), o);
      ASSERT_TRUE(w) << t << ": " << w.error().message;
    }
    trans::test::kind_row(firm.session, "cf", "CD", " ", 1, 999);
    for (auto [nrdo, day, qty] : {std::tuple{1, 5, 4}, std::tuple{2, 1, 3}}) {
      ASSERT_TRUE(firm.session.insert_into(
          "fisdoc",
          {{"fetr", rt::Value::character("cc")},
           {"fldo", rt::Value::character("CD")},
           {"nrdo", rt::Value::numeric(nrdo)},
           {"dest", rt::Value::numeric(7)},
           {"data", rt::Value::date(*rt::Date::from_dtos(fmt::format("202603{:02}", day)))}}));
      for (int artnr : {10, 20})
        ASSERT_TRUE(firm.session.insert_into("cstoc", {{"nrdo", rt::Value::numeric(nrdo)},
                                                       {"nrcf", rt::Value::numeric(0)},
                                                       {"status", rt::Value::character(" ")},
                                                       {"artnr", rt::Value::numeric(artnr)},
                                                       {"stoc", rt::Value::numeric(qty)}}));
    }
    args.form.use_cstoc = true;
  }
  // The lines tables of the kinds in currency: ftran (fc) and tran_rx (rx).
  void make_currency_lines() {
    const sql::Profile p = trans::test::document_profile();
    rt::Session maker;
    for (const char* t : {"ftran", "tran_rx"}) {
      const rt::Status made = sql::create_local_table(maker, sql::test::table(t), p,
                                                      sql::test::macros_for(p), firm.dpath);
      ASSERT_TRUE(made) << t << ": " << made.error().message;
    }
    maker.close_all();
  }
  std::vector<std::map<std::string, rt::Value>> rows_of(const char* file) {
    rt::Session reader;
    rt::UseOptions o;
    o.alias = "t";
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    auto w = reader.use(trans::test::table_path(firm.dpath, file), o);
    EXPECT_TRUE(w) << file;
    if (!w) return {};
    std::vector<std::map<std::string, rt::Value>> out;
    for (auto& r : trans::test::rows(reader, "t"))
      if (!r["*deleted"].logical()) out.push_back(r);
    return out;
  }
  // The live reservations: "client order/supplier order/state/article" -> quantity.
  std::map<std::string, rt::Decimal> held() {
    std::map<std::string, rt::Decimal> out;
    for (auto& row : firm.live("cstoc")) {
      std::string st = row["status"].text();
      if (st.empty()) st = " ";
      out[fmt::format("{}/{}/{}/{}", row["nrdo"].number().to_string(),
                      row["nrcf"].number().to_string(), st, row["artnr"].number().to_string())] +=
          row["stoc"].number();
    }
    return out;
  }
  std::string said() {
    std::string out;
    for (const auto& m : firm.messages.shown()) out += m.title + ": " + m.text + "\n";
    return out;
  }
  static ui::Frmgt* grid_of(Comtranz& set) {
    return set.form1().findChild<ui::Frmgt*>(QString::fromStdString(set.frmgtr()));
  }

  trans::test::EntryFirm firm;
  shell::App app;
  grid::HostRegistry hosts;
  ComtranzWindowArgs args;
};

TEST_F(ComtranzWindowTest, ASaleTypedInTheWindowIsSavedOnceAndShownInItsLinesGrid) {
  int grid_rows = -1;
  std::string grid_cant;
  run([&](Comtranz& set) {
    EXPECT_TRUE(set.form1().isVisible());
    ASSERT_NO_FATAL_FAILURE(type_sale(set));
    EXPECT_EQ(set.frmgtr(), "frmgtrva");
    ui::Frmgt* g = grid_of(set);
    ASSERT_NE(g, nullptr) << "the kind's lines grid is in the window";
    ASSERT_NE(g->model(), nullptr) << said();
    grid_rows = g->model()->rowCount();
    const int c = g->kolumn1("Cantitate") - 1;
    if (grid_rows > 0 && c >= 0)
      grid_cant = lib::trimmed(g->model()->index(0, c).data().toString().toStdString());
  });
  auto saved = firm.live("tran");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["artnr"].number(), rt::Decimal(10));
  EXPECT_EQ(saved[0]["cant"].number(), rt::Decimal(3));
  EXPECT_EQ(firm.stock(10), rt::Decimal(-3));
  EXPECT_TRUE(firm.differences().empty());
  ASSERT_EQ(firm.live("fisdoc").size(), 1u);
  EXPECT_EQ(firm.live("fisdoc")[0]["dest"].number(), rt::Decimal(7));
  EXPECT_EQ(grid_rows, 1);
  EXPECT_EQ(grid_cant, "3.000");
}

// Every cell of the grid, row by row, and the row it stands on.
std::vector<std::string> grid_cells(ui::Frmgt& g) {
  std::vector<std::string> out;
  grid::GridModel* m = g.model();
  if (!m) return out;
  while (m->canFetchMore({})) m->fetchMore({});
  for (int r = 0; r < m->rowCount(); ++r) {
    std::string row;
    for (int c = 0; c < m->columnCount(); ++c)
      row += lib::trimmed(m->index(r, c).data().toString().toStdString()) + "|";
    out.push_back(row);
  }
  out.push_back("current " + std::to_string(g.grd1().currentIndex().row()));
  return out;
}

// A line the window records joins the lines grid in place, showing what a refresh would show:
// for a new document, a second line, a line of an older document, and after another station's
// line (then the grid runs its statement again, showing that line too).
TEST_F(ComtranzWindowTest, ARecordedLineShowsInTheLinesGridAsARefreshWouldShowIt) {
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  ASSERT_NO_FATAL_FAILURE(firm.line(10, "3"));
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  ASSERT_NO_FATAL_FAILURE(firm.line(10, "50"));
  ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
  ASSERT_NO_FATAL_FAILURE(firm.line(20, "4"));
  ASSERT_NO_FATAL_FAILURE(firm.line(10, "1"));
  run([&](Comtranz& set) {
    ASSERT_TRUE(type(set.form1().detr(), "va"));
    set.rules().state().doc.dest = set.rules().state().doc.ccod = 7;
    ui::Frmgt* g = grid_of(set);
    ASSERT_NE(g, nullptr);
    // Adds a line of `artnr` and checks the grid against a refresh; `followed`: the grid
    // kept its cursor (the statement did not run).
    auto add = [&](int artnr, const char* cant, bool followed, size_t rows) {
      ASSERT_NO_FATAL_FAILURE(pick_article(set, artnr));
      ui::Tb* box = set.form1().pgtrand1().box(1, "cant");
      ASSERT_TRUE(box);
      ASSERT_TRUE(type(*box, cant));
      const int runs = g->query().cache.runs();
      const size_t lines = firm.live("tran").size();
      QTest::mouseClick(set.form1().pgtrand1().cmg31()->button(1), Qt::LeftButton);
      ASSERT_EQ(firm.live("tran").size(), lines + 1) << said();
      EXPECT_EQ(g->query().cache.runs() == runs, followed);
      const std::vector<std::string> shown = grid_cells(*g);
      ASSERT_EQ(shown.size(), rows + 1);
      ASSERT_TRUE(g->refresh());
      EXPECT_EQ(grid_cells(*g), shown);
    };
    ASSERT_NO_FATAL_FAILURE(add(10, "3", true, 4)) << "a new document's first line";
    ASSERT_NO_FATAL_FAILURE(add(20, "2", true, 5)) << "its second line";
    // An older document opened by its number takes a line.
    ASSERT_TRUE(type(set.form1().nrdo(), "1"));
    ASSERT_FALSE(set.rules().state().doc.first);
    ASSERT_NO_FATAL_FAILURE(add(20, "5", true, 6)) << "a line of an older document";
    // Another station writes the lines table meanwhile: `write` acts on its opening of it.
    auto other_station = [&](const std::function<void(rt::Session&)>& write) {
      rt::Session other;
      rt::UseOptions o;
      o.alias = "tran";
      o.mode = rt::dbf::OpenMode::Shared;
      ASSERT_TRUE(other.use(trans::test::table_path(firm.dpath, "tran"), o));
      write(other);
      other.close_all();
    };
    ASSERT_NO_FATAL_FAILURE(other_station([](rt::Session& other) {
      ASSERT_TRUE(other.insert_into("tran", {{"fetr", rt::Value::character("va")},
                                             {"fldo", rt::Value::character("FA")},
                                             {"nrdo", rt::Value::numeric(2)},
                                             {"no", rt::Value::numeric(3)},
                                             {"artnr", rt::Value::numeric(20)},
                                             {"cant", rt::Value::numeric(7)}}));
    }));
    ASSERT_NO_FATAL_FAILURE(add(10, "6", false, 8)) << "after another station's line";
    ASSERT_NO_FATAL_FAILURE(add(10, "8", true, 9)) << "followed again after the refresh";
    // It changes a line of the second document in place, then removes one as the line writer
    // removes it (its kind in capitals, the record marked deleted).
    auto on_line = [](rt::Session& other, int nrdo, int no) {
      rt::WorkArea* t = other.area("tran");
      ASSERT_TRUE(t && t->go_top());
      while (!t->eof() && !(t->value("nrdo")->number() == rt::Decimal(nrdo) &&
                            t->value("no")->number() == rt::Decimal(no) &&
                            lib::trimmed(t->value("fetr")->text()) == "va"))
        ASSERT_TRUE(t->skip(1));
      ASSERT_FALSE(t->eof());
    };
    ASSERT_NO_FATAL_FAILURE(other_station([&](rt::Session& other) {
      ASSERT_NO_FATAL_FAILURE(on_line(other, 2, 1));
      ASSERT_TRUE(other.area("tran")->replace({{"cant", rt::Value::numeric(9)}}));
    }));
    ASSERT_NO_FATAL_FAILURE(add(20, "1", false, 10)) << "after another station's change";
    ASSERT_NO_FATAL_FAILURE(other_station([&](rt::Session& other) {
      ASSERT_NO_FATAL_FAILURE(on_line(other, 2, 3));
      ASSERT_TRUE(other.area("tran")->replace({{"fetr", rt::Value::character("VA")}}));
      ASSERT_TRUE(other.area("tran")->delete_records());
    }));
    ASSERT_NO_FATAL_FAILURE(add(20, "2", false, 10)) << "after another station's removal";
  });
}

TEST_F(ComtranzWindowTest, TheKindsHeaderPageShowsAndItsClientPickBecomesTheDocumentsClient) {
  run([&](Comtranz& set) {
    auto* frame = set.form1().pgftr1().findChild<ui::HeaderFrame*>();
    ASSERT_NE(frame, nullptr) << "the header pages stand in the window";
    ASSERT_TRUE(type(set.form1().detr(), "va"));
    ASSERT_EQ(frame->activepage(), 2) << "a sale shows the sale page";
    auto* client = frame->control_as<grid::Ctbk>(2, "ctbkCli");
    ASSERT_NE(client, nullptr);
    grid::FrmgK* lookup = client->tb1->lookup();
    ASSERT_NE(lookup, nullptr) << "the client box finds its lookup in the window";
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            client->tb1->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(client->tb1, &click);
    ASSERT_TRUE(lookup->isVisible());
    QTest::keyClick(&lookup->grd1(), Qt::Key_Escape);
    EXPECT_EQ(set.rules().state().doc.dest, rt::Decimal(7)) << "the picked client";
    EXPECT_EQ(lib::trimmed(set.rules().state().doc.bene), "CLIENT SAPTE");
    // A receipt shows its own page.
    ASSERT_TRUE(type(set.form1().detr(), "re"));
    EXPECT_EQ(frame->activepage(), 1);
  });
}

// The supplier order in currency picks its delivery condition and certificate from the firm's
// small tables, which the header's boxes open.
TEST_F(ComtranzWindowTest, TheCurrencyOrdersDeliveryBoxesOpenTheirTables) {
  ASSERT_NO_FATAL_FAILURE(make_currency_lines());
  for (auto [table, column] : {std::pair{"clivr", "clivr"}, {"certx", "cert"}}) {
    const std::string file = firm.dpath + table + ".dbf";
    ASSERT_TRUE(firm.session.create_table(file, {{column, 'C', 20, 0}}, table));
    ASSERT_TRUE(firm.session.insert_into(table, {{column, rt::Value::character("EXW")}}));
  }
  run([&](Comtranz& set) {
    ASSERT_TRUE(type(set.form1().detr(), "fc")) << said();
    auto* frame = set.form1().pgftr1().findChild<ui::HeaderFrame*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->activepage(), 8);
    ui_tr::CurrencyHeaderFcFields* fc = frame->sections().currency_order();
    ASSERT_NE(fc, nullptr) << "the currency order's page has its fields";
    auto* conditions = dynamic_cast<ui::DeliveryLookup*>(fc->clivr_box()->lookup());
    ASSERT_NE(conditions, nullptr);
    EXPECT_EQ(conditions->table(), "clivr");
    auto* certificates = dynamic_cast<ui::DeliveryLookup*>(fc->cert_box()->lookup());
    ASSERT_NE(certificates, nullptr);
    EXPECT_EQ(certificates->table(), "certx");
  });
}

TEST_F(ComtranzWindowTest, ListareWithoutAnInvoiceReportSaysSoAndMarksNothing) {
  std::string dialog;
  run([&](Comtranz& set) {
    ASSERT_NO_FATAL_FAILURE(type_sale(set));
    firm.messages.clear();
    // To the screen: the final number is asked only before a printer print.
    ui::test::when_window_opens("lisfv", [&](QWidget& w) {
      dialog = w.objectName().toStdString();
      if (auto* f = dynamic_cast<ui::LisfvForm*>(&w)) {
        QTest::mouseClick(f->lla(1), Qt::LeftButton);
        QTest::mouseClick(f->button(1), Qt::LeftButton);
      }
      w.close();
    });
    QTest::mouseClick(set.form1().pgtrand1().cmg31()->button(2), Qt::LeftButton);
  });
  // The invoice reached the print hub and its driver's dialog: without a print configuration
  // row for "FA" nothing prints, and the user is told why.
  EXPECT_EQ(dialog, "lisfv");
  EXPECT_NE(said().find("Verificati numele fisierului raport. Nu se listeaza"), std::string::npos)
      << said();
  auto headers = firm.live("fisdoc");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_FALSE(headers[0]["listat"].logical()) << "nothing printed, nothing marked";
}

TEST_F(ComtranzWindowTest, ListareSendsTheInvoiceToThePrinterAndMarksItPrinted) {
  ASSERT_TRUE(printing::install_default_layouts(firm.dpath));
  ASSERT_TRUE(printing::add_default_print_configuration(firm.session));
  printing::test::RecordingDevice device;
  args.device = &device;
  args.user = "ana";
  // The layout prints the firm's name from the program's variables, as in the program.
  app.set("firma", rt::Value::character("FIRMA DEMO SRL"));
  firm.session.set_outer(&app);
  std::string final_number;
  bool client_box_focused = false;
  run([&](Comtranz& set) {
    ASSERT_NO_FATAL_FAILURE(type_sale(set));
    // The dialog proposes the printer; Listare asks the final number first, Ok takes it.
    ui::test::when_window_opens("lisfv", [&](QWidget& w) {
      auto* f = dynamic_cast<ui::LisfvForm*>(&w);
      ASSERT_NE(f, nullptr) << w.objectName().toStdString();
      ui::test::when_window_opens("final_number", [&](QWidget& n) {
        final_number = n.objectName().toStdString();
        if (auto* ok = n.findChild<QPushButton*>("ok")) QTest::mouseClick(ok, Qt::LeftButton);
      });
      QTest::mouseClick(f->button(1), Qt::LeftButton);
      QTest::mouseClick(f->button(2), Qt::LeftButton);
    });
    QTest::mouseClick(set.form1().pgtrand1().cmg31()->button(2), Qt::LeftButton);
    // After Listare a sale's client box has the focus.
    auto* frame = set.form1().pgftr1().findChild<ui::HeaderFrame*>();
    ASSERT_NE(frame, nullptr);
    auto* client = frame->control_as<grid::Ctbk>(frame->activepage(), "ctbkCli");
    ASSERT_NE(client, nullptr);
    client_box_focused = set.form1().focusWidget() == client->tb1;
  });
  EXPECT_EQ(final_number, "final_number");
  EXPECT_EQ(device.calls, (std::vector<std::string>{"print  x1"})) << said();
  ASSERT_EQ(device.last.pages.size(), 2u) << "the invoice's two numbered copies";
  auto headers = firm.live("fisdoc");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_TRUE(headers[0]["listat"].logical()) << "printed on the printer: marked printed";
  EXPECT_EQ(lib::trimmed(headers[0]["docuser"].text()), "ana");
  EXPECT_EQ(lib::trimmed(headers[0]["flpl"].text()), "NA") << "the print-time fields written";
  EXPECT_TRUE(client_box_focused);
}

TEST_F(ComtranzWindowTest, TheEntryPriceOfAReceiptOpensItsCalculatorOnARightClick) {
  args.pvar = "ik";
  std::string opened;
  run([&](Comtranz& set) {
    ASSERT_TRUE(type(set.form1().detr(), "re")) << said();
    ui::Tb* prun = set.form1().pgtrand1().box(1, "prun");
    ASSERT_NE(prun, nullptr);
    ui::test::when_modal_opens([&](QWidget& w) {
      opened = w.objectName().toStdString();
      w.close();
    });
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(2, 2),
                            prun->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(prun, &right);
  });
  EXPECT_EQ(opened, "cprun");
}

// With order stock on, a supplier order's line shows the open client orders over the window,
// oldest first; what the user confirms there is what the orders settle, and "Renunta" settles
// them as proposed.
TEST_F(ComtranzWindowTest, ASupplierOrderLineSettlesTheClientOrdersConfirmedInItsPick) {
  ASSERT_NO_FATAL_FAILURE(open_orders());
  const struct {
    bool ok;                       // "Ok" after lowering order 1's quantity to 1, else "Renunta"
    int artnr;                     // the article of the line
    const char *left1, *settled1;  // order 1: still to order, ordered from this supplier order
  } cases[] = {{true, 10, "3", "1"}, {false, 20, "2", "2"}};
  int nrdo = 0;
  size_t lines = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ok ? "Ok" : "Renunta");
    std::vector<std::string> offered;
    QWidget* over = nullptr;
    QWidget* window = nullptr;
    run([&](Comtranz& set) {
      window = &set.form1();
      ASSERT_TRUE(type(set.form1().detr(), "cf")) << said();
      nrdo = static_cast<int>(set.rules().state().doc.nrdo.to_int64());
      ASSERT_NO_FATAL_FAILURE(pick_article(set, c.artnr));
      ui::Tb* cant = set.form1().pgtrand1().box(1, "cant");
      ASSERT_TRUE(cant);
      ASSERT_TRUE(type(*cant, "5"));
      ui::test::when_modal_opens([&](QWidget& w) {
        auto* br = dynamic_cast<ui::BrAch*>(&w);
        ASSERT_NE(br, nullptr) << w.objectName().toStdString();
        over = br->parentWidget();
        for (int r = 0; r < br->model()->rowCount(); ++r) {
          auto cell = [&](const char* col) {
            return br->model()->index(r, br->kolumn1(col) - 1).data().toString().trimmed();
          };
          offered.push_back((cell("Comanda") + ":" + cell("se_achita")).toStdString());
        }
        if (c.ok) {
          const int col = br->kolumn1("se_achita") - 1;
          br->grd1().setCurrentIndex(br->model()->index(1, col));
          EXPECT_TRUE(br->model()->setData(br->model()->index(1, col), "1", Qt::EditRole));
          br->cmg21().button(1)->click();
        } else {
          br->cmg21().button(2)->click();
        }
      });
      QTest::mouseClick(set.form1().pgtrand1().cmg31()->button(1), Qt::LeftButton);
    });
    ASSERT_EQ(offered.size(), 2u) << said();
    EXPECT_TRUE(offered[0].starts_with("2:3")) << offered[0];  // the older order first
    EXPECT_TRUE(offered[1].starts_with("1:2")) << offered[1];
    EXPECT_EQ(over, window) << "the pick stands over the document window";
    auto h = held();
    const std::string cf = std::to_string(nrdo), a = "/" + std::to_string(c.artnr);
    EXPECT_EQ(h["2/0/ " + a], rt::Decimal(0));
    EXPECT_EQ(h["2/" + cf + "/o" + a], rt::Decimal(3));
    EXPECT_EQ(h["1/0/ " + a], *rt::Decimal::parse(c.left1));
    EXPECT_EQ(h["1/" + cf + "/o" + a], *rt::Decimal::parse(c.settled1));
    lines += 1;
    EXPECT_TRUE(firm.live("tran").empty()) << said();
    {
      rt::Session reader;
      auto ctran = reader.use(trans::test::table_path(firm.dpath, "ctran"));
      ASSERT_TRUE(ctran) << ctran.error().message;
      EXPECT_EQ(trans::test::rows(reader, "ctran").size(), lines) << "the order lines";
    }
    EXPECT_EQ(firm.live("ctrana").size(), 2 * lines);
  }
}

// The currency lines page of a supplier order in currency prices through the flow pages'
// object: a margin typed over the management price gives the lei price and, at the header's
// rate, the currency price, each shown in its box; a currency price typed gives the lei price
// and the margin back.
TEST_F(ComtranzWindowTest, TheCurrencyLinePagePricesFromTheMarginAndTheRate) {
  const struct {
    const char* source;  // the box typed
    const char* typed;
    const char *pret, *pretl, *adaos;  // the boxes afterwards
  } cases[] = {
      {"adaos", "25", "2.55102", "12.5000", "25.000"},
      {"tran.pret", "3.06122", "3.06122", "15.0000", "50.000"},
      {"pretl", "11", "2.24490", "11.0000", "10.000"},
  };
  ASSERT_NO_FATAL_FAILURE(make_currency_lines());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    run([&](Comtranz& set) {
      ASSERT_TRUE(type(set.form1().detr(), "fc")) << said();
      Pgtrand& pages = set.form1().pgtrand1();
      ASSERT_EQ(set.rules().activepage(), 3);
      flows::DbFields* fisdoc = flows::page_object(pages.currency_page(3), "fisdoc");
      ASSERT_NE(fisdoc, nullptr) << "page 3 has its header object";
      fisdoc->set("dcurs", rt::Value::numeric(*rt::Decimal::parse("4.9")));
      ASSERT_NO_FATAL_FAILURE(pick_article(set, 10));
      set.rules().state().line.prun = 10;
      ui::Tb* box = pages.box(3, c.source);
      ASSERT_NE(box, nullptr);
      ASSERT_TRUE(type(*box, c.typed)) << said();
      pages.refresh_boxes();
      auto shown = [&](const char* source) {
        ui::Tb* b = pages.box(3, source);
        return b ? b->text().trimmed().toStdString() : std::string("(no box)");
      };
      EXPECT_EQ(shown("tran.pret"), c.pret);
      EXPECT_EQ(shown("pretl"), c.pretl);
      EXPECT_EQ(shown("adaos"), c.adaos);
    });
  }
}

// A line typed on the currency lines page of a supplier order in currency goes into its own
// lines table with the page's currency price; the ordinary lines and the stock stay as they were,
// and the ordinary lines table is back under its alias once the window closes.
TEST_F(ComtranzWindowTest, ACurrencyLineIsSavedIntoItsOwnTableWithItsCurrencyPrice) {
  ASSERT_NO_FATAL_FAILURE(make_currency_lines());
  run([&](Comtranz& set) {
    ASSERT_TRUE(type(set.form1().detr(), "fc")) << said();
    Pgtrand& pages = set.form1().pgtrand1();
    flows::DbFields* fisdoc = flows::page_object(pages.currency_page(3), "fisdoc");
    ASSERT_NE(fisdoc, nullptr);
    fisdoc->set("dcurs", rt::Value::numeric(*rt::Decimal::parse("4.9")));
    ASSERT_NO_FATAL_FAILURE(pick_article(set, 10));
    set.rules().state().line.prun = 10;
    ASSERT_TRUE(type(*pages.box(3, "adaos"), "25")) << said();
    ASSERT_TRUE(type(*pages.box(3, "cant"), "2")) << said();
    set.rules().state().doc.nota = "NOTA DOCUMENT";
    ASSERT_TRUE(type(*pages.box(3, "tran.descr"), "LIVRARE PARTIALA")) << said();
    QTest::mouseClick(pages.cmg31()->button(1), Qt::LeftButton);
    EXPECT_EQ(lib::trimmed(set.rules().state().doc.nota), "NOTA DOCUMENT")
        << "the line's note is not the document's";
  });
  auto lines = rows_of("ftran");
  ASSERT_EQ(lines.size(), 1u) << said();
  EXPECT_EQ(lib::trimmed(lines[0]["fetr"].text()), "fc");
  EXPECT_EQ(lines[0]["artnr"].number(), rt::Decimal(10));
  EXPECT_EQ(lines[0]["cant"].number(), rt::Decimal(2));
  EXPECT_EQ(lines[0]["pret"].number(), *rt::Decimal::parse("2.55102"));
  EXPECT_EQ(lib::trimmed(lines[0]["descr"].text()), "LIVRARE PARTIALA") << "the line's note";
  EXPECT_TRUE(firm.live("tran").empty());
  EXPECT_EQ(firm.stock(10), rt::Decimal(0));
  rt::WorkArea* tran = firm.session.area("tran");
  ASSERT_NE(tran, nullptr);
  EXPECT_NE(tran->dbf().find("tran.dbf"), std::string::npos) << tran->dbf();
}

// A rate typed on the header's currency page of a supplier order in currency reprices the line
// on page 3 from its lei price: the currency price moves to the new rate, the lei price stays.
TEST_F(ComtranzWindowTest, ARateTypedOnTheHeaderPageMovesTheCurrencyPriceAndKeepsTheLeiPrice) {
  ASSERT_NO_FATAL_FAILURE(make_currency_lines());
  const struct {
    const char* rate;          // typed on header page 8 after the line was priced at 4.9
    const char *pret, *pretl;  // the line's boxes afterwards
  } cases[] = {
      {"5", "2.50000", "12.5000"}, {"4", "3.12500", "12.5000"}, {"6.25", "2.00000", "12.5000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    run([&](Comtranz& set) {
      ASSERT_TRUE(type(set.form1().detr(), "fc")) << said();
      Pgtrand& pages = set.form1().pgtrand1();
      flows::DbFields* fisdoc = flows::page_object(pages.currency_page(3), "fisdoc");
      ASSERT_NE(fisdoc, nullptr);
      fisdoc->set("dcurs", rt::Value::numeric(*rt::Decimal::parse("4.9")));
      ASSERT_NO_FATAL_FAILURE(pick_article(set, 10));
      set.rules().state().line.prun = 10;
      ASSERT_TRUE(type(*pages.box(3, "adaos"), "25")) << said();
      auto shown = [&](const char* source) {
        pages.refresh_boxes();
        ui::Tb* b = pages.box(3, source);
        return b ? b->text().trimmed().toStdString() : std::string("(no box)");
      };
      ASSERT_EQ(shown("tran.pret"), "2.55102");
      auto* frame = set.form1().pgftr1().findChild<ui::HeaderFrame*>();
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->activepage(), 8) << "the supplier order in currency's header page";
      CurrencyHeaderFcFields* page8 = frame->sections().currency_order();
      ASSERT_NE(page8, nullptr);
      ASSERT_TRUE(type(*page8->ctb_curs()->tb1, c.rate)) << said();
      EXPECT_EQ(fisdoc->get("dcurs").number(), *rt::Decimal::parse(c.rate));
      EXPECT_EQ(shown("tran.pret"), c.pret);
      EXPECT_EQ(shown("pretl"), c.pretl);
    });
  }
}

// The external receipt's page prices from the price of 1000 units at the header's rate, and its
// line is saved into the receipt's own lines table with its unit price in currency.
TEST_F(ComtranzWindowTest, AnExternalReceiptLineIsPricedFromP1000AndSavedIntoItsOwnTable) {
  ASSERT_NO_FATAL_FAILURE(make_currency_lines());
  std::string unit, lei;
  run([&](Comtranz& set) {
    ASSERT_TRUE(type(set.form1().detr(), "rx")) << said();
    ASSERT_EQ(set.rules().activepage(), 5);
    Pgtrand& pages = set.form1().pgtrand1();
    flows::DbFields* fisdoc = flows::page_object(pages.currency_page(5), "fisdoc");
    ASSERT_NE(fisdoc, nullptr);
    fisdoc->set("dcurs", rt::Value::numeric(*rt::Decimal::parse("4.97")));
    ASSERT_NO_FATAL_FAILURE(pick_article(set, 10));
    ASSERT_NE(pages.box(5, "pgtrd.rx.p1000"), nullptr);
    ASSERT_TRUE(type(*pages.box(5, "pgtrd.rx.p1000"), "1234.5")) << said();
    pages.refresh_boxes();
    unit = pages.box(5, "tran.pret")->text().trimmed().toStdString();
    lei = pages.box(5, "pretl")->text().trimmed().toStdString();
    ASSERT_TRUE(type(*pages.box(5, "cant"), "2")) << said();
    QTest::mouseClick(pages.cmg31()->button(1), Qt::LeftButton);
  });
  EXPECT_EQ(unit, "1.2345000");
  EXPECT_EQ(lei, "6.1355");
  auto lines = rows_of("tran_rx");
  ASSERT_EQ(lines.size(), 1u) << said();
  EXPECT_EQ(lib::trimmed(lines[0]["fetr"].text()), "rx");
  EXPECT_EQ(lines[0]["artnr"].number(), rt::Decimal(10));
  EXPECT_EQ(lines[0]["cant"].number(), rt::Decimal(2));
  EXPECT_EQ(lines[0]["pret"].number(), *rt::Decimal::parse("1.2345"));
  EXPECT_TRUE(firm.live("tran").empty());
}

// A built-in program that writes one line per live row of traut; its details run `details`.
class TrautLines : public trans::AutoDocProgram {
 public:
  explicit TrautLines(std::vector<std::string>* actions, std::function<void()> details = {})
      : actions_(actions), details_(std::move(details)) {}
  trans::AutoResult action(std::string_view a, trans::AutoDocContext& ctx) override {
    actions_->emplace_back(a);
    if (a == "detalii" && details_) details_();
    if (a != "urm") return {};
    rt::WorkArea* t = ctx.session().area("traut");
    for (uint32_t r = 1; t && r <= t->reccount(); ++r) {
      if (!t->go(r) || t->deleted()) continue;
      ctx.state().line = trans::Line{};
      ctx.state().line.artnr = t->value("artnr")->number();
      ctx.state().line.cant = t->value("cant")->number();
      ctx.state().line.prva = t->value("pftva")->number();
      ctx.state().line.prun = 2;
      ctx.state().line.lp = 1;
      const trans::LineResult w = ctx.save();
      if (!w.written) return {false, w.message, false};
    }
    return {};
  }

 private:
  std::vector<std::string>* actions_;
  std::function<void()> details_;
};

TEST_F(ComtranzWindowTest, TheAutomaticLinesPageRecordsAndDetailsThroughTheProgramItsKindNames) {
  auto w = firm.session.create_table(firm.dpath + "traut.dbf",
                                     {{"denumire", 'C', 40, 0},
                                      {"pftva", 'N', 13, 4},
                                      {"cantit", 'C', 10, 0},
                                      {"cant", 'N', 10, 3},
                                      {"artnr", 'N', 8, 0}},
                                     "traut");
  ASSERT_TRUE(w) << w.error().message;
  ASSERT_TRUE(firm.session.insert_into("traut", {{"denumire", rt::Value::character("BERE")},
                                                 {"pftva", rt::Value::numeric(5)},
                                                 {"cantit", rt::Value::character("     2.000")},
                                                 {"cant", rt::Value::numeric(2)},
                                                 {"artnr", rt::Value::numeric(10)}}));
  trans::AutoDocRegistry programs;
  std::vector<std::string> actions;
  const struct {
    bool known, details;
    size_t lines;              // the lines of the table afterwards
    const char *first, *last;  // the program's first and last action
    bool confirmed = false;    // the details confirmed the lines (detaliiadd)
  } cases[] = {
      {false, false, 0, "", ""},                // no program of that name: said, nothing recorded
      {true, false, 1, "addfsd1", "urm"},       // "Adauga": the program's protocol records the line
      {true, true, 2, "detalii", "urm", true},  // "Detalii" confirmed: recorded at once
      {true, true, 2, "detalii", "detalii"},    // "Detalii" left unconfirmed: nothing recorded
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.known ? "a built-in program" : "no program") +
                 (c.details ? ", Detalii" : ", Adauga"));
    args.auto_programs = c.known ? &programs : nullptr;
    firm.messages.clear();
    actions.clear();
    run([&](Comtranz& set) {
      ASSERT_TRUE(type(set.form1().detr(), "va")) << said();
      set.rules().state().doc.dest = set.rules().state().doc.ccod = 7;
      if (c.known) {
        const auto name = trans::program_name(set.rules().fetrqry());
        ASSERT_TRUE(name) << set.rules().fetrqry();
        programs.add(*name, [&] {
          return std::make_unique<TrautLines>(&actions, [&] {
            if (c.confirmed) set.rules().detaliiadd = true;
          });
        });
      }
      set.set_trand(2);
      auto* page = set.form1().pgtrand1().pgfgtaut_place()->findChild<ui::TrautPage*>();
      ASSERT_NE(page, nullptr) << "the automatic lines page is in its place";
      page->activate();
      QTest::mouseClick(c.details ? &page->cmd_detalii() : &page->cmd_adauga(), Qt::LeftButton);
    });
    EXPECT_EQ(firm.live("tran").size(), c.lines) << said();
    EXPECT_EQ(firm.stock(10), rt::Decimal(-2 * static_cast<int>(c.lines)));
    EXPECT_TRUE(firm.differences().empty());
    if (c.known) {
      ASSERT_FALSE(actions.empty());
      EXPECT_EQ(actions.front(), c.first);
      EXPECT_EQ(actions.back(), c.last);
    } else {
      EXPECT_NE(said().find("Eroare de configurare"), std::string::npos) << said();
    }
  }
}

// The session's working folder (where the work tables go) in the firm's folder meanwhile.
struct InFolder {
  explicit InFolder(const std::string& to) : was(std::filesystem::current_path()) {
    std::filesystem::current_path(to);
  }
  ~InFolder() { std::filesystem::current_path(was); }
  std::filesystem::path was;
};

// With the SQL box ticked, the lines typed on page 1 go into the work lines (each article
// once, its quantities added) and not into the document; the docked detail window splits them
// over the stock rows, and its Adauga writes the document: one line per stock row, each row
// down by what it gave.
TEST_F(ComtranzWindowTest, TheSqlBoxSendsTypedLinesToTheDetailWindowWhichWritesOneLinePerRow) {
  // Two receipts of article 10: 4 at unit cost 2 and 5 at unit cost 3.
  for (auto [cant, prun] : {std::pair{"4", 2}, {"5", 3}}) {
    ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI", "20270104", 0));
    firm.state.line = trans::Line{};
    firm.state.line.artnr = 10;
    firm.state.line.cant = *rt::Decimal::parse(cant);
    firm.state.line.prun = prun;
    firm.state.line.prva = 5;
    firm.state.line.tva = 19;
    firm.state.line.lp = 1;
    const trans::LineResult r = firm.engine->lines().save();
    ASSERT_TRUE(r.written) << r.message;
  }
  ASSERT_EQ(firm.stock(10), rt::Decimal(9));
  const size_t receipt_lines = firm.live("tran").size();
  InFolder in(firm.dpath);
  std::vector<std::map<std::string, rt::Value>> typed;
  bool shown = false, sql_after = true;
  run([&](Comtranz& set) {
    ASSERT_TRUE(type(set.form1().detr(), "va")) << said();
    set.rules().state().doc.dest = set.rules().state().doc.ccod = 7;
    Pgtrand& lines = set.form1().pgtrand1();
    ASSERT_TRUE(lines.sql_box()->isEnabled()) << "a sale can take its lots by hand";
    QTest::mouseClick(lines.sql_box(), Qt::LeftButton);
    ASSERT_TRUE(set.rules().sql);
    for (const char* cant : {"3", "4"}) {
      ASSERT_NO_FATAL_FAILURE(pick_article(set, 10));
      ASSERT_TRUE(type(*lines.box(1, "cant"), cant));
      QTest::mouseClick(lines.cmg31()->button(1), Qt::LeftButton);
    }
    typed = firm.live("traut");
    EXPECT_TRUE(firm.live("fisdoc").size() == 2u) << "no header before the detail window's Adauga";
    ASSERT_TRUE(set.cdet) << said();
    shown = set.cdet->isVisible();
    auto* adauga = set.cdet->findChild<QPushButton*>("cmdadauga");
    ASSERT_NE(adauga, nullptr);
    firm.messages.answer(lib::kNuda_Da);
    QTest::mouseClick(adauga, Qt::LeftButton);
    sql_after = set.rules().sql;
    EXPECT_FALSE(set.cdet && set.cdet->isVisible()) << "the window hides once recorded";
  });
  ASSERT_EQ(typed.size(), 1u) << "the article once";
  EXPECT_EQ(typed[0]["cant"].number(), rt::Decimal(7));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(sql_after) << "the switch stays for the next document";
  std::vector<std::pair<std::string, std::string>> sold;
  for (auto& t : firm.live("tran"))
    if (lib::trimmed(t["fetr"].text()) == "va")
      sold.emplace_back(t["prun"].number().to_string(), t["cant"].number().to_string());
  std::sort(sold.begin(), sold.end());
  const std::vector<std::pair<std::string, std::string>> want = {{"2.0000", "4.000"},
                                                                 {"3.0000", "3.000"}};
  EXPECT_EQ(sold, want) << said();
  EXPECT_EQ(firm.live("tran").size(), receipt_lines + 2);
  EXPECT_EQ(firm.stock(10), rt::Decimal(2));
  EXPECT_TRUE(firm.differences().empty());
}

bool appears(const std::string& path) {
  for (int i = 0; i < 2000; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Another station holds the automatic-issue mark: the lots of the first typed line cannot be
// built, so the SQL box goes off again, nothing is kept in the work lines and the line is not
// written; the next Adauga saves it into the document as usual.
TEST_F(ComtranzWindowTest, ARefusedIssueMarkTurnsTheSqlBoxOffAndTheLineIsNotLost) {
  const std::string held = firm.dpath + "held", go = firm.dpath + "go";
  const pid_t other = fork();
  if (other == 0) {
    rt::Session s2;
    lib::ScriptedMessages m;
    data::NetworkStatus st(s2, m, {"STATIAB#ion", 2});
    bool ok = st.write(firm.dpath, flows::kIesireAutomata);
    (void)std::filesystem::create_directory(held);
    ok = ok && appears(go) && st.write(firm.dpath, "");
    _exit(ok ? 0 : 1);
  }
  ASSERT_TRUE(appears(held));
  InFolder in(firm.dpath);
  bool sql_after = true, box_after = true, traut_open = true;
  size_t lines_after_refusal = 99;
  int code = -1;
  run([&](Comtranz& set) {
    ASSERT_TRUE(type(set.form1().detr(), "va")) << said();
    set.rules().state().doc.dest = set.rules().state().doc.ccod = 7;
    Pgtrand& lines = set.form1().pgtrand1();
    QTest::mouseClick(lines.sql_box(), Qt::LeftButton);
    ASSERT_TRUE(set.rules().sql);
    ASSERT_NO_FATAL_FAILURE(pick_article(set, 10));
    ASSERT_TRUE(type(*lines.box(1, "cant"), "3"));
    firm.messages.press(lib::kKeyEnd);
    firm.messages.answer(lib::kNuda_Nu);
    QTest::mouseClick(lines.cmg31()->button(1), Qt::LeftButton);
    sql_after = set.rules().sql;
    box_after = lines.sql_box()->isChecked();
    traut_open = firm.session.used("traut");
    lines_after_refusal = firm.live("tran").size();
    // the other station is done: its mark is cleared
    (void)std::filesystem::create_directory(go);
    ASSERT_EQ(waitpid(other, &code, 0), other);
    QTest::mouseClick(lines.cmg31()->button(1), Qt::LeftButton);
  });
  EXPECT_EQ(code, 0);
  EXPECT_NE(said().find(flows::kNuSePotBloca), std::string::npos) << said();
  EXPECT_FALSE(sql_after);
  EXPECT_FALSE(box_after);
  EXPECT_FALSE(traut_open);
  EXPECT_EQ(lines_after_refusal, 0u);
  auto saved = firm.live("tran");
  ASSERT_EQ(saved.size(), 1u) << "the second Adauga saves the line kept in the boxes";
  EXPECT_EQ(saved[0]["cant"].number(), rt::Decimal(3));
}

// Page 2's "Verifica" on a saved supplier offer checks the offer's chain over the lines the
// window keeps under tran: an offer with one article on two lines is not comparable.
TEST_F(ComtranzWindowTest, Page2sVerificaChecksTheSupplierChainOfTheDocumentShown) {
  ASSERT_NO_FATAL_FAILURE(make_currency_lines());
  args.pvar = "ik";
  flows::fccompar::SupplierWindows windows(firm.session, firm.messages);
  args.supplier_windows = &windows;
  trans::test::kind_row(firm.session, "fc", "OF", " ", 1, 999);
  std::vector<std::string> boxes;
  run([&](Comtranz& set) {
    ASSERT_TRUE(type(set.form1().detr(), "fc")) << said();
    ASSERT_TRUE(type(set.form1().dotr(), "OF")) << said();
    Pgtrand& pages = set.form1().pgtrand1();
    flows::DbFields* fisdoc = flows::page_object(pages.currency_page(3), "fisdoc");
    ASSERT_NE(fisdoc, nullptr);
    fisdoc->set("dcurs", rt::Value::numeric(*rt::Decimal::parse("4.9")));
    for (int i = 0; i < 2; ++i) {
      ASSERT_NO_FATAL_FAILURE(pick_article(set, 10));
      set.rules().state().line.prun = 10;
      ASSERT_TRUE(type(*pages.box(3, "adaos"), "25")) << said();
      ASSERT_TRUE(type(*pages.box(3, "cant"), "2")) << said();
      QTest::mouseClick(pages.cmg31()->button(1), Qt::LeftButton);
    }
    auto* verif = set.form1().findChild<QPushButton*>("CmdVerif");
    ASSERT_NE(verif, nullptr) << "page 2 has its button";
    firm.messages.clear();
    verif->click();
    for (const auto& shown : firm.messages.shown())
      if (shown.kind == "msgbox") boxes.push_back(shown.title + "|" + shown.text);
  });
  ASSERT_EQ(rows_of("ftran").size(), 2u) << said();
  ASSERT_EQ(boxes.size(), 1u) << said();
  EXPECT_EQ(boxes[0],
            " Exista incompatibilitati! |1 \xab"
            "ARTNR\xbb dublat(e) la : [OF1]\n\\l\n"
            " Pot apare erori la comparare")
      << "the saved offer, in no chain yet, is checked as the key of its own";
}

}  // namespace
}  // namespace ui_tr
