// The header frame's "IMPORT" buttons on the entry fixture firm: the companion program is a
// stand-in script bv.exe that copies a fixture table into the working folder, run through
// dorelvo and waited for; a press on the client-order page lands the rows with an article on
// the automatic-lines page the frame is linked to.
#include "ui/transactions/header_frame/header_frame_import.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "transactions/engine/test_entry_firm.h"
#include "ui/base/controls/cedb.h"
#include "ui/base/controls/edb.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/grid/lookups/lookup_form.h"
#include "ui/transactions/data_contexts/header_state_context.h"
#include "ui/transactions/header_frame/header_frame.h"
#include "ui/transactions/header_frame/import_button.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using rt::Value;

// Waits for the program by asking every 10 ms, at most 500 times, so it gives up with false after
// about 5 seconds instead of hanging the test.
class PollWait : public output::ProgramWait {
 public:
  bool wait(std::string_view, const std::function<bool()>& ended) override {
    for (int i = 0; i < 500; ++i) {
      if (ended()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

// Holds the firm, the folders, the program runner and one window with the frame. The window
// belongs to set and the frame is the window's child, so window and frame are valid only between
// open() and the reset of set. What the links' callbacks report is kept in landed, landed_rows and
// program_at_import for the tests to check.
class HeaderFrameImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    ASSERT_NO_FATAL_FAILURE(firm.make());
    root = firm.dir.path() / "root";
    work = firm.dir.path() / "lucru";
    for (const fs::path& p : {root / "Q", root / "firma", work}) fs::create_directories(p);
    bv.emplace(root.string(), (root / "firma").string(), false);
    relvo.emplace(
        RelvoContext{*bv, firm.session, firm.messages, runner, work.string() + "/", "ion", 1});
    // The run function is built from the context it is then stored in, so it can be set only once
    // relvo exists. bv comes earlier for the same reason: the context is made from it.
    relvo->run = dorelvo_run(*relvo, autoitx, wait);
    env.messages = &firm.messages;
    env.user_level = 1;
    env.context = &context;
  }
  // The window must go first: the links' callbacks refer to program and landed, which are declared
  // after set and would otherwise be destroyed before it.
  void TearDown() override { set.reset(); }

  // Settings are given at opening because the frame takes them in its constructor. A test that
  // needs the program in place calls install_result() before this.
  void open(trans::HeaderFrameSettings s) {
    set = std::make_unique<Frms>(env);
    window = &set->add(std::make_unique<Frm>(env));
    window->setObjectName("comtranz");
    window->set_kind(Frm::Kind::Modeless);
    window->resize(820, 320);
    HeaderFrameLinks links;
    links.relvo = &*relvo;
    links.auto_programs = &registry;
    // Getter and setter work on the same fixture string, so a program name set during an import is
    // what the page reads back.
    links.fetrqry = [this] { return program; };
    links.set_fetrqry = [this](std::string_view p) { program = std::string(p); };
    links.show_import = [this](const ImportHandover& h) {
      landed.push_back(h.title());
      landed_rows = h.rows;
      // The name is noted at the moment of the handover, which shows that it was set before the
      // rows arrived and not merely by the end of the press.
      program_at_import = program;
    };
    frame = new HeaderFrame(firm.state, firm.engine.get(), firm.session, firm.messages, s, "",
                            false, std::move(links), window);
    frame->setGeometry(0, 0, 800, 200);
    // The window has to be active, or the later checks with hasFocus() could not succeed.
    ASSERT_TRUE(ui::test::show_active(*window));
  }
  // Sets the kind in the state, then lets a tr of that kind turn the frame to its page: "cc" ends
  // on page 3. The pending events are run so that the page is settled before a test looks at it.
  void show(const char* kind) {
    firm.state.setfex(kind);
    trans::tr o;
    ASSERT_TRUE(o.Init(kind, trans::TrContext{}));
    o.chform(*frame);
    QApplication::processEvents();
  }
  // The result table the stand-in program writes: `rows` article codes, 0 for none.
  void install_result(const std::vector<int>& articles) {
    const std::string path = (firm.dir.path() / "fixture.dbf").string();
    // The columns are filled by position below: 0 is artnr and 4 is dest. The other three stay as
    // blank() leaves them.
    auto t = rt::dbf::Table::create(path, {{"artnr", 'N', 8, 0},
                                           {"dema", 'C', 35, 0},
                                           {"nota", 'C', 40, 0},
                                           {"comanda", 'N', 10, 3},
                                           {"dest", 'N', 6, 0}});
    ASSERT_TRUE(t);
    for (int a : articles) {
      rt::dbf::Record rec = (*t)->blank();
      ASSERT_TRUE((*t)->set(rec, 0, Value::numeric(a)));
      ASSERT_TRUE((*t)->set(rec, 4, Value::numeric(7)));
      ASSERT_TRUE((*t)->append(rec));
    }
    // The table is closed before anything copies its file, so the script finds complete rows.
    t->reset();
    // Despite its name the program is a shell script. It copies the fixture to traut.dbf in the
    // folder passed as its fourth argument, and it needs the execute permission set below to be
    // started.
    const fs::path exe = root / "Q" / "bv.exe";
    std::ofstream(exe) << "#!/bin/sh\ncp '" << path << "' \"$4/traut.dbf\"\n";
    fs::permissions(exe, fs::perms::owner_all);
  }

  trans::test::EntryFirm firm;
  // The page lookup tests frame because the context exists before open() has made one.
  HeaderStateContext context{firm.state,
                             [this](int page) { return frame ? frame->codf(page) : nullptr; }};
  FormEnv env;
  fs::path root, work;
  rt::os::SpawnRunner runner;
  output::Autoitx autoitx;
  PollWait wait;
  std::optional<shell::Bv> bv;
  std::optional<RelvoContext> relvo;
  trans::AutoDocRegistry registry;
  std::unique_ptr<Frms> set;
  Frm* window = nullptr;
  HeaderFrame* frame = nullptr;
  // Starts with a name other than the one the client-order import sets, so the change can be seen.
  std::string program = "of2_";
  std::string program_at_import;
  std::vector<std::string> landed;
  int landed_rows = 0;
};

TEST_F(HeaderFrameImportTest, EachImportPageHasItsButtonAndPage6TheOlderOneToo) {
  trans::HeaderFrameSettings s;
  ASSERT_NO_FATAL_FAILURE(open(s));
  ASSERT_NE(frame->imports(), nullptr);
  for (int page = 1; page <= 11; ++page) {
    ImportButton* b = frame->imports()->button(page);
    const bool has = page == 1 || page == 3 || page == 6 || page == 8 || page == 9 || page == 11;
    EXPECT_EQ(b != nullptr, has) << page;
    if (b) {
      EXPECT_TRUE(frame->field_group(page)->isAncestorOf(b)) << page;
      EXPECT_EQ(b->text().toStdString(), "IMPORT");
    }
  }
  // This button exists only because open() links a program registry; without auto_programs the
  // frame has just the "IMPORT" buttons.
  ASSERT_NE(frame->imports()->relvo_button(), nullptr);
  EXPECT_TRUE(frame->field_group(6)->isAncestorOf(frame->imports()->relvo_button()));
}

TEST_F(HeaderFrameImportTest, APressOnTheClientOrderLandsTheRowsOnTheAutomaticLinesPage) {
  trans::HeaderFrameSettings s;
  s.use_cstoc = true;
  s.ccautomat = true;
  // The program is looked for when the buttons are made.
  ASSERT_NO_FATAL_FAILURE(install_result({10, 20, 0, 10, 20, 10, 0, 20, 10, 20}));
  ASSERT_NO_FATAL_FAILURE(open(s));
  ASSERT_NO_FATAL_FAILURE(firm.start("cc", "CD"));
  ASSERT_NO_FATAL_FAILURE(show("cc"));
  ASSERT_EQ(frame->activepage(), 3);
  ImportButton* b = frame->imports()->button(3);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->isEnabled()) << "a new client order in the automatic mode";
  QTest::mouseClick(b, Qt::LeftButton);
  QApplication::processEvents();
  // Ten rows were written, the third and the seventh with code 0, so 10 - 2 = 8 rows land, in one
  // handover with one title.
  EXPECT_EQ(landed, std::vector<std::string>{"8 pozitii"});
  EXPECT_EQ(landed_rows, 8) << "the rows without an article stay behind";
  EXPECT_EQ(program_at_import, "cdcliw_") << "the client-order program runs the lines";
  auto* note = frame->control_as<Cedb>(3, "cedb1");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->edb1->hasFocus()) << "the focus goes to the page's note";

  // Switching the automatic mode off takes the button away.
  frame->frame_state().ccautomat_assign(false);
  // The page is not shown again in between, so the button must follow the change of mode itself
  // and not wait for the next activation.
  EXPECT_FALSE(b->isEnabled());
}

TEST_F(HeaderFrameImportTest, DuringACorrectionAPressLandsNothing) {
  trans::HeaderFrameSettings s;
  ASSERT_NO_FATAL_FAILURE(install_result({10, 20}));
  ASSERT_NO_FATAL_FAILURE(open(s));
  ASSERT_NO_FATAL_FAILURE(firm.start("re", "NI"));
  ASSERT_NO_FATAL_FAILURE(show("re"));
  // The correction mode is set after the page was shown, with no new activation, so the button is
  // still enabled. The press itself therefore has to look at the mode, which the page adapter
  // reads from the document each time it is asked.
  firm.state.doc.kor = true;
  ImportButton* b = frame->imports()->button(1);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->isEnabled());
  QTest::mouseClick(b, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(landed.empty());
  // The press does not end silently: at least one message was shown to the user.
  ASSERT_FALSE(firm.messages.shown().empty());
}

}  // namespace
}  // namespace ui
