// The tracked header fields: the state of three values, the marks, the count of changes and
// the revert.
#include "transactions/tracked_fields/tracked_fields.h"

#include <gtest/gtest.h>

#include <map>

#include "lib/messages/scripted_messages.h"
#include "transactions/tracked_fields/fdm.h"

namespace trans {
namespace {

using rt::Value;

Value t(const char* s) { return Value::character(s); }

// Records the last mark it was given. Tests assign v directly to imitate typing, which tells the
// tracker nothing until the next check or refresh.
struct Control : TrackedControl {
  std::string name;
  bool textbox = true;
  Value v;
  bool on = true;
  uint32_t border = 0, fore = 0, disabled_fore = 0;
  int effect = 0;
  std::string tooltip, status;
  Control(std::string n, Value value, bool text = true)
      : name(std::move(n)), textbox(text), v(std::move(value)) {}
  std::string bound() const override { return name; }
  bool is_textbox() const override { return textbox; }
  Value value() const override { return v; }
  void set_value(const Value& x) override { v = x; }
  void set_enabled(bool e) override { on = e; }
  void set_border(uint32_t c) override { border = c; }
  void set_special_effect(int e) override { effect = e; }
  void set_forecolor(uint32_t c) override { fore = c; }
  void set_disabled_forecolor(uint32_t c) override { disabled_fore = c; }
  void set_tooltip(const std::string& s) override { tooltip = s; }
  void set_status(const std::string& s) override { status = s; }
};

TEST(TrackedFields, StateOfTheThreeValues) {
  struct Case {
    // The strings follow the order of field_state: database, memory, current.
    const char *sv, *mv, *cv;
    FieldState state;
    uint32_t colour;
  } cases[] = {
      {"a", "a", "a", FieldState::ccc, 0},
      {"a", "b", "c", FieldState::abc, rgb(255, 0, 255)},
      {"a", "a", "c", FieldState::bbc, rgb(255, 0, 0)},
      {"a", "b", "a", FieldState::cbc, rgb(0, 0, 255)},
      {"a", "b", "b", FieldState::abb, rgb(255, 128, 0)},
      {"a  ", "a", "a ", FieldState::ccc, 0},  // trailing blanks do not count
  };
  for (const Case& c : cases) {
    const FieldState s = field_state(t(c.sv), t(c.mv), t(c.cv));
    EXPECT_EQ(s, c.state) << c.sv << c.mv << c.cv;
    EXPECT_EQ(state_colour(s), c.colour) << c.sv << c.mv << c.cv;
  }
  // Numbers compare by value, not by written scale: 2 and 2.00 are equal, so only the 3 differs
  // and the state is bbc.
  EXPECT_EQ(field_state(Value::numeric(2), Value::numeric(*rt::Decimal::parse("2.00")),
                        Value::numeric(3)),
            FieldState::bbc);
}

TEST(TrackedFields, MarksATextBoxByBorderAndAnotherByForeColour) {
  Control box("m.nota", t("NOU")), check("vali", Value::logical(true), false);
  // Memory and database agree on VECHI and only the control holds NOU, so the field counts as
  // changed in the window and the tooltip offers the memory value.
  FDO b(box, "nota", t("VECHI"), t("VECHI"));
  b.refresh();
  EXPECT_EQ(b.et(), FieldState::bbc);
  EXPECT_EQ(box.border, rgb(255, 0, 0));
  EXPECT_EQ(box.effect, 1);
  EXPECT_EQ(box.tooltip, "VECHI");
  EXPECT_EQ(box.status, "[VECHI] (VECHI) - dublu click pt revenire");
  // The constructor takes memory before database, the reverse of field_state. Here memory is false
  // while database and control are true, which is cbc; with the two swapped it would be abb.
  FDO c(check, "vali", Value::logical(false), Value::logical(true));
  c.refresh();
  EXPECT_EQ(c.et(), FieldState::cbc);
  EXPECT_EQ(check.fore, rgb(0, 0, 255));
  EXPECT_NE(check.disabled_fore, rgb(0, 0, 255));
  // refresh reads the control again through the reference the FDO holds, so putting the old text
  // back is enough to clear the mark.
  box.v = t("VECHI");
  b.refresh();
  EXPECT_EQ(box.border, rgb(100, 100, 100));
  EXPECT_EQ(box.fore, rgb(0, 0, 0));
  EXPECT_EQ(box.disabled_fore, rgb(122, 122, 122));
  EXPECT_EQ(box.tooltip, "*");
}

class FdmsTest : public ::testing::Test {
 protected:
  // Both readers search the maps at call time, so a test alters the stored header or the variables
  // by editing a map after fdms is built. The keys are bare names, without the "m." that a
  // control's bound name may carry.
  FdmsTest()
      : fdms(
            messages,
            [this](std::string_view n) -> std::optional<Value> {
              auto it = db.find(std::string(n));
              if (it == db.end()) return std::nullopt;
              return it->second;
            },
            [this](std::string_view n) -> std::optional<Value> {
              auto it = memory.find(std::string(n));
              if (it == memory.end()) return std::nullopt;
              return it->second;
            }) {}

  lib::ScriptedMessages messages;
  std::map<std::string, Value> db = {{"nota", t("N1")},
                                     {"disc", Value::numeric(5)},
                                     {"flpl", t("")},
                                     {"vali", Value::logical(true)},
                                     {"listat", Value::logical(false)}};
  std::map<std::string, Value> memory = {
      {"nota", t("N1")}, {"disc", Value::numeric(5)}, {"flpl", t("")}};
  // Declared after messages, db and memory because it works through them: members are built in
  // this order and destroyed in reverse.
  FDMS fdms;
};

TEST_F(FdmsTest, CountsChangesAndRevertsThem) {
  Control nota("m.nota", t("N1")), disc("disc", Value::numeric(5)), flpl("m.flpl", t("")),
      other("m.bene", t("X"));
  fdms.fREADWH({&nota, &disc, &flpl, &other});
  ASSERT_EQ(fdms.ex().size(), 3u);  // bene is not tracked
  EXPECT_EQ(fdms.CHECK(), 0);
  EXPECT_EQ(fdms.state_value("vali")->logical(), true);
  nota.v = t("N2");                // changed here
  db["disc"] = Value::numeric(7);  // changed by another station
  flpl.v = t("BO");                // an exempt field filled where the database has none
  // As database, memory, current: nota is N1, N1, N2 and flpl is empty, empty, BO, both bbc; disc
  // is 7, 5, 5, which is abb.
  EXPECT_EQ(fdms.CHECK(), 3);
  EXPECT_EQ(fdms.CHECK(true), 3);  // flpl still differs from the memory value
  // Editing the map leaves the value already held for flpl alone; the fREADWH below takes it in.
  // That call also replaces the earlier registrations, otherwise nota would be counted twice.
  memory["flpl"] = t("BO");
  db["disc"] = Value::numeric(5);
  fdms.fREADWH({&nota, &disc, &flpl});
  nota.v = t("N3");
  EXPECT_EQ(fdms.CHECK(false), 2);  // nota, and flpl against the database
  EXPECT_EQ(fdms.CHECK(true), 1);   // the exempt flpl does not count against the database
  EXPECT_EQ(fdms.ch(), (std::vector<std::string>{"nota"}));
  // fDEL counts without the exemption, so flpl is reverted too although the check just before gave
  // 1.
  EXPECT_EQ(fdms.fDEL(true), 2);
  EXPECT_EQ(nota.v.text(), "N1");  // changed here: back to the memory value
  EXPECT_EQ(flpl.v.text(), "");    // as in memory: back to the database value
  EXPECT_EQ(messages.texts("ww").back(), "2 schimbari anulate");
  // The revert also moved the held memory value of flpl from BO to empty. Had it stayed BO, the
  // field would now be cbc and still count.
  EXPECT_EQ(fdms.CHECK(), 0);
}

TEST_F(FdmsTest, AFieldChangedOnlyInTheDatabaseRevertsToIt) {
  Control disc("disc", Value::numeric(5));
  fdms.fREADWH({&disc});
  db["disc"] = Value::numeric(9);
  EXPECT_EQ(fdms.CHECK(), 1);
  EXPECT_EQ(fdms.ex()[0]->et(), FieldState::abb);
  EXPECT_EQ(fdms.fDEL(), 1);
  // The control still equalled the memory value, so the revert goes to the database's 9 and not to
  // the 5 read at registration.
  EXPECT_EQ(disc.v.number(), rt::Decimal(9));
  EXPECT_EQ(fdms.CHECK(), 0);
}

TEST_F(FdmsTest, EnablingFollowsTheModeAndTheValidation) {
  Control c("nota", t(""));
  // Validation overrides the mode: "ena" on a validated set leaves the control disabled.
  for (auto [mode, validated, on] : {std::tuple{"ena", false, true}, std::tuple{"ena", true, false},
                                     std::tuple{"disa", false, false}}) {
    fdms.validated = validated;
    fdms.fENA(c, mode);
    EXPECT_EQ(c.on, on) << mode << validated;
  }
}

TEST_F(FdmsTest, AfterTheHeaderIsWrittenTheMarksClearAndAFreshChangeShows) {
  Control nota("m.nota", t("N1")), disc("disc", Value::numeric(5));
  fdms.fREADWH({&nota, &disc});
  nota.v = t("N2");
  // The held memory value stays N1 until WRFISDOC, so fSHOW sees nota as N1, N1, N2 and marks it
  // red.
  memory["nota"] = t("N2");
  db["disc"] = Value::numeric(7);  // another station's change, not yet in the window
  EXPECT_EQ(fdms.fSHOW(), 2);
  EXPECT_EQ(nota.border, rgb(255, 0, 0));
  // The header is written from the variables: the database now holds the window's nota.
  db["nota"] = t("N2");
  // Reading both sets again makes nota N2 three times over, while disc stays at 7, 5, 5.
  EXPECT_EQ(fdms.WRFISDOC(), 1);  // disc still differs from the window
  EXPECT_EQ(fdms.ch(), (std::vector<std::string>{"disc"}));
  EXPECT_EQ(nota.border, rgb(100, 100, 100));
  EXPECT_EQ(nota.tooltip, "*");
  EXPECT_EQ(fdms.ex()[1]->et(), FieldState::abb);
  disc.v = Value::numeric(7);
  memory["disc"] = Value::numeric(7);
  EXPECT_EQ(fdms.WRFISDOC(), 0);
  // The values to compare with are now N2, so typing N3 gives N2, N2, N3.
  nota.v = t("N3");
  EXPECT_EQ(fdms.fSHOW(), 1);
  EXPECT_EQ(fdms.ex()[0]->et(), FieldState::bbc);
}

TEST_F(FdmsTest, RecolouringAGroupLeavesTheOtherFieldsAsTheyWere) {
  Control flpl("flpl", t("")), srpl("srpl", t("")), nota("nota", t("N1"));
  db["srpl"] = t("");
  memory["srpl"] = t("");
  fdms.fREADWH({&flpl, &srpl, &nota});
  flpl.v = t("OP");
  srpl.v = t("A");
  nota.v = t("N9");
  // Asking for FLPL also brings in srpl, and the upper-case name finds the lower-case field.
  EXPECT_EQ(FDM::ETS(fdms.ex(), "FLPL"), 2);
  EXPECT_EQ(flpl.border, rgb(255, 0, 0));
  EXPECT_EQ(srpl.border, rgb(255, 0, 0));
  // The border starts at 0, so this grey was set by fREADWH; a recomputed nota would be red, as N9
  // differs from N1.
  EXPECT_EQ(nota.border, rgb(100, 100, 100));  // still marked as when last checked
  EXPECT_EQ(FDM::ETS(fdms.ex(), "agent"), 0);
}

}  // namespace
}  // namespace trans
