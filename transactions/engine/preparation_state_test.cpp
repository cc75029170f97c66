/*
 * Runs PreparationState against a fake server that gives one scripted answer and keeps a text
 * trace of the statements sent to it. The cases are tables of document kind, answer row and
 * expected outcome, so a change in statement text, order or bound values shows up as a failed
 * comparison. Both tests end with a server set to fail, which must come back as an error value.
 */
#include "transactions/engine/preparation_state.h"

#include <gtest/gtest.h>

namespace trans {
namespace {

// Answers the statements it is sent from a script, recording them with their values.
struct FakeServer {
  // An empty row gives a result without any result set, the answer for a document that has no
  // state row.
  rt::odbc::ExecResult answer(std::vector<std::pair<std::string, rt::Value>> row) {
    rt::odbc::ExecResult r;
    if (row.empty()) return r;
    rt::odbc::ResultSet set;
    std::vector<rt::Value> values;
    for (auto& [name, v] : row) {
      rt::odbc::Column c;
      c.name = name;
      set.columns.push_back(c);
      values.push_back(v);
    }
    set.rows.push_back(values);
    r.result_sets.push_back(set);
    return r;
  }
  // The callable captures this object by pointer, so the FakeServer has to outlive the
  // PreparationState built on it.
  ServerStatement exec() {
    return [this](const std::string& sql,
                  const std::vector<rt::Value>& values) -> rt::Result<rt::odbc::ExecResult> {
      std::string line = sql;
      for (const auto& v : values)
        line += " | " + (v.is_text() ? v.text() : v.number().to_string());
      // Recorded before the failure check, so a statement that fails is in the trace too.
      sent.push_back(line);
      if (fail) return rt::Error(rt::err::kOdbc, "server gone");
      return reply;
    };
  }
  rt::odbc::ExecResult reply;
  std::vector<std::string> sent;
  bool fail = false;
};

TEST(PreparationStateTest, ThePreparationIsFinishedOnlyWhenTheRoutineSaysOkAndOk) {
  struct Case {
    const char* fetr;
    std::vector<std::pair<std::string, rt::Value>> row;
    bool want;
    const char* routine;
  } cases[] = {
      {"va",
       {{"rezult", rt::Value::character("ok-fd")}, {"ok", rt::Value::numeric(1)}},
       true,
       "mg1_rdmagok"},
      {"to",
       {{"REZULT", rt::Value::character("ok")}, {"ok", rt::Value::logical(true)}},
       true,
       "mg3_rdmagok"},
      {"va",
       {{"rezult", rt::Value::character("ok-fd")}, {"ok", rt::Value::numeric(0)}},
       false,
       "mg1_rdmagok"},
      {"va",
       {{"rezult", rt::Value::character("no-fd")}, {"ok", rt::Value::numeric(1)}},
       false,
       "mg1_rdmagok"},
      {"va", {}, false, "mg1_rdmagok"},
  };
  for (const auto& c : cases) {
    FakeServer s;
    s.reply = s.answer(c.row);
    PreparationState p(s.exec());
    auto r = p.MG1_RDMAGOK(c.fetr, 12, true);
    // A negative answer is still a successful call: r must hold a value even where the wanted
    // value is false, as with the empty row.
    ASSERT_TRUE(r) << c.fetr;
    EXPECT_EQ(*r, c.want) << c.fetr << " " << (c.row.empty() ? "" : c.row[0].second.text());
    ASSERT_EQ(s.sent.size(), 1u);
    // The forced flag travels as a number, so true appears as 1 after the document number 12.
    EXPECT_EQ(s.sent[0], std::string("CALL ") + c.routine + "(?p0, ?p1) | 12 | 1");
  }
  FakeServer gone;
  gone.fail = true;
  EXPECT_FALSE(PreparationState(gone.exec()).MG1_RDMAGOK("va", 12, false));
}

TEST(PreparationStateTest, ALineIntoAReturnedOrConfirmedDocumentClearsItsState) {
  struct Case {
    const char* fetr;
    std::vector<std::pair<std::string, rt::Value>> row;
    std::vector<std::string> sent;
  } cases[] = {
      {"va",
       {{"STATUS", rt::Value::character("r")}, {"MAGOK", rt::Value::logical(true)}},
       {"SELECT STATUS, MAGOK FROM mg1fd WHERE nrdo = ?p0 | 7",
        "UPDATE mg1fd SET STATUS = '', MAGUSER = '', LOG = '' WHERE nrdo = ?p0 | 7"}},
      {"to",
       {{"STATUS", rt::Value::character(" ")}, {"MAGOK", rt::Value::logical(true)}},
       {"SELECT STATUS, MAGOK FROM mg3fd WHERE nrdo = ?p0 | 7",
        "UPDATE mg3fd SET MAGOK = 0 WHERE nrdo = ?p0 | 7"}},
      {"va",
       {{"STATUS", rt::Value::character("e")}, {"MAGOK", rt::Value::logical(false)}},
       {"SELECT STATUS, MAGOK FROM mg1fd WHERE nrdo = ?p0 | 7"}},
      {"va", {}, {"SELECT STATUS, MAGOK FROM mg1fd WHERE nrdo = ?p0 | 7"}},
      {"re", {{"STATUS", rt::Value::character("r")}}, {}},
  };
  // The fake gives the same answer to the SELECT and to the UPDATE after it. The first case has
  // both STATUS "r" and MAGOK true and expects one UPDATE, so the returned state takes precedence;
  // "re" expects not even the SELECT.
  for (const auto& c : cases) {
    FakeServer s;
    s.reply = s.answer(c.row);
    PreparationState p(s.exec());
    State st;
    st.doc.fetr = c.fetr;
    st.doc.nrdo = 7;
    ASSERT_TRUE(p.after_line(st).is_ok()) << c.fetr;
    EXPECT_EQ(s.sent, c.sent) << c.fetr;
  }
  FakeServer gone;
  gone.fail = true;
  State st;
  st.doc.fetr = "va";
  EXPECT_FALSE(PreparationState(gone.exec()).after_line(st).is_ok());
}

}  // namespace
}  // namespace trans
