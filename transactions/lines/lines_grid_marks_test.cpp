// The marks a tick in the lines grid writes into a document's header on local tables, with
// their level rules, and the picking mark that only the server has.
#include "transactions/lines/lines_grid_marks.h"

#include <gtest/gtest.h>

#include <map>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"

namespace trans {
namespace {

using rt::Value;

// Runs the marks on real local tables in a temporary directory, with no server statement given.
class LinesGridMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dpath = dir.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath));
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dpath));
    // The two headers differ in their number alone, so a write that ignored the number would show
    // up in the other document.
    for (int nrdo : {5, 6}) {
      ASSERT_TRUE(session.insert_into("fisdoc", {{"fetr", Value::character("va")},
                                                 {"fldo", Value::character("FA")},
                                                 {"nrdo", Value::numeric(nrdo)},
                                                 {"nota", Value::character("VECHE")}}));
    }
  }
  // Skips deleted records and returns an empty map when the document is not there.
  std::map<std::string, Value> header(int nrdo) {
    for (auto& r : test::rows(session, "fisdoc")) {
      if (!r["*deleted"].logical() && r["nrdo"].number() == rt::Decimal(nrdo)) return r;
    }
    return {};
  }

  tst::TempDir dir;
  std::string dpath;
  // The order of these members matters: header_marks refers to the session, and marks refers to
  // messages and header_marks, so each must be constructed after what it uses.
  rt::Session session;
  lib::ScriptedMessages messages;
  HeaderMarks header_marks{session};
  LinesGridMarks marks{messages, header_marks};
};

// The limit is the larger of 1 and the operation's level. With level 0 the limit is 1, so user 1
// may tick and user 2 may not; with level 3, user 3 may and user 4 may not.
TEST_F(LinesGridMarksTest, ATickWritesTheMarkOfThatDocumentOnlyWhenTheLevelAllows) {
  const struct {
    FrmgtMark mark;
    const char* field;
    int ulevel, oplevel;
    bool written;
  } cases[] = {
      {FrmgtMark::Validat, "vali", 1, 0, true},  {FrmgtMark::Validat, "vali", 2, 0, false},
      {FrmgtMark::Validat, "vali", 3, 3, true},  {FrmgtMark::Validat, "vali", 4, 3, false},
      {FrmgtMark::Listat, "listat", 2, 2, true}, {FrmgtMark::Listat, "listat", 3, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " user " + std::to_string(c.ulevel));
    // Record 1 is document 5, the first one inserted. Its mark is cleared before each case, so a
    // true left by an earlier case cannot hide a tick that was not written.
    ASSERT_TRUE(session.area("fisdoc")->go(1));
    ASSERT_TRUE(session.area("fisdoc")->replace({{c.field, Value::logical(false)}}));
    auto r = marks.tick(c.mark, {"va", "FA", rt::Decimal(5)}, true, c.ulevel, c.oplevel);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(*r, c.written);
    EXPECT_EQ(header(5)[c.field].logical(), c.written);
    EXPECT_FALSE(header(6)[c.field].logical()) << "another document's mark moved";
  }
}

// Both marks are set first, so clearing vali can be seen to leave listat alone. Each tick carries
// one field, and nota shows that the rest of the header is not rewritten.
TEST_F(LinesGridMarksTest, UntickingClearsTheMarkAndLeavesTheOtherFieldsAlone) {
  ASSERT_TRUE(marks.tick(FrmgtMark::Validat, {"va", "FA", rt::Decimal(6)}, true, 1, 0).value());
  ASSERT_TRUE(marks.tick(FrmgtMark::Listat, {"va", "FA", rt::Decimal(6)}, true, 1, 0).value());
  EXPECT_TRUE(header(6)["vali"].logical());
  auto off = marks.tick(FrmgtMark::Validat, {"va", "FA", rt::Decimal(6)}, false, 1, 0);
  ASSERT_TRUE(off) << off.error().message;
  EXPECT_TRUE(*off);
  EXPECT_FALSE(header(6)["vali"].logical());
  EXPECT_TRUE(header(6)["listat"].logical());
  // Only the first five characters are compared, the length of VECHE, so blanks that pad the
  // stored field do not matter.
  EXPECT_EQ(header(6)["nota"].text().substr(0, 5), "VECHE");
}

// User level 1 passes the level rule, so the error comes from the header write and not from a
// refusal, which would be a false result without an error.
TEST_F(LinesGridMarksTest, AMissingHeaderIsAnErrorNamingTheDocument) {
  auto r = marks.tick(FrmgtMark::Validat, {"va", "FA", rt::Decimal(77)}, true, 1, 0);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message.find("77"), std::string::npos) << r.error().message;
}

// The fixture's marks have no server statement, so the answer is a successful result holding
// false, not an error.
TEST_F(LinesGridMarksTest, ThePickingMarkIsNotWrittenWithLocalTables) {
  auto r = marks.tick(FrmgtMark::Faok, {"va", "FA", rt::Decimal(5)}, true, 1, 0);
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
}

TEST(LinesGridMarksServer, ThePickingMarkIsOneBoundStatementOnTheKindsStateRow) {
  std::vector<std::string> sent;
  lib::ScriptedMessages messages;
  rt::Session session;
  HeaderMarks header(session);
  LinesGridMarks marks(messages, header,
                       [&](const std::string& sql,
                           const std::vector<Value>& values) -> rt::Result<rt::odbc::ExecResult> {
                         std::string s = sql;
                         for (const auto& v : values) s += " | " + v.number().to_string();
                         sent.push_back(s);
                         return rt::odbc::ExecResult{};
                       });
  // User 3 with operation level 0 would be refused for a header mark; the picking mark does not
  // use the levels.
  ASSERT_TRUE(marks.tick(FrmgtMark::Faok, {"va", "FA", rt::Decimal(7)}, true, 3, 0).value());
  ASSERT_TRUE(marks.tick(FrmgtMark::Faok, {"to", "AV", rt::Decimal(8)}, false, 3, 0).value());
  EXPECT_EQ(sent,
            (std::vector<std::string>{"UPDATE mg1fd SET FAOK = ?p0 WHERE NRDO = ?p1 | 1 | 7",
                                      "UPDATE mg3fd SET FAOK = ?p0 WHERE NRDO = ?p1 | 0 | 8"}));
}

}  // namespace
}  // namespace trans
