// The older lookup form's sizing rules, its first set-up, and its per-user widths in the
// older layout table.
#include "ui/grid/lookups/older_lookup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "runtime/session/session.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/test_grid.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/grid/lookups/older_lookup_layout.h"

namespace grid {
namespace {

// In the last case 24 + 40 x 27 = 1104 is more than the 768 - 100 = 668 left below the window, so
// the limit decides. The two cases with a current height of 400 and ten rows differ only in
// forced: 400 is kept without it and drops to 348 with it.
TEST(OlderFit, HeightFollowsTheRowsAndTheScreen) {
  struct Case {
    int rows;
    bool hscroll, forced;
    int current, top, expected;
  };
  // Character height 20: rows of 27 pixels; title box 24; screen 768.
  const Case cases[] = {
      {10, false, false, 50, 0, 24 + 270},  // grows to the rows alone
      {10, true, false, 50, 0, 24 + 324},   // a scroll bar adds two rows
      {10, false, false, 400, 0, 400},      // never shrinks unless forced
      {10, false, true, 400, 0, 24 + 324},  // forced: the rows and two more
      {0, false, true, 400, 0, 24 + 54},    // forced on an empty table
      {40, false, false, 50, 100, 668},     // at most down to the screen's bottom
  };
  for (const Case& c : cases) {
    HeightFit in;
    in.text_height = 20;
    in.title_height = 24;
    in.current_height = c.current;
    in.rows = c.rows;
    in.hscroll = c.hscroll;
    in.screen_height = 768;
    in.top = c.top;
    in.forced = c.forced;
    in.total_band_height = 500;  // not the older form's
    EXPECT_EQ(older_fit_height(in), c.expected) << c.rows << " " << c.hscroll << " " << c.forced;
  }
}

// The four cases in turn: the columns win with 330 over 181, the title wins with 311 over 130, the
// screen caps 2030 at 1019, and an empty grid with an empty title still gets 2 x 13 + 25 = 51.
TEST(OlderFit, WidthIsTheColumnsOrTheTitleWithinTheScreen) {
  struct Case {
    int columns, title_chars, expected;
  };
  // Average character 10, close button 20: the title takes (n + 2) x 13 + 25.
  const Case cases[] = {{300, 10, 330}, {100, 20, 311}, {2000, 10, 1019}, {0, 0, 51}};
  for (const Case& c : cases) {
    WidthFit in;
    in.columns_width = c.columns;
    in.title_chars = c.title_chars;
    in.average_char_width = 10;
    in.right_bar_width = 20;
    in.screen_width = 1024;
    in.delete_mark = true;  // not the older form's
    EXPECT_EQ(older_fit_width(in), c.expected) << c.columns << " " << c.title_chars;
  }
}

// Works on the layout functions alone, without a form. rows() opens the table under an alias of
// its own and closes it again, so each test can compare the stored rows between calls.
class OlderLayout : public tst::TempDirTest {
 protected:
  std::string userdir() const { return dir().string(); }
  // Every row of the table: "screen|form|column|field|width".
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    rt::UseOptions o;
    o.alias = "check";
    o.in = 0;
    auto a = session.use((dir() / "grdconfig.dbf").string(), o);
    EXPECT_TRUE(a) << a.error().message;
    // The check above doesn't stop the function, and a fatal ASSERT can't be used in one that
    // returns a value, so a failed open has to leave by hand.
    if (!a) return out;
    for (uint32_t r = 1; r <= (*a)->reccount(); ++r) {
      EXPECT_TRUE((*a)->go(r));
      std::string line;
      for (const char* f : {"scxf", "form", "column", "field", "width"}) {
        auto v = (*a)->value(f);
        // Character fields are padded with blanks to their full width, so they are trimmed before
        // comparing; numbers are turned into text.
        line += (line.empty() ? "" : "|") +
                (v->is_text() ? std::string(rt::trim_blanks(v->text())) : v->number().to_string());
      }
      out.push_back(line);
    }
    (void)session.close("check");
    return out;
  }
  rt::Session session;
};

TEST_F(OlderLayout, AMissingTableIsMadeInTheOlderLayoutAndKeysKeepTheirCase) {
  // Gives the session a selected area, so the test can see that saving and loading leave the
  // selection where it was.
  ASSERT_TRUE(session.create_cursor("other", {{"x", 'C', 1, 0}}));
  const int selected = session.selected();
  // The form name has blanks around it here and none in the next save, yet both must reach the
  // same rows.
  ASSERT_TRUE(older_saveconfig(session, userdir(), " wu_edit ", "Frmgk12",
                               {{1, "users.Name", 80, 0}, {2, "users.nivel", 30, 0}}));
  EXPECT_EQ(session.selected(), selected);
  // The second save changes column 1 from 80 to 95 and leaves column 2, which it doesn't mention,
  // at 30. Column 3 is not stored: its 41-character name is longer than the 40 characters of the
  // field.
  ASSERT_TRUE(older_saveconfig(session, userdir(), "wu_edit", "Frmgk12",
                               {{1, "users.Name", 95, 0}, {3, std::string(41, 'f'), 10, 0}}));
  EXPECT_EQ(rows(), (std::vector<std::string>{"wu_edit|Frmgk12|1|users.Name|95",
                                              "wu_edit|Frmgk12|2|users.nivel|30"}));
  // The older structure, with its tag.
  rt::UseOptions o;
  o.alias = "check";
  o.in = 0;
  auto a = session.use((dir() / "grdconfig.dbf").string(), o);
  ASSERT_TRUE(a);
  const auto& t = (*a)->table();
  ASSERT_TRUE(t.field_index("field"));
  EXPECT_EQ(t.field(*t.field_index("field")).width, 40u);
  EXPECT_FALSE(t.field_index("corder"));
  auto tags = (*a)->tag_descriptions();
  ASSERT_TRUE(tags);
  ASSERT_EQ(tags->size(), 1u);
  // The structure is checked down to its single tag, so a change to the table's layout shows up
  // here.
  EXPECT_EQ((*tags)[0].name, "SFF");
  (void)session.close("check");

  ASSERT_TRUE(session.select(selected));
  // The answer follows the order asked for, not the order stored. "users.name" finds nothing,
  // because names are compared with their case, and "users.grupa" was never saved.
  auto widths = older_loadconfig(session, userdir(), "wu_edit", "Frmgk12",
                                 {"users.nivel", "users.name", "users.Name", "users.grupa"});
  ASSERT_TRUE(widths) << widths.error().message;
  EXPECT_EQ(*widths, (std::vector<std::optional<int>>{30, std::nullopt, 95, std::nullopt}));
  EXPECT_EQ(session.selected(), selected);
  // Without a user folder nothing is kept.
  EXPECT_TRUE(older_saveconfig(session, "", "wu_edit", "Frmgk12", {{1, "a", 1, 0}}));
}

// The first set-up: the older sizing (not the grid form's) unless fullheight, and with
// userfont the widths written and read back.
class OlderForm : public tst::TempDirTest {
 protected:
  // The table is opened in the program's session, since make() uses the constructor without data
  // folders.
  void SetUp() override {
    ui::test::app();
    test::make_articles(file("art.dbf"), 5);
    ASSERT_TRUE(session.use(file("art.dbf")));
    env.messages = &msgs;
    env.user_level = 2;
    set = std::make_unique<ui::Frms>(env);
  }
  // Destroys the forms while the session, messages and host registry they refer to still exist.
  void TearDown() override { set.reset(); }
  // The form belongs to the set, so the reference is good only until TearDown. It starts 40 high,
  // low enough for the sizing rule to have something to do, and layout_dir is set in both tests,
  // so userfont alone decides whether a layout is written.
  Frmgk& make(bool fullheight, bool userfont) {
    auto f = std::make_unique<Frmgk>(env, session, hosts, "frmgk");
    f->query().set_folder(dir());
    f->grsource = "art";
    f->fillarray("", "denu", "Denumire", 140);
    f->fullheight = fullheight;
    f->userfont = userfont;
    f->layout_dir = dir().string();
    f->scxf = "wu_log";
    f->resize(300, 40);
    return set->add(std::move(f));
  }
  rt::Session session;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
  std::unique_ptr<ui::Frms> set;
};

TEST_F(OlderForm, TheFirstActivationSizesByTheOlderRule) {
  Frmgk& k = make(false, true);
  ASSERT_TRUE(ui::test::show_active(k));
  // Lets pending events run before anything is measured.
  QApplication::processEvents();
  const double row = QFontMetrics(k.font()).height() * 1.35;
  // Five articles and no scroll bar: the title box and five rows. The comparison with 40 follows
  // the rule that an unforced height never goes below the current one.
  const int expected = static_cast<int>(std::lround(k.tba().height() + 5 * row));
  EXPECT_EQ(k.height(), std::max(expected, 40));
  // Forced: two more rows.
  k.setheight(true);
  EXPECT_EQ(k.height(), static_cast<int>(std::lround(k.tba().height() + 7 * row)));
  // userfont: the column's width was written and read back unchanged.
  auto widths = older_loadconfig(session, dir().string(), "wu_log", "frmgk", {"art.denu"});
  ASSERT_TRUE(widths);
  EXPECT_EQ((*widths)[0], std::optional<int>(k.grd1().columnWidth(0)));
  // 140 is the width fillarray asked for, so applying the font between the save and the load
  // didn't change it.
  EXPECT_EQ(k.grd1().columnWidth(0), 140);
}

TEST_F(OlderForm, FullheightLeavesTheHeightAndNoLayoutIsWrittenWithoutUserfont) {
  Frmgk& k = make(true, false);
  ASSERT_TRUE(ui::test::show_active(k));
  QApplication::processEvents();
  // With fullheight the set-up skips setheight, so the height from make() stays.
  EXPECT_EQ(k.height(), 40);
  EXPECT_FALSE(std::filesystem::exists(dir() / "grdconfig.dbf"));
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

// csession: the lookup's table in a data session of its own, opened from the data folder and
// put on the row the host's kbri found; the host's kbre reads the row the user picked there.
class OlderPrivateSession : public tst::TempDirTest {
 protected:
  // Builds both sides of a lookup: a host form with a text box, whose kbri moves the program's
  // table, and the lookup form with a private session over the same folder. The host is shown at
  // the end; the lookup form waits for the box to open it.
  void SetUp() override {
    ui::test::app();
    test::make_articles(file("art.dbf"), 50);
    auto a = session.use(file("art.dbf"));
    ASSERT_TRUE(a) << a.error().message;
    area = *a;
    rt::cdx::TagSpec tag;
    tag.expression = "denu";
    tag.tag = "denu";
    ASSERT_TRUE(area->index_on(tag));
    // Takes the order off again, so an order seen later on the program's table comes from kbri.
    ASSERT_TRUE(area->set_order(""));
    folders.set(data::FolderRole::dpath, dir().string());
    env.messages = &msgs;
    env.user_level = 2;
    // Leaves order, filter and record changed on the program's table on purpose: only the record
    // may reach the private one. A text that isn't found falls back to the first row.
    hosts.add("hostm", "kbri", [this](HostCall& c) {
      (void)session.select("art");
      (void)area->set_order("denu");
      (void)area->set_filter("id > 10");
      auto found = area->seek(rt::Value::character(c.value.text()));
      if (!found || !*found) (void)area->go_top();
      return true;
    });
    // The close calls kbre on the form's own hostproc, which this fixture leaves at its default,
    // so the handler is registered under another module than the box's "hostm".
    hosts.add("comtranz", "kbre", [this](HostCall& c) {
      // Reads through the calling form's session, the way a host has to, since the picked row is
      // current there and not in the program's session.
      rt::Session& from = c.form->session();
      auto id = from.current()->value("id");
      kbre.push_back(from.alias() + " " + (id ? id->number().to_string() : "?"));
      return true;
    });
    set = std::make_unique<ui::Frms>(env);
    host = &set->add(std::make_unique<ui::Frm>(env));
    host->set_kind(ui::Frm::Kind::Modeless);
    host->resize(400, 200);
    box = new Tbk(host);
    box->setObjectName("txtdenu");
    // Has to equal the name given to the form below, by which the box finds it.
    box->kform = "frmk";
    box->hostproc = "hostm";
    box->setGeometry(10, 10, 150, 24);
    // The folders and the user name select the constructor that makes the private session.
    auto f = std::make_unique<Frmgk>(env, session, hosts, "frmk", folders, "ana");
    f->query().set_folder(dir());
    f->grsource = "art";
    f->fillarray("", "denu", "Denumire", 140);
    f->keres_ = 2;
    f->resize(300, 250);
    form = &set->add(std::move(f));
    ASSERT_TRUE(ui::test::show_active(*host));
  }
  void TearDown() override { set.reset(); }

  rt::Session session;
  rt::WorkArea* area = nullptr;
  data::FolderRoles folders;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
  std::vector<std::string> kbre;
  // Declared after the session, folders, messages and hosts: members are destroyed in reverse
  // order, so the forms would go before these in any case.
  std::unique_ptr<ui::Frms> set;
  ui::Frm* host = nullptr;
  Tbk* box = nullptr;
  Frmgk* form = nullptr;
};

TEST_F(OlderPrivateSession, TheLookupMovesInItsOwnSessionAndHandsThatRowBack) {
  ASSERT_TRUE(form->csession());
  // Article 30 has an id above 10, so kbri's filter lets the seek find it.
  box->setText(QString::fromStdString(test::article_name(30)));
  box->right_click();
  ASSERT_TRUE(form->isVisible());
  ASSERT_TRUE(ui::test::show_active(*form));
  rt::WorkArea* mine = form->session().area("art");
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(mine, area);
  // Order and filter are those of a freshly opened table, although kbri has just set both on the
  // program's one.
  EXPECT_EQ(mine->order(), "");
  EXPECT_EQ(mine->filter(), "");
  EXPECT_EQ(mine->recno(), 30);
  // The user moves down a row: only the private table moves.
  form->grd1().setFocus();
  QTest::keyClick(&form->grd1(), Qt::Key_Down);
  EXPECT_EQ(mine->recno(), 31);
  // The program's table stays on the record kbri found, which shows that the key moved only the
  // private one.
  EXPECT_EQ(area->recno(), 30);
  QTest::keyClick(&form->grd1(), Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  // Escape closes the form; cmdclose selects the private table first, so the handler records its
  // alias and the row moved to.
  EXPECT_EQ(kbre, std::vector<std::string>{"ART 31"});
}

// kbri still runs on "art", but opentables finds no "nosuch" in the data folder, reports it and
// leaves the private session without that table. cmdclose then has no area to take a row from and
// skips kbre.
TEST_F(OlderPrivateSession, ATableTheDataFolderLacksIsToldAndNothingIsHandedBack) {
  form->grsource = "nosuch";
  box->right_click();
  EXPECT_FALSE(msgs.texts("ww").empty());
  EXPECT_EQ(form->session().area("nosuch"), nullptr);
  // The test doesn't depend on whether the form shows after the failed open; if it does, closing
  // it must not call kbre either.
  if (form->isVisible()) QTest::keyClick(&form->grd1(), Qt::Key_Escape);
  EXPECT_TRUE(kbre.empty());
}

}  // namespace
}  // namespace grid
