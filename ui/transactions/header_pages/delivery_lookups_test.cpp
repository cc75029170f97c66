/*
 * Checks the lookup form and its box on local tables in a temporary directory. The fixture builds
 * both tables with an index, opens them shared in one session and hands that session to each form.
 * Tests change the table through the form or move its record pointer directly, and on_disk() opens
 * a second session to tell written rows from buffered ones.
 */
#include "ui/transactions/header_pages/delivery_lookups.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/grid_model.h"

namespace ui {
namespace {

rt::Value c(const char* t) { return rt::Value::character(t); }

// The firm's delivery conditions and certificates on local tables.
class DeliveryLookupTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    env.messages = &msgs;
    // Level 2 may edit; the permission test sets other levels before it builds each form, because
    // the form takes its own copy of env.
    env.user_level = 2;
    make("clivr", "clivr", 30, {"CIF", "EXW", "FOB"});
    make("certx", "cert", 15, {"EUR1", "FORM A"});
  }
  // A failed ASSERT here leaves only this helper, so SetUp() still goes on to the next table.
  void make(const char* table, const char* column, int width, std::vector<const char*> rows) {
    ASSERT_TRUE(session.create_table(file(std::string(table) + ".dbf"),
                                     {{column, 'C', static_cast<uint8_t>(width), 0}}, table));
    for (const char* r : rows) ASSERT_TRUE(session.insert_into(table, {{column, c(r)}}));
    rt::cdx::TagSpec spec;
    spec.expression = column;
    spec.tag = column;
    ASSERT_TRUE(session.area(table)->index_on(spec));
    // Opened again shared, as the document window opens it, so that others read it too.
    ASSERT_TRUE(session.close(table));
    rt::UseOptions o;
    o.alias = table;
    o.mode = rt::dbf::OpenMode::Shared;
    // The table opens in the order of its one column, so the rows are listed by value.
    o.order = column;
    o.in = 0;
    auto used = session.use(file(std::string(table) + ".dbf"), o);
    ASSERT_TRUE(used) << used.error().message;
    ASSERT_TRUE(session.area(table)->go_top());
  }
  // The rows of the table as another program sees them on disk.
  std::vector<std::string> on_disk(const char* table, const char* column) {
    // A separate session has its own buffers and sees only what was written. It sets no order, so
    // rows come as they lie in the file and an appended row is last.
    rt::Session other;
    rt::UseOptions o;
    o.alias = "t";
    o.mode = rt::dbf::OpenMode::Shared;
    auto used = other.use(file(std::string(table) + ".dbf"), o);
    // This helper returns a value, where ASSERT cannot be used; the null check on the area below
    // stops the reading instead.
    EXPECT_TRUE(used) << used.error().message;
    std::vector<std::string> out;
    rt::WorkArea* a = other.area("t");
    if (a == nullptr) return out;
    for ((void)a->go_top(); !a->eof(); (void)a->skip())
      out.push_back(lib::trimmed(a->value(column)->text()));
    return out;
  }
  std::unique_ptr<DeliveryLookup> shown(DeliveryList list) {
    auto f = std::make_unique<DeliveryLookup>(env, session, hosts, list);
    f->resize(400, 250);
    EXPECT_TRUE(ui::test::show_active(*f));
    return f;
  }

  rt::Session session;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
};

TEST_F(DeliveryLookupTest, EachListIsTitledOverItsTableWithOneColumn) {
  struct Case {
    DeliveryList list;
    const char* name;
    const char* title;
    const char* table;
    const char* column;
  } cases[] = {
      {DeliveryList::conditions, "frmgkclivr", "Conditii de livrare", "clivr", "clivr"},
      {DeliveryList::certificates, "frmgkcert", "CERTIFICATE", "certx", "cert"},
  };
  for (const Case& k : cases) {
    DeliveryLookup f(env, session, hosts, k.list);
    EXPECT_EQ(f.name(), k.name);
    EXPECT_EQ(f.title(), k.title);
    // Only the start of the title bar's text is compared, 19 characters for "Conditii de livrare",
    // so text after the title does not matter.
    EXPECT_EQ(f.tba().text().toStdString().substr(0, std::string(k.title).size()), k.title);
    EXPECT_EQ(f.grsource, k.table);
    ASSERT_EQ(f.a.size(), 1u);
    EXPECT_EQ(f.a[0].source, k.column);
  }
}

TEST_F(DeliveryLookupTest, OnlyLevelsOneAndTwoEditDeleteAndAddRows) {
  struct Case {
    std::optional<int> level;
    // The cases cover both editing levels, two levels above them and a user with no level.
    bool edits;
  } cases[] = {{1, true}, {2, true}, {3, false}, {5, false}, {std::nullopt, false}};
  for (const Case& k : cases) {
    const std::string label = k.level ? std::to_string(*k.level) : "none";
    env.user_level = k.level;
    auto f = shown(DeliveryList::conditions);
    EXPECT_EQ(f->can_edit(), k.edits) << label;
    EXPECT_EQ(f->a[0].writable, k.edits) << label;
    EXPECT_EQ(f->grd1().toolTip().toStdString(), k.edits ? "INS: adaugare rand" : "") << label;
    rt::WorkArea* a = session.area("clivr");
    // Counted anew on each pass, so rows added for an earlier level do not disturb the expected
    // number.
    const uint32_t before = a->reccount();
    QTest::keyClick(&f->grd1(), Qt::Key_Insert);
    EXPECT_EQ(a->reccount(), before + (k.edits ? 1 : 0)) << label;
    // A deletion mark by the record selector of the first row.
    ASSERT_TRUE(f->model() != nullptr);
    // The record number is taken before the click, so the check can return to that record wherever
    // the click leaves the pointer.
    const int32_t first = f->model()->recno_of(0);
    Q_EMIT f->grd1().verticalHeader()->sectionClicked(0);
    ASSERT_TRUE(a->go(first));
    EXPECT_EQ(a->deleted(), k.edits) << label;
    // The mark is taken back, since one left by level 2 would make the level 3 pass, which expects
    // none, fail.
    if (a->deleted()) {
      ASSERT_TRUE(a->recall());
    }
    (void)a->tablerevert(true);
    ASSERT_TRUE(a->go_top());
  }
}

TEST_F(DeliveryLookupTest, TypedValuesTakeCapitals) {
  DeliveryLookup f(env, session, hosts, DeliveryList::certificates);
  f.resize(400, 250);
  ASSERT_TRUE(ui::test::show_active(f));
  rt::Value typed = c("form a");
  bool tblupdate = false;
  // cell_valid() gets the value by reference, and the capitals written by t_valid() come back in
  // it.
  EXPECT_TRUE(f.cell_valid(0, typed, tblupdate));
  EXPECT_EQ(typed.text(), "FORM A");
}

TEST_F(DeliveryLookupTest, ClosingCommitsTheAddedRowAndReadsTheTableAgain) {
  auto f = shown(DeliveryList::conditions);
  rt::WorkArea* a = session.area("clivr");
  // Buffering is switched on here because without it add_row() skips its immediate update and
  // there is nothing left for the close to commit.
  ASSERT_TRUE(a->set_buffering(rt::Buffering::OptimisticTable));
  f->add_row();
  // Three rows from the fixture and the new one make four, although the area is buffered:
  // add_row() wrote the blank row at once.
  ASSERT_EQ(on_disk("clivr", "clivr").size(), 4u) << "the empty row is there to be typed into";
  // The user types into the new row's cell.
  const int row = f->model()->row_of(a->recno());
  ASSERT_GE(row, 0);
  ASSERT_TRUE(f->model()->set_value(row, 0, c("DAP")));
  // Index 3 is the appended row, still blank on disk while DAP is only in the buffer.
  EXPECT_EQ(on_disk("clivr", "clivr")[3], "") << "the typed value waits for the close";
  ASSERT_TRUE(f->cmdclose());
  const auto rows = on_disk("clivr", "clivr");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3], "DAP");
  // Zero means that no modified row is left waiting in the buffer.
  EXPECT_EQ(a->getnextmodified(0), 0);
}

TEST_F(DeliveryLookupTest, TheBoxIsPositionedOnItsTextAndTakesTheChosenValue) {
  DeliveryLookup lookup(env, session, hosts, DeliveryList::conditions);
  DeliveryBox box;
  std::vector<std::string> picked;
  box.picked = [&](const std::string& v) { picked.push_back(v); };
  box.afterinit(lookup);
  EXPECT_EQ(box.lookup(), &lookup);
  EXPECT_EQ(box.kform, "frmgkclivr");
  // EXW is the second row and the text is in small letters, so the match below comes neither from
  // the starting position nor from equal case.
  box.setText("exw");
  box.kbri();
  EXPECT_EQ(lookup.current_value(), "EXW");
  ASSERT_TRUE(session.area("clivr")->go_bottom());  // the user moves to FOB
  // The box takes whatever row the table stands on, so moving the record pointer is enough to act
  // as the user's choice.
  box.kbre();
  EXPECT_EQ(box.text().toStdString(), "FOB");
  EXPECT_EQ(picked, std::vector<std::string>{"FOB"});
}

TEST_F(DeliveryLookupTest, APickThroughTheOpenLookupFillsTheBox) {
  // The lookup is declared before the host, so it is destroyed after the box that points to it;
  // the host owns the box.
  DeliveryLookup lookup(env, session, hosts, DeliveryList::certificates);
  QWidget host;
  auto* box = new DeliveryBox(&host);
  host.resize(300, 100);
  ASSERT_TRUE(ui::test::show_active(host));
  std::string picked;
  box->picked = [&](const std::string& v) { picked = v; };
  box->afterinit(lookup);
  // The start of a value is enough: "form" lands on FORM A, past EUR1, the row the table stood on.
  box->setText("form");
  box->rclick();
  ASSERT_TRUE(lookup.isVisible());
  EXPECT_EQ(lookup.current_value(), "FORM A");
  // Closing is what makes the pick: the callback and the box's text are filled by the time it
  // returns.
  ASSERT_TRUE(lookup.cmdclose());
  EXPECT_EQ(picked, "FORM A");
  EXPECT_EQ(box->text().toStdString(), "FORM A");
}

}  // namespace
}  // namespace ui
