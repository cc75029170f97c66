/*
 * Runs CoutDet on both of its paths over a real set of tables, with a window that logs calls
 * instead of drawing. fresh() gives each loop turn a new firm and window() assembles one host over
 * it. module answers only after its window has closed, so a test acts on the procedure path
 * through while_shown, which activate calls; do_ leaves the window open, and the class path can
 * also be driven afterwards. The docked tests at the end go through dout->run instead, where dout
 * creates the window itself.
 */
#include "flows/autoissue/cout_det_life.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "flows/autoissue/test_cout_det_life_firm.h"
#include "lib/values/text_helpers.h"

namespace flows {
namespace {

using test::dec;

// "cant" of every lot of line `hostrn`, in record order.
std::vector<std::string> line_split(rt::Session& s, int hostrn = 1) {
  // Deleted lots are left out but zero quantities are kept, so the result shows lots that got
  // nothing, as in {"0", "50"}. The walk moves cout's record pointer and leaves it on the last
  // record.
  std::vector<std::string> out;
  rt::WorkArea& c = *s.area("cout");
  for (int32_t r = 1; r <= static_cast<int32_t>(c.reccount()); ++r) {
    EXPECT_TRUE(c.go(r));
    if (!c.deleted() && c.value("hostrn")->number() == rt::Decimal(hostrn))
      out.push_back(c.value("cant")->number().to_string(0));
  }
  return out;
}

const char* path_name(CoutDetPath p) {
  return p == CoutDetPath::object ? "class path" : "procedure path";
}

// One firm, and the detail window of either path over it.
class CoutDetLifeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(fresh()); }
  void TearDown() override { no_waits(); }
  // Nothing the window did stopped on a message.
  void no_waits() {
    if (!firm) return;
    for (const std::string& t : f().messages.texts("ww"))
      EXPECT_EQ(t.find(lib::kPressAKey), std::string::npos) << t;
  }
  // A new firm, and nothing of the last one's window.
  void fresh() {
    // The old firm's messages are examined before it is dropped. What follows is released from
    // user to used: the lots before dout and cout that they refer to, and those before the
    // allocator and the stock.
    no_waits();
    window_.reset();
    lots.reset();
    dout.reset();
    cout.reset();
    allocator.reset();
    stock.reset();
    settings = {};
    mkcout = false;
    page = {};
    firm = std::make_unique<test::CoutDetFirm>();
    ASSERT_NO_FATAL_FAILURE(f().make());
    ASSERT_NO_FATAL_FAILURE(f().two_articles());
    stock = std::make_unique<LocalStock>(f().session, "stoc", "lpk", "fmdc");
    userdir = f().dp + "users/ion/";
    std::filesystem::create_directories(userdir);
  }
  test::CoutDetFirm& f() { return *firm; }

  // The window of `path`; the class path's lots are built first (as dout's are while lines
  // are typed) unless `prebuilt` is false.
  std::unique_ptr<CoutDet> window(CoutDetPath path, bool prebuilt = true) {
    // The CoutDet returned keeps plain pointers to window_, page and lots, so it must be gone
    // before the next call of window or fresh; the loops end its scope first.
    window_ = std::make_unique<test::LogWindow>(path == CoutDetPath::procedure);
    CoutDetServices s{f().env(path)};
    s.env.ft = "cc";
    s.env.fd = "CC";
    s.window = window_.get();
    s.page = &page;
    s.doc = {"FA", dec("123"), "CLIENT SRL", "cc", "CC", dec("45")};
    s.userdir = userdir;
    s.user = "ion";
    s.lppalet = true;
    s.cout_add_off = [this] { ++cout_add_off; };
    s.clear_traps = [this] { traps.push_back("clear"); };
    s.restore_traps = [this] { traps.push_back("restore"); };
    if (path == CoutDetPath::object) {
      dout.emplace(f().dout_services(*stock));
      // Lines a test adds after this point are unknown to the lots, as for a line typed later. The
      // procedure path ignores prebuilt: mkcout starts false there and module builds.
      if (prebuilt) {
        EXPECT_TRUE(dout->mk_cout(true));
      }
      lots = std::make_unique<DoutLots>(*dout);
    } else {
      // The allocator and ProcedureLots are given the same settings member, the one reaction
      // writes into.
      allocator.emplace(settings, true);
      cout.emplace(f().services(*stock, &*allocator));
      lots = std::make_unique<ProcedureLots>(*cout, settings, mkcout);
    }
    s.lots = lots.get();
    return std::make_unique<CoutDet>(std::move(s));
  }
  test::LogWindow& w() { return *window_; }
  AllocationSettings& dout_settings() { return lots->settings(); }

  std::unique_ptr<test::CoutDetFirm> firm;
  std::unique_ptr<LocalStock> stock;
  std::string userdir;
  test::LogPage page;
  std::optional<Dout> dout;
  AllocationSettings settings;
  std::optional<PhaseAllocator> allocator;
  std::optional<Cout> cout;
  bool mkcout = false;
  std::unique_ptr<CoutDetLots> lots;
  std::unique_ptr<test::LogWindow> window_;
  int cout_add_off = 0;
  std::vector<std::string> traps;
};

// Both paths must count one deleted line, whichever step removes it: nrdeleted adds the build's
// deletions to the environment's, and do_ adds those from split_new_lines.
TEST_F(CoutDetLifeTest, ALineWithoutStockIsDeletedOnOpeningAndMarksTheWindowAtOnce) {
  for (CoutDetPath path : {CoutDetPath::procedure, CoutDetPath::object}) {
    SCOPED_TRACE(path_name(path));
    ASSERT_NO_FATAL_FAILURE(fresh());
    f().line(10, "6");
    // Procedure path: in traut before the build; class path: typed after the lots were built
    // (article 20 has stock and gets its lots, article 30 has none).
    if (path == CoutDetPath::procedure) {
      f().line(20, "2");
      f().line(30, "1");
    }
    auto cd = window(path);
    if (path == CoutDetPath::object) {
      f().line(20, "2");
      f().line(30, "1");
    }
    std::string title_shown;
    // Caught while the window is up, because the mark has to be there before any edit or close.
    w().while_shown = [&] { title_shown = w().title; };
    if (path == CoutDetPath::object) {
      ASSERT_TRUE(cd->do_("cshow"));
    } else {
      ASSERT_TRUE(cd->module("show"));
    }
    EXPECT_EQ(cd->nrdeleted(), 1);
    EXPECT_EQ(title_shown, "[FA123] CLIENT SRL (Iesire automata) (*)");
    EXPECT_TRUE(cd->modified());
    EXPECT_EQ(f().quantities().size(), 2u);
    EXPECT_EQ(line_split(f().session, 2), (std::vector<std::string>{"2"}));
    if (path == CoutDetPath::procedure) {
      // The lines page takes the mark when the window closes.
      EXPECT_TRUE(page.modified_);
      EXPECT_EQ(page.title_, "Iesire automata (*)");
    }
  }
}

TEST_F(CoutDetLifeTest, AMissingSettingsFileLeavesTheDesignValuesAndGivesThemToDout) {
  for (CoutDetPath path : {CoutDetPath::procedure, CoutDetPath::object}) {
    SCOPED_TRACE(path_name(path));
    ASSERT_NO_FATAL_FAILURE(fresh());
    f().line(10, "6");
    auto cd = window(path);
    // The opposite of the defaults in all four places, so a setting that was not handed over would
    // show.
    dout_settings() = {true, false, false, false};
    std::array<bool, 4> seen{};
    w().while_shown = [&] {
      for (int i = 0; i < 4; ++i) seen[static_cast<size_t>(i)] = cd->phase_setting(i);
    };
    ASSERT_TRUE(path == CoutDetPath::object ? cd->do_("cshow") : cd->module("show"));
    EXPECT_FALSE(cd->settings_loaded());
    EXPECT_EQ(seen, (std::array<bool, 4>{false, true, true, true}));
    const AllocationSettings& d = dout_settings();
    EXPECT_EQ((std::array<bool, 4>{d.stnofaza0, d.stnofaza1, d.faza2_lnivel, d.tpalet_hnivel}),
              (std::array<bool, 4>{false, true, true, true}));
    // The optionals would differ for a caption that was never set at all, not just for a wrong
    // one.
    EXPECT_EQ(w().captions, (std::array<std::optional<bool>, 4>{false, true, true, true}));
    EXPECT_TRUE(w().phase_boxes);
  }
}

TEST_F(CoutDetLifeTest, SavedSettingsAreReadBackFromTheUsersFolder) {
  struct Case {
    CoutDetPath path;
    const char* file;
  };
  for (const Case& c :
       {Case{CoutDetPath::object, "cdet.xml"}, Case{CoutDetPath::procedure, "cout_detccCC.xml"}}) {
    SCOPED_TRACE(path_name(c.path));
    ASSERT_NO_FATAL_FAILURE(fresh());
    f().line(10, "6");
    {
      // This first window ends with the block; window() below then replaces the host it pointed
      // to.
      auto cd = window(c.path);
      // Saving needs the settings that init creates, but neither an open environment nor a shown
      // window.
      cd->init();
      // Differs from the defaults false, true, true, true in the first three places, so reading
      // back defaults would be noticed.
      const std::array<bool, 4> chosen{true, false, false, true};
      for (int i = 0; i < 4; ++i) cd->assign_phase_setting(i, chosen[static_cast<size_t>(i)]);
      f().messages.clear();
      ASSERT_TRUE(cd->save_phase_settings());
      EXPECT_EQ(cd->settings_file(), userdir + c.file);
      ASSERT_FALSE(f().messages.shown().empty());
      EXPECT_NE(f().messages.shown().back().text.find("Configurarile s-au salvat in"),
                std::string::npos);
      EXPECT_NE(f().messages.shown().back().text.find(userdir + c.file), std::string::npos);
    }
    auto cd = window(c.path);
    ASSERT_TRUE(c.path == CoutDetPath::object ? cd->do_("cshow") : cd->module("show"));
    EXPECT_TRUE(cd->settings_loaded());
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(cd->phase_setting(i), i == 0 || i == 3) << kPhaseSettings[static_cast<size_t>(i)];
    EXPECT_TRUE(dout_settings().stnofaza0);
    EXPECT_FALSE(dout_settings().stnofaza1);
  }
}

TEST_F(CoutDetLifeTest, APhaseSettingChangedWhileShownClosesOrEndsTheManualLotMode) {
  struct Case {
    CoutDetPath path;
    int option;
    int releases;       // procedure path: the window closed
    int cout_add_offs;  // class path: the manual lot mode switched off
  };
  const Case cases[] = {
      {CoutDetPath::procedure, 3, 1, 0},
      {CoutDetPath::procedure, 2, 0, 0},  // only tpalet_hnivel closes it there
      {CoutDetPath::object, 3, 0, 1},
      {CoutDetPath::object, 2, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} option {}", path_name(c.path), c.option));
    ASSERT_NO_FATAL_FAILURE(fresh());
    cout_add_off = 0;
    f().line(10, "6");
    auto cd = window(c.path);
    // From the default true to false is a real change, so reaction gets past its first test.
    w().while_shown = [&] { cd->assign_phase_setting(c.option, false); };
    ASSERT_TRUE(c.path == CoutDetPath::object ? cd->do_("cshow") : cd->module("show"));
    // The same value again: before equals value, so the count must stay at the one from
    // while_shown.
    if (c.path == CoutDetPath::object) cd->assign_phase_setting(c.option, false);
    EXPECT_EQ(std::count(w().log.begin(), w().log.end(), "release"), c.releases);
    EXPECT_EQ(cout_add_off, c.cout_add_offs);
    // Not visible: a change does nothing more.
    w().shown = false;
    // A real change, false to true, which reaction stops at because the window is not visible.
    cd->assign_phase_setting(c.option, true);
    EXPECT_EQ(cout_add_off, c.cout_add_offs);
  }
}

TEST_F(CoutDetLifeTest, ClosingAModifiedWindowWritesTheLotsSharesWithTheForcedQuantities) {
  for (CoutDetPath path : {CoutDetPath::procedure, CoutDetPath::object}) {
    SCOPED_TRACE(path_name(path));
    ASSERT_NO_FATAL_FAILURE(fresh());
    f().line(10, "6");
    f().line(20, "2");
    auto cd = window(path);
    // The user forces 4 pieces from L1 of line 1; the allocation has 2 left for it, and gave
    // only 1 of them so far.
    auto edit = [&] {
      rt::WorkArea& c = *f().session.area("cout");
      for (int32_t r = 1; r <= static_cast<int32_t>(c.reccount()); ++r) {
        ASSERT_TRUE(c.go(r));
        if (c.value("hostrn")->number() != rt::Decimal(1)) continue;
        const bool l1 = lib::trimmed(c.value("lot")->text()) == "L1";
        ASSERT_TRUE(c.replace({{"forced", rt::Value::logical(l1)},
                               {"cant", rt::Value::numeric(l1 ? 4 : 1)},
                               {"tcant", rt::Value::numeric(2)}}));
      }
      // Without the mark destroy would only look for deleted lines and write nothing.
      cd->set_modified(true);
    };
    if (path == CoutDetPath::object) {
      ASSERT_TRUE(cd->do_("cshow"));
      edit();
      cd->destroy();
    } else {
      // module destroys the window before it returns, so the edit has to happen inside.
      w().while_shown = edit;
      ASSERT_TRUE(cd->module("show"));
    }
    EXPECT_EQ(f().quantities(),
              (std::vector<std::string>{"6.000 [     6.000]", "2.000 [     2.000]"}));
  }
}

TEST_F(CoutDetLifeTest, AnUnmodifiedWindowBecomesModifiedWhenALineWasDeleted) {
  f().line(10, "6");
  f().line(20, "2");
  auto cd = window(CoutDetPath::procedure);
  w().while_shown = [&] {
    EXPECT_FALSE(cd->modified());
    rt::WorkArea& t = *f().session.area("traut");
    // The delete goes straight to traut and tells the window nothing; destroy has to find it by
    // its own scan.
    ASSERT_TRUE(t.go(2));
    ASSERT_TRUE(t.delete_records());
  };
  ASSERT_TRUE(cd->module("show"));
  EXPECT_TRUE(cd->modified());
  EXPECT_TRUE(page.modified_);
  // The quantities are those of the lines, not written back.
  EXPECT_EQ(f().quantities(), (std::vector<std::string>{"6.000 [     6.000]"}));
}

TEST_F(CoutDetLifeTest, TheWindowOpensExpandedOrCollapsed) {
  struct Case {
    CoutDetPath path;
    bool modified;
    bool collapsed;
  };
  const Case cases[] = {
      {CoutDetPath::procedure, false, true},
      {CoutDetPath::procedure, true, false},
      {CoutDetPath::object, false, false},
      {CoutDetPath::object, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} modified {}", path_name(c.path), c.modified));
    ASSERT_NO_FATAL_FAILURE(fresh());
    // init copies the page's flag, so this decides whether readwh queues the collapse. The class
    // path never queues it.
    page.modified_ = c.modified;
    f().line(10, "6");
    auto cd = window(c.path);
    ASSERT_TRUE(c.path == CoutDetPath::object ? cd->do_("cshow") : cd->module("show"));
    const auto& log = w().log;
    EXPECT_NE(std::find(log.begin(), log.end(), "expand_all true"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "collapse_queued") != log.end(), c.collapsed);
  }
}

TEST_F(CoutDetLifeTest, TheTimerStaysOffUntilTheClassPathsRightClick) {
  for (CoutDetPath path : {CoutDetPath::procedure, CoutDetPath::object}) {
    SCOPED_TRACE(path_name(path));
    ASSERT_NO_FATAL_FAILURE(fresh());
    f().line(10, "6");
    auto cd = window(path);
    int interval = -1, after_click = -1, ticks = 0;
    auto play = [&] {
      interval = cd->timer_interval();
      cd->refresh_right_click();
      after_click = cd->timer_interval();
      // A full refresh renumbers once, so the difference counts refreshes. The base is taken here
      // because the class path has already refreshed on opening.
      const int before = w().renumbered;
      cd->timer_tick();
      ticks = w().renumbered - before;
    };
    if (path == CoutDetPath::object) {
      ASSERT_TRUE(cd->do_("cshow"));
      play();
    } else {
      w().while_shown = play;
      ASSERT_TRUE(cd->module("show"));
    }
    EXPECT_EQ(interval, 0);
    // refresh_right_click clears norefresh on the class path alone, so elsewhere the interval
    // stays 0 and the tick does nothing.
    EXPECT_EQ(after_click, path == CoutDetPath::object ? kAutoRefreshMs : 0);
    EXPECT_EQ(ticks, path == CoutDetPath::object ? 1 : 0);
  }
}

TEST_F(CoutDetLifeTest, AfterACloseNoAliasOrRelationOfTheEnvironmentIsLeft) {
  for (CoutDetPath path : {CoutDetPath::procedure, CoutDetPath::object}) {
    SCOPED_TRACE(path_name(path));
    ASSERT_NO_FATAL_FAILURE(fresh());
    f().line(10, "6");
    auto cd = window(path);
    std::vector<std::string> while_open;
    w().while_shown = [&] { while_open = f().leftovers(); };
    ASSERT_TRUE(path == CoutDetPath::object ? cd->do_("cshow") : cd->module("show"));
    // Shows that leftovers does see the aliases while they are open; otherwise the empty answer
    // below would prove nothing.
    EXPECT_FALSE(while_open.empty());
    if (path == CoutDetPath::object) {
      // The manual lot mode switched off.
      cd->env().close();
      cd->destroy();
    }
    EXPECT_TRUE(f().leftovers().empty()) << ::testing::PrintToString(f().leftovers());
  }
}

TEST_F(CoutDetLifeTest, CheckTotalsTheHiddenWindowAndAnswersItsConfirmation) {
  for (bool detok : {true, false}) {
    ASSERT_NO_FATAL_FAILURE(fresh());
    // fresh does not clear the trap record, and the second turn would otherwise see four entries.
    traps.clear();
    f().line(10, "6");
    auto cd = window(CoutDetPath::procedure);
    w().detok_answer = detok;
    EXPECT_EQ(cd->module("check"), detok);
    // The check loads and creates the window but never shows it; with no readwh and no refresh,
    // the one total comes from module itself.
    EXPECT_EQ(std::count(w().log.begin(), w().log.end(), "activate"), 0);
    EXPECT_EQ(w().totals, 1);
    EXPECT_EQ(traps, (std::vector<std::string>{"clear", "restore"}));
    EXPECT_TRUE(f().leftovers().empty());
  }
}

// Lots that cannot be built (another station holds the automatic-issue mark).
class RefusedLots : public CoutDetLots {
 public:
  bool built() const override { return false; }
  bool build() override { return false; }
  rt::Status rfrcout() override { return rt::Status::ok(); }
  rt::Status replc() override { return rt::Status::ok(); }
  rt::Result<int> safepack(const std::string&) override { return 0; }
  AllocationSettings& settings() override { return s; }
  AllocationSettings s;
};

TEST_F(CoutDetLifeTest, LotsThatCannotBeBuiltOpenNothing) {
  for (CoutDetPath path : {CoutDetPath::procedure, CoutDetPath::object}) {
    SCOPED_TRACE(path_name(path));
    ASSERT_NO_FATAL_FAILURE(fresh());
    traps.clear();
    f().line(10, "6");
    // This call is wanted for the log window behind w(); the CoutDet under test is d, built over
    // the refusing lots.
    auto cd = window(path, false);
    RefusedLots refused;
    CoutDetServices s{f().env(path)};
    s.window = &w();
    s.lots = &refused;
    s.clear_traps = [this] { traps.push_back("clear"); };
    s.restore_traps = [this] { traps.push_back("restore"); };
    CoutDet d(std::move(s));
    EXPECT_FALSE(path == CoutDetPath::object ? d.do_("cshow") : d.module("show"));
    EXPECT_TRUE(w().log.empty());
    EXPECT_TRUE(f().leftovers().empty());
    if (path == CoutDetPath::procedure) {
      // The early return still passes through module's restoring object.
      EXPECT_EQ(traps, (std::vector<std::string>{"clear", "restore"}));
    }
  }
}

TEST_F(CoutDetLifeTest, WithoutTheLotsTableTheClassPathOpensNothing) {
  f().line(10, "6");
  auto cd = window(CoutDetPath::object);
  // dout still counts its lots as built, so build_lots passes and the check for an open cout is
  // what answers false.
  ASSERT_TRUE(f().session.close("cout"));
  EXPECT_FALSE(cd->do_("cshow"));
  EXPECT_TRUE(w().log.empty());
}

}  // namespace
}  // namespace flows

namespace flows {
namespace {

TEST_F(CoutDetLifeTest, ChangingStnofaza1OnTheClassPathSplitsAgain) {
  // Article 40: pallets of 100 in boxes of 10; a small lot (30) before a large one (85).
  f().article(40, "100", "10");
  f().place("  ", 2, "A1301");
  f().place("  ", 3, "A1302");
  f().stock({40, "  ", 2, "2", "30", "P1", "20240101"});
  f().stock({40, "  ", 3, "2", "85", "P2", "20240102"});
  // 50 pieces can come whole from the 85, or 30 from the small lot and 20 from the large one;
  // which it is depends on stnofaza1.
  f().line(40, "50");
  auto cd = window(CoutDetPath::object);
  ASSERT_TRUE(cd->do_("cshow"));
  // Phase 1 passes the small lot over.
  EXPECT_EQ(line_split(f().session), (std::vector<std::string>{"0", "50"}));
  f().messages.clear();
  // An option below 2 leads to dorefresh, which allocates again with the new value: the small lot
  // gives all 30, the next the missing 20.
  cd->assign_phase_setting(1, false);
  EXPECT_FALSE(dout->settings().stnofaza1);
  EXPECT_EQ(line_split(f().session), (std::vector<std::string>{"30", "20"}));
  // Quietly, and the window redrawn around the same position.
  EXPECT_EQ(f().messages.texts("ww"), (std::vector<std::string>{"Actualizare", "Totalizare stoc"}));
  // The manual lot mode goes on; only options 2 and 3 end it.
  EXPECT_EQ(cout_add_off, 0);
}

// The stock row of article `artnr` and lot `lot` set to `stoc`.
void set_stock(rt::Session& s, int artnr, const char* lot, const char* stoc) {
  // Changes the table behind the window's back, as another station would; the lots and totals stay
  // as they were until a refresh.
  rt::WorkArea& w = *s.area("stoc");
  for (int32_t r = 1; r <= static_cast<int32_t>(w.reccount()); ++r) {
    ASSERT_TRUE(w.go(r));
    if (w.value("artnr")->number() == rt::Decimal(artnr) &&
        lib::trimmed(w.value("lot")->text()) == lot) {
      ASSERT_TRUE(w.replace({{"stoc", rt::Value::numeric(dec(stoc))}}));
    }
  }
}

TEST_F(CoutDetLifeTest, AFullRefreshReadsTheCurrentStockAndKeepsThePosition) {
  for (CoutDetPath path : {CoutDetPath::procedure, CoutDetPath::object}) {
    SCOPED_TRACE(path_name(path));
    ASSERT_NO_FATAL_FAILURE(fresh());
    f().line(10, "6");
    auto cd = window(path);
    std::vector<std::string> requeried;
    std::vector<std::string> log;
    std::string tstoc, order;
    auto play = [&] {
      // Another station took 4 pieces of L2 and all of L1.
      set_stock(f().session, 10, "L2", "3");
      set_stock(f().session, 10, "L1", "0");
      w().log.clear();
      cd->dorefresh(false);
      log = w().log;
      rt::WorkArea& ts = *f().session.area("tstoc");
      EXPECT_TRUE(ts.go(1));
      // Copied out here, since the procedure path closes its aliases before module returns.
      tstoc = ts.value("stoc")->number().to_string(3);
      order = f().session.area("cout1")->order();
    };
    if (path == CoutDetPath::object) {
      ASSERT_TRUE(cd->do_("cshow"));
      play();
    } else {
      w().while_shown = play;
      ASSERT_TRUE(cd->module("show"));
    }
    EXPECT_EQ(tstoc, "3.000");
    EXPECT_EQ(order, "K1OPERAT");
    const bool block = path == CoutDetPath::procedure;
    // The class path freezes after saving the position and thaws once it is restored. Renumbering,
    // totalling and redrawing run too but leave no entry in this log.
    std::vector<std::string> expected = {fmt::format("poz_save {}", block)};
    if (!block) expected.push_back("freeze true");
    expected.push_back(fmt::format("poz_go {}", block));
    if (!block) expected.push_back("freeze false");
    expected.push_back("focus");
    EXPECT_EQ(log, expected);
    // L1 left the line; what L2 has left is all it gets (the rest short on it).
    EXPECT_EQ(line_split(f().session), (std::vector<std::string>{"6"}));
  }
}

TEST_F(CoutDetLifeTest, OnTheServerAFullRefreshRequeriesTheArticleStockAndPlaceViews) {
  f().line(10, "6");
  auto cd = window(CoutDetPath::procedure);  // the window and the lots
  std::vector<std::string> requeried;
  // Local tables stand in for the views.
  CoutDetServices s{f().env(CoutDetPath::procedure)};
  s.window = &w();
  // d borrows the lots made by the first call; the first CoutDet is never opened.
  s.lots = lots.get();
  s.rqry = [&](const std::string& a) { requeried.push_back(a); };
  CoutDet d(std::move(s));
  w().while_shown = [&] { d.dorefresh(true); };
  ASSERT_TRUE(d.module("show"));
  // One round of three: on the procedure path readwh does not refresh, so the only queries come
  // from the call in while_shown.
  EXPECT_EQ(requeried, (std::vector<std::string>{"fmdc", "stoc", "lpk"}));
  EXPECT_EQ(std::count(w().log.begin(), w().log.end(), "focus"), 1);  // readwh's only
}

TEST_F(CoutDetLifeTest, ALightRefreshDetachesTheLotsWithoutStockOnTheClassPathOnly) {
  for (CoutDetPath path : {CoutDetPath::procedure, CoutDetPath::object}) {
    SCOPED_TRACE(path_name(path));
    ASSERT_NO_FATAL_FAILURE(fresh());
    f().line(10, "6");
    auto cd = window(path);
    std::vector<std::string> hosts;
    auto play = [&] {
      // Only the table changes; light_refresh does not read stock for a new split, and it is
      // safepack that reacts on the class path.
      set_stock(f().session, 10, "L1", "0");
      const int before = w().renumbered;
      cd->light_refresh();
      EXPECT_EQ(w().renumbered, before + 1);
      rt::WorkArea& c = *f().session.area("cout");
      for (int32_t r = 1; r <= static_cast<int32_t>(c.reccount()); ++r) {
        EXPECT_TRUE(c.go(r));
        hosts.push_back(c.value("hostrn")->number().to_string());
      }
    };
    if (path == CoutDetPath::object) {
      ASSERT_TRUE(cd->do_("cshow"));
      play();
    } else {
      w().while_shown = play;
      ASSERT_TRUE(cd->module("show"));
    }
    // Record 1, L1, is detached with hostrn -1, a value write_back skips. L2 keeps its line, and
    // the procedure path leaves both attached.
    EXPECT_EQ(hosts, path == CoutDetPath::object ? (std::vector<std::string>{"-1", "1"})
                                                 : (std::vector<std::string>{"1", "1"}));
  }
}

TEST_F(CoutDetLifeTest, TheSettingsDialogsAnswerClosesOrRedrawsTheProcedurePathsWindow) {
  struct Case {
    CoutDetPath path;
    int mode;
    int releases;
  };
  for (const Case& c : {Case{CoutDetPath::procedure, 2, 1}, Case{CoutDetPath::procedure, 1, 0},
                        Case{CoutDetPath::procedure, 0, 0}, Case{CoutDetPath::object, 2, 0}}) {
    SCOPED_TRACE(fmt::format("{} mode {}", path_name(c.path), c.mode));
    ASSERT_NO_FATAL_FAILURE(fresh());
    f().line(10, "6");
    auto cd = window(c.path);
    // init alone is enough: after_settings looks at the path, the window and the mode, not at
    // whether anything is open.
    cd->init();
    cd->after_settings(c.mode);
    EXPECT_EQ(std::count(w().log.begin(), w().log.end(), "release"), c.releases);
  }
}

// dout's docked window over the life of the window, as the lines page's manual lot mode
// makes it.
class CoutDetDockedTest : public CoutDetLifeTest {
 protected:
  void make_dout() {
    f().line(10, "6");
    f().line(20, "2");
    DoutServices ds = f().dout_services(*stock);
    // Runs whenever dout needs a window, by which time dout exists; it is dereferenced in the
    // call, not when ds is filled.
    ds.make_window = [this]() -> std::unique_ptr<DoutWindow> {
      CoutDetServices s{f().env(CoutDetPath::object)};
      s.window = &win;
      s.page = &page;
      s.userdir = userdir;
      s.lppalet = true;
      s.cout_add_off = [this] { (void)trans::cout_add(f().session, *dout, false, {}); };
      return std::make_unique<CoutDetDocked>(*dout, std::move(s));
    };
    dout.emplace(ds);
  }
  // Ask again after each run: dout may have replaced the window, and an older reference would then
  // dangle.
  CoutDet& life() { return dynamic_cast<CoutDetDocked&>(*dout->cdet()).life(); }
  test::LogWindow win{false};
};

TEST_F(CoutDetDockedTest, TheColdRefreshEndsTheManualLotModeAndLeavesNothingOpen) {
  make_dout();
  ASSERT_TRUE(dout->run("detalii").ok);
  EXPECT_TRUE(win.shown);
  EXPECT_FALSE(f().leftovers().empty());
  // Option 3 goes through cold_refresh to cout_add_off, so one assignment takes down window, lots
  // and requested lines.
  life().assign_phase_setting(3, false);
  EXPECT_FALSE(win.shown);
  EXPECT_FALSE(dout->mkcout);
  EXPECT_FALSE(f().session.used("traut"));
  EXPECT_FALSE(f().session.used("cout"));
  EXPECT_TRUE(f().leftovers().empty()) << ::testing::PrintToString(f().leftovers());
}

TEST_F(CoutDetDockedTest, TheRequestedLinesGoWithTheEnvironmentOnlyOnceAllWereWritten) {
  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "written whole" : "a line refused");
    ASSERT_NO_FATAL_FAILURE(fresh());
    make_dout();
    ASSERT_TRUE(dout->run("detalii").ok);
    // With the flag false the two lines must survive the closing; with true they go, and
    // quantities finds none.
    dout->cdet()->set_date_added(whole);
    dout->close_environments();
    EXPECT_EQ(f().quantities().size(), whole ? 0u : 2u);
    EXPECT_TRUE(f().leftovers().empty()) << ::testing::PrintToString(f().leftovers());
  }
}

TEST_F(CoutDetDockedTest, ANewWindowForATypedLineClosesTheOldOneFirst) {
  make_dout();
  ASSERT_TRUE(dout->run("detalii").ok);
  // Makes the old window write its lots back when it closes.
  life().set_modified(true);
  // A line typed by hand: dout makes its window again.
  f().line(30, "1");
  ASSERT_TRUE(dout->run("detalii").ok);
  // Article 30 has no stock, so its line is deleted in the new window's opening and two of three
  // remain.
  EXPECT_EQ(life().nrdeleted(), 1);
  EXPECT_TRUE(life().modified());
  EXPECT_EQ(f().quantities().size(), 2u);
  std::vector<std::string> open;
  for (const char* a : CoutDetEnv::kAliases)
    if (f().session.used(a)) open.push_back(a);
  // The old window's closing must come before the new one opens, or it would close aliases the new
  // one needs.
  EXPECT_EQ(open.size(), std::size(CoutDetEnv::kAliases));
}

}  // namespace
}  // namespace flows
