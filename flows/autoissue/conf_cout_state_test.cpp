/*
 * Checks the dialog's rules against a host that keeps its settings in memory and logs what it is
 * given, with scripted answers in place of message windows. The cases cover single changes, the
 * text of the question, the order of the writes on Ok, leaving with Renunta and the return to the
 * defaults. Each case builds a new host, so its log and settings start from the defaults unless
 * the case sets others.
 */
#include "flows/autoissue/conf_cout_state.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <vector>

#include "lib/messages/scripted_messages.h"

namespace flows {
namespace {

// A host that logs every assignment and save.
class Host : public ConfCoutHost {
 public:
  bool phase_setting(int option) const override { return values[static_cast<size_t>(option)]; }
  void assign_phase_setting(int option, bool value) override {
    values[static_cast<size_t>(option)] = value;
    // The format writes a bool as true or false, which gives entries such as "stnofaza0=true".
    log.push_back(fmt::format("{}={}", kPhaseSettings[static_cast<size_t>(option)], value));
  }
  bool save_phase_settings() override {
    log.push_back("save");
    return true;
  }
  std::array<bool, 4> values = kPhaseDefaults;
  std::vector<std::string> log;
};

TEST(ConfCout, EachChangeMarksTheRefreshItNeedsAndOkAnswersTheMode) {
  struct Case {
    const char* name;
    int option;
    // Left empty for options 2 and 3, the question gets its default answer.
    std::vector<int> answers;  // the confirmation's answers
    bool by_enter;
    bool value_after;  // the box afterwards (every option starts at its default)
    int ok_mode;
  };
  const Case cases[] = {
      {"option 0 asks nothing and splits again", 0, {}, false, true, 1},
      {"option 1 the same", 1, {}, false, false, 1},
      {"option 2 confirmed rebuilds", 2, {lib::kYes}, false, false, 2},
      {"option 3 confirmed rebuilds", 3, {lib::kYes}, false, false, 2},
      {"option 2 refused goes back", 2, {lib::kNo}, false, true, 0},
      {"option 3 with the default answer goes back", 3, {}, false, true, 0},
      {"Enter never toggles", 0, {}, true, false, 0},
      {"Enter never asks", 2, {}, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host host;
    lib::ScriptedMessages m;
    for (int a : c.answers) m.answer(a);
    ConfCout conf(host, m, "ion");
    // The new value is the opposite of the default, so a case without Enter is a real change and
    // cannot stop at the equality test in change().
    EXPECT_EQ(conf.change(c.option, !kPhaseDefaults[static_cast<size_t>(c.option)], c.by_enter),
              c.value_after);
    EXPECT_EQ(conf.value(c.option), c.value_after);
    EXPECT_EQ(conf.mark_red(c.option), c.value_after);
    const bool asked = c.option >= 2 && !c.by_enter;
    EXPECT_EQ(m.texts("msgbox1").size(), asked ? 1u : 0u);
    EXPECT_TRUE(host.log.empty());  // nothing reaches the host before Ok
    EXPECT_EQ(conf.ok(), c.ok_mode);
    // Four assignments and one save: ok() writes every setting even when the change was refused.
    EXPECT_EQ(host.log.size(), 5u);
    EXPECT_EQ(host.values[static_cast<size_t>(c.option)], c.value_after);
  }
}

TEST(ConfCout, TheQuestionOfTheRebuildingOptions) {
  Host host;
  lib::ScriptedMessages m;
  m.answer(lib::kYes);
  ConfCout conf(host, m, "  ion  ");
  EXPECT_EQ(conf.caption(), "CONFIGURARE DESCARCARE STOC  (ion)");
  conf.change(3, false);
  ASSERT_EQ(m.shown().size(), 1u);
  EXPECT_EQ(m.shown()[0].title, "ATENTIE !");
  EXPECT_EQ(m.shown()[0].text,
            "Schimband aceasta optiune\nse inchide tabelul cu datele pregatite!\nContinuati?");
}

TEST(ConfCout, OkAssignsInOrderThenSaves) {
  Host host;
  lib::ScriptedMessages m;
  ConfCout conf(host, m, "ion");
  conf.change(0, true);
  EXPECT_EQ(conf.ok(), 1);
  EXPECT_EQ(host.log,
            (std::vector<std::string>{"stnofaza0=true", "stnofaza1=true", "faza2_lnivel=true",
                                      "tpalet_hnivel=true", "save"}));
}

TEST(ConfCout, RenuntaAfterChangesGivesNothingAndAnswersZero) {
  Host host;
  lib::ScriptedMessages m;
  m.answer(lib::kYes);
  ConfCout conf(host, m, "ion");
  conf.change(0, true);
  // The cold refresh is marked here, so the zero from renunta() below shows that the marks play no
  // part in a cancelled dialog.
  conf.change(2, false);
  EXPECT_TRUE(conf.host_coldrefresh());
  EXPECT_EQ(conf.renunta(), 0);
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(host.values, kPhaseDefaults);
}

TEST(ConfCout, ImplicitMarksOnlyTheSettingsItMoves) {
  struct Case {
    std::array<bool, 4> start;
    bool refresh, coldrefresh;
  };
  // With all four true only option 0 differs from the defaults (false, true, true, true), so only
  // the plain refresh is marked; a false in option 2 or 3 marks the cold one.
  const Case cases[] = {
      {kPhaseDefaults, false, false},
      {{true, true, true, true}, true, false},
      {{false, true, false, true}, false, true},
      {{true, false, false, false}, true, true},
  };
  for (const Case& c : cases) {
    Host host;
    // Set before the dialog is made, because its constructor copies the settings.
    host.values = c.start;
    lib::ScriptedMessages m;
    ConfCout conf(host, m, "ion");
    conf.implicit();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(conf.value(i), kPhaseDefaults[static_cast<size_t>(i)]);
    EXPECT_EQ(conf.host_refresh(), c.refresh);
    EXPECT_EQ(conf.host_coldrefresh(), c.coldrefresh);
    EXPECT_TRUE(m.shown().empty());  // Implicit asks nothing and saves nothing
    EXPECT_TRUE(host.log.empty());
  }
}

}  // namespace
}  // namespace flows
