/*
 * Runs OCMD against a small local table and checks both the text it composes and what that text
 * does. The fixture holds a session with table art, an outer set of variables that supplies ?name
 * values, and a message object that records what the user would see. Tests that concern only text
 * call prepare() and compare `cmd`; the others call run() and read `tally`, `rezult`, the table or
 * the recorded messages. Two tests write a view into a container file in the temporary directory
 * and read it back.
 */
#include "data/sql/commands/ocmd.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbc/container.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "testing/shared_testdata.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

using rt::Value;

// Gives each test a fresh table art with the rows A1/ab/1, A2/x/2 and A3/y/3. The expected tallies
// below are counted from these three rows, so a change here changes them.
class OcmdTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    s_.set_outer(&vars_);
    auto a =
        s_.create_table(file("art.dbf"), {{"cod", 'C', 5}, {"den", 'C', 10}, {"pret", 'N', 8, 2}});
    ASSERT_TRUE(a);
    // The price equals the digit of the code, so a condition on pret picks rows known by name:
    // pret>=2 means A2 and A3.
    for (auto [cod, den, pret] : {std::tuple{"A1", "ab", 1}, {"A2", "x", 2}, {"A3", "y", 3}}) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"cod", Value::character(cod)},
                                 {"den", Value::character(den)},
                                 {"pret", Value::numeric(rt::Decimal(pret))}}));
    }
    ASSERT_TRUE((*a)->tableupdate(true, true));
  }
  CommandEnv env() { return CommandEnv{s_, msgs_}; }
  // Scans art from the top and returns den of the first row whose code matches, or "?" when none
  // does. Both fields have a fixed width and come back padded, hence the trimming before comparing
  // and returning. The scan moves the record pointer of art.
  std::string den_of(const std::string& cod) {
    rt::WorkArea& a = *s_.area("art");
    for (bool ok = bool(a.go_top()); ok && !a.eof(); ok = bool(a.skip()))
      if (rt::trim_blanks(a.value("cod")->text()) == cod)
        return std::string(rt::trim_blanks(a.value("den")->text()));
    return "?";
  }

  // Declared before the session, which is given its address in SetUp; members are destroyed in
  // reverse order, so the variables outlive the session that refers to them.
  rt::test::MapResolver vars_;
  rt::Session s_;
  lib::ScriptedMessages msgs_;
};

// Compares the composed text only; nothing is run, so the rows may name tables and connections
// that do not exist here, such as fisdoc and CN1.
TEST_F(OcmdTest, ComposesEachStatementType) {
  struct Row {
    const char* type;
    const char* target;
    const char* from;
    const char* flds;
    const char* wher;
    const char* ordby;
    const char* grby;
    const char* set;
    bool changedonly;
    const char* cmd;
  };
  // The meaning of a column depends on the type: `wher` is the VALUES list for "i" but a condition
  // for "is", and with an empty type `from` is the whole statement. With changedonly, each
  // assignment in `set` adds one test and the tests are joined by "or". Character den is compared
  // with RTRIM and ==, numeric pret with == alone. The literal 'a=b,c' shows that an equals sign
  // or comma inside quotes does not split an assignment.
  const Row rows[] = {
      {"s", "CURSOR c1", "art", "cod,den", "pret>1", "cod", "", "", true,
       "SELECT cod,den FROM art WHERE pret>1 ORDER BY cod INTO CURSOR c1"},
      {"S", "", "art", "den", "", "", "", "", true, "SELECT DISTINCT den FROM art"},
      {"s", "CURSOR c2 READWRITE", "art", "den,sum(pret)", "", "den", "den", "", true,
       "SELECT den,sum(pret) FROM art GROUP BY den ORDER BY den INTO CURSOR c2 READWRITE"},
      {"i", "art", "", "cod,den", "?m.x,'b'", "", "", "", true,
       "INSERT INTO art (cod,den) VALUES (?m.x,'b')"},
      {"is", "art", "old", "cod,den", "cod>'A'", "", "", "", true,
       "INSERT INTO art (cod,den) SELECT cod,den FROM old WHERE cod>'A'"},
      {"u", "art", "", "", "", "", "", "den=?x", false, "UPDATE art SET den=?x"},
      {"u", "art", "c1", "", "art.cod=c1.cod", "", "", "den=c1.den, pret = c1.pret*2", true,
       "UPDATE art SET den=c1.den, pret = c1.pret*2 FROM c1 WHERE (art.cod=c1.cod) and ((NOT "
       "(RTRIM(den) == RTRIM(c1.den)) OR den IS NULL AND c1.den IS NOT NULL OR den IS NOT NULL AND "
       "c1.den IS "
       "NULL) or (NOT (pret == c1.pret*2) OR pret IS NULL AND c1.pret*2 IS NOT NULL OR pret IS "
       "NOT NULL AND c1.pret*2 IS NULL))"},
      {"u", "art", "", "", "", "", "", "den='a=b,c'", true,
       "UPDATE art SET den='a=b,c' WHERE ((NOT (RTRIM(den) == RTRIM('a=b,c')) OR den IS NULL AND "
       "'a=b,c' IS "
       "NOT NULL OR den IS NOT NULL AND 'a=b,c' IS NULL))"},
      {"cv", "fisdoc", "fisdoc", "*", "fetr=?cfetr", "nrdo", "", "", true,
       "CREATE SQL VIEW fisdoc REMOTE CONNECT CN1 SHARE AS SELECT * FROM fisdoc WHERE "
       "fetr=?cfetr ORDER BY nrdo"},
      {"", "", "select 1 from art", "", "", "", "", "", true, "select 1 from art"},
  };
  for (const Row& r : rows) {
    // Created without doprepare, so nothing is composed yet and grby, set and changedonly can
    // still be filled in before prepare().
    OCMD o(env(), {.type = r.type, .target = r.target, .from = r.from});
    o.grby = r.grby;
    o.set = r.set;
    o.changedonly = r.changedonly;
    ASSERT_TRUE(o.prepare(r.flds, r.wher, r.ordby)) << r.cmd;
    EXPECT_EQ(o.cmd, r.cmd);
  }
}

// A target must have the exact form its type expects. "c1" alone is refused for a select, which
// needs a word such as CURSOR before the name, and "v 1" is refused for a view because of the
// blank.
TEST_F(OcmdTest, TargetsThatAreNotNamesAreRefused) {
  const char* bad[][2] = {{"u", "art; drop table x"},          {"i", "art (cod) values (1)--"},
                          {"s", "CURSOR c1; delete from art"}, {"s", "c1"},
                          {"s", "CURSOR c1 WHERE 1"},          {"cv", "v 1"}};
  for (auto& b : bad) {
    OCMD o(env(), {.type = b[0], .target = b[1], .from = "art", .flds = "cod"});
    // Gives the update row a valid SET list, so that the target is the only reason left for the
    // refusal.
    o.set = "den='x'";
    EXPECT_FALSE(o.prepare()) << b[1];
    // run() must fail as well, not go on with a statement that could not be composed. The message
    // has to quote the refused target so that the user can find it.
    EXPECT_FALSE(o.run()) << b[1];
    ASSERT_TRUE(o.error);
    EXPECT_NE(o.error->message.find(b[1]), std::string::npos) << o.error->message;
  }
}

// Covers the calls that build a command up piece by piece. Conditions are joined with "and" unless
// another word is passed, and no parentheses are added: the result is a.pret>1 and a.pret<5 or
// a.cod='A1', where "and" binds first.
TEST_F(OcmdTest, BuildersJoinTheirParts) {
  OCMD o(env(), {.type = "s", .from = "art a"});
  o.flds_("a.cod");
  o.flds_("b.den");
  o.wher_("a.pret>1");
  o.wher_("a.pret<5");
  o.wher_("a.cod='A1'", "or");
  o.join("b", "b.cod=a.cod");
  // A second join of the same table is dropped, with names compared regardless of case. The first
  // one wins: b stays an inner join on b.cod=a.cod, and `ljoin` ends with two entries, b and c.
  o.join("B", "b.x=a.x", 'l');
  o.join("c", "c.cod=a.cod", 'l');
  ASSERT_TRUE(o.prepare());
  EXPECT_EQ(o.cmd,
            "SELECT a.cod,b.den FROM art a inner join b on b.cod=a.cod left join c on c.cod=a.cod "
            "WHERE a.pret>1 and a.pret<5 or a.cod='A1'");
  EXPECT_EQ(o.ljoin.size(), 2u);
  EXPECT_EQ(o.caction, "selectate");
  // The upper-case type is split at creation, before any prepare(), into the lower-case type and
  // the `dist` flag. Code that reads `type` afterwards therefore sees "s" in both cases.
  OCMD d(env(), {.type = "S"});
  EXPECT_TRUE(d.dist);
  EXPECT_EQ(d.type, "s");
  EXPECT_EQ(d.caction, "selectate");
}

// The same kind of select with two destinations: a cursor that becomes the session's current work
// area, and an array kept in the command object.
TEST_F(OcmdTest, SelectsIntoACursorAndIntoItsOwnArray) {
  OCMD c(env(), {.type = "s",
                 .target = "CURSOR c1",
                 .from = "art",
                 .flds = "cod,pret",
                 .wher = "pret>=2",
                 .ordby = "cod"});
  ASSERT_TRUE(c.run());
  EXPECT_EQ(c.rezult, 1);
  EXPECT_EQ(c.tally, 2);
  EXPECT_EQ(s_.alias(), "C1");
  EXPECT_TRUE(msgs_.shown().empty());  // a select shows no count message

  OCMD a(env(), {.type = "s",
                 .target = "ARRAY arezult",
                 .from = "art",
                 .flds = "cod,pret",
                 .ordby = "pret desc"});
  ASSERT_TRUE(a.run());
  // Array positions count from 1, row first. Sorted by pret descending the rows are A3, A2, A1, so
  // (1,1) is the code A3 and (3,2) is the price 1 of A1.
  ASSERT_EQ(a.arezult.rows(), 3u);
  EXPECT_EQ(rt::trim_blanks(a.arezult.at(1, 1).text()), "A3");
  EXPECT_EQ(a.arezult.at(3, 2).number(), rt::Decimal(1));
  // The array named in the target is the member `arezult`; no variable of that name may appear in
  // the session.
  EXPECT_FALSE(s_.is_array("arezult"));
}

TEST_F(OcmdTest, InsertsWithBoundValuesAndFromAQuery) {
  // The value holds a quote, a semicolon and a backslash. It must arrive unchanged, which works
  // only if ?x is taken as a value and not pasted into the statement.
  vars_.vars["x"] = Value::character("Z'9;\\");
  OCMD i(env(), {.type = "i", .target = "art", .flds = "cod,den", .wher = "'Z1',?x"});
  ASSERT_TRUE(i.run());
  EXPECT_EQ(i.tally, 1);
  EXPECT_EQ(den_of("Z1"), "Z'9;\\");

  // Reads from and inserts into the same table. Only the original A2 row matches, so one copy is
  // added and the tally is 1.
  OCMD is(env(),
          {.type = "is", .target = "art", .from = "art", .flds = "cod,den", .wher = "cod='A2'"});
  ASSERT_TRUE(is.run());
  EXPECT_EQ(is.tally, 1);
  EXPECT_EQ(msgs_.shown().size(), 0u);  // only an update counts aloud
}

TEST_F(OcmdTest, UpdateWithChangedOnlyTouchesRowsThatDiffer) {
  // "ab" -> "abc" differs although the session's text rule takes "abc" = "ab".
  OCMD u(env(), {.type = "u", .target = "art"});
  u.set = "den='abc'";
  u.wher = "cod='A1' or cod='A2'";
  ASSERT_TRUE(u.run());
  EXPECT_EQ(u.tally, 2);
  EXPECT_EQ(den_of("A1"), "abc");
  ASSERT_EQ(msgs_.shown().size(), 1u);
  // Only the first 35 characters are compared, up to the first decimal of the elapsed time, since
  // the remaining digits vary from run to run.
  EXPECT_EQ(msgs_.shown()[0].text.substr(0, 35), "2 pozitii actualizate in ART in 0.0");

  // The same update once more finds both rows already at 'abc', so the tally is 0. `mtarget`
  // replaces the table name in the message only; the update still goes to art.
  OCMD again(env(), {.type = "u", .target = "art"});
  again.set = "den='abc'";
  again.wher = "cod='A1' or cod='A2'";
  again.mtarget = "articole";
  ASSERT_TRUE(again.run());
  EXPECT_EQ(again.tally, 0);
  EXPECT_EQ(msgs_.shown().size(), 1u);  // nothing touched, nothing said
  // Asks for the count message even when no row changed. The compared 34 characters stop just
  // before the elapsed time.
  again.zeromessage = true;
  again.set = "den='abc'";
  ASSERT_TRUE(again.run());
  ASSERT_EQ(msgs_.shown().size(), 2u);
  EXPECT_EQ(msgs_.shown()[1].text.substr(0, 34), "0 pozitii actualizate in ARTICOLE ");
}

// A plain comparison with null is neither true nor false, so a row going from null to a value, or
// back, would be missed without the IS NULL parts of the change test.
TEST_F(OcmdTest, ChangedOnlyCountsNullAsAValueLocally) {
  rt::dbf::FieldSpec nota{.name = "nota", .type = 'C', .width = 5, .nullable = true};
  auto t = s_.create_table(file("nul.dbf"), {{"cod", 'C', 2}, nota});
  ASSERT_TRUE(t);
  ASSERT_TRUE(s_.insert_into(
      "nul", {{"cod", Value::character("a")}, {"nota", Value::null(rt::Type::Character)}}));
  ASSERT_TRUE(
      s_.insert_into("nul", {{"cod", Value::character("b")}, {"nota", Value::character("x")}}));
  ASSERT_TRUE((*t)->tableupdate(true, true));
  struct Row {
    Value nota;
    long long tally;
  };
  // Run in this order against a table that starts as (null, x). Setting x changes only row a,
  // giving 1, then 0 when repeated. Setting null changes both rows, giving 2, then 0 again.
  const Row rows[] = {{Value::character("x"), 1},
                      {Value::character("x"), 0},
                      {Value::null(rt::Type::Character), 2},
                      {Value::null(rt::Type::Character), 0}};
  for (const Row& r : rows) {
    vars_.vars["v"] = r.nota;
    OCMD u(env(), {.type = "u", .target = "nul"});
    u.set = "nota=?v";
    u.nomessage = true;
    ASSERT_TRUE(u.run());
    EXPECT_EQ(u.tally, r.tally) << r.nota.is_null();
  }
}

// The cursor holds a single row for A3, so one row of art matches and A2 must keep its "x". The
// assignment names its column with the table in front, art.den, which the command must accept.
TEST_F(OcmdTest, UpdateFromAJoinedCursor) {
  ASSERT_TRUE(s_.create_cursor("nou", "cod C(5), den C(10)"));
  ASSERT_TRUE(
      s_.insert_into("nou", {{"cod", Value::character("A3")}, {"den", Value::character("nou")}}));
  OCMD u(env(), {.type = "u", .target = "art", .from = "nou", .wher = "art.cod=nou.cod"});
  u.set = "art.den=nou.den";
  u.nomessage = true;
  ASSERT_TRUE(u.run());
  EXPECT_EQ(u.tally, 1);
  EXPECT_EQ(den_of("A3"), "nou");
  EXPECT_EQ(den_of("A2"), "x");
}

// Runs a "cv" command on a container that already holds a view FISDOC. The new fisdoc replaces it,
// as names differ only in case, so one view is left. The connection entry must survive with its
// connect string.
TEST_F(OcmdTest, CreatesARemoteViewInTheContainer) {
  rt::dbc::Catalogue cat;
  rt::dbc::ConnectionEntry cn1;
  cn1.name = "cn1";
  cn1.connect_string = "DSN=x;UID=u;PWD=p";
  cat.connections.push_back(cn1);
  rt::dbc::ViewEntry old;
  old.name = "FISDOC";
  old.sql = "select 1";
  cat.views.push_back(old);
  ASSERT_TRUE(rt::dbc::create(file("vz.dbc"), cat));
  // The container path travels in the environment, so a copy is changed here for this command
  // alone.
  CommandEnv e = env();
  e.dbc_path = file("vz.dbc");
  OCMD v(e,
         {.type = "cv", .target = "fisdoc", .from = "fisdoc", .flds = "*", .wher = "fetr=?cfetr"});
  ASSERT_TRUE(v.run());
  auto back = rt::dbc::read(file("vz.dbc"));
  ASSERT_TRUE(back) << back.error().message;
  ASSERT_EQ(back->views.size(), 1u);
  EXPECT_EQ(back->views[0].sql, "SELECT * FROM fisdoc WHERE fetr=?cfetr");
  EXPECT_TRUE(back->views[0].remote);
  EXPECT_TRUE(back->views[0].share_connection);
  // The statement writes CN1 while the container has cn1, so the names are compared regardless of
  // case.
  EXPECT_TRUE(rt::ascii_iequal(back->views[0].connection, "cn1"));
  ASSERT_EQ(back->connections.size(), 1u);
  EXPECT_EQ(back->connections[0].connect_string, "DSN=x;UID=u;PWD=p");
}

// A view added to a container made by another program leaves every other object as it
// was: tables with their fields, indexes and relations, and each object's properties.
TEST_F(OcmdTest, AViewAddedToAPeerContainerKeepsEveryOtherObject) {
  TST_NEED_SHARED("peer-dbf/sampledb");
  const auto peer = tst::shared_testdata() / "peer-dbf/sampledb";
  // Copies the three files of the container under one new base name, because the command writes to
  // the container and the shared data must stay as it is.
  for (const char* ext : {".DBC", ".DCT", ".DCX"})
    std::filesystem::copy_file(peer / (std::string("SAMPLE-DB-TEST") + ext),
                               file(std::string("vz") + ext));
  auto before = rt::dbc::read(file("vz.DBC"));
  ASSERT_TRUE(before) << before.error().message;
  // Without relations in the source, the count compared further down would prove nothing.
  ASSERT_FALSE(before->relations.empty());
  CommandEnv e = env();
  e.dbc_path = file("vz.DBC");
  for (int round = 0; round < 2; ++round) {  // the second replaces the first
    OCMD v(e, {.type = "cv", .target = "vcalls", .from = "calls", .flds = "*"});
    ASSERT_TRUE(v.run());
  }
  auto after = rt::dbc::read(file("vz.DBC"));
  ASSERT_TRUE(after) << after.error().message;
  ASSERT_EQ(after->views.size(), 1u);
  EXPECT_EQ(after->views[0].sql, "SELECT * FROM calls");
  EXPECT_EQ(after->relations.size(), before->relations.size());
  // Compares type, name and the encoded properties, and leaves other members of an object out of
  // the comparison.
  const auto same = [](const rt::dbc::Object& a, const rt::dbc::Object& b) {
    return a.type == b.type && a.name == b.name && a.properties.encode() == b.properties.encode();
  };
  for (const rt::dbc::Object& o : before->objects) {
    bool kept = false;
    for (const rt::dbc::Object& n : after->objects) kept = kept || same(o, n);
    EXPECT_TRUE(kept) << o.type << " " << o.name;
  }
  // Exactly one object more after two rounds: a second round that added instead of replacing would
  // give two.
  EXPECT_EQ(after->objects.size(), before->objects.size() + 1);
}

// Unlike a refused target, where run() returns false and fills `error`, a well-formed statement
// that fails in the local engine leaves run() as an exception.
TEST_F(OcmdTest, AFailingLocalStatementThrows) {
  OCMD o(env(), {.type = "s", .from = "nosuchtable", .flds = "a"});
  EXPECT_THROW(o.run(), rt::Exception);
}

// With doprepare the constructor composes the statement, and showcmd then shows it at once, before
// any run().
TEST_F(OcmdTest, ShowcmdShowsTheComposedStatement) {
  OCMD o(env(), {.type = "s",
                 .target = "CURSOR c1",
                 .from = "art",
                 .doprepare = true,
                 .flds = "cod",
                 .showcmd = true});
  EXPECT_TRUE(o.prepared);
  ASSERT_EQ(msgs_.shown().size(), 1u);
  EXPECT_EQ(msgs_.shown()[0].title, "Se va executa comanda:");
  EXPECT_EQ(msgs_.shown()[0].text, "SELECT cod FROM art INTO CURSOR c1");
  o.flds = "den";  // composed at creation: not composed again
  ASSERT_TRUE(o.run());
  EXPECT_EQ(o.cmd, "SELECT cod FROM art INTO CURSOR c1");
}

}  // namespace
}  // namespace sql
