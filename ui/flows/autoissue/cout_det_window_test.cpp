/*
 * Drives the detail window with real key and mouse events over a fixture's rows and look-ups, then
 * checks the model, the widgets and what reached the host. CoutDetWindowTest wires the window's
 * callbacks to fields that record calls or hold the scanner message, so a test acts first and
 * compares those fields afterwards. Password requests go through AskedRights, whose answer a test
 * can switch between two steps. Document marks and exports are real files in a temporary folder,
 * and one test forks a second process to compete for the mark.
 */
#include "ui/flows/autoissue/cout_det_window.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <chrono>
#include <filesystem>
#include <thread>

#include "flows/autoissue/cout_build.h"
#include "flows/autoissue/cout_det_save.h"
#include "flows/autoissue/test_cout_det_rows.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using flows::cout_det_test::Fixture;
using flows::cout_det_test::row_of;

// Operation passwords: every one asked is recorded, granted while `grant` holds.
class AskedRights : public Rights {
 public:
  bool grant = true;
  // One entry per request, as "operation|message", in the order asked.
  std::vector<std::string> asked;
  // Records before answering, so a refused request counts in `asked` just like a granted one.
  bool passw_a(std::string_view operation, std::string_view message) override {
    asked.push_back(std::string(operation) + "|" + std::string(message));
    return grant;
  }
};

// The window returned by open() keeps pointers into this fixture and callbacks that capture it.
// Each test holds the window in a local, which is destroyed before the fixture's members, so those
// pointers stay valid for the window's whole life.
class CoutDetWindowTest : public ::testing::Test {
 protected:
  // The application object has to exist before any widget is made, hence the first call. dp_ gets
  // a trailing slash here, while the export folder in open() is given without one.
  void SetUp() override {
    ui::test::app();
    env_.messages = &messages_;
    env_.rights = &rights_;
    env_.user_level = 3;
    dp_ = dir_.path().string() + "/";
  }
  // Builds, shows and focuses a window over the fixture's rows. A test that wants other data must
  // change f_ before calling this; settings are passed as the argument.
  std::unique_ptr<CoutDetWindow> open(flows::CoutDetSettings s = {}) {
    CoutDetWindowSetup setup;
    setup.rows = &f_.rows;
    setup.lookup = &f_.lookup;
    setup.settings = s;
    setup.status = &status_;
    setup.dpath = dp_;
    setup.export_folder = dir_.path().string();
    setup.fldo = "FA";
    setup.nrdo = "0000042";
    setup.bene = "Client SRL";
    setup.page_title = "Iesire automata";
    setup.meminfos = &meminfos_;
    setup.phases = &phases_;
    // Notes which lot was forced and in which direction, and answers false every time.
    setup.forced = [this](int32_t lot, bool on) {
      forced_.emplace_back(lot, on);
      return false;
    };
    // Notes the operation and the column name joined by a space, for example "hclick stoc".
    setup.operation = [this](std::string_view what, std::string_view column) {
      operations_.push_back(std::string(what) + " " + std::string(column));
      return false;
    };
    setup.sd_msg = [this] { return sd_msg_; };
    setup.set_sd_msg = [this](const std::string& m) { sd_msg_ = m; };
    auto w = std::make_unique<CoutDetWindow>(env_, session_, hosts_, std::move(setup));
    w->resize(1000, 400);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot be
    // used in a function that returns the window. Being active matters for the keyboard events
    // sent later.
    EXPECT_TRUE(ui::test::show_active(*w));
    w->grd1().setFocus();
    return w;
  }
  // Puts the grid on a cell and presses a key there.
  void press(CoutDetWindow& w, int row, const char* column, Qt::Key key,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The current cell is set first because the key goes to the grid as a whole, and the handler
    // has only the current cell to tell it the row and column. The row is a position in the
    // displayed grid, so it shifts when lines are collapsed or opened.
    w.grd1().setCurrentIndex(w.table().index(row, w.model().column(column)));
    QTest::keyClick(&w.grd1(), key, mods);
  }
  // Reads the document's mark as a third station would, with its own session and status object, so
  // the answer comes from the shared folder and not from what the window remembers. "?" means the
  // read failed, which keeps it apart from "", a mark that is released.
  std::string mark() {
    rt::Session s;
    lib::ScriptedMessages m;
    data::NetworkStatus st(s, m, {"CITITOR#x", 9});
    return st.read(dp_) ? st.last().stare : "?";
  }

  Fixture f_;
  tst::TempDir dir_;
  std::string dp_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  // Built from session_ and messages_, so it must stay declared after them.
  data::NetworkStatus status_{session_, messages_, {"STATIAA#ion", 1}};
  AskedRights rights_;
  FormEnv env_;
  grid::HostRegistry hosts_;
  shell::OverrideLog meminfos_;
  flows::AllocationSettings phases_;
  std::vector<std::pair<int32_t, bool>> forced_;
  std::vector<std::string> operations_;
  // Stands for the scanner source's message: the window reads it through sd_msg and writes it back
  // through set_sd_msg.
  std::string sd_msg_ = "de verificat";
};

TEST_F(CoutDetWindowTest, TheGridShowsTheModelsRowsColoursAndTheBand) {
  auto w = open();
  flows::CoutDetModel& m = w->model();
  ASSERT_EQ(w->table().rowCount(), static_cast<int>(m.grid().size()));
  const int c = row_of(m, 1, "C");
  const QModelIndex cell = w->table().index(c, m.column("pretgest"));
  EXPECT_EQ(w->table().data(cell, Qt::ForegroundRole).value<QBrush>().color(),
            QColor(128, 128, 128));
  EXPECT_NE(w->table().data(cell, Qt::DisplayRole).toString(), "8.0000") << "protected";
  EXPECT_EQ(w->table().headerData(m.column("cant"), Qt::Horizontal, Qt::DisplayRole), "cant");
  EXPECT_EQ(w->table().headerData(m.column("stoc"), Qt::Horizontal, Qt::DisplayRole), "STOC");
  EXPECT_EQ(w->total_label().text(), "65.45");
  EXPECT_EQ(w->tba().text(), "[FA0000042] Client SRL (Iesire automata)");
  EXPECT_FALSE(w->config_button().isVisible()) << "no pallet-level picking";
  EXPECT_FALSE(w->phase_box(0).isVisible());
  EXPECT_EQ(w->blocheaza().toolTip().toStdString(), flows::kBlocheazaTip);
  EXPECT_FALSE(w->timer().isActive()) << "opening turns automatic refresh off";
  w->set_norefresh(false);
  EXPECT_TRUE(w->timer().isActive());
  // The interval is in milliseconds, so 60000 is one refresh a minute.
  EXPECT_EQ(w->timer().interval(), 60000);
  // Stops the timer again, since this first window stays alive while the second one is opened
  // below.
  w->set_norefresh(true);

  flows::CoutDetSettings pallets;
  pallets.lppalet = true;
  auto p = open(pallets);
  EXPECT_TRUE(p->config_button().isVisible());
  EXPECT_TRUE(p->phase_box(3).isVisible());
  EXPECT_EQ(p->phase_box(3).toolTip(), "Se desconsidera tpalet pe nivelul de jos");
  // The style sheet is searched as text: indexOf gives -1 when the colour is absent, so "not -1"
  // means red and "-1" means not red.
  EXPECT_NE(p->phase_box(3).styleSheet().indexOf("255,0,0"), -1) << "tpalet_hnivel on: red";
  EXPECT_EQ(p->phase_box(0).styleSheet().indexOf("255,0,0"), -1) << "stnofaza0 off: black";
}

TEST_F(CoutDetWindowTest, KeysInTheGrid) {
  auto w = open();
  flows::CoutDetModel& m = w->model();
  // Taken as a copy, because m.grid() is rebuilt by the key presses and its size changes.
  const size_t all = m.grid().size();
  press(*w, 0, "cant", Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_TRUE(m.coutonly());
  EXPECT_LT(m.grid().size(), all);
  press(*w, 0, "cant", Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_FALSE(m.coutonly());

  // Ctrl+Space works as a pair: the first press expands every line, the second clears expandall
  // and leaves the lines collapsed, with det set. The grid is then down to 3 rows, the starting
  // point for the next step.
  press(*w, 0, "cant", Qt::Key_Space, Qt::ControlModifier);
  EXPECT_TRUE(m.expandall);
  press(*w, 0, "cant", Qt::Key_Space, Qt::ControlModifier);
  EXPECT_FALSE(m.expandall);
  EXPECT_TRUE(f_.rows.traut[0].det) << "collapsed";
  EXPECT_EQ(w->table().rowCount(), 3);

  press(*w, row_of(m, 1), "stoc", Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(f_.rows.traut[0].det) << "Ctrl+Enter opens the line";
  EXPECT_EQ(w->table().rowCount(), 5);

  // Space depends on the column. On tcant it switches tstoc_invariant and must not force a lot,
  // hence the check that forced_ is still empty; on stoc it forces the lot of the current row.
  press(*w, 0, "tcant", Qt::Key_Space);
  EXPECT_FALSE(m.tstoc_invariant);
  EXPECT_TRUE(forced_.empty());
  press(*w, row_of(m, 1, "B"), "stoc", Qt::Key_Space);
  ASSERT_EQ(forced_.size(), 1u);
  EXPECT_EQ(forced_[0], std::make_pair(int32_t{2}, true)) << "lot B forced";

  // A refused password must leave the flag unchanged, yet the request is still recorded. The count
  // goes 1 for the refusal, 2 for the granted try, and stays 2 when the third press switches the
  // view off.
  rights_.grant = false;
  press(*w, 0, "stoc", Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(m.showallhfields);
  ASSERT_EQ(rights_.asked.size(), 1u);
  EXPECT_EQ(rights_.asked[0], "showallhfields|DblClick va afisa tot");
  rights_.grant = true;
  press(*w, 0, "stoc", Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(m.showallhfields);
  EXPECT_EQ(
      w->table().data(w->table().index(row_of(m, 1, "A"), m.column("pretgest")), Qt::DisplayRole),
      "8.0000");
  press(*w, 0, "stoc", Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(m.showallhfields);
  EXPECT_EQ(rights_.asked.size(), 2u) << "switching off asks nothing";
}

TEST_F(CoutDetWindowTest, EditingOperationsGoToTheHost) {
  auto w = open();
  flows::CoutDetModel& m = w->model();
  press(*w, 0, "pftva", Qt::Key_Return, Qt::ShiftModifier);
  press(*w, 0, "adaos", Qt::Key_Return, Qt::ShiftModifier);
  // hclickm counts columns from 1 while the model counts from 0, hence the + 1. The expected
  // "hclick stoc" would name a neighbouring column if this were dropped.
  w->hclickm(m.column("stoc") + 1);
  w->hclickm(m.column("pftva") + 1);
  const QModelIndex pvnom = w->table().index(0, m.column("pvnom"));
  // The cell must be scrolled into view first: visualRect of a cell outside the viewport gives a
  // point where the click would miss it.
  w->grd1().scrollTo(pvnom);
  const QPoint at = w->grd1().visualRect(pvnom).center();
  // The plain click adds no entry to operations_; only the double click that follows is reported,
  // as the expected list shows.
  QTest::mouseClick(w->grd1().viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(w->grd1().viewport(), Qt::LeftButton, {}, at);
  const std::vector<std::string> want = {"shift_enter pftva", "shift_enter adaos", "hclick stoc",
                                         "hclick pftva", "dblclick pvnom"};
  EXPECT_EQ(operations_, want);
}

TEST_F(CoutDetWindowTest, TheScannerSourcesTitleIsBoundToItsMessageByADoubleClick) {
  flows::CoutDetSettings s;
  s.scanner = true;
  s.mobilscan = true;
  auto w = open(s);
  EXPECT_EQ(w->tba().toolTip(), "dublu click pt edit [msg]");
  // The double click turns the read-only title into an editor of the message, so the text changes
  // from the document's title to sd_msg_.
  QTest::mouseDClick(&w->tba(), Qt::LeftButton);
  ASSERT_TRUE(w->tbawritable());
  EXPECT_EQ(w->tba().text(), "de verificat");
  EXPECT_FALSE(w->tba().isReadOnly());
  w->tba().setFocus();
  // With everything selected, the typed text replaces "de verificat" instead of being inserted
  // into it.
  w->tba().selectAll();
  QTest::keyClicks(&w->tba(), "gata");
  // No Enter and no change of focus comes before this check, so the message has to be written back
  // as the keys are typed.
  EXPECT_EQ(sd_msg_, "gata");
  // Setting the modified flag rewrites the title with " (*)". The field must be unbound by then,
  // otherwise the title would take the place of the message being edited.
  w->set_modified(true);
  EXPECT_FALSE(w->tbawritable()) << "unbound before the title changes";
  EXPECT_TRUE(w->tba().isReadOnly());
  EXPECT_EQ(w->tba().text(), "[FA0000042] Client SRL (Iesire automata) (*)");
}

TEST_F(CoutDetWindowTest, AUsersSaveIsRefusedWithoutThePasswordAndWrittenWithIt) {
  auto w = open();
  // The name is made from fldo and nrdo, "FA" and "0000042", inside the export folder.
  const auto file = dir_.path() / "detalii_FA0000042.xls";
  rights_.grant = false;
  // The refusal is tried through Ctrl+W and the granted save through the CmdSave button, so both
  // ways into the save are covered.
  press(*w, 0, "stoc", Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_FALSE(messages_.shown().empty());
  EXPECT_EQ(messages_.shown().back().text, flows::kNuSaSalvat);
  EXPECT_EQ(rights_.asked.back(), "save_cout_det_grid|Salvare detalii vanzari in xls");
  rights_.grant = true;
  w->button("CmdSave")->click();
  EXPECT_TRUE(std::filesystem::exists(file));
  // rfind with position 0 is a "starts with" test: the message must begin with the phrase and the
  // full path, and may go on after that.
  EXPECT_EQ(messages_.shown().back().text.rfind(std::string(flows::kSaSalvatIn) + file.string(), 0),
            0u);
}

TEST_F(CoutDetWindowTest, BlocheazaHoldsTheMarkAndIsRefusedWhileAnotherProcessHoldsIt) {
  // Two directories serve as signals between the processes: "held" tells the parent that the child
  // has tried to take the mark, "go" tells the child to release it.
  const auto held = dir_.path() / "held", go = dir_.path() / "go";
  auto wait_for = [](const std::filesystem::path& p) {
    // Polls at most 2000 times with 5 ms pauses, about 10 seconds, so a lost signal ends in a
    // failure and not in a hang.
    for (int i = 0; i < 2000 && !std::filesystem::exists(p); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return std::filesystem::exists(p);
  };
  auto w = open();
  // The child makes its own session, messages and status object, under another station and number,
  // and does not touch the window it inherited.
  const pid_t other = fork();
  if (other == 0) {
    rt::Session s;
    lib::ScriptedMessages m;
    data::NetworkStatus st(s, m, {"STATIAB#ana", 2});
    bool ok = st.write(dp_, flows::kIesireAutomata);
    (void)std::filesystem::create_directory(held);
    // "held" is created even if the write failed, so the parent is not left waiting; the failure
    // is carried in `ok` to the exit code.
    ok = ok && wait_for(go) && st.write(dp_, "");
    // _exit skips destructors and exit handlers. With a normal return the child would go on
    // running the tests and remove the temporary folder the parent still uses.
    _exit(ok ? 0 : 1);
  }
  ASSERT_TRUE(wait_for(held));
  // The replies are queued before the click, because the refusal runs to its end inside the click.
  messages_.press(lib::kKeyEnd);
  messages_.answer(lib::kNuda_Nu);
  QTest::mouseClick(&w->blocheaza(), Qt::LeftButton);
  EXPECT_FALSE(w->blocheaza().isChecked()) << "the toggle goes back";
  EXPECT_FALSE(w->model().statusbloc);
  const auto ww = messages_.texts("ww");
  EXPECT_NE(std::find(ww.begin(), ww.end(), std::string(flows::kNuSePotBloca)), ww.end());
  (void)std::filesystem::create_directory(go);
  // Waiting for the child to end guarantees the mark is released before the next attempt. Exit
  // code 0 also proves that both of its writes and the wait for "go" succeeded.
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  QTest::mouseClick(&w->blocheaza(), Qt::LeftButton);
  EXPECT_TRUE(w->blocheaza().isChecked());
  EXPECT_EQ(mark(), flows::kIesireAutomata);
  EXPECT_NE(w->tba().styleSheet().indexOf("255,0,0"), -1) << "red title";
  // Releasing the mark by hand asks for a password as well, so with the grant off the toggle must
  // stay down.
  rights_.grant = false;
  QTest::mouseClick(&w->blocheaza(), Qt::LeftButton);
  EXPECT_TRUE(w->blocheaza().isChecked()) << "refused password: the toggle stays";
  rights_.grant = true;
  w->set_date_added(true);
  EXPECT_EQ(mark(), "") << "the document was written";
  EXPECT_FALSE(w->blocheaza().isChecked());
  // Takes the mark once more, so that closing the window has something to release.
  QTest::mouseClick(&w->blocheaza(), Qt::LeftButton);
  EXPECT_EQ(mark(), flows::kIesireAutomata);
  meminfos_.addcell("pozv", "1", "x");
  w->cmdclose();
  EXPECT_EQ(mark(), "") << "closing releases the mark";
  EXPECT_FALSE(meminfos_.cell("pozv", "1").has_value()) << "the overrides are cleared";
}

TEST_F(CoutDetWindowTest, AScreenshotOfASplit) {
  // The rows are changed before open(), so the window is built with a forced lot and a negative
  // adaos already in place.
  f_.rows.cout[0].row.forced = true;
  f_.rows.cout[1].row.adaos = -5;
  auto w = open();
  // Lets the event loop run for 50 ms so that pending layout and paint events are handled before
  // the grab.
  QTest::qWait(50);
  const QPixmap shot = w->grab();
  ASSERT_FALSE(shot.isNull());
  const auto out = std::filesystem::current_path() / "build" / "cout_det_window.png";
  // The picture is written only when a "build" folder exists under the current directory;
  // elsewhere the test still checks the grab and the colours.
  if (std::filesystem::exists(out.parent_path())) {
    EXPECT_TRUE(shot.save(QString::fromStdString(out.string())));
  }
  // The forced lot's line is darker than the others in the same column.
  const int a = row_of(w->model(), 1, "A"), b = row_of(w->model(), 1, "B");
  const int col = w->model().column("stoc");
  // A lower red component means a darker background. Both cells are in the stoc column, so a
  // difference comes from the rows and not from the column.
  EXPECT_LT(
      w->table().data(w->table().index(a, col), Qt::BackgroundRole).value<QBrush>().color().red(),
      w->table().data(w->table().index(b, col), Qt::BackgroundRole).value<QBrush>().color().red());
}

}  // namespace
}  // namespace ui
