#include "stockreports/card_window/fisamag_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace stock {
namespace {

// Records what the reactions ran, in order.
class Recorder : public FisamagHost {
 public:
  std::vector<std::string> log;
  CardRow row{true, "A1", "SURUB", "M8", 2, "  ", 1};
  bool found = true;

  void coldrefresh() override { log.push_back("coldrefresh"); }
  void dorefresh(bool gotop) override { log.push_back(gotop ? "dorefresh gotop" : "dorefresh"); }
  void frefresh(bool keep) override { log.push_back(keep ? "frefresh keep" : "frefresh"); }
  void requery_articles() override { log.push_back("requery articles"); }
  void requery_movements() override { log.push_back("requery movements"); }
  bool find_code(std::string_view) override { return found; }
  bool find_name(std::string_view, std::string_view) override { return found; }
  CardRow current_row() const override { return row; }

  std::vector<std::string> rebuilds() const {
    std::vector<std::string> out;
    for (const std::string& s : log)
      if (s.rfind("coldrefresh", 0) == 0 || s.rfind("dorefresh", 0) == 0) out.push_back(s);
    return out;
  }
};

// A started window on local tables in the given articles mode, the log emptied.
struct Started {
  Recorder host;
  FisamagState st;
  explicit Started(int mode, bool issqs = false) : st(issqs, &host) {
    st.set_booted(true);
    st.apply_settings({{"pg1mode", rt::Value::numeric(mode)}});
    st.rdwh = true;
    st.grup = 2;
    st.dema = "SURUB";
    st.cath = "M8";
    host.log.clear();
  }
};

TEST(FisamagState, EachChangeRunsItsRebuildAndLeavesItsMarks) {
  struct Case {
    const char* what;
    int mode;
    bool issqs;
    std::function<void(FisamagState&, Recorder&)> change;
    std::vector<std::string> rebuilds;
    bool fullnm_changed, nstz_changed, torefresh;
  };
  const std::vector<Case> cases = {
      {"fullnm alone marks, builds nothing",
       0,
       false,
       [](FisamagState& s, Recorder&) { s.set_fullnm(true); },
       {},
       true,
       false,
       false},
      {"nstz alone marks",
       2,
       false,
       [](FisamagState& s, Recorder&) { s.set_nstz(true); },
       {},
       false,
       true,
       false},
      {"same fullnm marks nothing",
       0,
       false,
       [](FisamagState& s, Recorder&) { s.set_fullnm(false); },
       {},
       false,
       false,
       false},
      {"fullnm then the same pg1mode rebuilds once",
       0,
       false,
       [](FisamagState& s, Recorder&) {
         s.set_fullnm(true);
         s.set_pg1mode(0);
       },
       {"dorefresh"},
       false,
       false,
       false},
      {"nstz then the same grouped mode rebuilds once",
       3,
       false,
       [](FisamagState& s, Recorder&) {
         s.set_nstz(true);
         s.set_pg1mode(3);
         s.set_pg1mode(3);
       },
       {"dorefresh"},
       false,
       false,
       false},
      {"the same mode without a switch change builds nothing",
       1,
       false,
       [](FisamagState& s, Recorder&) { s.set_pg1mode(1); },
       {},
       false,
       false,
       false},
      {"another mode cold-refreshes",
       0,
       false,
       [](FisamagState& s, Recorder&) { s.set_pg1mode(2); },
       {"coldrefresh"},
       false,
       false,
       false},
      {"ntg in the detail, same group: keeps the row",
       0,
       false,
       [](FisamagState& s, Recorder&) { s.set_ntg(true); },
       {"dorefresh"},
       false,
       false,
       false},
      {"ntg in the detail, other group: to the top",
       0,
       false,
       [](FisamagState& s, Recorder& h) {
         h.row.grup = 7;
         s.set_ntg(true);
       },
       {"dorefresh gotop"},
       false,
       false,
       false},
      {"ntg grouped cold-refreshes",
       2,
       false,
       [](FisamagState& s, Recorder&) { s.set_ntg(true); },
       {"coldrefresh"},
       false,
       false,
       false},
      {"ntdema other name: to the top",
       0,
       false,
       [](FisamagState& s, Recorder&) {
         s.dema = "CUI";
         s.set_ntdema(true);
       },
       {"dorefresh gotop"},
       false,
       false,
       false},
      {"ntlp in the detail with a filtered index builds nothing",
       0,
       false,
       [](FisamagState& s, Recorder&) { s.set_ntlp(true); },
       {},
       false,
       false,
       false},
      {"ntlp in the detail with a plain filter",
       0,
       false,
       [](FisamagState& s, Recorder&) {
         s.flt_mode = 0;
         s.set_ntlp(true);
       },
       {"dorefresh gotop"},
       false,
       false,
       false},
      {"ntlp grouped",
       3,
       false,
       [](FisamagState& s, Recorder&) { s.set_ntlp(true); },
       {"coldrefresh"},
       false,
       false,
       false},
      {"Ctrl+H in the detail",
       0,
       false,
       [](FisamagState& s, Recorder&) { s.toggle_nstz(); },
       {"dorefresh"},
       false,
       false,
       false},
      {"Ctrl+H grouped",
       1,
       false,
       [](FisamagState& s, Recorder&) { s.toggle_nstz(); },
       {"coldrefresh"},
       false,
       false,
       false},
      {"a group picked under its tick marks the rebuild",
       0,
       false,
       [](FisamagState& s, Recorder&) {
         s.ntg = true;
         s.pick_group(5, "FIER");
       },
       {},
       false,
       false,
       true},
      {"the picked group closing rebuilds from the top",
       0,
       false,
       [](FisamagState& s, Recorder&) {
         s.ntg = true;
         s.pick_group(5, "FIER");
         s.lookup_closed(CardField::kGrupa);
       },
       {"dorefresh gotop"},
       false,
       false,
       false},
      {"a group picked without its tick: no rebuild",
       0,
       false,
       [](FisamagState& s, Recorder&) {
         s.pick_group(5, "FIER");
         s.lookup_closed(CardField::kGrupa);
       },
       {},
       false,
       false,
       false},
      {"the same name picked under its tick: no rebuild",
       0,
       false,
       [](FisamagState& s, Recorder&) {
         s.ntdema = true;
         s.pick_name("SURUB", "M8", 1, "A1");
         s.lookup_closed(CardField::kDema);
       },
       {},
       false,
       false,
       false},
      {"a typed name on the server ticks and re-queries",
       0,
       true,
       [](FisamagState& s, Recorder&) { s.typed_on_server(CardField::kDema, "sur m"); },
       {"dorefresh gotop"},
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    Started w(c.mode, c.issqs);
    c.change(w.st, w.host);
    EXPECT_EQ(w.host.rebuilds(), c.rebuilds) << c.what;
    EXPECT_EQ(w.st.fullnm_changed, c.fullnm_changed) << c.what;
    EXPECT_EQ(w.st.nstz_changed, c.nstz_changed) << c.what;
    EXPECT_EQ(w.st.torefresh, c.torefresh) << c.what;
  }
}

TEST(FisamagState, TheSettingsBuildOnceAtStartEvenForTheDefaultMode) {
  Recorder host;
  FisamagState st(false, &host);
  st.apply_settings({});
  EXPECT_EQ(host.rebuilds(), std::vector<std::string>{"coldrefresh"});
  host.log.clear();
  st.apply_settings({{"fullnm", rt::Value::logical(true)}, {"pg1mode", rt::Value::numeric(2)}});
  EXPECT_EQ(host.rebuilds(), std::vector<std::string>{"coldrefresh"});
  EXPECT_TRUE(st.fullnm);
  EXPECT_FALSE(st.fullnm_changed);
  EXPECT_EQ(st.cc1, "_pgfg1");
  EXPECT_TRUE(st.grlp);
  EXPECT_FALSE(st.grpru);
}

TEST(FisamagState, OnTheServerAGroupedModeWaitsForTheStart) {
  Recorder host;
  FisamagState st(true, &host);
  st.apply_settings({{"pg1mode", rt::Value::numeric(3)}});
  EXPECT_EQ(st.pg1mode, 0);
  EXPECT_EQ(st.cc1, "fmdc");
  st.set_booted(true);
  st.set_pg1mode(3);
  EXPECT_EQ(st.pg1mode, 3);
  // The article changed after the start re-queries the movements.
  host.log.clear();
  st.set_artnr(4);
  EXPECT_EQ(host.log, std::vector<std::string>{"requery movements"});
}

TEST(FisamagState, CtrlEnterFromTheLastLevelGivesTheDetail) {
  Started w(3);
  w.st.next_level();
  EXPECT_EQ(w.st.pg1mode, 0);
  EXPECT_EQ(w.st.cc1, "fmdc");
  EXPECT_EQ(w.st.pdf_name, "SURUB M8-01");
  EXPECT_TRUE(w.st.status.empty());
}

TEST(FisamagState, ARightClickOnATickStepsTheFilterModeOnlyWithoutFilters) {
  Started w(0);
  EXPECT_TRUE(w.st.tick_right_click());
  EXPECT_EQ(w.st.flt_mode, 2);
  EXPECT_TRUE(w.st.tick_right_click());
  EXPECT_EQ(w.st.flt_mode, 1);
  w.st.ntg = true;
  EXPECT_FALSE(w.st.tick_right_click());
  EXPECT_EQ(w.st.flt_mode, 1);
}

TEST(FisamagState, TheLabelStepsTheSearchMode) {
  FisamagState st;
  st.step_search_mode(CardField::kGrupa, false);  // a click leaves the exact mode
  EXPECT_EQ(st.grupamode, 0);
  EXPECT_EQ(st.mode_mark(CardField::kGrupa), "\xbb");
  st.step_search_mode(CardField::kGrupa, true);
  EXPECT_EQ(st.grupamode, 1);
  for (int i = 0; i < 3; ++i) st.step_search_mode(CardField::kGrupa, false);
  EXPECT_EQ(st.grupamode, 0);
  EXPECT_EQ(st.mode_mark(CardField::kDema), "%");
}

TEST(FisamagState, TheCodePickedGreysTheFieldsWhenTheRowDiffers) {
  Started w(0);
  w.host.row.codart = "B2";
  w.st.pick_code("a1", 1, "SURUB", "M8");
  EXPECT_EQ(w.st.codart, "A1");
  EXPECT_TRUE(w.st.code_grey);
  EXPECT_TRUE(w.st.tofrefresh);
  w.host.log.clear();
  w.st.lookup_closed(CardField::kCodart);
  EXPECT_EQ(w.host.log, std::vector<std::string>{"frefresh"});
  EXPECT_FALSE(w.st.tofrefresh);
}

TEST(FisamagState, TheSplitterDropKeepsItsLimits) {
  EXPECT_EQ(splitter_drop(100, 700, 159), std::nullopt);
  EXPECT_EQ(splitter_drop(100, 700, 160), 160);
  EXPECT_EQ(splitter_drop(100, 700, 660), 660);
  EXPECT_EQ(splitter_drop(100, 700, 661), std::nullopt);
}

}  // namespace
}  // namespace stock
