// For the tests of the issue detail window's life: the firm of test_cout_firm.h with the
// requested lines in the layout of the lines page (det, cantit, margins), the article groups,
// a window that logs what it is asked, and the automatic lines page.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flows/autoissue/cout_det_life.h"
#include "flows/autoissue/dout.h"
#include "flows/autoissue/test_cout_firm.h"
#include "transactions/auto_docs/traut_lines.h"

namespace flows::test {

// make() hides the base's non-virtual make(), so code holding a CoutFirm&, such as two_lots, gets
// the base's traut without det and cantit. Call make() before any other helper: it opens the
// tables they write to and fills the status that dout_services dereferences.
class CoutDetFirm : public CoutFirm {
 public:
  // with_ncrt: traut also has the numeric column ncrt (a scanner-document source's).
  void make(bool with_ncrt = false) {
    CoutFirm::make();
    // The base has just opened its own traut under this alias and file name, so it is closed and
    // its file removed before the wider layout takes its place.
    ASSERT_TRUE(session.close("traut"));
    std::filesystem::remove(dp + "traut.dbf");
    // prre and lpre are appended because the inherited request() writes them too; without them
    // that helper would name columns the table lacks.
    auto fields = structure_fields(std::string(kDoutTrautStructure) + ", prre N(14.4), lpre C(10)" +
                                   (with_ncrt ? ", ncrt N(6)" : ""));
    ASSERT_TRUE(fields) << fields.error().message;
    auto t = session.create_table(dp + "traut.dbf", *fields, "traut");
    ASSERT_TRUE(t) << t.error().message;
    {
      // A short-lived session creates the table and ends with this block, before the firm's own
      // session opens the same file shared.
      rt::Session s;
      const rt::Status made = sql::create_local_table(s, sql::test::table("grdic"), profile,
                                                      sql::test::macros_for(profile), dp);
      ASSERT_TRUE(made) << made.error().message;
    }
    rt::UseOptions o;
    o.alias = "grdic";
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    ASSERT_TRUE(session.use(dp + sql::local_file_name(sql::test::table("grdic")), o));
  }

  // A requested line as the lines page writes it.
  void line(int artnr, const char* cant, const char* pftva = "10", int ncrt = 0) {
    // cant and cantit come from the same text, so the number and its written form cannot disagree
    // when a test starts.
    rt::NameValues v{{"artnr", rt::Value::numeric(artnr)},
                     {"cant", rt::Value::numeric(dec(cant))},
                     {"cantit", rt::Value::character(trans::cantit_text(dec(cant)))},
                     {"pftva", rt::Value::numeric(dec(pftva))},
                     {"tva", rt::Value::numeric(19)},
                     {"det", rt::Value::logical(true)}};
    // The column exists only after make(true). Leaving it out at 0 lets the same helper serve both
    // layouts.
    if (ncrt > 0) v.push_back({"ncrt", rt::Value::numeric(ncrt)});
    ASSERT_TRUE(session.insert_into("traut", v));
  }

  // Two articles in stock: 10 on two lots (5 and 7), 20 on one lot (9).
  void two_articles() {
    // Article 10 holds 5 + 7 = 12 in all, so a request of 8 cannot be met from one lot and must be
    // split. The prices 2 and 8 differ, which lets a test tell the lots apart by price as well as
    // by lot.
    article(10, "0", "0");
    article(20, "0", "0");
    place("  ", 1, "X1");
    stock({10, "  ", 1, "2", "5", "L1", "20240101"});
    stock({10, "  ", 1, "8", "7", "L2", "20240102"});
    stock({20, "  ", 1, "3", "9", "L1", "20240101"});
  }

  // The environment finds the articles through fma, which must stay the alias that open() gives to
  // fismat.
  CoutDetEnvServices env(CoutDetPath path) {
    CoutDetEnvServices e{session, messages};
    e.path = path;
    e.folder = dp;
    e.fma = "fmdc";
    return e;
  }

  // Needs make() first, because status is empty until then. The candidate stock is passed by
  // address and must outlive the services. lotwi repeats the 8 set in the profile that the tables
  // were created from.
  DoutServices dout_services(CandidateStock& stock) {
    DoutServices sv{session, messages};
    sv.status = &*status;
    sv.dpath = sv.folder = dp;
    sv.stock = &stock;
    sv.layout.islot = true;
    sv.layout.lotwi = 8;
    sv.surubdb = true;
    return sv;
  }

  // "cant" of every live line, in record order.
  std::vector<std::string> quantities() {
    // Walks by record number, so an active index order does not change the result, and leaves
    // traut on its last record. A cant of 5 gives "5.000 [...]" with the cantit text in the
    // brackets. EXPECT is used because ASSERT cannot return from a function with a result.
    std::vector<std::string> out;
    rt::WorkArea& t = *session.area("traut");
    for (int32_t r = 1; r <= static_cast<int32_t>(t.reccount()); ++r) {
      EXPECT_TRUE(t.go(r));
      if (t.deleted()) continue;
      out.push_back(fmt::format("{} [{}]", t.value("cant")->number().to_string(3),
                                t.value("cantit")->text()));
    }
    return out;
  }

  // Aliases of the environment still open, and relations or skips left on the engine's.
  std::vector<std::string> leftovers() {
    // An empty result means that the environment's aliases are closed and that the four areas
    // below, where open, carry no relation and no skip list. Otherwise each entry names what
    // remained, for example "traut->cout" for a relation.
    std::vector<std::string> out;
    for (const char* a : CoutDetEnv::kAliases)
      if (session.used(a)) out.push_back(a);
    for (const char* a : {"traut", "cout", "fmdc", "stoc"}) {
      rt::WorkArea* w = session.area(a);
      if (w == nullptr) continue;
      for (const rt::Relation& r : w->relations())
        out.push_back(fmt::format("{}->{}", a, r.target));
      if (!w->skip_list().empty()) out.push_back(fmt::format("{} skip {}", a, w->skip_list()));
    }
    return out;
  }
};

// A window that logs what it is asked; `while_shown` plays the user while it is shown.
class LogWindow : public CoutDetWindow {
 public:
  // A modal window is hidden again when activate() returns; a modeless one stays visible until
  // release() or hide().
  explicit LogWindow(bool modal) : modal_(modal) {}
  void load() override { log.push_back("load"); }
  void activate() override {
    log.push_back("activate");
    // Set before the callback, so that code run from while_shown finds the window visible, as a
    // user's action would.
    shown = true;
    if (while_shown) while_shown();
    if (modal_) shown = false;
  }
  void release() override {
    log.push_back("release");
    shown = false;
  }
  bool visible() const override { return shown; }
  void place_under_transaction() override { log.push_back("place"); }
  void set_title(const std::string& text, bool red) override {
    title = text;
    title_red = red;
  }
  void phase_controls(bool on) override { phase_boxes = on; }
  // The phase indexes an array of four without a check, so it must be 0 to 3.
  void phase_caption(int phase, bool red) override { captions[static_cast<size_t>(phase)] = red; }
  void expand_all(bool on) override { log.push_back(fmt::format("expand_all {}", on)); }
  void collapse_all_queued() override { log.push_back("collapse_queued"); }
  void lots_with_quantity(bool on) override { log.push_back(fmt::format("coutonly {}", on)); }
  // Renumbering and totals are counted instead of logged, so a comparison of the log does not
  // depend on how often they run.
  void renumber() override { ++renumbered; }
  void c_tot() override { ++totals; }
  // Set detok_answer to false beforehand to play a window that refuses the quantities.
  bool detok() override {
    log.push_back("detok");
    return detok_answer;
  }
  void poz_save(bool block) override { log.push_back(fmt::format("poz_save {}", block)); }
  void poz_go(bool block) override { log.push_back(fmt::format("poz_go {}", block)); }
  void redraw() override {}
  void focus_grid() override { log.push_back("focus"); }
  void freeze(bool on) override { log.push_back(fmt::format("freeze {}", on)); }
  void refresh_enabled(bool on) override { refresh_button = on; }
  void hide() override {
    log.push_back("hide");
    shown = false;
  }

  // Holds the calls in the order they came, arguments included, so a test can check sequence as
  // well as presence.
  std::vector<std::string> log;
  bool shown = false;
  std::string title;
  bool title_red = false;
  bool phase_boxes = false;
  bool refresh_button = false;
  // An entry without a value means that the phase's caption was never set; otherwise the value
  // tells whether it was last set red.
  std::array<std::optional<bool>, 4> captions{};
  int renumbered = 0, totals = 0;
  bool detok_answer = true;
  std::function<void()> while_shown;

 private:
  bool modal_;
};

// The getters return what the last update() stored, so the code under test reads back its own
// changes. Tests can also set the public fields directly to choose the starting state, and updates
// counts the calls.
class LogPage : public CoutDetPage {
 public:
  bool modified() const override { return modified_; }
  bool statusbloc() const override { return statusbloc_; }
  std::string title() const override { return title_; }
  int active_page() const override { return page; }
  void update(bool modified, bool statusbloc, const std::string& title, bool red) override {
    modified_ = modified;
    statusbloc_ = statusbloc;
    title_ = title;
    red_ = red;
    ++updates;
  }

  bool modified_ = false, statusbloc_ = false, red_ = false;
  std::string title_ = "Iesire automata";
  int page = 2;
  int updates = 0;
};

}  // namespace flows::test
