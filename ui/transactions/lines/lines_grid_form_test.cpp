// makefrmgtr and relefrmgtr on a document-entry window: the grid added under its name, the
// date the server's lines start from, the currency and external-receipt pages, the hidden
// build before the window has started, and the removal.
#include "ui/transactions/lines/lines_grid_form.h"

#include <gtest/gtest.h>

#include "transactions/engine/test_entry_firm.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class LinesGridFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    ASSERT_NO_FATAL_FAILURE(firm.make());
    env.messages = &firm.messages;
    env.user_level = 1;
    columns.fillarray({"fisdoc", "data", "Data", 88, false, {}, {}}, "", "");
    columns.fillarray({"", "nrdo", "NrDoc", 65, false, {}, {}}, "", "");
    columns.fillarray({"", "cant", "Cantitate", 70, false, {}, {}}, "", "");
    owner = std::make_unique<QWidget>();
    window_ = owner.get();
    window_->resize(800, 600);
  }
  // Builds the request for one grid. The hooks capture the fixture, so `latest` is read when
  // makefrmgtr asks for it and must be set before that call.
  MakeFrmgtr make(const char* kind, bool issqs, bool mag1) {
    MakeFrmgtr m;
    m.columns = &columns;
    m.settings.kind = kind;
    m.settings.issqs = issqs;  // no server services: the statement runs locally
    m.settings.mag1 = mag1;
    m.today = *rt::Date::from_dtos("20270105");
    m.latest = [this](std::string_view k) {
      asked.emplace_back(k);
      return latest;
    };
    m.init_page = [this](int page) { pages.push_back(page); };
    m.settings.query_folder = firm.dir.path();
    return m;
  }
  std::string date(const char* dtos) {
    return rt::Date::from_dtos(dtos)->dtoc(firm.session.settings());
  }
  Frmgt* child(const std::string& name) {
    // Looks at direct children only, the same reach relefrmgtr has when it searches for the grid
    // by name.
    return window_->findChild<Frmgt*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
  }

  trans::test::EntryFirm firm;
  FormEnv env;
  grid::HostRegistry hosts;
  grid::ColumnArray columns;
  std::unique_ptr<QWidget> owner;
  QWidget* window_ = nullptr;
  std::optional<rt::Date> latest;
  std::vector<std::string> asked;
  std::vector<int> pages;
};

TEST_F(LinesGridFormTest, TheGridOfTheKindJoinsTheWindowHiddenUntilTheWindowHasStarted) {
  LinesGridHost host;
  host.window = window_;
  // Picking is on but the back end is local, so the date is not computed and stays empty, which
  // the button shows as "~".
  Frmgt* g = makefrmgtr(host, env, firm.session, hosts, make("va", false, true));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(host.frmgtr, "frmgtrva");
  EXPECT_EQ(child("frmgtrva"), g);
  EXPECT_FALSE(g->isVisible());
  EXPECT_TRUE(asked.empty()) << "the latest date is asked of the server only";
  EXPECT_EQ(g->button("CmdConfig")->statusTip().toStdString(), "~");

  // The removal moves the date on `mag1` alone, without looking at the back end, so even this
  // local grid leaves today's date behind.
  relefrmgtr(host, true, *rt::Date::from_dtos("20270105"), firm.session.settings());
  EXPECT_EQ(child("frmgtrva"), nullptr);
  EXPECT_EQ(host.frmgt_dat1, date("20270105"));

  host.booted = true;
  // Neither flag is set, so this build takes the date over from the removal above and shows it on
  // its button.
  g = makefrmgtr(host, env, firm.session, hosts, make("re", false, false));
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->isVisible());
  EXPECT_EQ(g->button("CmdConfig")->statusTip().toStdString(), ">" + date("20270105"));
}

TEST_F(LinesGridFormTest, OnTheServerWithPickingTheLinesStartThreeDaysBeforeTheLatestDocument) {
  const struct {
    std::optional<const char*> latest;
    bool mag1, hide;
    const char* dat1;  // empty: left as it was
  } cases[] = {
      {"20270103", true, false, "20261231"},  // the latest document before today
      {"20270110", true, false, "20270102"},  // a later one: today counts
      {std::nullopt, true, false, "20270102"},
      {"20270103", false, false, ""},
      {"20270103", true, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latest.value_or("none"));
    latest = c.latest ? rt::Date::from_dtos(*c.latest) : std::nullopt;
    LinesGridHost host;
    host.window = window_;
    host.booted = true;
    host.frmgt_hide = c.hide;
    // No date at all, so a case that should leave the text alone fails as soon as anything
    // computes one.
    host.frmgt_dat1 = "kept";
    Frmgt* g = makefrmgtr(host, env, firm.session, hosts, make("va", true, c.mag1));
    ASSERT_NE(g, nullptr);
    const std::string want = *c.dat1 ? date(c.dat1) : "kept";
    EXPECT_EQ(host.frmgt_dat1, want);
    EXPECT_EQ(g->settings().frmgt_dat1, want);
    EXPECT_EQ(g->button("CmdConfig")->statusTip().toStdString(), ">" + want);
    relefrmgtr(host, c.mag1, *rt::Date::from_dtos("20270105"), firm.session.settings());
    // After the removal the date is today's under the same two conditions, `mag1` on and not
    // hidden; otherwise what the build left still stands.
    EXPECT_EQ(host.frmgt_dat1, c.mag1 && !c.hide ? date("20270105") : want);
    EXPECT_EQ(child("frmgtrva"), nullptr);
  }
}

TEST_F(LinesGridFormTest, TheCurrencyAndExternalReceiptPagesAreReadiedOnTheServerOnly) {
  // The last case repeats fc with the local back end, which shows that the kind alone does not ask
  // for a page.
  const struct {
    const char* kind;
    bool issqs;
    std::vector<int> pages;
  } cases[] = {{"fc", true, {3}}, {"rx", true, {5}}, {"va", true, {}}, {"fc", false, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // The fixture lives through all the cases, so the pages of the case before must go first.
    pages.clear();
    LinesGridHost host;
    host.window = window_;
    ASSERT_NE(makefrmgtr(host, env, firm.session, hosts, make(c.kind, c.issqs, false)), nullptr);
    EXPECT_EQ(pages, c.pages);
    // Takes the grid away so that the second fc case does not meet a child of the same name.
    relefrmgtr(host, false, *rt::Date::from_dtos("20270105"), firm.session.settings());
  }
}

}  // namespace
}  // namespace ui
