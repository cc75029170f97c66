// dorepo on the SQL back end: the printed and validated marks go into the server's header by
// the same rules as locally, and a header update the server refuses leaves both marks unset.
#include <gtest/gtest.h>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "printing/reports/dorepo.h"
#include "printing/reports/test_print_reports.h"

namespace printing {
namespace {

using rt::Value;

// Headers live in the server's `fisdoc`, while the configuration rows and the cursor `doc` that
// the report reads are in the local session. The marks reach the server through `link`, which
// refers to env, sqs and vztru; those must therefore stay in place as long as marks is used.
class MariaDbDorepo : public ::testing::Test {
 protected:
  // The order matters: vztru must exist before link refers to it, and link before marks gets its
  // address. The configuration table is made, then opened, and only then filled.
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    link.emplace(trans::ServerLink{env, sqs, *vztru});
    marks.set_server(&*link);
    dpath = dir.path().string() + "/";
    rpath = dpath + "rap/";
    ASSERT_NO_FATAL_FAILURE(test::make_confdrs(dpath, trans::test::document_profile()));
    ASSERT_NO_FATAL_FAILURE(test::open_confdrs(session, dpath));
    for (const char* form : {"FA", "BO", "CR", "BP"})
      ASSERT_NO_FATAL_FAILURE(test::confdrs_row(session, form, " ", "lisdoc"));
    test::write_file(rpath + "lisdoc.rlx", test::kDocumentLayout);
    std::filesystem::create_directories(dpath + "pdf");
    ASSERT_TRUE(session.create_cursor("doc", "fldo C(2), nrdo N(7)"));
  }
  // Puts the same document in three places: the server's header, the state dorepo reads, and a
  // one-row `doc` cursor for the report. The update clears listat and vali, so a test that wants a
  // header already marked has to set it after this call.
  void document(const char* kind, const char* form, int nrdo, bool tampon) {
    firm.header(kind, form, nrdo);
    firm.exec(std::string("update fisdoc set tipd = ' ', listat = 0, vali = 0, tampon = ") +
              (tampon ? "1" : "0") + " where nrdo = " + std::to_string(nrdo));
    state.doc.fetr = kind;
    state.doc.fldo = form;
    state.doc.nrdo = rt::Decimal(nrdo);
    state.doc.tipd = " ";
    (void)session.area("doc")->zap();
    ASSERT_TRUE(session.insert_into(
        "doc", {{"fldo", Value::character(form)}, {"nrdo", Value::numeric(nrdo)}}));
    (void)session.select("doc");
  }
  // The request points at the fixture's own members. `window` is shared, so a later call() also
  // changes the PDF choice seen by a request made earlier.
  DorepoCall call(const char* pdest, bool pdf) {
    DorepoCall c;
    c.request.session = &session;
    c.request.messages = &messages;
    c.request.device = &device;
    c.request.rpath = rpath;
    c.request.pdest = pdest;
    c.request.pdf_path = dpath + "pdf/";
    window.topdf = pdf;
    c.request.window = &window;
    return c;
  }
  // The cast gives flags and text the same form, so logical marks compare as "1" or "0" and
  // docuser as plain text.
  std::string mark(const char* field, int nrdo) {
    return firm.one(std::string("select cast(") + field +
                    " as char) from fisdoc where nrdo = " + std::to_string(nrdo));
  }

  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile};
  sql::Handles handles;
  lib::ScriptedMessages messages;
  rt::Session session;
  sql::SQS sqs{handles, messages, {firm.db().connection_string(), firm.db().name()}, true};
  sql::CommandEnv env{session, messages};
  std::optional<sql::Vztru> vztru;
  std::optional<trans::ServerLink> link;
  trans::HeaderMarks marks{session};
  tst::TempDir dir;
  std::string dpath, rpath;
  test::RecordingDevice device;
  shell::PrintWindow window;
  trans::State state;
};

// Each case gets its own header, numbered from 101, so marks left by one case cannot satisfy the
// next. No balance hook is set here, and dorepo skips an empty one.
TEST_F(MariaDbDorepo, TheMarksFollowDestinationProformaFacuavAndKind) {
  Dorepo::Settings s;
  s.user = "ana";
  s.kinds_validated_at_print = {"to"};
  Dorepo d(session, messages, marks, s);
  int nrdo = 100;
  for (const test::PrintCase& c : test::print_cases()) {
    ++nrdo;
    ASSERT_NO_FATAL_FAILURE(document(c.kind, c.form, nrdo, c.tampon));
    DorepoCall dc = call(c.pdest, c.pdf);
    dc.proforma = c.proforma;
    dc.facuav = c.facuav;
    auto r = d.dorepo(state, dc);
    ASSERT_TRUE(r) << c.name << ": " << r.error().message;
    EXPECT_TRUE(r->printed) << c.name;
    EXPECT_EQ(mark("listat", nrdo), c.listat ? "1" : "0") << c.name;
    EXPECT_EQ(mark("vali", nrdo), c.vali ? "1" : "0") << c.name;
    EXPECT_EQ(mark("docuser", nrdo), c.listat ? "ana" : "") << c.name;
  }
}

// The name has fourteen characters; dorepo keeps the first ten, "administra".
TEST_F(MariaDbDorepo, ALongUserNameIsStampedInTheFieldsWidth) {
  Dorepo::Settings s;
  s.user = "administrator1";
  Dorepo d(session, messages, marks, s);
  ASSERT_NO_FATAL_FAILURE(document("va", "FA", 11, false));
  DorepoCall dc = call("to print", false);
  auto r = d.dorepo(state, dc);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(mark("docuser", 11), "administra");
}

TEST_F(MariaDbDorepo, AHeaderAlreadyPrintedOnTheServerKeepsItsStamp) {
  Dorepo::Settings s;
  s.user = "ana";
  Dorepo d(session, messages, marks, s);
  ASSERT_NO_FATAL_FAILURE(document("va", "FA", 9, false));
  // Runs after document(), which would have reset listat. The state is not told, so the outcome
  // rests on dorepo reading the mark from the server.
  firm.exec("update fisdoc set listat = 1, docuser = 'ion' where nrdo = 9");
  DorepoCall dc = call("to print", false);
  auto r = d.dorepo(state, dc);
  ASSERT_TRUE(r) << r.error().message;
  // A plain "FA" of kind `va` is not validated either, so no value is left and dorepo returns
  // before any write.
  EXPECT_FALSE(r->marks.listat);
  EXPECT_EQ(mark("docuser", 9), "ion");
}

// A "BO" to the printer asks for listat, docuser and vali together. The trigger rejects the row
// because of vali alone, so finding the other two unset shows that all three travel in one
// statement.
TEST_F(MariaDbDorepo, AHeaderUpdateTheServerRefusesLeavesBothMarksUnset) {
  // The validated mark fails on the server after the printed mark was set in the same row.
  firm.exec(
      "create trigger refuse_vali before update on fisdoc for each row begin "
      "if new.vali = 1 then signal sqlstate '45000' set message_text = 'refuzat'; end if; end");
  Dorepo::Settings s;
  s.user = "ana";
  Dorepo d(session, messages, marks, s);
  // The trigger already exists here, but the update inside document() writes vali = 0 and passes
  // it.
  ASSERT_NO_FATAL_FAILURE(document("va", "BO", 7, false));
  DorepoCall dc = call("to print", false);
  auto r = d.dorepo(state, dc);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message.find("refuzat"), std::string::npos) << r.error().message;
  EXPECT_EQ(mark("listat", 7), "0");
  EXPECT_EQ(mark("vali", 7), "0");
  EXPECT_EQ(mark("docuser", 7), "");
  EXPECT_FALSE(state.doc.listat);
}

}  // namespace
}  // namespace printing
