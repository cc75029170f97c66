// Document entry as a user reaches it: the program on the demonstration installation, the
// toolbar's "Tranzactii" pressed, a sale typed into the window that opens; the line is in the
// firm's tables, the stock moved once, and the tables the window opened are closed after it.
#include "ui/transactions/entry_window/comtranz_command.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <map>
#include <set>

#include "data/passwords/password_hash.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "runtime/os/environment.h"
#include "shell/startup/demo_installation.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/firm_negative_stock.h"
#include "transactions/line_writer/stock.h"
#include "ui/base/forms/test_app.h"
#include "ui/shell/main_window.h"
#include "ui/transactions/entry_window/form_set.h"
#include "ui/transactions/entry_window/test_demo_program.h"
#include "ui/transactions/lines/br_ach.h"
#include "ui/transactions/lines/lines_grid.h"

namespace ui_tr {
namespace {

namespace fs = std::filesystem;

class ComtranzCommandTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    const rt::Status made = program_.make(dir().string());
    ASSERT_TRUE(made) << made.error().message;
  }
  // Starts the program, presses "Tranzactii" and runs `work` in the window that opens; the
  // window is closed after it, then the program. `settings` changes the firm's settings the
  // session read at login before the button is pressed.
  void run(const std::function<void(ComtranzForm&)>& work, bool on_server = false,
           const std::function<void(shell::App&)>& settings = {}) {
    program_.run(work, on_server, settings);
    EXPECT_EQ(program_.missing, "");
  }
  static bool type(ui::Tb& box, const char* text) {
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, text);
    return box.commit();
  }
  // The demonstration firm keeps no stock of its articles: a sale's line asks the stock row
  // ("IESIRE FARA INTRARE"), which "Inregistr" makes at the line's place.
  static void make_stock_row() {
    ui::test::when_window_opens("qmatst", [](QWidget& w) {
      QWidget* buttons = w.findChild<QWidget*>("cmgIr6");
      ASSERT_NE(buttons, nullptr);
      auto* save = buttons->findChild<QPushButton*>("command1");
      ASSERT_NE(save, nullptr);
      save->click();
    });
  }
  // A sale of 3 "Surub M6" to "Client Unu SRL" typed into the window.
  void type_sale(ComtranzForm& form1) {
    auto* set = dynamic_cast<Comtranz*>(form1.formset());
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(type(form1.detr(), "va")) << said();
    trans::State& state = set->rules().state();
    EXPECT_EQ(lib::trimmed(state.doc.fldo), "FA");
    EXPECT_EQ(state.doc.nrdo, rt::Decimal(1));
    state.doc.dest = state.doc.ccod = 1;  // as the header's client pick chooses it
    state.line.lp = 1;
    // The article lookup closing on "Surub M6".
    rt::WorkArea* a = set->rules().session().area("fmdc");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->go_top());
    while (!a->eof() && a->value("artnr")->number() != rt::Decimal(1)) ASSERT_TRUE(a->skip(1));
    ASSERT_FALSE(a->eof());
    ASSERT_TRUE(a->replace({{"prva", rt::Value::numeric(4)}}));  // its sale price
    ASSERT_TRUE(set->rules().setmemv("va"));
    form1.pgtrand1().refresh_boxes();
    EXPECT_EQ(lib::trimmed(form1.pgtrand1().box(1, "dema")->text().toStdString()), "Surub M6");
    ui::Tb* cant = form1.pgtrand1().box(1, "cant");
    ASSERT_NE(cant, nullptr);
    ASSERT_TRUE(type(*cant, "3"));
    make_stock_row();
    QTest::mouseClick(form1.pgtrand1().cmg31()->button(1), Qt::LeftButton);
  }
  // A document of `kind` for partner 1 with one line of `cant` of "Surub M6" at 4.00, typed
  // into the window and saved; `on_pick` answers the settlement pick when one opens.
  void type_document(ComtranzForm& form1, const char* kind, const char* cant,
                     const std::function<void(ui::BrAch&)>& on_pick = {}) {
    auto* set = dynamic_cast<Comtranz*>(form1.formset());
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(type(form1.detr(), kind)) << said();
    trans::State& state = set->rules().state();
    ASSERT_EQ(lib::trimmed(state.doc.fetr), kind) << said();
    state.doc.dest = state.doc.ccod = 1;  // as the header's partner pick chooses it
    state.line.lp = 1;
    rt::WorkArea* a = set->rules().session().area("fmdc");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->go_top());
    while (!a->eof() && a->value("artnr")->number() != rt::Decimal(1)) ASSERT_TRUE(a->skip(1));
    ASSERT_FALSE(a->eof());
    ASSERT_TRUE(a->replace({{"prva", rt::Value::numeric(4)}}));
    ASSERT_TRUE(set->rules().setmemv(kind));
    form1.pgtrand1().refresh_boxes();
    ui::Tb* box = form1.pgtrand1().box(1, "cant");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(type(*box, cant));
    if (std::string_view(kind) == "va") make_stock_row();
    if (on_pick) {
      ui::test::when_modal_opens([&](QWidget& w) {
        auto* br = dynamic_cast<ui::BrAch*>(&w);
        ASSERT_NE(br, nullptr) << w.objectName().toStdString();
        on_pick(*br);
      });
    }
    QTest::mouseClick(form1.pgtrand1().cmg31()->button(1), Qt::LeftButton);
  }
  std::string said() const {
    std::string out;
    for (const auto& m : program_.messages.shown()) out += m.title + ": " + m.text + "\n";
    return out;
  }

  QApplication& qt_ = ui::test::app();
  test::DemoProgram program_;
};

// The live rows of a table of the demonstration firm's data folder.
std::vector<std::map<std::string, rt::Value>> live_rows(const std::string& file) {
  std::vector<std::map<std::string, rt::Value>> out;
  rt::Session s;
  auto w = s.use(file);
  EXPECT_TRUE(w) << file;
  if (!w) return out;
  for (bool ok = (*w)->go_top().is_ok(); ok && !(*w)->eof(); ok = (*w)->skip(1).is_ok()) {
    if ((*w)->deleted()) continue;
    std::map<std::string, rt::Value> row;
    for (const char* f : {"artnr", "cant", "stoc", "fetr", "dest", "docuser", "data"})
      if (auto v = (*w)->value(f)) row[f] = *v;
    out.push_back(row);
  }
  return out;
}

TEST_F(ComtranzCommandTest, TranzactiiOpensTheDocumentWindowWhereASaleIsTypedAndSaved) {
  int grid_rows = -1;
  std::string total;
  run([&](ComtranzForm& form1) {
    EXPECT_TRUE(form1.isVisible());
    ASSERT_NO_FATAL_FAILURE(type_sale(form1));
    auto* set = dynamic_cast<Comtranz*>(form1.formset());
    auto* g = form1.findChild<ui::Frmgt*>(QString::fromStdString(set->frmgtr()));
    ASSERT_NE(g, nullptr) << said();
    if (g->model()) grid_rows = g->model()->rowCount();
    total = lib::trimmed(form1.total("v_fac").text().toStdString());
  });
  ASSERT_TRUE(program_.opened) << said();
  const std::string data = program_.data();
  auto lines = live_rows(data + "tran.dbf");
  ASSERT_EQ(lines.size(), 1u) << said();
  EXPECT_EQ(lib::trimmed(lines[0]["fetr"].text()), "va");
  EXPECT_EQ(lines[0]["artnr"].number(), rt::Decimal(1));
  EXPECT_EQ(lines[0]["cant"].number(), rt::Decimal(3));
  rt::Decimal stock;
  for (auto& r : live_rows(data + "stoc.dbf"))
    if (r["artnr"].number() == rt::Decimal(1)) stock += r["stoc"].number();
  EXPECT_EQ(stock, rt::Decimal(-3)) << "the stock moved once";
  auto headers = live_rows(data + "fisdoc.dbf");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0]["dest"].number(), rt::Decimal(1));
  EXPECT_EQ(lib::trimmed(headers[0]["docuser"].text()), "ana") << "the header names its user";
  EXPECT_EQ(headers[0]["data"].date(), rt::Date::today()) << "a new document is dated today";
  EXPECT_EQ(total, "14.52") << "3 x 4.00 with 21% VAT, shown in the window";
  EXPECT_EQ(grid_rows, 1) << said();
  EXPECT_FALSE(program_.open_after) << "the tables the window opened are closed with it";
}

// The demonstration firm keeps order stock: a client order typed through "Tranzactii" holds its
// quantity, and a supplier order typed after it offers that client order in the settlement pick;
// what the user confirms there moves to the supplier order, written into the settlement lines.
TEST_F(ComtranzCommandTest, AClientOrderThenASupplierOrderTypedThroughTranzactiiSettle) {
  const std::string data = program_.data();
  for (const char* t : {"cstoc", "ctrana", "ftran", "tran_rx", "fdfc", "fisdrx"})
    ASSERT_TRUE(fs::exists(data + t + ".dbf")) << t << ": the demonstration firm has it";
  run([&](ComtranzForm& form1) { ASSERT_NO_FATAL_FAILURE(type_document(form1, "cc", "4")); });
  ASSERT_TRUE(program_.opened) << said();
  // The held quantities: "client order/supplier order/state" -> quantity of article 1.
  auto held = [&] {
    std::map<std::string, rt::Decimal> out;
    rt::Session s;
    auto w = s.use(data + "cstoc.dbf");
    EXPECT_TRUE(w);
    if (!w) return out;
    for (bool ok = (*w)->go_top().is_ok(); ok && !(*w)->eof(); ok = (*w)->skip(1).is_ok()) {
      if ((*w)->deleted() || (*w)->value("artnr")->number() != rt::Decimal(1)) continue;
      std::string st = lib::trimmed((*w)->value("status")->text());
      out[fmt::format("{}/{}/{}", (*w)->value("nrdo")->number().to_string(),
                      (*w)->value("nrcf")->number().to_string(), st.empty() ? " " : st)] +=
          (*w)->value("stoc")->number();
    }
    return out;
  };
  auto h = held();
  EXPECT_EQ(h["1/0/ "], rt::Decimal(4)) << "the client order holds its quantity";

  std::vector<std::string> offered;
  run([&](ComtranzForm& form1) {
    ASSERT_NO_FATAL_FAILURE(type_document(form1, "cf", "5", [&](ui::BrAch& br) {
      const int col = br.kolumn1("se_achita") - 1;
      for (int r = 0; r < br.model()->rowCount(); ++r) {
        auto cell = [&](int c) { return br.model()->index(r, c).data().toString().trimmed(); };
        offered.push_back((cell(br.kolumn1("Comanda") - 1) + ":" + cell(col)).toStdString());
      }
      // The user orders 3 of the 4 from this supplier order.
      br.grd1().setCurrentIndex(br.model()->index(0, col));
      EXPECT_TRUE(br.model()->setData(br.model()->index(0, col), "3", Qt::EditRole));
      br.cmg21().button(1)->click();
    }));
  });
  ASSERT_TRUE(program_.opened) << said();
  ASSERT_EQ(offered.size(), 1u) << said();
  EXPECT_TRUE(offered[0].starts_with("1:4")) << offered[0];
  h = held();
  EXPECT_EQ(h["1/0/ "], rt::Decimal(1)) << "left to order";
  EXPECT_EQ(h["1/1/o"], rt::Decimal(3)) << "ordered from supplier order 1";
  rt::Session s;
  auto ctrana = s.use(data + "ctrana.dbf");
  ASSERT_TRUE(ctrana);
  std::vector<std::string> settled;
  for (bool ok = (*ctrana)->go_top().is_ok(); ok && !(*ctrana)->eof();
       ok = (*ctrana)->skip(1).is_ok()) {
    if ((*ctrana)->deleted()) continue;
    settled.push_back(fmt::format("{} {} nrda {} nrcf {} artnr {} cant {}",
                                  lib::trimmed((*ctrana)->value("fetr")->text()),
                                  (*ctrana)->value("nrdo")->number().to_string(),
                                  (*ctrana)->value("nrda")->number().to_string(),
                                  (*ctrana)->value("nrcf")->number().to_string(),
                                  (*ctrana)->value("artnr")->number().to_string(),
                                  (*ctrana)->value("cant")->number().rescale(0).to_string()));
  }
  EXPECT_EQ(settled, std::vector<std::string>{"cf 1 nrda 1 nrcf 1 artnr 1 cant 3"}) << said();
  EXPECT_FALSE(program_.open_after) << "the order tables the window opened are closed with it";
}

// A sale of 3 with nothing in stock, as the firm's negative-stock level `stnegw` and its
// exception `stnegexc` say: 0 (a firm that never chose) and 1 allow it, 2 warns and writes it,
// 3 refuses it with that text unless the exception names the line (the line stays typed); an
// exception that cannot be read is said and lets nothing through.
TEST_F(ComtranzCommandTest, ASaleBeyondStockFollowsTheFirmsNegativeStockLevel) {
  struct Case {
    int stnegw;
    const char* stnegexc;
    bool written;
    bool warned;         // "Stocul va fi negativ"
    bool bad_exception;  // the exception could not be read
  };
  const Case cases[] = {
      {0, ".F.", true, false, false},       {1, ".F.", true, false, false},
      {2, ".F.", true, true, false},        {3, ".F.", false, true, false},
      {3, "artnr = 1", true, false, false}, {3, "artnr = 2", false, true, false},
      {3, "artnr = (", false, true, true},
  };
  const std::string data = program_.data();
  const auto stock = [&] {
    rt::Decimal sum;
    for (auto& r : live_rows(data + "stoc.dbf"))
      if (r["artnr"].number() == rt::Decimal(1)) sum += r["stoc"].number();
    return sum;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stnegw << " " << c.stnegexc);
    const size_t lines_before = live_rows(data + "tran.dbf").size();
    const rt::Decimal stock_before = stock();
    program_.messages.clear();
    run([&](ComtranzForm& form1) { ASSERT_NO_FATAL_FAILURE(type_document(form1, "va", "3")); },
        false,
        [&](shell::App& app) {
          app.set("stnegw", rt::Value::numeric(c.stnegw));
          app.set("stnegexc", rt::Value::character(c.stnegexc));
        });
    ASSERT_TRUE(program_.opened) << said();
    const std::string shown = said();
    EXPECT_EQ(live_rows(data + "tran.dbf").size(), lines_before + (c.written ? 1 : 0)) << shown;
    EXPECT_EQ(stock(), stock_before - rt::Decimal(c.written ? 3 : 0)) << shown;
    EXPECT_EQ(shown.find(trans::kStocNegativ) != std::string::npos, c.warned) << shown;
    EXPECT_EQ(shown.find(trans::kStnegexcGresita) != std::string::npos, c.bad_exception) << shown;
    // a refused line stays typed: closing the window asks before it is dropped
    EXPECT_EQ(shown.find("Linia tastata nu a fost adaugata") != std::string::npos, !c.written)
        << shown;
  }
}

TEST_F(ComtranzCommandTest, AFirmOnTheServerWithoutAConnectionIsToldAndNothingIsWrittenLocally) {
  run([&](ComtranzForm&) { ADD_FAILURE() << "no window without the server's connection"; }, true);
  EXPECT_FALSE(program_.opened);
  EXPECT_NE(said().find(kComtranzServerUnreachable), std::string::npos) << said();
  EXPECT_FALSE(program_.open_after) << "no local table opened";
  EXPECT_TRUE(live_rows(program_.data() + "tran.dbf").empty());
}

// The screenshot is drawn by a child of this program under Xvfb, so that the real platform
// draws it; the child writes it into the build folder and this test checks it is no blank
// image.
TEST_F(ComtranzCommandTest, ScreenshotUnderXvfbShowsTheWindowWithASavedLine) {
  const char* target = getenv("TARVEL_SHOT");
  if (target == nullptr) {
    if (system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "Xvfb is not installed";
    }
    const fs::path shot = tst::build_dir() / "tarvelw_document_window.png";
    fs::remove(shot);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string cmd =
        "TARVEL_SHOT='" + shot.string() +
        "' QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x800x24' '" + self +
        "' --gtest_filter=ComtranzCommandTest.ScreenshotUnderXvfbShowsTheWindowWithASavedLine"
        " >/dev/null 2>&1";
    ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
    QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull()) << shot;
    EXPECT_GE(image.width(), 800);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
      for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8u) << "a blank image";
    return;
  }
  run([&](ComtranzForm& form1) {
    program_.window().move(0, 0);
    program_.window().resize(1280, 760);
    form1.move(40, 60);
    form1.resize(1100, 680);
    ASSERT_NO_FATAL_FAILURE(type_sale(form1));
    QTest::qWait(500);
    const QPixmap screen = form1.screen()->grabWindow(0);
    ASSERT_TRUE(screen.save(QString::fromLocal8Bit(target)));
  });
  ASSERT_TRUE(program_.opened) << said();
}

}  // namespace
}  // namespace ui_tr
