// The header frame with the pages' own sections, offscreen on the entry fixture firm: each
// kind's page shows its section, Tab runs from the shared boxes through the section to the
// notes and on to the article field, "Pt stoc" of a new client order locks the client box, and
// the balance boxes of a new sale take the client balance's colours.
#include "ui/transactions/header_frame/header_frame_pages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "output/clsd.h"
#include "transactions/engine/test_entry_firm.h"
#include "transactions/header/currency_header.h"
#include "ui/base/controls/chk.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/grid/lookups/lookup_form.h"
#include "ui/transactions/data_contexts/header_state_context.h"
#include "ui/transactions/header_frame/header_frame.h"
#include "ui/transactions/header_pages/header_page_client_order.h"

namespace ui {
namespace {

// No accounting behind the balance: the figures are set on the balance itself.
class NoRefresh : public output::ClsdRefr {
 public:
  bool ct1(int64_t) override { return true; }
  rt::Decimal nt1(int64_t) override { return {}; }
  std::optional<output::ClsdRow> row(int64_t) override { return std::nullopt; }
  rt::Status write_ntrsfrt(int64_t, rt::Decimal) override { return {}; }
  rt::Decimal soldl(int64_t) override { return {}; }
  std::string client_name(int64_t) override { return {}; }
};

// The line pages' header buffers of the currency pages, empty.
class NoBuffers : public trans::CurrencyLinePages {
 public:
  rt::Value value(std::string_view, std::string_view, std::string_view) const override {
    return rt::Value::null(rt::Type::Numeric);
  }
  void set_value(std::string_view, std::string_view, std::string_view, const rt::Value&) override {}
  void currency_chosen(std::string_view, const std::string&, const rt::Decimal&) override {}
  void rate_changed(std::string_view, const rt::Decimal&) override {}
  rt::Decimal costs_total() override { return {}; }
};

rt::Decimal d(const char* s) { return *rt::Decimal::parse(s); }

class HeaderFramePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    ASSERT_NO_FATAL_FAILURE(firm.make());
    env.messages = &firm.messages;
    env.user_level = 2;
    env.context = &context;
  }
  void TearDown() override { set.reset(); }

  void open(trans::HeaderFrameSettings s = {}) {
    set = std::make_unique<Frms>(env);
    window = &set->add(std::make_unique<Frm>(env));
    window->setObjectName("comtranz");
    window->set_kind(Frm::Kind::Modeless);
    window->resize(820, 320);
    HeaderFrameLinks links;
    links.focus_article = [this] { article->setFocus(); };
    links.clsd = &clsd;
    links.currency_pages = &buffers;
    frame = new HeaderFrame(firm.state, firm.engine.get(), firm.session, firm.messages, s, "",
                            false, std::move(links), window);
    frame->setGeometry(0, 0, 800, 200);
    article = new QLineEdit(window);
    article->setObjectName("txtDema");
    article->setGeometry(10, 220, 200, 22);
    ASSERT_TRUE(ui::test::show_active(*window));
  }
  // A new document of the kind, its page shown.
  void start(const char* kind, const char* fldo) {
    ASSERT_NO_FATAL_FAILURE(firm.start(kind, fldo));
    show(kind);
  }
  void show(const char* kind) {
    firm.state.setfex(kind);
    trans::tr o;
    ASSERT_TRUE(o.Init(kind, trans::TrContext{}));
    o.chform(*frame);
    QApplication::processEvents();
  }
  // The control Tab reaches from `w`, as Qt chooses it.
  static QWidget* next_tab(QWidget* w) {
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain()) {
      if ((n->focusPolicy() & Qt::TabFocus) && n->isVisible() && n->isEnabled()) return n;
    }
    return nullptr;
  }
  static std::string name(const QWidget* w) {
    return w ? w->objectName().toStdString() : std::string("(none)");
  }
  QWidget* box(int page, const char* name) {
    QWidget* w = frame->control(page, name);
    if (auto* c = dynamic_cast<grid::Ctbk*>(w)) return c->tb1;
    return w;
  }

  trans::test::EntryFirm firm;
  HeaderStateContext context{firm.state,
                             [this](int page) { return frame ? frame->codf(page) : nullptr; }};
  FormEnv env;
  NoRefresh refr;
  NoBuffers buffers;
  output::Clsd clsd{refr, firm.messages, 2};
  std::unique_ptr<Frms> set;
  Frm* window = nullptr;
  HeaderFrame* frame = nullptr;
  QLineEdit* article = nullptr;
};

// Each page is as large as what stands on it and no box covers another; the frame asks for
// room for its largest page, so the window that lays it out shows every page whole.
TEST_F(HeaderFramePagesTest, EveryBoxOfEveryPageLiesUncoveredOnItsPage) {
  ASSERT_NO_FATAL_FAILURE(open());
  const QSize room = frame->minimumSizeHint();
  for (int page = 1; page <= 11; ++page) {
    const QSize size = frame->page(page)->minimumSize();
    EXPECT_GE(room.width(), size.width()) << page;
    EXPECT_GE(room.height(), size.height()) << page;
    std::vector<QWidget*> boxes;
    for (QObject* o : frame->field_group(page)->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w && !w->isHidden()) boxes.push_back(w);
    }
    ASSERT_FALSE(boxes.empty()) << page;
    const auto name = [](const QWidget* w) {
      return w->objectName().isEmpty() ? w->property("text").toString().toStdString()
                                       : w->objectName().toStdString();
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(boxes[i]->geometry()))
          << page << " " << name(boxes[i]);
      for (size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(boxes[i]->geometry().intersects(boxes[j]->geometry()))
            << page << " " << name(boxes[i]) << " covers " << name(boxes[j]);
    }
  }
}

TEST_F(HeaderFramePagesTest, EachKindsPageShowsItsSection) {
  struct Case {
    const char* kind;
    int page;
    std::vector<const char*> controls;
  } cases[] = {
      {"re", 1, {"txtNrdp17", "txtDtdp18"}},
      {"va", 2, {"txtgpret", "Lbl1"}},
      {"cc", 3, {"txtgpret", "Lbl1"}},
      {"ts", 4, {"chkTsc25"}},
      {"to", 5, {"chkTsc14"}},
      {"ti", 6, {"chkTsf5"}},
      {"rp", 10, {"CtbDocpri", "CtbDtdp"}},
      {"fc", 8, {"CmbValuta", "ctbCurs", "ctbkClivr", "ctbkCert"}},
      {"rx", 11, {"CmbValuta", "txtNrdp17", "txtDtdp18", "CtbTotal"}},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(show(c.kind));
    ASSERT_EQ(frame->activepage(), c.page) << c.kind;
    for (const char* n : c.controls) {
      QWidget* w = frame->control(c.page, n);
      ASSERT_NE(w, nullptr) << c.kind << " " << n;
      EXPECT_TRUE(frame->field_group(c.page)->isAncestorOf(w)) << c.kind << " " << n;
      EXPECT_TRUE(w->isVisible()) << c.kind << " " << n;
    }
    // The page shows one primary document and one short note, the section's or the frame's.
    EXPECT_EQ(frame->field_group(c.page)->findChildren<QWidget*>("txtNrdp").size(), 0u);
    set.reset();
  }
}

TEST_F(HeaderFramePagesTest, TabRunsFromTheSharedBoxesThroughTheSectionToTheArticleField) {
  struct Case {
    const char* kind;
    const char* fldo;
    int page;
    std::vector<const char*> chain;  // as Tab meets them
    Qt::Key out;                     // the key that leaves the last for the article field
  } cases[] = {
      {"re", "NI", 1, {"txtPartva", "txtNrdp17", "txtDtdp18", "txtNota"}, Qt::Key_Return},
      {"ts", "BT", 4, {"ctbkLopad", "chkTsc25", "edbNota"}, Qt::Key_Tab},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(start(c.kind, c.fldo));
    ASSERT_EQ(frame->activepage(), c.page) << c.kind;
    for (size_t i = 0; i + 1 < c.chain.size(); ++i) {
      QWidget* from = box(c.page, c.chain[i]);
      ASSERT_NE(from, nullptr) << c.chain[i];
      EXPECT_EQ(next_tab(from), box(c.page, c.chain[i + 1]))
          << c.kind << ": after " << c.chain[i] << " comes " << name(next_tab(from));
    }
    // From the section's last control the key really moves on, and the note leaves the header.
    QWidget* last_of_section = box(c.page, c.chain[c.chain.size() - 2]);
    last_of_section->setFocus();
    QApplication::processEvents();
    QTest::keyClick(last_of_section, Qt::Key_Tab);
    QApplication::processEvents();
    QWidget* note = box(c.page, c.chain.back());
    EXPECT_TRUE(note->hasFocus()) << c.kind << ": focus on " << name(QApplication::focusWidget());
    QTest::keyClick(note, c.out);
    QApplication::processEvents();
    EXPECT_TRUE(article->hasFocus())
        << c.kind << ": focus on " << name(QApplication::focusWidget());
    set.reset();
  }
}

TEST_F(HeaderFramePagesTest, PtStocOnANewClientOrderLocksTheClientBox) {
  trans::HeaderFrameSettings s;
  s.use_cstoc = true;
  s.ccautomat = true;
  ASSERT_NO_FATAL_FAILURE(open(s));
  ASSERT_NO_FATAL_FAILURE(start("cc", "CD"));
  ASSERT_EQ(frame->activepage(), 3);
  auto* ptstoc = frame->control_as<Chk>(3, "chkPtstoc4");
  ASSERT_NE(ptstoc, nullptr);
  ASSERT_TRUE(ptstoc->isVisible()) << "the automatic mode shows the box";
  ASSERT_TRUE(ptstoc->isEnabled());
  QWidget* client = frame->control(3, "ctbkCli");
  ASSERT_TRUE(client->isEnabled());
  QTest::mouseClick(ptstoc, Qt::LeftButton, {}, QPoint(4, ptstoc->height() / 2));
  EXPECT_TRUE(firm.state.doc.ptstoc);
  EXPECT_FALSE(client->isEnabled()) << "for stock the order has no client";
  QTest::mouseClick(ptstoc, Qt::LeftButton, {}, QPoint(4, ptstoc->height() / 2));
  EXPECT_FALSE(firm.state.doc.ptstoc);
  EXPECT_TRUE(client->isEnabled());
  // The automatic mode switched off clears the box and gives the client box back.
  QTest::mouseClick(ptstoc, Qt::LeftButton, {}, QPoint(4, ptstoc->height() / 2));
  ASSERT_FALSE(client->isEnabled());
  frame->frame_state().ccautomat_assign(false);
  EXPECT_FALSE(firm.state.doc.ptstoc);
  EXPECT_TRUE(client->isEnabled());
  EXPECT_FALSE(ptstoc->isVisible());
}

TEST_F(HeaderFramePagesTest, CtrlBackspaceReachesTheClientBoxOfASaleOrAClientOrder) {
  struct Case {
    const char* kind;
    const char* fldo;
    int page;
    bool to_client;
  } cases[] = {{"va", "FA", 2, true}, {"cc", "CD", 3, true}, {"re", "NI", 1, false}};
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(start(c.kind, c.fldo));
    ASSERT_EQ(frame->activepage(), c.page);
    article->setFocus();
    QApplication::processEvents();
    QTest::keyClick(article, Qt::Key_Backspace, Qt::ControlModifier);
    QApplication::processEvents();
    auto* cli = frame->control_as<grid::Ctbk>(c.page, "ctbkCli");
    EXPECT_EQ(cli != nullptr && cli->tb1->hasFocus(), c.to_client)
        << c.kind << ": focus on " << name(QApplication::focusWidget());
    if (!c.to_client) {
      EXPECT_TRUE(article->hasFocus()) << c.kind;
    }
    set.reset();
  }
}

TEST_F(HeaderFramePagesTest, ACorrectedTransferKeepsItsDestinationAndCounterpart) {
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_NO_FATAL_FAILURE(start("ts", "BT"));
  QWidget* destination = frame->control(4, "ctbkLopad");
  QWidget* la_client = frame->control(4, "chkTsc25");
  ASSERT_TRUE(destination && la_client);
  for (bool kor : {true, false, true, false}) {
    firm.state.doc.kor = kor;
    frame->refresh();
    EXPECT_EQ(destination->isEnabled(), !kor) << kor;
    EXPECT_EQ(la_client->isEnabled(), !kor) << kor;
  }
}

TEST_F(HeaderFramePagesTest, TheBalanceBoxesOfANewSaleTakeTheBalancesColours) {
  const QColor grey(125, 125, 125), black(0, 0, 0), red(255, 0, 0);
  struct Case {
    bool fresh;
    const char* t_doc;
    const char* t_sold;
    const char* ntrsfrt;
    const char* soldl;
    int due_days_ago;  // 0: no due date
    QColor tdoc, sold, soldl_box, uscad;
  } cases[] = {
      // an existing document: every box grey, whatever the figures
      {false, "100", "900", "0", "10", 10, grey, grey, grey, grey},
      // new: empty grey, filled black
      {true, "0", "5", "0", "10", 0, grey, black, black, grey},
      {true, "100", "5", "0", "10", 3, black, black, black, black},
      // due 4 days ago: the balance and the due date red
      {true, "100", "5", "0", "10", 4, black, red, black, red},
      // balance + not transferred above the limit: the balance and the limit red
      {true, "100", "8", "3", "10", 0, black, red, red, grey},
      {true, "100", "1", "0", "0", 0, black, red, red, grey},  // a limit of 0 counts too
  };
  const rt::Date today = *rt::Date::from_dtos("20270104");
  clsd.today = [today] { return today; };
  for (const Case& c : cases) {
    trans::HeaderFrameSettings s;
    s.vfclsd = 2;
    ASSERT_NO_FATAL_FAILURE(open(s));
    ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
    trans::Document& doc = firm.state.doc;
    doc.first = c.fresh;
    doc.vfclsd = rt::Decimal(2);
    doc.t_doc = d(c.t_doc);
    doc.t_sold = d(c.t_sold);
    doc.ntrsfrt = d(c.ntrsfrt);
    doc.soldl = d(c.soldl);
    doc.uscadent = c.due_days_ago ? today.plus_days(-c.due_days_ago) : rt::Date();
    clsd.t_sold = doc.t_sold;
    clsd.ntrsfrt = doc.ntrsfrt;
    clsd.soldl = doc.soldl;
    clsd.uscadent = doc.uscadent;
    ASSERT_NO_FATAL_FAILURE(show("va"));
    ASSERT_EQ(frame->activepage(), 2);
    const std::string at = std::string(c.t_sold) + "+" + c.ntrsfrt + "/" + c.soldl + " due " +
                           std::to_string(c.due_days_ago) + (c.fresh ? " new" : " stored");
    EXPECT_EQ(frame->balance_box_color(2, "TbsTdoc"), c.tdoc) << at;
    EXPECT_EQ(frame->balance_box_color(2, "TbsSold"), c.sold) << at;
    EXPECT_EQ(frame->balance_box_color(2, "TbsSoldl"), c.soldl_box) << at;
    EXPECT_EQ(frame->balance_box_color(2, "TbsUscad"), c.uscad) << at;
    set.reset();
  }
}

}  // namespace
}  // namespace ui
