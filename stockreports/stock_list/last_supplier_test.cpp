/*
 * Runs the local last-supplier update on a small firm in a temporary folder and reads the stock
 * file back. One test covers the choice of the newest invoice and the write to stocx; two others
 * fork a second process that holds the network mark or a row lock. Pipes order the processes: the
 * parent waits for a byte saying that the mark or lock is held before it starts the update.
 */
#include "stockreports/stock_list/last_supplier.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "lib/messages/scripted_messages.h"
#include "stockreports/stock_list/stock_at_date.h"
#include "stockreports/stock_list/stock_list_fixture.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

using namespace std::chrono_literals;

// Receipt invoices: 100/1@2.5 from supplier 7 on the 6th and from 8 on the 8th (the newest);
// 101 twice on the 8th, number 7 from supplier 9 and number 3 from supplier 4. A receipt of
// form NR (supplier 1) is no invoice. 102 has none and keeps its 55.
test::BalanceFirm invoice_firm() {
  test::BalanceFirm f = test::list_firm();
  for (const test::FxHeader& h :
       std::initializer_list<test::FxHeader>{{"re", "FA", 5, "2026-01-06", 7, 1, "", ""},
                                             {"re", "FA", 6, "2026-01-08", 8, 1, "", ""},
                                             {"re", "FA", 7, "2026-01-08", 9, 1, "", ""},
                                             {"re", "FA", 3, "2026-01-08", 4, 1, "", ""}})
    f.headers.push_back(h);
  // Number 3 comes after number 7 here and in the headers, so simply keeping the last one read
  // would give 101 supplier 4 instead of 9.
  for (const test::FxLine& l :
       std::initializer_list<test::FxLine>{{"re", "FA", 5, 1, 100, 1, "1", "2.5", "0"},
                                           {"re", "FA", 6, 1, 100, 1, "1", "2.5", "0"},
                                           {"re", "FA", 7, 1, 101, 1, "1", "3", "0"},
                                           {"re", "FA", 3, 1, 101, 1, "1", "3", "0"}})
    f.lines.push_back(l);
  return f;
}

// A message interface whose key poll waits a millisecond and presses End after `end_after`
// polls (never when negative); the question after End is answered "Nu".
class PollingMessages : public lib::ScriptedMessages {
 public:
  explicit PollingMessages(int end_after = -1) : end_after_(end_after) {}
  int inkey(std::optional<double>) override {
    std::this_thread::sleep_for(1ms);
    ++polls;
    // With end_after 30 the first 30 polls return 0 and the 31st returns End.
    return end_after_ >= 0 && polls > end_after_ ? lib::kKeyEnd : 0;
  }
  int nuda(std::string_view msg, std::string_view title, int top) override {
    lib::ScriptedMessages::nuda(msg, title, top);
    return lib::kNuda_Nu;
  }
  int polls = 0;

 private:
  int end_after_;
};

class LastSupplier : public tst::TempDirTest {
 protected:
  void SetUp() override {
    dp_ = dir().string() + "/";
    test::write_local(invoice_firm(), dir().string(), s_);
    rt::Scope only = rt::Scope::all();
    only.for_cond = "artnr = 102";
    ASSERT_TRUE(s_.area("stoc")->replace({{"ultf", test::n("55")}}, only));
    // Closed so that the update and the forked processes open the files themselves.
    s_.close_all();
  }
  std::map<std::string, std::string> suppliers(const std::string& file) {
    rt::Session s;
    rt::UseOptions o;
    o.alias = "x";
    auto w = s.use(file, o);
    EXPECT_TRUE(w);
    std::map<std::string, std::string> out;
    // EXPECT_TRUE does not end the function, so a failed open must return here before w is used.
    if (!w) return out;
    for (auto st = (*w)->go_top(); st && !(*w)->eof(); st = (*w)->skip(1))
      out[(*w)->value("artnr")->number().to_string(0) + "/" +
          (*w)->value("lp")->number().to_string(0) + "@" +
          (*w)->value("prun")->number().to_string(1)] = (*w)->value("ultf")->number().to_string(0);
    return out;
  }
  const std::map<std::string, std::string> expected_ = {
      {"100/1@2.5", "8"}, {"100/2@2.5", "0"},  {"100/1@3.0", "0"},
      {"101/1@3.0", "9"}, {"102/1@1.0", "55"}, {"103/1@3.5", "0"},
      {"104/1@2.0", "0"}, {"104/1@4.0", "0"},  {"105/1@1.0", "0"}};

  rt::Session s_;
  std::string dp_;
};

TEST_F(LastSupplier, NewestInvoiceOfEachKeyAndTheSessionsStocx) {
  const std::string sp = dp_ + "slot/";
  std::filesystem::create_directories(sp);
  StocxInput at;
  at.dpath = dp_;
  at.spath = sp;
  at.datx = test::d("2026-01-11").date();
  // Built before the update, so stocx does not yet hold the new suppliers and must be written as
  // well.
  ASSERT_TRUE(recalc_stocx(s_, at));
  lib::ScriptedMessages m;
  data::NetworkStatus status(s_, m, {"STATIA#ion", 1});
  LastSupplierInput in{dp_, stocx_path(sp)};
  auto r = last_supplier_local(s_, &status, in);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(r->ran);
  // Two rows change in each file, but the count covers stoc alone.
  EXPECT_EQ(r->updated, 2u);
  EXPECT_EQ(r->locked, 0u);
  EXPECT_EQ(suppliers(dp_ + "stoc.dbf"), expected_);
  EXPECT_EQ(suppliers(stocx_path(sp)), expected_);
  status.read(dp_);
  EXPECT_EQ(status.last().stare, "") << "the mark is released";
  // Again: nothing left to change.
  auto again = last_supplier_local(s_, &status, in);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->updated, 0u);
}

// _exit ends the child without destructors or exit handlers, so it does not go on into the
// parent's test clean-up; stdio is flushed by hand because _exit does not do it.
[[noreturn]] void child_exit(bool ok) {
  std::fflush(nullptr);
  _exit(ok ? 0 : 1);
}

int wait_child(pid_t pid) {
  int st = 0;
  waitpid(pid, &st, 0);
  // 100 stands for a child that did not exit normally, apart from the 0 and 1 of child_exit.
  return WIFEXITED(st) ? WEXITSTATUS(st) : 100;
}

TEST_F(LastSupplier, WaitsForOrGivesUpOnAMarkOfAnotherProcess) {
  {
    lib::ScriptedMessages m;
    rt::Session s;
    data::NetworkStatus st(s, m, {"STATIA#ion", 1});
    ASSERT_TRUE(st.ini(dp_));
  }
  int pipe_fd[2];
  ASSERT_EQ(pipe(pipe_fd), 0);
  pid_t other = fork();
  if (other == 0) {
    rt::Session s;
    lib::ScriptedMessages m;
    data::NetworkStatus st(s, m, {"STATIAB#ana", 2});
    const bool held = st.write(dp_, "VERIF.STOC");
    char c = held ? '1' : '0';
    (void)!write(pipe_fd[1], &c, 1);
    // The mark must outlast the first update below, which gives up at the 31st poll of at least 1
    // ms each, and still be held when the second one starts.
    std::this_thread::sleep_for(700ms);
    child_exit(held && st.write(dp_, ""));
  }
  char c = 0;
  ASSERT_EQ(read(pipe_fd[0], &c, 1), 1);
  ASSERT_EQ(c, '1');
  // Given up: nothing written.
  {
    PollingMessages m(30);
    data::NetworkStatus status(s_, m, {"STATIA#ion", 1});
    auto r = last_supplier_local(s_, &status, {dp_, ""});
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ran);
    EXPECT_EQ(suppliers(dp_ + "stoc.dbf").at("100/1@2.5"), "0");
  }
  // Waited for: the update runs once the other process lets the folder go.
  PollingMessages m;
  data::NetworkStatus status(s_, m, {"STATIA#ion", 1});
  auto r = last_supplier_local(s_, &status, {dp_, ""});
  // The child is collected before the result is checked, so a failed assertion on r does not leave
  // it behind.
  ASSERT_EQ(wait_child(other), 0);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ran);
  // Shows that the update waited instead of finding the folder free.
  EXPECT_GT(m.polls, 0);
  EXPECT_EQ(suppliers(dp_ + "stoc.dbf"), expected_);
  close(pipe_fd[0]);
  close(pipe_fd[1]);
}

TEST_F(LastSupplier, ARowLockedByAnotherProcessIsLeftAndCounted) {
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t other = fork();
  if (other == 0) {
    rt::Session s;
    rt::UseOptions o;
    o.alias = "stoc";
    o.mode = rt::dbf::OpenMode::Shared;
    auto w = s.use(dp_ + "stoc.dbf", o);
    bool ok = false;
    if (w) {
      // Held until the parent writes to done, so the whole update runs against the locked row.
      auto got = (*w)->rlock(1);  // 100/1@2.5
      ok = got && *got;
    }
    char c = ok ? '1' : '0';
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    child_exit(ok);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, '1');
  auto r = last_supplier_local(s_, nullptr, {dp_, ""});
  (void)!write(done[1], &c, 1);
  ASSERT_EQ(wait_child(other), 0);
  ASSERT_TRUE(r) << r.error().message;
  // Of the two rows due a change one is locked, hence one updated and one left.
  EXPECT_EQ(r->updated, 1u);
  EXPECT_EQ(r->locked, 1u);
  auto now = suppliers(dp_ + "stoc.dbf");
  EXPECT_EQ(now.at("100/1@2.5"), "0");
  EXPECT_EQ(now.at("101/1@3.0"), "9");
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

}  // namespace
}  // namespace stock
