/*
 * Checks which mandatory client fields count as missing and whether an invoice may still print
 * without them. The first tests feed an in-memory row through missing_fields and mandatory_passes;
 * others take the options through the data folder and back, and pin the pixel arithmetic of the
 * asking window. The PrintCheck fixture then runs print_check over a cli table opened shared, with
 * a lambda playing the window. That lambda writes straight into the work area, so the answer
 * depends on the row as it stands afterwards, and record position and locks are part of what is
 * tested.
 */
#include "nomenclatures/partners/mandatory_fields.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace nom {
namespace {

using rt::Value;

// A client row: a full one, with the changes of a case.
struct Client {
  // Full except for nrctr, dtctr and massm, which start at zero or an empty date. The contract
  // options are off by default, so this row lacks nothing until a case switches them on.
  std::map<std::string, Value> row = {
      {"denu", Value::character("Alfa SRL  ")},
      {"codf", Value::character("RO123")},
      {"loca", Value::character("Arad")},
      {"adre", Value::character("Str. 1")},
      {"jude", Value::character("AR")},
      {"tele", Value::character("0257")},
      {"banc", Value::character("BT")},
      {"ctba", Value::character("RO01")},
      {"reco", Value::character("J02/1")},
      {"acod", Value::numeric(rt::Decimal(3))},
      {"tplata", Value::numeric(rt::Decimal(30))},
      {"trase", Value::character("T1")},
      {"perc", Value::character("Ion")},
      {"codp", Value::character("310000")},
      {"nrctr", Value::numeric(rt::Decimal(0))},
      {"dtctr", Value::date(rt::Date())},
      {"massm", Value::numeric(rt::Decimal(0))},
  };
  // The lambda captures this and reads the map when it is called, so the Client must outlive the
  // lookup. A name without an entry gives nullopt, which keeps an absent column apart from an
  // empty value.
  data::FieldLookup lookup() const {
    return [this](std::string_view n) -> std::optional<Value> {
      auto it = row.find(std::string(n));
      if (it == row.end()) return std::nullopt;
      return it->second;
    };
  }
  // The letters are taken from the values themselves, so a case that replaces a value also sets
  // the type that goes with it.
  std::map<std::string, char> types() const {
    std::map<std::string, char> t;
    for (const auto& [n, v] : row) t[n] = v.type_letter();
    return t;
  }
};

// Keeps the order of m.fields, so the comparisons also pin the order in which fields are asked:
// "Nr.contract" comes before "Data contract".
std::vector<std::string> captions(const Missing& m) {
  std::vector<std::string> out;
  for (const auto& f : m.fields) out.push_back(f.caption);
  return out;
}

TEST(MandatoryFields, WhatAClientLacks) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, Value>> client;
    std::vector<std::string> on;  // options switched on beside the defaults
    bool wo;
    std::string ctr;
    std::vector<std::string> asked;
    bool status;
  };
  // The contract cases differ by massm and the condition. With cli.massm<8, massm 8 fails it and
  // nothing is asked, while massm 0 meets it and both contract fields are asked. A blank condition
  // limits nothing, so even massm 9 is asked. A condition that cannot be read also leaves the
  // fields asked, but reports a status.
  const Case cases[] = {
      {"defaults, no fiscal code",
       {{"codf", Value::character("   ")}},
       {},
       true,
       "cli.massm<8",
       {"Cod fiscal"},
       false},
      {"payment term 0",
       {{"tplata", Value::numeric(rt::Decimal(0))}},
       {"icl_tplata"},
       false,
       "cli.massm<8",
       {"Termen plata"},
       false},
      {"agent 0 off", {{"acod", Value::numeric(rt::Decimal(0))}}, {}, true, "", {}, false},
      {"contract, massm 8",
       {{"massm", Value::numeric(rt::Decimal(8))}},
       {"icl_nrctr", "icl_dtctr"},
       true,
       "cli.massm<8",
       {},
       false},
      {"contract, massm 0",
       {},
       {"icl_nrctr", "icl_dtctr"},
       true,
       "cli.massm<8",
       {"Nr.contract", "Data contract"},
       false},
      {"contract, no condition",
       {{"massm", Value::numeric(rt::Decimal(9))}},
       {"icl_nrctr", "icl_dtctr"},
       true,
       "  ",
       {"Nr.contract", "Data contract"},
       false},
      {"contract, a condition that does not read",
       {{"massm", Value::numeric(rt::Decimal(9))}},
       {"icl_dtctr"},
       true,
       "upper(denu)='X'",
       {"Data contract"},
       true},
      {"contract given",
       {{"nrctr", Value::numeric(rt::Decimal(12))}},
       {"icl_nrctr", "icl_dtctr"},
       true,
       "",
       {"Data contract"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Client client;
    // Overwrites the full row's value, so each case names only what differs from a complete
    // client.
    for (const auto& [f, v] : c.client) client.row[f] = v;
    IclOptions o = IclOptions::defaults();
    // Added to the defaults, not replacing them: icl_codf stays on in every case but goes
    // unnoticed where the row has its fiscal code.
    for (const auto& name : c.on) o.on[name] = true;
    o.wo = c.wo;
    o.ctr = c.ctr;
    const Missing m = missing_fields(o, client.lookup(), client.types());
    EXPECT_EQ(captions(m), c.asked);
    // Left empty in the asking window: the invoice prints only with "numai avertizare".
    EXPECT_EQ(mandatory_passes(o, m), m.fields.empty() || c.wo);
    // The status text is streamed so that a failure shows what the condition reader said.
    EXPECT_EQ(!m.status.empty(), c.status) << m.status;
  }
}

TEST(MandatoryFields, LeftEmptyTheFieldsStopThePrintOnlyWithoutNumaiAvertizare) {
  Client client;
  client.row["codf"] = Value::character("");
  client.row["tplata"] = Value::numeric(rt::Decimal(0));
  IclOptions o = IclOptions::defaults();  // numai avertizare on
  // Both codf and tplata are empty here, yet only the fiscal code is reported, because icl_tplata
  // is off by default.
  const Missing fiscal = missing_fields(o, client.lookup(), client.types());
  EXPECT_EQ(captions(fiscal), std::vector<std::string>{"Cod fiscal"});
  EXPECT_TRUE(mandatory_passes(o, fiscal));
  o.wo = false;
  // The fiscal code is still empty; switching its option off leaves the payment term as the single
  // reason for the refusal below.
  o.on["icl_codf"] = false;
  o.on["icl_tplata"] = true;
  const Missing term = missing_fields(o, client.lookup(), client.types());
  EXPECT_EQ(captions(term), std::vector<std::string>{"Termen plata"});
  EXPECT_FALSE(mandatory_passes(o, term));
  client.row["tplata"] = Value::numeric(rt::Decimal(15));  // typed in the asking window
  EXPECT_TRUE(mandatory_passes(o, missing_fields(o, client.lookup(), client.types())));
}

TEST(MandatoryFields, TheOptionsGoToTheDataFolderAndComeBack) {
  tst::TempDir dir;
  const std::string dpath = dir.path().string() + "/";
  // The folder is new and holds no options yet, so this read must succeed and give the defaults
  // rather than an error.
  auto fresh = read_icl(dpath);
  ASSERT_TRUE(fresh) << fresh.error().message;
  EXPECT_TRUE(fresh->is_on("icl_denu"));
  EXPECT_TRUE(fresh->is_on("icl_codf"));
  EXPECT_FALSE(fresh->is_on("icl_tplata"));
  EXPECT_TRUE(fresh->wo);
  EXPECT_EQ(fresh->ctr, "cli.massm<8");
  // Each setting is changed to the opposite of its default, or to other text. A value that was not
  // written would come back as the default and fail the checks after the second read.
  IclOptions o = *fresh;
  o.on["icl_denu"] = false;
  o.on["icl_tplata"] = true;
  o.wo = false;
  o.ctr = "massm>=8 and tplata=0";
  ASSERT_TRUE(write_icl(o, dpath));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "wicl.mem"));
  auto back = read_icl(dpath);
  ASSERT_TRUE(back) << back.error().message;
  EXPECT_FALSE(back->is_on("icl_denu"));
  EXPECT_TRUE(back->is_on("icl_tplata"));
  EXPECT_FALSE(back->wo);
  EXPECT_EQ(back->ctr, "massm>=8 and tplata=0");
  // Pins the number of stored variables, so adding or removing an option has to be matched here.
  EXPECT_EQ(back->variables().size(), 18u);
}

TEST(MandatoryFields, TheAskingWindowsArithmetic) {
  AskMetrics m;
  m.font_height = 15;
  m.avg_char_width = 6;
  m.button_height = 24;
  m.button_width = 50;
  // Two rows: step 1.2 * 15 + 5 = 23; labels 12 ("Termen plata") * 1.6 * 6 = 115.2 -> 115;
  // boxes 20 * 2 * 6 = 240 and 3 * 2 * 6 = 36.
  const std::vector<MissingField> missing = {{"codf", "Cod fiscal"}, {"tplata", "Termen plata"}};
  AskLayout l = ask_layout(missing, "  Alfa srl ", {{"codf", 20}, {"tplata", 3}}, m);
  // The name is trimmed and put in capitals: 8 characters of name and 19 of suffix make the 27
  // used for the width below.
  EXPECT_EQ(l.caption, "ALFA SRL (informatii lipsa)");
  ASSERT_EQ(l.rows.size(), 2u);
  EXPECT_EQ(l.rows[0].top, 10);
  // One step under the first row: 10 + 23.
  EXPECT_EQ(l.rows[1].top, 33);
  EXPECT_EQ(l.rows[0].label, "Cod fiscal:");
  EXPECT_EQ(l.rows[0].label_width, 115);
  EXPECT_EQ(l.rows[0].box_width, 240);
  EXPECT_EQ(l.rows[1].box_width, 36);
  // Width: max(27 * 1.6 * 6 + 10 = 269.2, 115 + 240 + 31 = 386); height 2 * 23 + 20 + 24 + 4.
  EXPECT_EQ(l.width, 386);
  EXPECT_EQ(l.height, 94);
  // Each row's label and box centred together, 1 pixel apart.
  EXPECT_EQ(l.rows[0].label_left, (386 - 356) / 2);
  EXPECT_EQ(l.rows[0].box_left, l.rows[0].label_left + 116);
  // The narrower box gives 115 + 1 + 36 = 152, so this row starts further right, at 117: rows are
  // centred one by one, not aligned on a common left edge.
  EXPECT_EQ(l.rows[1].label_left, (386 - 152) / 2);
  // Centred on the window: (386 - 50) / 2.
  EXPECT_EQ(l.button_left, 168);
  // Two steps of 23 plus 20; with the button's 24 and 4 more below it this reaches the height of
  // 94.
  EXPECT_EQ(l.button_top, 66);
  // A long name widens the window by its caption.
  l = ask_layout({{"codf", "Cod fiscal"}}, std::string(60, 'x'), {{"codf", 20}}, m);
  EXPECT_EQ(l.width, 768);  // (60 + 19) * 1.6 * 6 + 10 = 768.4, above 96 + 240 + 31
}

// The print check over a client table: the window asked for what is missing, what it types
// kept in the row, and the recount deciding.
class PrintCheck : public tst::TempDirTest {
 protected:
  // Leaves two clients whose codf, tplata and massm are blank. Record numbers equal the codes, and
  // the table is parked on record 1, so a check of client 2 has to move away and come back.
  void SetUp() override {
    ASSERT_TRUE(session_.create_table(file("cli.dbf"), {{"codi", 'N', 5},
                                                        {"denu", 'C', 40},
                                                        {"codf", 'C', 13},
                                                        {"tplata", 'N', 3},
                                                        {"massm", 'N', 1}}));
    for (int codi : {1, 2})
      ASSERT_TRUE(session_.insert_into(
          "cli", {{"codi", Value::numeric(codi)}, {"denu", Value::character("Client")}}));
    // Shared, as the stations use it.
    ASSERT_TRUE(session_.close("cli"));
    ASSERT_TRUE(session_.use(file("cli.dbf"),
                             rt::UseOptions::again_in_free_area("cli", rt::dbf::OpenMode::Shared)));
    ASSERT_TRUE(session_.area("cli")->go(1));
  }
  // Runs the check for client 2; the window types `typed` into the fields it is given.
  bool check(IclOptions options, const rt::NameValues& typed, int codi = 2) {
    PrintCheckEnv env{session_, messages_, std::move(options), "cli", {}, {}, {}};
    // Captures by reference, which holds because print_check runs and finishes inside this
    // function.
    env.ask = [&](rt::WorkArea& area, const std::vector<MissingField>& missing) {
      std::string asked;
      for (const auto& f : missing) asked += f.field + " ";
      // One entry per opened window, such as "codf tplata @2". The record number shows that the
      // area already stands on the client when the window gets it. The local string hides the
      // fixture's member, hence this->.
      this->asked.push_back(asked + "@" + std::to_string(area.recno()));
      // A fatal assertion needs a function returning void, so it leaves only the lambda; the check
      // itself still goes on to its answer.
      ASSERT_TRUE(area.replace(typed));
    };
    return print_check(env, codi);
  }
  rt::Session session_;
  lib::ScriptedMessages messages_;
  std::vector<std::string> asked;
};

TEST_F(PrintCheck, AsksForWhatIsMissingAndTheRecountDecides) {
  struct Case {
    const char* name;
    bool wo;
    bool tplata_on;
    rt::NameValues typed;
    bool passes;
    const char* asked;
  };
  // The third case types the code but leaves the term at 0, and with warning only off one
  // remaining gap is enough to stop. The second leaves everything empty and still passes, because
  // wo is on.
  const Case cases[] = {
      {"the fiscal code typed", true, false, {{"codf", Value::character("RO1")}}, true, "codf @2"},
      {"left empty, warning only", true, false, {}, true, "codf @2"},
      {"payment term left 0 stops",
       false,
       true,
       {{"codf", Value::character("RO1")}},
       false,
       "codf tplata @2"},
      {"both typed",
       false,
       true,
       {{"codf", Value::character("RO1")}, {"tplata", Value::numeric(30)}},
       true,
       "codf tplata @2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one table, so client 2 is blanked again before each run; otherwise the
    // values typed by the previous case would leave nothing to ask.
    ASSERT_TRUE(session_.area("cli")->go(2));
    ASSERT_TRUE(session_.area("cli")->replace(
        {{"codf", Value::character("")}, {"tplata", Value::numeric(0)}}));
    // Back to record 1, so that the position check after the run has something to prove.
    ASSERT_TRUE(session_.area("cli")->go(1));
    asked.clear();
    messages_.clear();
    IclOptions o = IclOptions::defaults();
    o.wo = c.wo;
    o.on["icl_tplata"] = c.tplata_on;
    EXPECT_EQ(check(o, c.typed), c.passes);
    EXPECT_EQ(asked, std::vector<std::string>{c.asked});
    // A pass leaves no warning at all, even when the fields stayed empty under warning only.
    EXPECT_EQ(messages_.texts("warn"),
              c.passes ? std::vector<std::string>{}
                       : std::vector<std::string>{std::string(kLipsaInformatii)});
    EXPECT_EQ(session_.area("cli")->recno(), 1) << "the client rows keep their position";
    ASSERT_TRUE(session_.area("cli")->go(2));
    if (!c.typed.empty()) {
      // The column is 13 characters wide, so only the first three are compared.
      EXPECT_EQ(session_.area("cli")->value("codf")->text().substr(0, 3), "RO1");
    }
  }
}

TEST_F(PrintCheck, NothingMissingAsksNothingAndAnUnknownClientStops) {
  ASSERT_TRUE(session_.area("cli")->go(2));
  ASSERT_TRUE(session_.area("cli")->replace({{"codf", Value::character("RO9")}}));
  EXPECT_TRUE(check(IclOptions::defaults(), {}));
  EXPECT_TRUE(asked.empty());
  // Code 3 has no row: the check must refuse with its own message and not fall back on the current
  // record.
  EXPECT_FALSE(check(IclOptions::defaults(), {}, 3));
  EXPECT_EQ(messages_.texts("warn"), std::vector<std::string>{std::string(kClientNegasit)});
}

// A row another station holds: the window is not shown, the recount finds the same.
TEST_F(PrintCheck, ALockedRowIsNotAsked) {
  // A second session stands for the other station; it lives to the end of the test, so its lock on
  // row 2 covers the whole check.
  rt::Session other;
  auto w = other.use(file("cli.dbf"),
                     rt::UseOptions::again_in_free_area("cli", rt::dbf::OpenMode::Shared));
  ASSERT_TRUE(w);
  ASSERT_TRUE((*w)->go(2));
  // The outer dereference takes the answer out of the result: the lock must have been gained, not
  // just tried without error.
  ASSERT_TRUE(*(*w)->rlock());
  IclOptions o = IclOptions::defaults();
  // With warning only left on, an empty fiscal code does not stop the print, and the refusal below
  // would not show.
  o.wo = false;
  EXPECT_FALSE(check(o, {{"codf", Value::character("RO1")}}));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(messages_.texts("warn"), std::vector<std::string>{std::string(kLipsaInformatii)});
}

}  // namespace
}  // namespace nom
