/*
 * Checks the centraliser without a server: how kinds fall into value groups, the title texts, the
 * date limits of the period dialog, and closing and reopening on local table files. The file tests
 * share a fixture that creates a firm in a temporary folder with documents of known value, and
 * they compare the stored headers and closed date before and after an action. Tests about other
 * stations use forked processes that open the tables themselves. The last fixture drives the
 * window's module over the same firm, with the dialog calls made in the order a user would cause
 * them.
 */
#include "stockreports/movement_totals/movement_totals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/table_opening/table_sets_fixture.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "runtime/session/session.h"
#include "runtime/value/settings.h"
#include "stockreports/movement_totals/centraliser.h"
#include "stockreports/movement_totals/period_close.h"
#include "transactions/header/header_fields.h"

namespace stock {
namespace {

// The result is dereferenced unchecked, so the parts must form a real date.
rt::Date day(int y, int m, int d) { return *rt::Date::from_ymd(y, m, d); }
// Amounts are given as text so that they stay exact decimals and never pass through a binary
// fraction.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// Capitals (removed lines), reversed letters and the unlisted suffix in "tsx" must add nowhere,
// while a trailing blank in "ts " makes no difference.
TEST(CentraliserBuckets, EachKindAddsIntoItsValues) {
  using B = CentraliserBucket;
  const struct {
    const char* kind;
    std::vector<B> into;
  } cases[] = {
      {"re", {B::re}},     {"rer", {B::re, B::rer}}, {"ti", {B::ti}},     {"tsi", {B::tsin}},
      {"tri", {B::tsin}},  {"tsb", {B::tsin}},       {"va", {B::va}},     {"to", {B::to}},
      {"co", {B::co}},     {"tso", {B::tsout}},      {"tsk", {B::tsout}}, {"ts", {B::tsout}},
      {"ts ", {B::tsout}}, {"tp", {B::tsout}},       {"tsx", {}},         {"tro", {B::tro}},
      {"tr", {B::tro}},    {"vr", {B::vr}},          {"VA", {}},          {"RE", {}},
      {"av", {}},
  };
  for (const auto& c : cases) {
    unsigned want = 0;
    // The function answers with one bit per group, so a kind may feed several: "rer" sets the bits
    // of both re and rer.
    for (B b : c.into) want |= 1u << static_cast<unsigned>(b);
    EXPECT_EQ(centraliser_buckets(c.kind), want) << c.kind;
  }
}

// Period and full range are equal and calc is set, so tstatus gets as far as comparing the
// amounts. A case then changes just what it needs.
CentraliserFigures coherent_base() {
  CentraliserFigures f;
  f.calc = true;
  f.dat1 = f.dat1i = day(2026, 1, 1);
  f.dat2 = f.dat2i = day(2026, 1, 31);
  return f;
}

// The first difference is kst - ist, where ist = st - (entries - issues). For "both", the net
// turnover is 40 - 5 = 35 and ist is 65, so 66 gives 1.0, and the unmatched transfer gives 5.0.
// The missing recalculation and the narrowed period are reported before any difference is looked
// at.
TEST(CentraliserStatus, TitleTextsByFigures) {
  const struct {
    const char* name;
    const char* st;
    const char* kst;
    const char* re;     // receipts in the period
    const char* tsout;  // transfer issued, without its receiving half
    bool narrowed;
    bool calc;
    const char* want;
  } cases[] = {
      {"not recalculated", "0", "0", "0", "0", false, false, "rulaj necalculat"},
      {"coherent", "100", "60", "40", "0", false, true, "date coerente"},
      {"narrowed period", "100", "60", "40", "0", true, true, "statistica"},
      {"narrowed even when wrong", "100", "0", "0", "0", true, true, "statistica"},
      // kst - ist = 0.04: rounded to one decimal it is 0
      {"e1 under 0.05", "100", "60.04", "40", "0", false, true, "date coerente"},
      {"e1 of 0.06", "100", "60.06", "40", "0", false, true, "! e1: 0.1"},
      {"e1 negative", "100", "59.94", "40", "0", false, true, "! e1: -0.1"},
      // a transfer out of 5 without its entry: ets 5, and the net turnover moves too, so
      // kst is set to keep e1 at 0
      {"only e2", "100", "65", "40", "5", false, true, " ! e2: 5.0"},
      {"both", "100", "66", "40", "5", false, true, "! e1: 1.0 ! e2: 5.0"},
  };
  for (const auto& c : cases) {
    CentraliserFigures f = coherent_base();
    f.calc = c.calc;
    f.st = dec(c.st);
    f.kst = dec(c.kst);
    f.moved.add("re", dec(c.re));
    f.moved.add("tso", dec(c.tsout));
    // One day off the full range is enough to turn the title into "statistica", even where kst is
    // wrong by far.
    if (c.narrowed) f.dat1 = f.dat1.plus_days(1);
    EXPECT_EQ(tstatus(f), c.want) << c.name;
  }
  // Default figures have calc false, so the caption can be shown before anything is read.
  EXPECT_EQ(centraliser_caption(CentraliserFigures{}), "CENTRALIZATOR (rulaj necalculat)");
}

// A firm of the data model in a temporary folder with a few documents of January 2026.
class CentraliserLocal : public tst::TempDirTest {
 protected:
  // Headers are inserted in the order receipt, sale, removed sale, transfer, which makes them
  // records 1 to 4 of fisdoc. Tests address them by that position, so a new header belongs at the
  // end.
  void SetUp() override {
    root_ = dir().string() + "/";
    data::make_local_firm(root_, profile_);
    dpath_ = root_ + "date/";
    insert("intrfac", {{"idata", rt::Value::date(rt::Date())}});
    insert("stoc",
           {{"artnr", num(1)}, {"prun", rt::Value::numeric(dec("2.50"))}, {"stoc", num(40)}});
    insert("kstoc",
           {{"artnr", num(1)}, {"prun", rt::Value::numeric(dec("2.50"))}, {"stoc", num(20)}});
    // receipt of 30 x 2.50, sale of 10 x 2.50, a removed sale, a transfer whose halves match
    header("re", "NR", 1, day(2026, 1, 5));
    line("re", "NR", 1, "2.50", "30");
    header("va", "FA", 1, day(2026, 1, 10));
    line("va", "FA", 1, "2.50", "10");
    header("VA", "FA", 2, day(2026, 1, 12));
    line("VA", "FA", 2, "2.50", "99");
    header("ts", "TR", 1, day(2026, 1, 20));
    // Both halves of a local transfer lie in tran under one header, told apart by the kinds tso
    // and tsi. 4 x 2.50 = 10 on each side cancels out.
    line("tso", "TR", 1, "2.50", "4");
    line("tsi", "TR", 1, "2.50", "4");
    // a line without its header
    line("va", "FA", 7, "2.50", "50");
  }

  static rt::Value num(int v) { return rt::Value::numeric(v); }
  // Each insert uses a session of its own that ends with the call, so no table stays open here
  // while a test reads or closes the period. A failed ASSERT leaves only this helper; the test
  // itself goes on.
  void insert(const std::string& table, const rt::NameValues& row) {
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    auto a = s.use(dpath_ + table + ".dbf", o);
    ASSERT_TRUE(a) << table << ": " << a.error().message;
    ASSERT_TRUE(s.insert_into(table, row)) << table;
  }
  void header(const char* fetr, const char* fldo, int nrdo, rt::Date d) {
    insert("fisdoc", {{"fetr", rt::Value::character(fetr)},
                      {"fldo", rt::Value::character(fldo)},
                      {"nrdo", num(nrdo)},
                      {"data", rt::Value::date(d)},
                      {"nota", rt::Value::character("NOTA")}});
  }
  // A line refers to its header by fetr, fldo and nrdo but is written without checking that such a
  // header exists, which is how the orphan line gets in.
  void line(const char* fetr, const char* fldo, int nrdo, const char* prun, const char* cant) {
    insert("tran", {{"fetr", rt::Value::character(fetr)},
                    {"fldo", rt::Value::character(fldo)},
                    {"nrdo", num(nrdo)},
                    {"artnr", num(1)},
                    {"prun", rt::Value::numeric(dec(prun))},
                    {"cant", rt::Value::numeric(dec(cant))}});
  }
  // fisdoc's (nrdo, vali, nota) per record and intrfac's idata, as the files hold them.
  struct Stored {
    std::vector<std::tuple<int, bool, std::string>> headers;
    rt::Date idata;
    // Lets a test compare the whole stored state before and after in one step.
    bool operator==(const Stored&) const = default;
  };
  // Reads the files directly and in record order, past any session, so it shows what was really
  // written.
  Stored stored() {
    Stored s;
    auto fd = rt::dbf::Table::open(dpath_ + "fisdoc.dbf", rt::dbf::OpenMode::ReadOnly);
    EXPECT_TRUE(fd);
    for (uint32_t r = 1; r <= (*fd)->record_count(); ++r) {
      rt::dbf::Record rec;
      EXPECT_TRUE((*fd)->read(r, rec));
      auto v = [&](const char* n) { return *(*fd)->value(rec, *(*fd)->field_index(n)); };
      // Character fields come back padded to the field's width. The padding is removed so that the
      // note compares with a plain literal.
      std::string nota = v("nota").text();
      while (!nota.empty() && nota.back() == ' ') nota.pop_back();
      s.headers.emplace_back(static_cast<int>(v("nrdo").number().to_int64()), v("vali").logical(),
                             nota);
    }
    auto ifc = rt::dbf::Table::open(dpath_ + "intrfac.dbf", rt::dbf::OpenMode::ReadOnly);
    // intrfac holds the single row inserted by the set-up, so record 1 is the firm's closed date.
    rt::dbf::Record rec;
    EXPECT_TRUE((*ifc)->read(1, rec));
    s.idata = (*ifc)->value(rec, *(*ifc)->field_index("idata"))->date();
    return s;
  }

  std::string root_, dpath_;
  sql::Profile profile_;
  rt::Settings settings_;
};

// The value 50 is reached twice, as 20 x 2.50 in kstoc and as 100 - (85 - 35) from the movements;
// their agreement is what "date coerente" reports.
TEST_F(CentraliserLocal, TheFullRangeIsCoherentAndANarrowedOneIsAStatistic) {
  auto src = local_movements(dpath_);
  auto f = centraliser_env(*src);
  ASSERT_TRUE(f) << f.error().message;
  EXPECT_EQ(f->st, dec("100"));
  EXPECT_EQ(f->kst, dec("50"));
  EXPECT_EQ(f->dat1i, day(2026, 1, 5));
  EXPECT_EQ(f->dat2i, day(2026, 1, 20));
  EXPECT_EQ(centraliser_caption(*f), "CENTRALIZATOR (rulaj necalculat)");
  ASSERT_TRUE(recalc(*src, *f));
  using B = CentraliserBucket;
  EXPECT_EQ(f->moved[B::re], dec("75"));
  EXPECT_EQ(f->moved[B::va], dec("25"));  // neither the removed sale nor the orphan line
  EXPECT_EQ(f->moved[B::tsout], dec("10"));
  EXPECT_EQ(f->moved[B::tsin], dec("10"));
  EXPECT_EQ(f->ist(), dec("50"));
  EXPECT_EQ(tstatus(*f), "date coerente");
  f->dat1 = f->dat1.plus_days(1);
  ASSERT_TRUE(recalc(*src, *f));
  EXPECT_EQ(tstatus(*f), "statistica");
  // The receipt of 5 January falls outside a period starting on the 6th, so its 75 disappears from
  // the values.
  EXPECT_EQ(f->moved[B::re], dec("0"));
}

// A rer line feeds two groups, but entries take just re. The 10 must therefore raise the entries
// once, not twice, and the returnables by the same 10.
TEST_F(CentraliserLocal, AReturnableReceiptGrowsReceiptsEntriesAndReturnables) {
  auto src = local_movements(dpath_);
  auto f = centraliser_env(*src);
  ASSERT_TRUE(f && recalc(*src, *f));
  const MovementValues before = f->moved;
  header("re", "RR", 3, day(2026, 1, 6));
  // Dated 6 January, inside the period already held in the figures, so a recalculation is enough
  // to pick it up.
  line("rer", "RR", 3, "1", "10");
  ASSERT_TRUE(recalc(*src, *f));
  EXPECT_EQ(f->moved[CentraliserBucket::re] - before[CentraliserBucket::re], dec("10"));
  EXPECT_EQ(f->moved.in() - before.in(), dec("10"));
  EXPECT_EQ(f->moved.pr() - before.pr(), dec("10"));
}

TEST_F(CentraliserLocal, WithoutStockDocumentsThePeriodHasNoBoundsAndCloseTakesUpToToday) {
  // The table goes together with its index before the firm is made again, so the new fisdoc starts
  // empty and no old index refers to missing records.
  std::filesystem::remove(dpath_ + "fisdoc.dbf");
  std::filesystem::remove(dpath_ + "fisdoc.cdx");
  data::make_local_firm(root_, profile_);
  auto src = local_movements(dpath_);
  auto f = centraliser_env(*src);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->dat2i.is_empty());
  ASSERT_TRUE(recalc(*src, *f));
  EXPECT_EQ(f->moved.in(), dec("0"));
  const rt::Date today = day(2026, 3, 1);
  // With no last document date, today takes over as the upper limit: 1 March is accepted and 2
  // March refused.
  EXPECT_FALSE(period_date_refusal(PeriodAction::close, today, {}, f->dat2, today, settings_));
  EXPECT_TRUE(
      period_date_refusal(PeriodAction::close, today.plus_days(1), {}, f->dat2, today, settings_));
}

// Closing accepts both ends of the range from the closed date to the last document. Reopening has
// just the lower limit, so 1 June passes although today is 5 February.
TEST(PeriodDates, LimitsAndMessagesOfTheDialog) {
  rt::Settings s;
  const rt::Date idata = day(2026, 1, 10), dat2 = day(2026, 1, 31), today = day(2026, 2, 5);
  const std::string range = "Data intre [" + idata.dtoc(s) + " si " + dat2.dtoc(s) + "]";
  const std::string after = "Data mai mare ca " + idata.dtoc(s);
  const struct {
    PeriodAction action;
    rt::Date date;
    std::optional<std::string> want;
  } cases[] = {
      {PeriodAction::close, dat2, std::nullopt},
      {PeriodAction::close, idata, std::nullopt},
      {PeriodAction::close, dat2.plus_days(1), range},
      {PeriodAction::close, idata.plus_days(-1), range},
      {PeriodAction::open, idata, std::nullopt},
      {PeriodAction::open, day(2026, 6, 1), std::nullopt},
      {PeriodAction::open, idata.plus_days(-1), after},
  };
  for (const auto& c : cases)
    EXPECT_EQ(period_date_refusal(c.action, c.date, idata, dat2, today, s), c.want)
        << c.date.dtos();
  // Closing proposes the latest day it may take, reopening the day the period was closed at.
  EXPECT_EQ(period_date_proposal(PeriodAction::close, idata, dat2), dat2);
  EXPECT_EQ(period_date_proposal(PeriodAction::open, idata, dat2), idata);
}

TEST_F(CentraliserLocal, CloseValidatesTheHeadersUpToTheDayAndTheEntryRefusesThePeriod) {
  PeriodCloseTarget t{dpath_};
  ASSERT_TRUE(change_period(t, PeriodAction::close, day(2026, 1, 10)));
  Stored s = stored();
  EXPECT_EQ(s.idata, day(2026, 1, 10));
  // receipt 1 (05.01) and sale 1 (10.01) closed; the removed sale (12.01) and the transfer not
  EXPECT_EQ(s.headers,
            (std::vector<std::tuple<int, bool, std::string>>{
                {1, true, "NOTA"}, {1, true, "NOTA"}, {2, false, "NOTA"}, {1, false, "NOTA"}}));
  auto src = local_movements(dpath_);
  auto f = centraliser_env(*src);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->idata, day(2026, 1, 10));

  // The document entry's date check over the stored closed date: a new document in the
  // period asks, and without the password keeps its previous date.
  trans::State state;
  // A new document dated 8 January lies before the closed date of the 10th. The question is
  // answered with yes, but the password is refused, so the date goes back to the previous one
  // passed as the last argument.
  state.doc.first = true;
  state.doc.data = day(2026, 1, 8);
  lib::ScriptedMessages m;
  m.answer(lib::kNuda_Da);
  trans::DateRules rules;
  rules.idata = f->idata;
  rules.today = day(2026, 2, 1);
  rules.password = [](std::string_view, std::string_view) { return false; };
  EXPECT_FALSE(trans::datav(state, m, rules, day(2026, 2, 1)));
  EXPECT_EQ(state.doc.data, day(2026, 2, 1));

  // Reopening at the closed date itself also frees the receipt of 5 January, and the closed date
  // becomes empty instead of moving back.
  ASSERT_TRUE(change_period(t, PeriodAction::open, f->idata));
  s = stored();
  EXPECT_TRUE(s.idata.is_empty());
  for (const auto& h : s.headers) EXPECT_FALSE(std::get<1>(h));
}

// The day lies after the last document, so the four headers are all due for closing. The hook
// refuses at its third call, and whatever was written before that has to be undone.
TEST_F(CentraliserLocal, AFailureHalfWayLeavesEveryFlagAndTheClosedDateAsBefore) {
  const Stored before = stored();
  PeriodCloseTarget t{dpath_};
  t.before_write = [](int n) {
    return n == 3 ? rt::Status(rt::Error(rt::err::kRecordInUse, "scriere refuzata")) : rt::Status();
  };
  const rt::Status s = change_period(t, PeriodAction::close, day(2026, 12, 31));
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().message, std::string(kCloseFailed) + "scriere refuzata");
  EXPECT_EQ(stored(), before);
}

TEST_F(CentraliserLocal, AnotherStationsHeaderEditDuringTheCloseSurvives) {
  // The other station edits the note of the third header while the close is under way.
  PeriodCloseTarget t{dpath_};
  t.before_write = [this](int n) {
    if (n != 2) return rt::Status();
    // A separate process with its own open table stands in for the other station, so nothing is
    // shared with the close except the files.
    pid_t pid = fork();
    if (pid == 0) {
      auto fd = rt::dbf::Table::open(dpath_ + "fisdoc.dbf", rt::dbf::OpenMode::Shared);
      rt::dbf::Record rec;
      bool ok = fd && (*fd)->read(2, rec) &&
                (*fd)->set(rec, *(*fd)->field_index("nota"), rt::Value::character("ALTA")) &&
                (*fd)->write(rec);
      // _exit skips destructors and the test framework's ending, which belong to the parent; the
      // exit code carries the result back.
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    // Waiting here makes sure the edit is in the file before the close goes on to its next write.
    // A failed child is turned into an error that stops the close.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0
               ? rt::Status()
               : rt::Status(rt::Error(1, "the other station failed"));
  };
  ASSERT_TRUE(change_period(t, PeriodAction::close, day(2026, 1, 10)));
  const Stored s = stored();
  // Record 2 is the sale of 10 January, which the close also flags. Both changes must be there,
  // which fails if the close writes back a whole record it read earlier.
  EXPECT_EQ(std::get<2>(s.headers[1]), "ALTA");
  EXPECT_TRUE(std::get<1>(s.headers[1]));
}

// A station walking the headers in date order while another closes the period: its next moves
// give the headers as the close left them, the closed flags and the other fields beside them,
// not the images it read ahead before the close.
TEST_F(CentraliserLocal, AStationWalkingTheHeadersSeesTheCloseOfAnotherOnItsNextMoves) {
  rt::Session reader;
  rt::UseOptions o;
  o.in = 0;
  // The rows come by date through the index; in this firm that is also the record order.
  o.order = "data";
  auto a = reader.use(dpath_ + "fisdoc.dbf", o);
  ASSERT_TRUE(a) << a.error().message;
  rt::WorkArea& fd = **a;
  ASSERT_FALSE(fd.eof());
  const auto vali = fd.field_index("vali"), nrdo = fd.field_index("nrdo");
  ASSERT_TRUE(vali && nrdo);
  // Walks from the current record to the end without going to the top first, so the caller decides
  // where the listing starts.
  auto walk = [&] {
    std::vector<std::pair<int, bool>> rows;
    for (; !fd.eof(); (void)fd.skip(1))
      rows.emplace_back(static_cast<int>(fd.value(*nrdo)->number().to_int64()),
                        fd.value(*vali)->logical());
    return rows;
  };
  // The reader stands on the first header, the rest read ahead with it.
  EXPECT_EQ(static_cast<int>(fd.value(*nrdo)->number().to_int64()), 1);
  EXPECT_FALSE(fd.value(*vali)->logical());

  pid_t pid = fork();
  if (pid == 0) {
    PeriodCloseTarget t{dpath_};
    _exit(change_period(t, PeriodAction::close, day(2026, 1, 10)) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // receipt 1 (05.01) and sale 1 (10.01) closed; the removed sale (12.01) and the transfer not
  ASSERT_TRUE(fd.skip(1));
  // The skip has moved to the sale, so three rows are left. Its flag must already be true although
  // the row may have been read ahead as false.
  EXPECT_EQ(walk(), (std::vector<std::pair<int, bool>>{{1, true}, {2, false}, {1, false}}));
  // The first header was open when the reader stood on it; going back to the top must show it
  // closed.
  ASSERT_TRUE(fd.go_top());
  EXPECT_EQ(walk(),
            (std::vector<std::pair<int, bool>>{{1, true}, {1, true}, {2, false}, {1, false}}));
}

// Two pipes keep the processes in step: the child reports on the first that it holds the mark and
// then waits on the second until this side has seen its close refused.
TEST_F(CentraliserLocal, ASecondStationHoldingTheNetworkMarkStopsTheClose) {
  const Stored before = stored();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  int release[2];
  ASSERT_EQ(pipe(release), 0);
  pid_t other = fork();
  if (other == 0) {
    rt::Session s;
    lib::ScriptedMessages m;
    data::NetworkStatus st(s, m, {"STATIAB#ana", 1});
    const bool held = st.write(dpath_, "CREARE DOCUMENT");
    char c = held ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    (void)st.write(dpath_, "");
    // Reached after the mark has been cleared; the code tells whether it was ever held.
    _exit(held ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  // This station waits and gives up (End, then "Nu").
  struct GivingUp : lib::ScriptedMessages {
    // The first 20 polls report no key, so the wait really goes round several times before End is
    // pressed.
    int inkey(std::optional<double>) override { return ++polls > 20 ? lib::kKeyEnd : 0; }
    int nuda(std::string_view msg, std::string_view title, int top) override {
      lib::ScriptedMessages::nuda(msg, title, top);
      return lib::kNuda_Nu;
    }
    int polls = 0;
  } m;
  rt::Session session;
  data::NetworkStatus status(session, m, {"STATIAA#ion", 2});
  PeriodCloseTarget t{dpath_, &status};
  const rt::Status s = change_period(t, PeriodAction::close, day(2026, 1, 31));
  EXPECT_FALSE(s);
  EXPECT_EQ(stored(), before);
  (void)!write(release[1], &c, 1);
  int st = 0;
  // The mark is cleared before the child ends, so once this returns the next close finds it free.
  waitpid(other, &st, 0);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  // Once the other station is done, the close runs and releases the mark.
  ASSERT_TRUE(change_period(t, PeriodAction::close, day(2026, 1, 31)));
  ASSERT_TRUE(status.read(dpath_));
  EXPECT_EQ(status.last().stare, "");
}

}  // namespace
}  // namespace stock

namespace stock {
namespace {

class CentraliserModule : public CentraliserLocal {
 protected:
  // Builds the module with its figures already loaded. The module keeps a plain pointer to src_,
  // and each call here replaces src_, so finish with one module before asking for another.
  std::unique_ptr<Centraliser> module(bool granted = true, bool cloned = false) {
    src_ = local_movements(dpath_);
    CentraliserDeps d;
    d.session = &session_;
    d.messages = &messages_;
    d.source = src_.get();
    d.target.dpath = dpath_;
    d.period_right = [granted] { return granted; };
    // Records the days the module reports as closed, so a test can tell a confirmed close from a
    // cancelled one.
    d.closed = [this](rt::Date day) { closed_.push_back(day); };
    d.today = day(2026, 2, 1);
    d.cloned = cloned;
    auto c = std::make_unique<Centraliser>(std::move(d));
    EXPECT_TRUE(c->env());
    return c;
  }

  rt::Session session_;
  lib::ScriptedMessages messages_;
  std::unique_ptr<MovementSource> src_;
  std::vector<rt::Date> closed_;
};

// The sequence is opening the dialog, remembering its date, checking the typed one, then the
// button. A refused date gives back the remembered one: 21 January lies after the last document,
// so the 20th returns.
TEST_F(CentraliserModule, TheDialogRefusesADateAfterThePeriodAndRenuntaWritesNothing) {
  auto c = module();
  const Stored before = stored();
  ASSERT_TRUE(c->id_perv(PeriodAction::close));
  EXPECT_EQ(c->dialog_date(), day(2026, 1, 20));
  c->id_datawh(c->dialog_date());
  EXPECT_EQ(c->id_datav(day(2026, 1, 21)), day(2026, 1, 20));
  EXPECT_EQ(messages_.texts("ww").back(), "Data intre [" + rt::Date().dtoc(session_.settings()) +
                                              " si " + day(2026, 1, 20).dtoc(session_.settings()) +
                                              "]" + std::string(lib::kPressAKey));
  // Button 2 abandons the dialog: it succeeds, yet files, notification and the closed-period box
  // stay as they were.
  EXPECT_TRUE(c->id_pv(2));
  EXPECT_EQ(stored(), before);
  EXPECT_TRUE(closed_.empty());
  EXPECT_EQ(c->closed_box(), "");

  EXPECT_EQ(c->id_datav(day(2026, 1, 10)), day(2026, 1, 10));
  // Button 1 carries out the action with the date accepted just before.
  EXPECT_TRUE(c->id_pv(1));
  EXPECT_EQ(stored().idata, day(2026, 1, 10));
  EXPECT_EQ(closed_, std::vector<rt::Date>{day(2026, 1, 10)});
  EXPECT_EQ(c->closed_box(), day(2026, 1, 10).dtoc(session_.settings()) + "-");
  // The reopening starts at the closed date and refuses an earlier one.
  ASSERT_TRUE(c->id_perv(PeriodAction::open));
  EXPECT_EQ(c->dialog_date(), day(2026, 1, 10));
  c->id_datawh(c->dialog_date());
  EXPECT_EQ(c->id_datav(day(2026, 1, 9)), day(2026, 1, 10));
  EXPECT_EQ(messages_.texts("ww").back(), "Data mai mare ca " +
                                              day(2026, 1, 10).dtoc(session_.settings()) +
                                              std::string(lib::kPressAKey));
  EXPECT_TRUE(c->id_pv(1));
  EXPECT_EQ(c->closed_box(), "");
  EXPECT_TRUE(stored().idata.is_empty());
}

// A missing right and copied data both stop the dialog from opening. For copies the confirming
// button is tried as well: it returns true but must leave the files alone.
TEST_F(CentraliserModule, WithoutTheRightOrWithClonedDataThePeriodStaysAsItIs) {
  auto refused = module(false);
  EXPECT_FALSE(refused->id_perv(PeriodAction::close));
  auto cloned = module(true, true);
  EXPECT_TRUE(cloned->figures().clone);
  EXPECT_FALSE(cloned->period_enabled());
  EXPECT_FALSE(cloned->id_perv(PeriodAction::close));
  const Stored before = stored();
  EXPECT_TRUE(cloned->id_pv(1));
  EXPECT_EQ(stored(), before);
}

// The cursor has a single row whose fields bear the window's names. It needs the recalculation
// first, since re and ist come from the moved values: ist is 100 - 50 = 50.
TEST_F(CentraliserModule, TheListingCursorCarriesTheFiguresByTheirNames) {
  auto c = module();
  ASSERT_TRUE(c->recalc());
  ASSERT_TRUE(c->listing_cursor());
  rt::WorkArea* t = session_.area("total");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->reccount(), 1u);
  EXPECT_EQ(t->value("dt1")->date(), day(2026, 1, 5));
  EXPECT_EQ(t->value("dt2")->date(), day(2026, 1, 20));
  EXPECT_EQ(t->value("re")->number(), dec("75"));
  EXPECT_EQ(t->value("ist")->number(), dec("50"));
}

}  // namespace
}  // namespace stock
