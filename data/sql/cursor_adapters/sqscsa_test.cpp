/*
 * Runs the cursor adapter against two sources, the local engine over a small cursor and a MariaDB
 * scratch database, and checks what it leaves in the session, on the server and on the screen.
 * Scripted messages answer the adapter's questions and record what it shows, while a recording
 * host logs the hooks in call order. Fetch ticks come from a manual loop or timer, so a test
 * decides when the next page arrives and no real time has to pass. An answer must be queued before
 * the call or the end of scope that raises the question. Adapters are locals of the tests, so they
 * are released while the fixture's session, messages and handles still exist.
 */
#include "data/sql/cursor_adapters/sqscsa.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "data/sql/cursor_adapters/cal.h"
#include "lib/cursors/cursor_info.h"
#include "lib/messages/scripted_messages.h"
#include "testing/mariadb.h"

namespace sql {
namespace {

rt::Value num(int n) { return rt::Value::numeric(rt::Decimal(n)); }
rt::Value txt(const std::string& s) { return rt::Value::character(s); }

// A host that offers every hook and property and records what the adapter called.
class RecordingHost : public AdapterHost {
 public:
  std::vector<std::string> calls;
  std::vector<double> fetching;
  std::string add_to_fill;  // appended to the statement by ca_bcf
  // Returned by both "before" hooks; false makes the adapter give up the fill or re-query.
  bool go_on = true;
  std::optional<int> where;
  ManualTimer lent{150};

  void set_fetching(double seconds) override { fetching.push_back(seconds); }
  std::optional<int> top() const override { return where; }
  FetchTimer* tmr1() override { return &lent; }
  void saveconfig() override { calls.push_back("saveconfig"); }
  bool ca_bcf(bool& use_schema, bool& no_data, std::string& statement) override {
    (void)use_schema, (void)no_data;
    // The statement arrives by reference, so the appended text becomes part of what the adapter
    // runs and of what ca_acf later reports.
    statement += add_to_fill;
    calls.push_back("bcf");
    return go_on;
  }
  bool ca_bcr(std::string& statement) override {
    calls.push_back("bcr:" + statement);
    return go_on;
  }
  void ca_acf(bool, bool, const std::string& statement, bool result) override {
    // fmt writes a bool as true or false, so an entry reads "acf:<statement>:true".
    calls.push_back(fmt::format("acf:{}:{}", statement, result));
  }
  void ca_acr(const std::string&, bool result) override {
    calls.push_back(fmt::format("acr:{}", result));
  }
  void ca_bcc(const std::string& alias) override { calls.push_back("bcc:" + alias); }
};

// Character fields come back padded with blanks to their width, which are cut here. For an
// all-blank value find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty. A
// field that cannot be read yields its error in angle brackets, which makes a failed comparison
// explain itself.
std::string field_text(rt::WorkArea& a, const char* field) {
  auto v = a.value(field);
  if (!v) return "<" + v.error().message + ">";
  return std::string(v->text().substr(0, v->text().find_last_not_of(' ') + 1));
}

// The local engine as source: the adapter's statement runs over the cursor "src".
class NativeAdapter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s_.create_cursor("src", "id N(5), name C(10)"));
    // Gives ids 1 to 5 with names n1 to n5; the row counts expected below rest on these five.
    for (int i = 1; i <= 5; ++i)
      ASSERT_TRUE(s_.insert_into("src", {{"id", num(i)}, {"name", txt("n" + std::to_string(i))}}));
  }
  AdapterSetup setup(AdapterHost* host = nullptr) {
    AdapterSetup a;
    a.alias = "ca";
    a.selectcmd = "select * from src";
    a.host = host;
    return a;
  }
  rt::Session s_;
  lib::ScriptedMessages m_;
  Handles handles_;
  // Built from handles_ and m_, which must therefore be declared above it: members are constructed
  // in declaration order and destroyed in reverse.
  SQS sqs_{handles_, m_, {"", ""}, false, ServerKind::Native};
};

TEST_F(NativeAdapter, FillRunsTheStatementAsTheHostChangedIt) {
  RecordingHost host;
  // The leading blank separates the clause from "src" in the statement. Ids 3, 4 and 5 pass the
  // condition, hence the three rows expected.
  host.add_to_fill = " where id > 2";
  SQSCSA ca({s_, sqs_, m_}, setup(&host));
  EXPECT_TRUE(ca.cfill());
  EXPECT_TRUE(ca.rezult);
  rt::WorkArea* a = s_.area("ca");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->reccount(), 3u);
  EXPECT_EQ(a->source().type, kSourceNativeAdapter);
  // Row buffering is what the adapter's default of 3 stands for; the tests that need several
  // pending rows set 5.
  EXPECT_EQ(a->buffering(), rt::Buffering::OptimisticRow);
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"bcf", "acf:select * from src where id > 2:true"}));
  // The host does have a tmr1, but passing a host at construction does not borrow its timer;
  // hostrefs does that. No loop is given either, so no own timer can exist.
  EXPECT_EQ(ca.otimer(), nullptr);
}

TEST_F(NativeAdapter, AHookThatSaysNoStopsTheFillWithoutAMessage) {
  RecordingHost host;
  host.go_on = false;
  SQSCSA ca({s_, sqs_, m_}, setup(&host));
  EXPECT_FALSE(ca.cfill());
  EXPECT_FALSE(s_.used("ca"));
  EXPECT_TRUE(m_.shown().empty());
  // A refused fill ends after the first hook: there is no "acf" entry, and the false result counts
  // as a refusal, not as a failure to show.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"bcf"}));
}

TEST_F(NativeAdapter, AFailedFillShowsItsMessageAndKeepsTheErrorArray) {
  SQSCSA ca({s_, sqs_, m_}, setup());
  ca.selectcmd = "select * from nosuch";
  EXPECT_FALSE(ca.cfill());
  ASSERT_EQ(ca.a_err.size(), 7u);
  ASSERT_EQ(m_.texts("msgbox").size(), 1u);
  EXPECT_EQ(m_.shown().back().title, "ca");
  // The box shows the second value of the error array, which holds the message text.
  EXPECT_EQ(m_.texts("msgbox")[0], ca.a_err[1].text());
  EXPECT_NE(ca.aerr().find("nosuch"), std::string::npos) << ca.aerr();
  // The same adapter is used again to prove that a success empties the array left by the failure.
  ca.selectcmd = "select * from src";
  EXPECT_TRUE(ca.cfill());
  EXPECT_TRUE(ca.a_err.empty());
  EXPECT_EQ(ca.aerr(), "");
}

TEST(AdapterErrors, AerrQuotesEachFieldAndDropsTheDriverPrefix) {
  rt::Session s;
  lib::ScriptedMessages m;
  Handles h;
  SQS sqs(h, m, {"", ""}, false, ServerKind::Native);
  SQSCSA ca({s, sqs, m});
  // The driver prefix stands once in the middle of a text and once at its start, and both must go.
  // The brackets of "[x]" belong to the message itself and must survive, so stripping everything
  // in brackets would fail here.
  ca.a_err = {num(1526),
              txt("Connectivity error: [MySQL][ODBC 5.1 Driver][mysqld-5.7.3]Table [x] is gone"),
              txt("[MySQL][ODBC 5.1 Driver][mysqld-5.7.3]Table 'x' doesn't exist"),
              txt("42S02"),
              num(1146),
              num(3),
              txt("")};
  // Fields are joined by CR LF with none after the last, and an empty field still takes its place
  // as a pair of quotes.
  EXPECT_EQ(ca.aerr(),
            "\"1526\"\r\n\"Connectivity error: Table [x] is gone\"\r\n\"Table 'x' doesn't "
            "exist\"\r\n\"42S02\"\r\n\"1146\"\r\n\"3\"\r\n"
            "\"\"");
}

TEST_F(NativeAdapter, RefreshPutsPendingChangesToTheUserFirst) {
  const struct {
    const char* what;
    bool quiet;
    std::optional<int> answer;
    size_t questions;
  } cases[] = {
      {"asked, Nu", false, lib::kNuda_Nu, 1},
      {"asked, Da", false, lib::kNuda_Da, 1},
      {"quiet_refresh saves unasked", true, std::nullopt, 0},
  };
  for (const auto& k : cases) {
    // Forgets the messages of the previous round, so that the count of questions below belongs to
    // this case alone.
    m_.clear();
    RecordingHost host;
    SQSCSA ca({s_, sqs_, m_}, setup(&host));
    // Table buffering holds the edit in the buffer until the re-query deals with it.
    ca.buffering = 5;
    ca.quiet_refresh = k.quiet;
    ASSERT_TRUE(ca.cfill()) << k.what;
    rt::WorkArea* a = s_.area("ca");
    ASSERT_TRUE(a->go(2));
    ASSERT_TRUE(a->replace({{"name", txt("x2")}}));
    // The quiet case queues no answer, because no question may come.
    if (k.answer) m_.answer(*k.answer);
    EXPECT_TRUE(ca.crefresh()) << k.what;
    EXPECT_EQ(m_.texts("nuda").size(), k.questions) << k.what;
    // The work area is looked up again because a re-query may close the cursor and open a new one,
    // which would leave the old pointer dangling.
    a = s_.area("ca");
    ASSERT_NE(a, nullptr);
    // Holds for all three cases: Nu discards the edit, while Da and the quiet mode save it, and
    // neither way leaves anything in the buffer.
    EXPECT_FALSE(a->has_changes()) << k.what;
    EXPECT_EQ(a->reccount(), 5u) << k.what;
    EXPECT_EQ(host.calls.back(), "acr:true") << k.what;
    // Drops the calls of the fill and re-query, so the list compared below holds the release
    // alone.
    host.calls.clear();
    m_.answer(lib::kNuda_Da);
    // The destructor runs release again at the end of the round; since it acts once, the second
    // call adds nothing.
    ca.release();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"saveconfig", "bcc:ca"})) << k.what;
  }
}

TEST_F(NativeAdapter, ReleaseAsksAboutPendingChangesAndNuRevertsThem) {
  RecordingHost host;
  host.where = 300;
  {
    SQSCSA ca({s_, sqs_, m_}, setup(&host));
    ca.buffering = 5;
    ASSERT_TRUE(ca.cfill());
    rt::WorkArea* a = s_.area("ca");
    ASSERT_TRUE(a->go(1));
    // The deletion is itself a buffered change, so it is enough to raise the question on release.
    ASSERT_TRUE(a->delete_records());
    // Queued before the closing brace, where the destructor releases the adapter and asks.
    m_.answer(lib::kNuda_Nu);
  }
  EXPECT_FALSE(s_.used("ca"));
  ASSERT_EQ(m_.texts("nuda").size(), 1u);
  // With deletions as the sole changes the text names just those; the wording with modifications
  // appears in the change detection test.
  EXPECT_EQ(m_.texts("nuda")[0], "Exista 1 pozitii sterse\r\n\r\n EFECTUATI schimbarile?");
  auto q = std::find_if(m_.shown().begin(), m_.shown().end(),
                        [](const auto& e) { return e.kind == "nuda"; });
  // The position of the question follows the host's top: 300 is given and 167 expected. Reading q
  // needs no check of its own, as the size assertion above has already proved that a "nuda"
  // message exists.
  EXPECT_EQ(q->top, 167);
  const auto ww = m_.texts("ww");
  // Searched for, not compared with the whole list, so other "ww" messages may stand beside it.
  EXPECT_NE(
      std::find(ww.begin(), ww.end(), "S-au anulat 1 schimbari" + std::string(lib::kPressAKey)),
      ww.end());
}

TEST_F(NativeAdapter, AttachTakesAnOpenCursorAndDetachLetsItGo) {
  ASSERT_TRUE(s_.create_cursor("other", "x N(1)"));
  SQSCSA ca({s_, sqs_, m_}, setup());
  ca.buffering = 5;
  EXPECT_TRUE(ca.cattach("other"));
  // The adapter takes over the attached cursor's alias in upper case, replacing the "ca" of its
  // setup.
  EXPECT_EQ(ca.alias, "OTHER");
  EXPECT_EQ(s_.area("other")->source().type, kSourceNativeAdapter);
  // Attaching also applies the adapter's buffering setting to a cursor it did not create.
  EXPECT_EQ(s_.area("other")->buffering(), rt::Buffering::OptimisticTable);
  EXPECT_TRUE(lib::isca(s_, "other"));
  EXPECT_TRUE(ca.cdetach());
  // Back below 100, so the cursor no longer counts as an adapter's, yet it stays open.
  EXPECT_EQ(s_.area("other")->source().type, 3);
  EXPECT_FALSE(ca.cattach("nosuch"));
  EXPECT_FALSE(ca.rezult);
  // One box in total: the failed attach shows it, and the attach and detach that succeeded showed
  // none.
  EXPECT_EQ(m_.texts("msgbox").size(), 1u);
}

TEST_F(NativeAdapter, HostrefsLendsTheHostTimerAndDropsEveryReference) {
  // Declared before the adapters and so destroyed after them; ca2 still refers to this host when
  // it is released.
  RecordingHost host;
  SQSCSA ca({s_, sqs_, m_}, setup());
  ca.hostrefs(&host);
  EXPECT_EQ(ca.host(), &host);
  EXPECT_EQ(ca.otimer(), &host.lent);
  ca.hostrefs();
  EXPECT_EQ(ca.host(), nullptr);
  EXPECT_EQ(ca.otimer(), nullptr);

  // An adapter with its own timer keeps it when a host lends one.
  ManualEventLoop loop;
  AdapterSetup own = setup();
  own.owntimer = true;
  own.tinterval = 40;
  // The loop is what makes an own timer possible, and it is declared first so that it outlives the
  // timer made from it.
  SQSCSA ca2({s_, sqs_, m_, &loop}, own);
  ASSERT_NE(ca2.otimer(), nullptr);
  EXPECT_EQ(ca2.otimer()->interval(), 40);
  ca2.hostrefs(&host);
  EXPECT_NE(ca2.otimer(), &host.lent);
  // A native source never starts the timer.
  EXPECT_TRUE(ca2.cfill());
  EXPECT_FALSE(ca2.otimer()->enabled());
  ca2.set_owntimer(false);
  EXPECT_EQ(ca2.otimer(), nullptr);
}

// The server as source: "big" holds 50000 rows (id 1..50000, name "r<id>"), "small" three.
class MariaDbSqscsa : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {}
  void SetUp() override {
    tst::OdbcLink link(db_.connection_string());
    link.exec("create table d (n int)");
    link.exec("insert into d values (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)");
    link.exec("create table big (id int primary key, name varchar(10))");
    // Five copies of the digit table act as the decimal places of a number, so each value from 1
    // to 100000 arises once and the condition keeps the first half. For example, digits 9, 9, 9, 9
    // and 4 give 49999 + 1 = 50000, the last row kept.
    link.exec(
        "insert into big select n, concat('r', n) from (select a.n + 10 * b.n + 100 * c.n + "
        "1000 * e.n + 10000 * f.n + 1 as n from d a, d b, d c, d e, d f) x where n <= 50000");
    link.exec("create table small (id int primary key, name varchar(10))");
    link.exec("insert into small values (1, 'a'), (2, 'b'), (3, 'c')");
    // The shared handle must be open, as an adapter set up without a data source uses it.
    ASSERT_GT(sqs_.sh(), 0);
  }
  AdapterSetup setup(const char* statement, AdapterHost* host = nullptr) {
    AdapterSetup a;
    a.alias = "ca";
    a.selectcmd = statement;
    a.owntimer = true;
    a.host = host;
    return a;
  }
  // Goes through a connection of its own, so it shows what has reached the server and not what the
  // adapter's cursor holds in its buffer. Tests also use it to change rows behind the adapter's
  // back.
  std::vector<std::vector<std::string>> server(const std::string& sql) {
    tst::OdbcLink link(db_.connection_string());
    return link.rows(sql);
  }
  // The small table made updatable by its key.
  static void updatable(SQSCSA& ca) {
    ca.properties.tables = "small";
    ca.properties.key_fields = {"id"};
    ca.properties.updatable_fields = {"id", "name"};
    ca.properties.send_updates = true;
    ca.buffering = 5;
  }
  tst::ScratchDatabase db_;
  rt::Session s_;
  lib::ScriptedMessages m_;
  Handles handles_;
  SQS sqs_{handles_, m_, {db_.connection_string(), db_.name()}, true};
  ManualEventLoop loop_;
};

TEST_F(MariaDbSqscsa, ProgressiveFillOfFiftyThousandRowsCompletesOnTheTicksOfTheLoop) {
  RecordingHost host;
  SQSCSA ca({s_, sqs_, m_, &loop_}, setup("select id, name from big order by id", &host));
  ca.spyfetch = true;
  ASSERT_TRUE(ca.cfill()) << ca.aerr();
  rt::WorkArea* a = s_.area("ca");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->source().type, kSourceOdbcAdapter);
  EXPECT_EQ(a->reccount(), 100u) << "the first page only";
  EXPECT_TRUE(ca.fetching());
  ASSERT_TRUE(ca.otimer()->enabled());

  // The 10000 is just an upper limit that keeps a timer that never stops from hanging the test;
  // the loop runs dry earlier, when the timer stops itself.
  const size_t steps = loop_.pump(10000);
  EXPECT_FALSE(ca.fetching());
  EXPECT_FALSE(ca.otimer()->enabled());
  EXPECT_EQ(s_.area("ca")->reccount(), 50000u);
  // One page of 100 rows a tick, and a last tick at most to find the end.
  EXPECT_GE(loop_.ticks(), 499u);
  EXPECT_LE(loop_.ticks(), 500u);
  EXPECT_EQ(steps, loop_.ticks());
  // The time is the sum of the timer's intervals, not clock time: 150 ms a tick gives 74.85
  // seconds for 499 ticks.
  EXPECT_DOUBLE_EQ(ca.time, 0.15 * static_cast<double>(loop_.ticks()));
  EXPECT_EQ(ca.rfetched, 50000u);
  ASSERT_FALSE(host.fetching.empty());
  EXPECT_DOUBLE_EQ(host.fetching.front(), 0) << "starting the own timer reports 0 seconds";
  EXPECT_DOUBLE_EQ(host.fetching.back(), ca.time);
  // One report comes from starting the timer and one from each tick.
  EXPECT_EQ(host.fetching.size(), loop_.ticks() + 1);
  // The pointer taken after the fill is still good: ticks append to the same work area and do not
  // reopen it.
  ASSERT_TRUE(a->go_bottom());
  EXPECT_EQ(field_text(*a, "name"), "r50000");

  // Further ticks change nothing: the timer is stopped.
  EXPECT_EQ(loop_.pump(5), 0u);
}

TEST_F(MariaDbSqscsa, ASchemaFillTypesTheCursorByTheSchemaAndFetchesAllRows) {
  SQSCSA ca({s_, sqs_, m_, &loop_}, setup("select id, name from big where id <= 250"));
  // The names differ from the server's on purpose: columns are matched by position, id to nr and
  // name to den. The longest name, "r250", just fits the four characters.
  ca.cursorschema = "nr N(6), den C(4)";
  ASSERT_TRUE(ca.cfill()) << ca.aerr();
  rt::WorkArea* a = s_.area("ca");
  ASSERT_NE(a, nullptr);
  // More than one page has arrived although progressive fetch is on and a timer exists, because a
  // schema fill does not page.
  EXPECT_EQ(a->reccount(), 250u);
  EXPECT_FALSE(ca.fetching());
  EXPECT_EQ(a->source().type, kSourceOdbcAdapter);
  const auto f = a->afields();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].name, "NR");
  EXPECT_EQ(f[1].name, "DEN");
  EXPECT_EQ(f[1].width, 4);
  // Without the schema the same fill is typed by the server's columns.
  EXPECT_TRUE(ca.cfill(false));
  EXPECT_EQ(s_.area("ca")->afields()[0].name, "ID");
}

// A refresh of the same statement writes the new rows into the schema cursor it filled: the
// same file and work area (a grid over it stays bound); a cursor given an order or a filter of
// its own since is made anew, without them.
TEST_F(MariaDbSqscsa, ASchemaRefreshOfTheSameStatementFillsTheCursorInPlace) {
  SQSCSA ca({s_, sqs_, m_, &loop_}, setup("select id, name from small order by id"));
  ca.cursorschema = "nr N(6), den C(4)";
  ASSERT_TRUE(ca.cfill()) << ca.aerr();
  // The opening number and the file name together identify the cursor; a cursor made anew gets
  // another opening number even under the same alias.
  const uint64_t opening = s_.area("ca")->opening();
  const std::string file = s_.area("ca")->dbf();
  ASSERT_EQ(s_.area("ca")->reccount(), 3u);

  server("insert into small values (4, 'd')");
  ASSERT_TRUE(ca.crefresh()) << ca.aerr();
  rt::WorkArea* a = s_.area("ca");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->opening(), opening);
  EXPECT_EQ(a->dbf(), file);
  EXPECT_EQ(a->reccount(), 4u);
  EXPECT_EQ(s_.selected(), a->number());
  ASSERT_TRUE(a->go_bottom());
  EXPECT_EQ(field_text(*a, "den"), "d");
  ASSERT_TRUE(a->go_top());
  EXPECT_EQ(field_text(*a, "den"), "a") << "the old rows are gone, not kept before the new";

  // A filter set after the fill is enough to rule out filling in place at the next refresh.
  ASSERT_TRUE(a->set_filter("nr > 1"));
  server("delete from small where id = 4");
  ASSERT_TRUE(ca.crefresh()) << ca.aerr();
  a = s_.area("ca");
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a->opening(), opening);
  EXPECT_EQ(a->filter(), "");
  // Back to three rows after the delete, now in a new cursor without the filter.
  EXPECT_EQ(a->reccount(), 3u);
}

TEST_F(MariaDbSqscsa, ALentTimerDrivesTheFetchWhenItsOwnerForwardsItsTicks) {
  ManualTimer lent(100);
  AdapterSetup a = setup("select id, name from big where id <= 1000");
  a.owntimer = false;
  a.timer = &lent;
  SQSCSA ca({s_, sqs_, m_}, a);
  // The adapter does not hook itself to a lent timer. Without this forwarding the fill would stay
  // at its first page.
  lent.set_on_tick([&ca] { ca.timer(); });
  ASSERT_TRUE(ca.cfill());
  EXPECT_TRUE(lent.enabled());
  // Counts the ticks until the adapter stops the timer, at which point tick() returns false and
  // the loop ends.
  size_t ticks = 0;
  while (lent.tick()) ++ticks;
  EXPECT_EQ(s_.area("ca")->reccount(), 1000u);
  // The first 100 rows come with the fill, so (1000 - 100) / 100 = 9 pages remain, with at most
  // one more tick to find the end.
  EXPECT_GE(ticks, 9u);
  EXPECT_LE(ticks, 10u);
  EXPECT_DOUBLE_EQ(ca.time, 0.1 * static_cast<double>(ticks));
}

TEST_F(MariaDbSqscsa, AFillAskedWhileFetchingCompletesThatFetchAndDoesNotRefill) {
  SQSCSA ca({s_, sqs_, m_, &loop_}, setup("select id, name from big order by id"));
  ASSERT_TRUE(ca.cfill());
  // Three ticks bring the cursor to 400 rows, far from the end, so the next fill meets an
  // unfinished fetch.
  loop_.pump(3);
  ASSERT_TRUE(ca.fetching());
  // One column instead of two, so the field count tells which statement filled the cursor.
  ca.selectcmd = "select id from small";
  EXPECT_FALSE(ca.cfill());
  EXPECT_TRUE(m_.shown().empty()) << "nothing failed";
  EXPECT_FALSE(ca.fetching());
  EXPECT_EQ(s_.area("ca")->reccount(), 50000u);
  EXPECT_EQ(s_.area("ca")->fcount(), 2u);
  // The record pointer is where it was before the fetch was completed.
  EXPECT_EQ(s_.area("ca")->recno(), 1);

  // With the earlier fetch finished, the same request now runs the new statement.
  EXPECT_TRUE(ca.cfill());
  EXPECT_EQ(s_.area("ca")->reccount(), 3u);
  EXPECT_EQ(s_.area("ca")->fcount(), 1u);
}

TEST_F(MariaDbSqscsa, WithoutProgressiveFetchEveryFillAndRefreshFetchesAllRows) {
  SQSCSA ca({s_, sqs_, m_, &loop_}, setup("select id, name from big"));
  // The own timer still exists here; the property alone must turn paging off, for the fill and for
  // the refresh.
  ca.pfetch = false;
  ASSERT_TRUE(ca.cfill());
  EXPECT_EQ(s_.area("ca")->reccount(), 50000u);
  EXPECT_FALSE(ca.fetching());
  ASSERT_TRUE(ca.crefresh());
  EXPECT_EQ(s_.area("ca")->reccount(), 50000u);
  EXPECT_FALSE(ca.fetching());
}

TEST_F(MariaDbSqscsa, ALostHandleIsMadeAgainBeforeTheFill) {
  SQSCSA ca({s_, sqs_, m_, &loop_}, setup("select id, name from big order by id"));
  ASSERT_TRUE(ca.cfill());
  const int first = ca.datasource();
  ASSERT_EQ(first, sqs_.sh());
  ASSERT_TRUE(ca.fetching());
  // The handle goes while the cursor still has rows to fetch: they can no longer come.
  ASSERT_TRUE(handles_.disconnect(first));
  // Ticks on a dead connection must neither crash nor keep the adapter in its fetching state. If
  // it still counted as fetching, the next fill would merely try to complete the old fetch and
  // return false.
  loop_.pump(2);

  ca.selectcmd = "select id, name from small";
  ASSERT_TRUE(ca.cfill()) << ca.aerr();
  EXPECT_NE(ca.datasource(), first);
  EXPECT_TRUE(handles_.exists(ca.datasource()));
  EXPECT_EQ(s_.area("ca")->reccount(), 3u);

  // Without a connection the fill does not run and says why.
  ASSERT_TRUE(handles_.disconnect(ca.datasource()));
  // The replacement connection is made from this string, so naming a driver that does not exist
  // makes the attempt fail.
  sqs_.set_cs("DRIVER={No Such Driver};");
  m_.clear();
  EXPECT_FALSE(ca.cfill());
  EXPECT_EQ(m_.texts("msgbox").size(), 1u);
  EXPECT_EQ(ca.a_err.size(), 7u);
}

TEST_F(MariaDbSqscsa, ChangeDetectionListsChangedDeletedAndAppendedRows) {
  SQSCSA ca({s_, sqs_, m_, &loop_}, setup("select id, name from small order by id"));
  updatable(ca);
  ASSERT_TRUE(ca.cfill());
  rt::WorkArea* a = s_.area("ca");
  ASSERT_TRUE(a->go(1));
  ASSERT_TRUE(a->replace({{"name", txt("x")}}));
  ASSERT_TRUE(a->go(3));
  ASSERT_TRUE(a->delete_records());
  ASSERT_TRUE(a->append_blank());
  ASSERT_TRUE(a->replace({{"id", num(4)}, {"name", txt("d")}}));
  // Looks at the buffer without saving or reverting, so the same changes are still pending for the
  // refresh below.
  const ChangeCount n = ca.findchanges("ca", true);
  // The deleted and the appended row count as modified too: row 1 edited, row 3 deleted and one
  // row added make 3, of which 1 is a deletion.
  EXPECT_EQ(n.modified, 3);
  EXPECT_EQ(n.deleted, 1);
  auto rows = lib::chrn(s_, "ca");
  ASSERT_TRUE(rows);
  std::vector<std::string> keys;
  for (int i = 1; i <= (*rows)->count(); ++i) keys.push_back((*rows)->getkey(i));
  // Existing rows are listed by record number. An appended row has no final number until it is
  // saved, so it carries a negative one.
  EXPECT_EQ(keys, (std::vector<std::string>{"1", "3", "-1"}));

  m_.answer(lib::kNuda_Da);
  EXPECT_TRUE(ca.crefresh());
  EXPECT_EQ(m_.texts("nuda")[0],
            "Exista 3 modificari din care 1 pozitii sterse\r\n\r\n EFECTUATI schimbarile?");
  // Row 1 is updated, row 3 deleted and row 4 inserted, which leaves three rows, the same number
  // the re-queried cursor shows.
  EXPECT_EQ(server("select id, name from small order by id"),
            (std::vector<std::vector<std::string>>{{"1", "x"}, {"2", "b"}, {"4", "d"}}));
  EXPECT_EQ(s_.area("ca")->reccount(), 3u);
  EXPECT_TRUE(m_.texts("msgbox").empty());
}

TEST_F(MariaDbSqscsa, QuietRefreshSavesPendingRowsWithoutAsking) {
  SQSCSA ca({s_, sqs_, m_, &loop_}, setup("select id, name from small order by id"));
  updatable(ca);
  ca.quiet_refresh = true;
  ASSERT_TRUE(ca.cfill());
  rt::WorkArea* a = s_.area("ca");
  ASSERT_TRUE(a->go(2));
  ASSERT_TRUE(a->replace({{"name", txt("q")}}));
  EXPECT_TRUE(ca.crefresh());
  EXPECT_TRUE(m_.texts("nuda").empty());
  EXPECT_EQ(server("select name from small where id = 2"),
            (std::vector<std::vector<std::string>>{{"q"}}));
  a = s_.area("ca");
  // The re-query has replaced the rows, so the record is sought again before its value is read.
  ASSERT_TRUE(a->go(2));
  EXPECT_EQ(field_text(*a, "name"), "q");
}

TEST_F(MariaDbSqscsa, ReleaseWithPendingChangesAsksAndNoRevertsThem) {
  {
    SQSCSA ca({s_, sqs_, m_, &loop_}, setup("select id, name from small order by id"));
    updatable(ca);
    ASSERT_TRUE(ca.cfill());
    rt::WorkArea* a = s_.area("ca");
    ASSERT_TRUE(a->go(1));
    ASSERT_TRUE(a->replace({{"name", txt("never")}}));
    // Used up at the closing brace, where the destructor puts the pending edit to the user.
    m_.answer(lib::kNuda_Nu);
  }
  EXPECT_EQ(m_.texts("nuda").size(), 1u);
  EXPECT_FALSE(s_.used("ca"));
  EXPECT_EQ(server("select name from small where id = 1"),
            (std::vector<std::vector<std::string>>{{"a"}}));
}

TEST_F(MariaDbSqscsa, ASaveThatFailsRevertsEveryPendingRowAndShowsTheError) {
  SQSCSA ca({s_, sqs_, m_, &loop_}, setup("select id, name from small order by id"));
  updatable(ca);
  ASSERT_TRUE(ca.cfill());
  rt::WorkArea* a = s_.area("ca");
  ASSERT_TRUE(a->go(1));
  // This edit is valid by itself. It is there to show that one failing row makes the whole set of
  // pending changes revert.
  ASSERT_TRUE(a->replace({{"name", txt("ok")}}));
  ASSERT_TRUE(a->append_blank());
  ASSERT_TRUE(a->replace({{"id", num(2)}, {"name", txt("dup")}}));  // key 2 exists
  m_.answer(lib::kNuda_Da);
  // True although the save failed: the pending changes have been dealt with, here by reverting
  // them, and the failure is reported in the box.
  EXPECT_TRUE(ca.tbuffchanges("ca", "do", false));
  EXPECT_FALSE(s_.area("ca")->has_changes());
  auto box = std::find_if(m_.shown().begin(), m_.shown().end(),
                          [](const auto& e) { return e.kind == "msgbox"; });
  ASSERT_NE(box, m_.shown().end());
  // Just the start and the end of the title are compared; the number of reverted records between
  // them is left open.
  EXPECT_EQ(box->title.substr(0, 10), "CA revert ");
  EXPECT_EQ(box->title.substr(box->title.size() - 8), " records");
}

TEST_F(MariaDbSqscsa, ALocalCopyOfACursorStillFetchingCompletesThatFetchFirst) {
  SQSCSA ca({s_, sqs_, m_, &loop_}, setup("select id, name from big order by id"));
  // Declared after its source adapter, so the copy is destroyed first and its reference to ca
  // stays valid.
  CAL cl(s_, m_, "cl", "ca", ca);
  // Nothing has filled "ca" before this, so filling the copy also fills its source.
  ASSERT_TRUE(cl.cfill());
  EXPECT_EQ(s_.area("cl")->reccount(), 100u) << "the copy of the first page";
  ASSERT_TRUE(ca.fetching());
  // The copy has no server fetch of its own. To be whole it must first let the source bring its
  // remaining 49900 rows.
  EXPECT_TRUE(cl.crefresh());
  EXPECT_FALSE(ca.fetching());
  EXPECT_EQ(s_.area("ca")->reccount(), 50000u);
  EXPECT_EQ(s_.area("cl")->reccount(), 50000u);
}

}  // namespace
}  // namespace sql
