// The header page frame in a document window on a local firm: each kind shows its page, the
// shared field kinds behave as a user meets them (partner VAT, the short note's width, the
// editor's note, the note check leaving for the article field), and a client picked through
// the sale page's fiscal-code box fills what a pick by name fills.
#include "ui/transactions/header_frame/header_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"
#include "ui/base/controls/cedb.h"
#include "ui/base/controls/edb.h"
#include "ui/base/controls/edb1.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/tb.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/transactions/data_contexts/header_state_context.h"
#include "ui/transactions/lookups/comtranz_host.h"
#include "ui/transactions/lookups/header_lookups.h"
#include "ui/transactions/lookups/partner_lookups.h"

namespace ui {
namespace {

using rt::Value;

// Stands in for the services the partner lookups call: a plain yes to each question, so no pick in
// these tests depends on them.
class Cards : public ComtranzServices {
 public:
  bool cliuj(std::string_view, bool, grid::Frmg*) override { return true; }
  bool furuj(std::string_view, bool, grid::Frmg*) override { return true; }
  bool qmatnou(int, bool, std::string_view) override { return true; }
  void bronw() override {}
  void qmfmechng() override {}
};

// The active page's fiscal code is the frame's, as the form set wires it.
class FrameScreen : public trans::PickerScreen {
 public:
  bool browse(std::string_view, std::string_view) override { return true; }
  void refresh(std::string_view) override {}
  // Goes through the frame's active page, so the same call reads another variable once start() has
  // changed the page. With no frame yet it gives an empty code.
  std::string codf() const override { return frame ? frame->active_codf() : std::string(); }
  void set_codf(std::string_view c) override {
    if (frame) frame->set_active_codf(c);
  }
  HeaderFrame* frame = nullptr;
};

// Builds the partner, place and purpose tables as local files in the test's own folder, then
// drives the frame through real key, click and focus events. As the session and state stay while
// windows come and go, loops over cases close the set and clear lookups at the end of each pass.
class HeaderFrameTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    // The slash is needed because table file names are simply appended to folder when the files
    // are opened.
    folder = dir().string() + "/";
    const sql::Profile p = trans::test::local_profile();
    for (const char* t : {"cli", "fur", "lopa", "lopae", "scoco"}) {
      ASSERT_TRUE(sql::create_local_table(session, sql::test::table(t), p, sql::test::macros_for(p),
                                          folder));
    }
    // Closes what creating the tables may have left open, so the loop below alone decides the
    // aliases and the shared mode.
    session.close_all();
    // dcli is opened over the same file as cli. Rows inserted through cli therefore belong to
    // both, while each alias keeps its own position.
    for (auto [alias, table] : {std::pair{"cli", "cli"},
                                {"dcli", "cli"},
                                {"fur", "fur"},
                                {"lopa", "lopa"},
                                {"lopae", "lopae"},
                                {"scoco", "scoco"}}) {
      rt::UseOptions o = rt::UseOptions::again_in_free_area(alias, rt::dbf::OpenMode::Shared);
      ASSERT_TRUE(session.use(folder + sql::local_file_name(sql::test::table(table)), o));
    }
    // The place numbers don't overlap between the tables: 1 and 2 are in lopa, 11 and 12 in lopae.
    // An expected dest of 12 thus also tells which table the pick read.
    for (auto [alias, name, lp] : {std::tuple{"lopa", "DEPOZIT", 1},
                                   {"lopa", "MAGAZIN", 2},
                                   {"lopae", "SANTIER", 11},
                                   {"lopae", "SERVICE", 12}}) {
      ASSERT_TRUE(session.insert_into(
          alias, {{"lopa", Value::character(name)}, {"lp", Value::numeric(lp)}}));
    }
    for (auto [name, codi] : {std::pair{"PRODUCTIE", 9}, {"REPARATII", 8}}) {
      ASSERT_TRUE(session.insert_into(
          "scoco", {{"denu", Value::character(name)}, {"codi", Value::numeric(codi)}}));
    }
    // Only BETA SA is blocked and has gpret 1, and it is neither the first nor the last row. Its
    // acod is 2 + 10 = 12 and its tplata 2 * 10 = 20, so each copied value differs from the code
    // it is derived from.
    for (auto [name, codi, codf, blocat, gpret] : {std::tuple{"ALFA SRL", 1, "RO111", false, 0},
                                                   {"BETA SA", 2, "RO222", true, 1},
                                                   {"GAMA", 3, "RO333", false, 0}}) {
      ASSERT_TRUE(session.insert_into("cli", {{"denu", Value::character(name)},
                                              {"codi", Value::numeric(codi)},
                                              {"codf", Value::character(codf)},
                                              {"blocat", Value::logical(blocat)},
                                              {"gpret", Value::numeric(gpret)},
                                              {"tred", Value::character("N")},
                                              {"acod", Value::numeric(codi + 10)},
                                              {"tplata", Value::numeric(codi * 10)}}));
    }
    ASSERT_TRUE(session.insert_into("fur", {{"denu", Value::character("FURNIZOR A")},
                                            {"codi", Value::numeric(5)},
                                            {"codf", Value::character("F5")}}));
    env.messages = &msgs;
    env.user_level = 2;
    env.context = &context;
    register_comtranz_host(hosts, host_context);
  }
  // Closes the windows while the members their callbacks use still exist; several of those are
  // declared after set and would otherwise be destroyed before it.
  void TearDown() override { set.reset(); }

  // The document window with the frame and an article field below it.
  void open(trans::HeaderFrameSettings s = {}) {
    set = std::make_unique<Frms>(env);
    window = &set->add(std::make_unique<Frm>(env));
    window->setObjectName("comtranz");
    window->set_kind(Frm::Kind::Modeless);
    window->resize(820, 320);
    HeaderFrameLinks links;
    links.focus_article = [this] { article->setFocus(); };
    links.adauga = [this](bool e) { adauga = e; };
    // Plays the text editor: it records what it was opened with and returns editor_result. That is
    // empty unless a test sets it first.
    links.edit_text = [this](const std::string& caption, const std::string& text,
                             std::optional<QColor> colour) -> std::optional<std::string> {
      editor_captions.push_back(caption);
      editor_colours.push_back(colour);
      editor_texts.push_back(text);
      return editor_result;
    };
    // Counts header writes and reports success, so a test can check whether an edit wrote the
    // header at all.
    links.updfsd = [this] {
      ++header_writes;
      return rt::Status();
    };
    links.partners.pickers = &pickers;
    frame = new HeaderFrame(state, nullptr, session, msgs, s, "", false, std::move(links), window);
    frame->setGeometry(0, 0, 800, 200);
    screen.frame = frame;
    // The control that follows the header in the tab order, before the line page.
    auto* next_box = new QLineEdit(window);
    next_box->setObjectName("txtNrdoc");
    next_box->setGeometry(10, 250, 100, 22);
    article = new QLineEdit(window);
    article->setObjectName("txtDema");
    article->setGeometry(10, 220, 200, 22);
    // Makes txtNrdoc the stop before the article field. A plain Tab out of the header then doesn't
    // land on the article by itself, so finding the focus there shows that a note check sent it.
    QWidget::setTabOrder(next_box, article);
    // Clients come first, so lookups[0] is the client list. This vector is not emptied here,
    // unlike places below; tests that reopen clear it themselves.
    for (PartnerList l : {PartnerList::clients, PartnerList::suppliers}) {
      auto lk = std::make_unique<PartnerLookup>(env, session, hosts, l, cards, state);
      lk->resize(300, 250);
      lk->query().set_folder(dir());
      lookups.push_back(&set->add(std::move(lk)));
    }
    places.clear();
    // The order is what the picking test's lookup column counts on: 0 storage places, 1 outside
    // places, 2 purposes.
    for (HeaderList l :
         {HeaderList::storage_places, HeaderList::outside_places, HeaderList::purposes}) {
      auto lk = std::make_unique<HeaderLookup>(env, session, hosts, l);
      lk->resize(300, 250);
      lk->query().set_folder(dir());
      places.push_back(&set->add(std::move(lk)));
    }
    // The window must be shown and active, since the tests below depend on real keyboard focus. A
    // failed assertion returns only from open(), which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(ui::test::show_active(*window));
  }
  // Can be called again on an open window to move the frame to another kind. The rest of the
  // document is not reset here, so flags a test has set stay unless it clears them.
  void start(const char* kind, bool issqs = false) {
    state.doc.fetr = kind;
    state.setfex(kind);
    trans::tr o;
    trans::TrContext c;
    c.issqs = issqs;
    ASSERT_TRUE(o.Init(kind, c));
    o.chform(*frame);
  }
  // The focus has to be on the box before the key, so that the box's own key and leaving checks
  // run.
  void leave_with(QWidget* w, Qt::Key key) {
    w->setFocus();
    QTest::keyClick(w, key);
  }
  // A right click on a lookup container: its lookup opens; Esc takes the row it stands on.
  void pick(grid::Ctbk* box, grid::FrmgK* lookup, const char* typed) {
    // Only the box's text is set here; the tests put the matching value into the document
    // themselves, as the box would on losing the focus.
    grid::Tbk* tb = box->tb1;
    tb->setText(typed);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), tb->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(tb, &click);
    ASSERT_TRUE(lookup->isVisible());
    QTest::keyClick(&lookup->grd1(), Qt::Key_Escape);
    ASSERT_FALSE(lookup->isVisible());
  }

  std::string folder;
  rt::Session session;
  trans::State state;
  HeaderFrame* frame = nullptr;
  // Asks for the frame at each call and gives null while there is none, so it can be built once
  // for the whole fixture.
  HeaderStateContext context{state,
                             [this](int page) { return frame ? frame->codf(page) : nullptr; }};
  FrameScreen screen;
  Cards cards;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
  ComtranzHostContext host_context{session, state, screen};
  trans::PickerVars vars;
  trans::PickerContext pickers{session, state, vars, screen, {}};
  // Owns the windows. window, article, lookups and places are plain pointers into it and are stale
  // after set.reset() until the next open().
  std::unique_ptr<Frms> set;
  Frm* window = nullptr;
  QLineEdit* article = nullptr;
  std::vector<PartnerLookup*> lookups;
  std::vector<HeaderLookup*> places;
  // Empty until the frame first calls the link, so comparing it with false also fails when no call
  // was made.
  std::optional<bool> adauga;
  std::vector<std::string> editor_captions, editor_texts;
  std::vector<std::optional<QColor>> editor_colours;
  std::optional<std::string> editor_result;
  int header_writes = 0;
};

// ts runs with issqs both on and off: the page stays 4 but its caption changes from "tso" to "ts".
// The setting goes to open() for the frame and to start() for the kind.
TEST_F(HeaderFrameTest, EachKindShowsItsPage) {
  struct Case {
    const char* kind;
    bool issqs;
    int page;
  } cases[] = {{"re", false, 1}, {"va", false, 2}, {"vr", false, 2}, {"cc", false, 3},
               {"ts", false, 4}, {"ts", true, 4},  {"to", false, 5}, {"ti", true, 6},
               {"co", false, 7}, {"fc", false, 8}, {"cf", true, 9},  {"rp", false, 10},
               {"rx", false, 11}};
  for (const Case& c : cases) {
    trans::HeaderFrameSettings s;
    s.issqs = c.issqs;
    ASSERT_NO_FATAL_FAILURE(open(s));
    start(c.kind, c.issqs);
    EXPECT_EQ(frame->activepage(), c.page) << c.kind;
    // The page number is held by the tab widget and by the frame state, and the two must agree.
    EXPECT_EQ(frame->frame_state().activepage(), c.page) << c.kind;
    EXPECT_TRUE(frame->page(c.page)->isVisible()) << c.kind;
    // The tab bar stays hidden, so the kind picks the page and the user can't switch it by a tab.
    EXPECT_FALSE(frame->tabBar()->isVisible());
    EXPECT_EQ(frame->tabText(3).toStdString(), c.issqs ? "ts" : "tso");
    // Pages count from 1, captions from 0. Page 4 with issqs on reads index 3, "ts", and so
    // expects the group "wtrts".
    const std::string caption = frame->page_captions()[static_cast<size_t>(c.page - 1)];
    EXPECT_EQ(frame->field_group(c.page)->objectName().toStdString(), "wtr" + caption);
    set.reset();
    lookups.clear();
  }
}

// codf gives a pointer to the page's fiscal code, or null on pages 4 and 7, which have none. Code
// that writes through the pointer has to know the page is not one of these two.
TEST_F(HeaderFrameTest, FiscalCodeOnEveryPageButTransferAndConsumption) {
  ASSERT_NO_FATAL_FAILURE(open());
  for (int page = 1; page <= 11; ++page)
    EXPECT_EQ(frame->codf(page) != nullptr, page != 4 && page != 7) << page;
}

TEST_F(HeaderFrameTest, PartnerVatRefusesThreeAndKeepsTheFocus) {
  ASSERT_NO_FATAL_FAILURE(open());
  start("va");
  auto* partva = frame->control_as<Tb>(2, "txtPartva");
  ASSERT_NE(partva, nullptr);
  partva->setFocus();
  // Selecting the text first makes the typed digit replace the old value; otherwise 3 could be
  // added to a digit already there.
  partva->selectAll();
  QTest::keyClicks(partva, "3");
  QTest::keyClick(partva, Qt::Key_Tab);
  // Lets queued events run first, so the focus is checked where it finally settles.
  QApplication::processEvents();
  EXPECT_TRUE(partva->hasFocus());
  EXPECT_EQ(msgs.texts("ww"), std::vector<std::string>{"0,1 sau 2"});
  partva->selectAll();
  QTest::keyClicks(partva, "2");
  QTest::keyClick(partva, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_FALSE(partva->hasFocus());
  // The accepted 2 reaches the document once the box is left.
  EXPECT_EQ(state.doc.partva, rt::Decimal(2));
}

TEST_F(HeaderFrameTest, TheShortNoteIsCutAtSixtyNine) {
  ASSERT_NO_FATAL_FAILURE(open());
  start("va");
  auto* note = frame->control_as<Cedb>(2, "cedb1");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->tb1->text().toStdString(), "NOTA");
  note->edb1->setFocus();
  QTest::keyClicks(note->edb1, QString(70, 'x'));
  // Moving the focus away is what makes the box finish its entry: of the 70 typed characters 69
  // are kept, and the user is told the limit.
  article->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(state.doc.nota, std::string(69, 'x'));
  EXPECT_EQ(msgs.texts("ww"), std::vector<std::string>{"Max 69 caractere"});
}

TEST_F(HeaderFrameTest, TheEditorsShortNoteIsOneLineAndTheHeaderWrittenOutsideCorrection) {
  // kor is set after start() and the counter is cleared just before the edit, so only writes
  // caused by the edit are counted: one with kor off, none with it on.
  for (bool kor : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(open());
    start("va");
    state.doc.kor = kor;
    header_writes = 0;
    // The inner line break becomes one space, and the blanks and break at the end are dropped,
    // which leaves "marfa fragila". The box must show the same text as the document.
    editor_result = "marfa\r\nfragila   \r\n";
    frame->cedb1_edit(2);
    EXPECT_EQ(state.doc.nota, "marfa fragila") << kor;
    EXPECT_EQ(header_writes, kor ? 0 : 1) << kor;
    ASSERT_FALSE(editor_captions.empty());
    EXPECT_EQ(editor_captions.back(), "NOTA (sir de 69 caractere)");
    EXPECT_EQ(frame->control_as<Cedb>(2, "cedb1")->edb1->toPlainText().toStdString(),
              "marfa fragila");
    set.reset();
    lookups.clear();
  }
}

// The contents go round in the order NOTA, MEMO, TXT2 and back to NOTA, numbered from 0. Both the
// button and Ctrl+Right move one step, and the label and the shown text follow.
TEST_F(HeaderFrameTest, TheSwitchStepsThroughTheThreeContents) {
  ASSERT_NO_FATAL_FAILURE(open());
  start("fc");
  // Set without a refresh: the box shows the memo text when the switch reaches that content.
  state.doc.notam = "memo lung";
  auto* note = frame->control_as<Cedb>(8, "cedb1");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->tb1->text().toStdString(), "   NOTA");
  note->cmds->click();
  EXPECT_EQ(frame->cedb1_content(8), 1u);
  EXPECT_EQ(note->tb1->text().toStdString(), "   MEMO");
  EXPECT_EQ(note->edb1->toPlainText().toStdString(), "memo lung");
  note->edb1->setFocus();
  QTest::keyClick(note->edb1, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(note->tb1->text().toStdString(), "   TXT2");
  EXPECT_EQ(note->tb1->toolTip().toStdString(), "   TXT2 (text;-de obicei apare pe factura-)");
  editor_result = "linia 1\r\nlinia 2  ";
  // The edit works on the content now shown, so the result goes to txt2, with its line break and
  // trailing blanks kept.
  frame->cedb1_edit(8);
  EXPECT_EQ(state.doc.txt2, "linia 1\r\nlinia 2  ") << "only the short note is made one line";
  ASSERT_TRUE(editor_colours.back());
  // For this text the frame hands the editor a colour; the assertion before it makes sure there is
  // one to read.
  EXPECT_EQ(*editor_colours.back(), QColor(22, 22, 222));
  note->cmds->click();
  EXPECT_EQ(note->tb1->text().toStdString(), "   NOTA");
}

TEST_F(HeaderFrameTest, NoteChecksLeaveForTheArticleField) {
  // to_article says whether the check sends the focus to the article field. Where it is false the
  // box must still lose the focus, but to some other control.
  struct Case {
    const char* kind;
    int page;
    const char* box;
    Qt::Key key;
    bool to_article;
  } cases[] = {
      {"cf", 9, "edbNotam", Qt::Key_Tab, true},  // forced: Tab too
      {"cf", 9, "edbNotam", Qt::Key_Return, true},
      {"ts", 4, "edbNota", Qt::Key_Tab, true},
      {"re", 1, "txtNota", Qt::Key_Return, true},  // Enter only
      {"re", 1, "txtNota", Qt::Key_Tab, false},
      {"to", 5, "edbNota", Qt::Key_Return, false},  // page 5's short note has no check
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(open());
    start(c.kind);
    QWidget* box = frame->control(c.page, c.box);
    ASSERT_NE(box, nullptr) << c.box;
    leave_with(box, c.key);
    QApplication::processEvents();
    EXPECT_EQ(article->hasFocus(), c.to_article) << c.kind << " " << c.box << " " << c.key;
    EXPECT_FALSE(box->hasFocus()) << "the key moves on, it is not typed into the note";
    // The cast gives access to the plain text, to prove that Tab was used for moving and left no
    // tab character in the note.
    auto* note = dynamic_cast<Edb*>(box);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->toPlainText().contains('\t')) << c.box;
    set.reset();
    lookups.clear();
  }
}

TEST_F(HeaderFrameTest, BalanceSettingOneHidesTheBoxesAndGrowsTheNote) {
  // 1 hides the balance boxes and 3 stands for the values above 1 that show them. The setting is
  // given when the frame is built, so each value needs its own window.
  for (int vfclsd : {1, 3}) {
    trans::HeaderFrameSettings s;
    s.vfclsd = vfclsd;
    ASSERT_NO_FATAL_FAILURE(open(s));
    start("va");
    QWidget* note = frame->control(2, "cedb1");
    const trans::NoteBox design{4 + 2 * 26, 44};
    for (const char* b : {"TbsNtrsfrt", "TbsTdoc", "TbsInca", "TbsSold", "TblbUscad", "TbsUscad",
                          "TblbSoldl", "TbsSoldl"}) {
      ASSERT_NE(frame->control(2, b), nullptr) << b;
      EXPECT_EQ(frame->control(2, b)->isVisible(), vfclsd > 1) << b;
    }
    // With the boxes hidden the note starts 13 pixels lower than in the design and is 62 high;
    // with them shown it keeps the design's top and height.
    EXPECT_EQ(note->height(), vfclsd > 1 ? design.height : 62) << vfclsd;
    EXPECT_EQ(note->y(), vfclsd > 1 ? design.top : design.top + 13) << vfclsd;
    set.reset();
    lookups.clear();
  }
}

// The test writes straight into the document, which the frame notices only at refresh(). Both
// directions are checked, since the fonts and adauga must also go back to normal when the client
// is no longer blocked.
TEST_F(HeaderFrameTest, ABlockedClientIsStruckThroughAndStopsAdauga) {
  ASSERT_NO_FATAL_FAILURE(open());
  start("va");
  state.doc.cli_blocat = true;
  state.doc.gpret = "1";
  frame->refresh();
  auto* cli = frame->control_as<grid::Ctbk>(2, "ctbkCli");
  EXPECT_TRUE(cli->tb1->font().strikeOut());
  EXPECT_TRUE(cli->tb1->font().bold());
  EXPECT_TRUE(cli->tb1->font().italic());
  // Fails both when the link got true and when it was not called.
  EXPECT_EQ(adauga, false);
  state.doc.cli_blocat = false;
  state.doc.gpret = "0";
  frame->refresh();
  EXPECT_FALSE(cli->tb1->font().strikeOut());
  EXPECT_FALSE(cli->tb1->font().bold());
  EXPECT_EQ(adauga, true);
}

// Unlike a direct write to the document, the assign methods of the frame state update the controls
// themselves, so no refresh() is called in this test.
TEST_F(HeaderFrameTest, APropertySetByTheUserShowsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(open());
  start("va");
  auto* cli = frame->control_as<grid::Ctbk>(2, "ctbkCli");
  frame->frame_state().gpret_assign(1);
  EXPECT_TRUE(cli->tb1->font().bold());
  frame->frame_state().cli_blocat_assign(true);
  EXPECT_TRUE(cli->tb1->font().strikeOut());
  frame->frame_state().vfclsd_assign(1);
  EXPECT_FALSE(frame->control(2, "TbsSold")->isVisible());
  frame->frame_state().nrbonuri_assign(true);
  // Here the box is tied to another variable, so what it shows and stores changes along with the
  // setting.
  EXPECT_EQ(frame->control_as<Tb>(2, "txtGpret")->control_source(), "nr_bonuri");
  start("ts");
  frame->frame_state().tsc_assign(1);
  EXPECT_EQ(frame->control_as<grid::Ctbk>(4, "ctbkLopad")->tb1->kform, "frmgkclxd");
}

// kform names the lookup that a box opens. On page 4 it switches with tsc2 and on page 5 with
// tsc1, in both cases after a refresh.
TEST_F(HeaderFrameTest, TheDestinationLookupsFollowThePartnerType) {
  ASSERT_NO_FATAL_FAILURE(open());
  start("ts");
  EXPECT_EQ(frame->control_as<grid::Ctbk>(4, "ctbkLopad")->tb1->kform, "frmgklp");
  state.doc.tsc2 = true;
  frame->refresh();
  EXPECT_EQ(frame->control_as<grid::Ctbk>(4, "ctbkLopad")->tb1->kform, "frmgkclxd");
  start("to");
  state.doc.tsc1 = true;
  frame->refresh();
  EXPECT_EQ(frame->control_as<grid::Ctbk>(5, "ctbkLopae")->tb1->kform, "frmgkclx");
  start("ti");
  // The test sets neither flag back before this kind, yet the box of page 6 is expected to open
  // its own list of places.
  EXPECT_EQ(frame->control_as<grid::Ctbk>(6, "ctbklopae")->tb1->kform, "frmgkle");
}

// One pick per window: the name box's pick and the fiscal-code box's pick of the same client.
TEST_F(HeaderFrameTest, AClientByFiscalCodeFillsWhatAPickByNameFills) {
  ASSERT_NO_FATAL_FAILURE(open());
  start("va");
  auto* by_name = frame->control_as<grid::Ctbk>(2, "ctbkCli");
  ASSERT_NE(by_name, nullptr);
  // Since both boxes open the same lookup, the box used for the click is what decides how the
  // client is searched.
  EXPECT_EQ(by_name->tb1->kform, frame->control_as<grid::Ctbk>(2, "ctbkCodfisc")->tb1->kform)
      << "one lookup for both boxes";
  state.doc.bene = "BETA";  // what the box wrote on leaving
  pick(by_name, lookups[0], "BETA");
  const trans::Document named = state.doc;
  EXPECT_EQ(named.bene, "BETA SA");
  EXPECT_EQ(frame->active_codf(), "RO222");
  set.reset();
  lookups.clear();

  // Emptying the document makes sure that equal values come from the second pick and are not left
  // over from the first.
  state.doc = trans::Document{};
  // The tables stay open between the two windows, so this pick may begin on the row the first one
  // took. The next test covers a start from another client.
  ASSERT_NO_FATAL_FAILURE(open());
  start("va");
  auto* by_code = frame->control_as<grid::Ctbk>(2, "ctbkCodfisc");
  *frame->codf(2) = "RO222";
  pick(by_code, lookups[0], "RO222");
  const trans::Document coded = state.doc;
  EXPECT_EQ(coded.bene, named.bene);
  EXPECT_EQ(coded.ccod, named.ccod);
  EXPECT_EQ(coded.dest, named.dest);
  EXPECT_EQ(coded.gpret, named.gpret);
  EXPECT_EQ(coded.acod, named.acod);
  EXPECT_EQ(coded.tplata, named.tplata);
  EXPECT_EQ(coded.tred, named.tred);
  EXPECT_EQ(coded.cli_blocat, named.cli_blocat);
  EXPECT_EQ(coded.lopae, named.lopae);
  EXPECT_EQ(frame->active_codf(), "RO222");
  EXPECT_EQ(lib::trimmed(by_code->tb1->text().toStdString()), "RO222");
  // The refresh after the pick shows the blocked client.
  frame->refresh();
  // Filling the document does not restyle the name box by itself here; the blocked look is checked
  // after a refresh.
  EXPECT_TRUE(frame->control_as<grid::Ctbk>(2, "ctbkCli")->tb1->font().strikeOut());
  for (const auto& m : msgs.shown()) EXPECT_NE(m.kind, "warn") << m.text;
}

// The shared lookup opened from the fiscal-code box after a pick by name (the host orders the
// client list by fiscal code this time) hands back the client its host positioned, not the
// list's first row.
TEST_F(HeaderFrameTest, AFiscalCodePickAfterANamePickTakesThePositionedClient) {
  ASSERT_NO_FATAL_FAILURE(open());
  start("va");
  state.doc.bene = "GAMA";
  pick(frame->control_as<grid::Ctbk>(2, "ctbkCli"), lookups[0], "GAMA");
  ASSERT_EQ(lib::trimmed(state.doc.bene), "GAMA");
  *frame->codf(2) = "RO222";
  pick(frame->control_as<grid::Ctbk>(2, "ctbkCodfisc"), lookups[0], "RO222");
  // The three clients tell the outcomes apart: ALFA SRL would mean the list's first row was taken,
  // GAMA that the first pick's position was kept, and BETA SA is the owner of RO222.
  EXPECT_EQ(state.doc.bene, "BETA SA");
}

TEST_F(HeaderFrameTest, PlacesAndPurposesArePickedThroughTheirLookups) {
  // lookup is an index into places, and var points to the document field that the pick fills. On
  // pages 5 and 6 the place's number goes to both dest and surs; on pages 4 and 7 only dest gets
  // it.
  struct Case {
    const char* kind;
    int page;
    const char* box;
    size_t lookup;
    const char* title;
    const char* typed;
    std::string trans::Document::*var;
    const char* taken;
    int dest, surs;
  } cases[] = {
      {"ts", 4, "ctbkLopad", 0, "LOC PASTRARE", "MAG", &trans::Document::lopad, "MAGAZIN", 2, 0},
      {"to", 5, "ctbkLopae", 1, "LOC PAS EXTERN", "SER", &trans::Document::lopae, "SERVICE", 12,
       12},
      {"ti", 6, "ctbklopae", 1, "LOC PAS EXTERN", "SAN", &trans::Document::lopae, "SANTIER", 11,
       11},
      {"co", 7, "txtCdenu4", 2, "SCOP CONSUM", "REP", &trans::Document::cdenu, "REPARATII", 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Starts from an empty document, so an expected surs of 0 can't be spoiled by the number from
    // the case before.
    state.doc = trans::Document{};
    ASSERT_NO_FATAL_FAILURE(open());
    start(c.kind);
    HeaderLookup* lookup = places[c.lookup];
    EXPECT_EQ(lookup->title(), c.title);
    grid::Tbk* tb = nullptr;
    // Page 7 has a plain Tbk with no container around it, so the first cast gives null there and
    // the second one finds the box.
    if (auto* ctbk = frame->control_as<grid::Ctbk>(c.page, c.box)) tb = ctbk->tb1;
    if (!tb) tb = frame->control_as<grid::Tbk>(c.page, c.box);
    ASSERT_NE(tb, nullptr);
    // The box must find the lookup object of this window's own set, not just one with the right
    // name.
    EXPECT_EQ(tb->lookup(), lookup);
    state.doc.*c.var = c.typed;  // what the box wrote on leaving
    // The internal receipt's source box positions nothing: its list opens where it stands.
    if (c.page == 6) {
      // Record 1 is SANTIER, the first row put into lopae. The case before took SERVICE from the
      // same table, so without this move the list could open there and give 12 instead of 11.
      ASSERT_TRUE(session.area("lopae")->go(1));
    }
    tb->setText(c.typed);
    // Sent by hand because pick() takes a container, and the box of page 7 has none.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), tb->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(tb, &click);
    ASSERT_TRUE(lookup->isVisible());
    QTest::keyClick(&lookup->grd1(), Qt::Key_Escape);
    EXPECT_EQ(lib::trimmed(state.doc.*c.var), c.taken);
    EXPECT_EQ(state.doc.dest, rt::Decimal(c.dest));
    EXPECT_EQ(state.doc.surs, rt::Decimal(c.surs));
    for (const auto& m : msgs.shown()) EXPECT_NE(m.kind, "warn") << m.text;
    set.reset();
    lookups.clear();
  }
}

TEST_F(HeaderFrameTest, TheClientBoxsSearchModeFiltersTheNames) {
  // With mode 0 the typed text filters nothing and the three clients are listed. With mode 2, "BE"
  // leaves BETA SA alone and "ZZ" leaves an empty list, which must still open.
  struct Case {
    int mode;
    const char* typed;
    int rows;
  } cases[] = {{0, "BE", 3}, {2, "BE", 1}, {2, "ZZ", 0}};
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(open());
    start("va");
    // Set before the click, because the list is filled when the lookup opens.
    lookups[0]->usedby_ctbk = true;  // the partner lookups take their containers' filters
    auto* box = frame->control_as<grid::Ctbk>(2, "ctbkCli");
    box->set_mode(c.mode);
    box->tb1->setText(c.typed);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            box->tb1->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box->tb1, &click);
    ASSERT_TRUE(lookups[0]->isVisible());
    EXPECT_EQ(lookups[0]->model()->rowCount(), c.rows) << c.mode << " " << c.typed;
    EXPECT_EQ(lookups[0]->rstype(), c.mode != 0 ? 3 : 1) << "a query while the mode is on";
    // Hidden directly, not by Esc, so no row is taken; one of the cases has no row to take.
    lookups[0]->hide();
    set.reset();
    lookups.clear();
  }
}

TEST_F(HeaderFrameTest, ClichangeWithAnUnknownCodeKeepsTheClient) {
  ASSERT_NO_FATAL_FAILURE(open());
  start("va");
  state.doc.bene = "ALFA SRL";
  state.doc.ccod = rt::Decimal(1);
  auto r = frame->clichange(rt::Decimal(77));
  // There are two answers here: r tells whether the call itself worked, *r whether a client with
  // that code exists. An unknown code such as 77 is therefore not an error.
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  EXPECT_EQ(state.doc.bene, "ALFA SRL");
  r = frame->clichange(rt::Decimal(3));
  ASSERT_TRUE(r);
  EXPECT_TRUE(*r);
  EXPECT_EQ(lib::trimmed(state.doc.bene), "GAMA");
  // A known code brings the fiscal code to the active page along with the name.
  EXPECT_EQ(frame->active_codf(), "RO333");
}

TEST_F(HeaderFrameTest, SearchModesAreKeptPerBoxFamily) {
  ASSERT_NO_FATAL_FAILURE(open());
  // The three numbers go to the supplier, fiscal-code and client families in that order. The two
  // boxes for outside places belong to different families: page 6 follows the supplier mode 1,
  // page 5 the client mode 3.
  frame->use_modes({1, 2, 3});
  EXPECT_EQ(frame->control_as<grid::Ctbk>(9, "ctbkFurn")->mode(), 1);
  EXPECT_EQ(frame->control_as<grid::Ctbk>(6, "ctbklopae")->mode(), 1);
  EXPECT_EQ(frame->control_as<grid::Ctbk>(10, "ctbkCodfisc")->mode(), 2);
  EXPECT_EQ(frame->control_as<grid::Ctbk>(5, "ctbkLopae")->mode(), 3);
  // Saving reads the supplier from page 1, the fiscal code from page 2, the client from page 3.
  frame->control_as<grid::Ctbk>(1, "ctbkFurn")->set_mode(2);
  // Set apart from page 1 on purpose: the saved supplier mode must be 2, so the 3 on page 10 is
  // ignored.
  frame->control_as<grid::Ctbk>(10, "ctbkFurn")->set_mode(3);
  frame->control_as<grid::Ctbk>(2, "ctbkCodfisc")->set_mode(0);
  frame->control_as<grid::Ctbk>(3, "ctbkCli")->set_mode(1);
  const trans::SearchModes saved = frame->save_modes({});
  EXPECT_EQ(saved.fur_mode, 2);
  // 0 is a mode like the others and has to be saved as such, not taken for "unset" and replaced by
  // the earlier 2.
  EXPECT_EQ(saved.codf_mode, 0);
  EXPECT_EQ(saved.cli_mode, 1);
}

TEST_F(HeaderFrameTest, TotalsTypeNameAndInformationAreShown) {
  ASSERT_NO_FATAL_FAILURE(open());
  start("va");
  state.doc.vtftva = rt::Decimal(100);
  state.doc.vttva = rt::Decimal(19);
  state.doc.dencv = "TVA LA INCASARE";
  state.doc.disc = rt::Decimal(5);
  frame->refresh();
  // The total is the sum of the two amounts, 100 + 19, shown with two decimals. It is trimmed
  // because the text of a numeric box may be padded.
  EXPECT_EQ(lib::trimmed(frame->control_as<Tb>(2, "txtTotal")->text().toStdString()), "119.00");
  EXPECT_EQ(frame->control_as<Tb>(2, "txtDencv")->text().toStdString(), "(TVA LA INCASARE)");
  auto* info = frame->control_as<Tb>(2, "txtInfo");
  // The discount is only shown here: the box is disabled, and its tooltip tells the user to apply
  // the discount at printing.
  EXPECT_EQ(info->text().toStdString(), "Disc:5%");
  EXPECT_FALSE(info->isEnabled());
  EXPECT_EQ(info->toolTip().toStdString(), "trebuie aplicat la listare");
  // The type and issue-code boxes are skipped by Tab.
  EXPECT_FALSE(frame->control(2, "codcv")->focusPolicy() & Qt::TabFocus);
  EXPECT_FALSE(frame->control(2, "codem")->focusPolicy() & Qt::TabFocus);
}

}  // namespace
}  // namespace ui
