// Stations defining articles at the same time on one local data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "nomenclatures/articles/article_service.h"
#include "nomenclatures/articles/test_articles.h"

namespace nom {
namespace {

using namespace nom::test;
using namespace std::chrono_literals;

// A key poll that waits a millisecond, as the real one does while a station waits for the mark.
class PollingMessages : public lib::ScriptedMessages {
 public:
  int inkey(std::optional<double>) override {
    std::this_thread::sleep_for(1ms);
    return 0;
  }
};

class ArticleStations : public LocalArticles {};

TEST_F(ArticleStations, TwoProcessesSavingAtOnceNeverShareANumber) {
  constexpr int kEach = 25;
  std::vector<pid_t> children;
  for (int station = 0; station < 2; ++station) {
    const pid_t pid = fork();
    // The child builds its own session, messages and station status after the fork, so the two
    // processes meet only in the data folder dp_.
    if (pid == 0) {
      int failed = 0;
      {
        rt::Session s;
        PollingMessages m;
        open(s, dp_);
        data::NetworkStatus st(s, m, {"STATIA" + std::to_string(station) + "#ion", 0});
        ScriptedForms forms;
        ArticleRecord record = ArticleRecord::blank(s.area("fmdc")->afields());
        trans::Line line;
        ArticleEnv e{s, m, forms, &st};
        e.settings.dpath = dp_;
        ArticleService service(e, record, line, "re");
        forms.then([&](ArticleService& svc) {
          svc.rdwh(1);
          svc.qmfmstp();
          // The form stays open after a save, so one qmatnou call defines all 25 articles. The
          // name changes on each pass, since a repeated name with the same characteristics would
          // raise the duplicate question, which line by line ends as exit code 2.
          for (int i = 0; i < kEach; ++i) {
            svc.article().set("dema", chr("S" + std::to_string(station) + "-" + std::to_string(i)));
            svc.qmfmpbv(1);
          }
          return lib::kKeyEsc;
        });
        if (!service.qmatnou(1)) failed = 1;
        if (!m.texts("nuda").empty()) failed = 2;
      }
      // Leaves at once, so the child never runs the test framework's teardown or the destructors
      // of the fixture it inherited, whose folder the parent still reads. The inner block has
      // already closed the child's own session.
      _exit(failed);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  const auto rows = articles();
  ASSERT_EQ(rows.size(), 2u * kEach);
  std::set<std::string> numbers, names;
  for (const auto& r : rows) {
    numbers.insert(r[0]);
    names.insert(r[1]);
  }
  EXPECT_EQ(numbers.size(), 2u * kEach);
  EXPECT_EQ(names.size(), 2u * kEach);
  // With 2 * 25 = 50 rows and 50 different numbers, a first row of 1 and a last row of 50 fit
  // numbering by greatest plus one with nothing skipped.
  EXPECT_EQ(rows.front()[0], "1");
  EXPECT_EQ(rows.back()[0], std::to_string(2 * kEach));
}

}  // namespace
}  // namespace nom
