// The save of a new article by the quick article definition, on a local nomenclature of a
// million articles and on one of a thousand, in the same run: the number is read from the
// number tag, so the big table should cost about what the small one does ("ratio_to_native":
// the million over the thousand).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_bulk_fill.h"
#include "bench_timing.h"
#include "data/network/network_status.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "lib/messages/scripted_messages.h"
#include "nomenclatures/articles/article_service.h"

namespace {

// A form that saves one article and closes.
class SaveOnce : public nom::ArticleForms {
 public:
  int article_form(nom::ArticleService& s, bool) override {
    s.rdwh(1);
    s.qmfmstp();
    // The counter lives in the firm's one form object, so it runs on over all saves: "ARTICOL NOU
    // 1", "ARTICOL NOU 2" and so on, never the same name twice in one firm.
    s.article().set("dema", rt::Value::character("ARTICOL NOU " + std::to_string(++n_)));
    s.qmfmpbv(1);
    return lib::kKeyEsc;
  }
  int stock_form(nom::ArticleService&) override { return lib::kKeyEsc; }

 private:
  int n_ = 0;
};

struct Firm {
  // The article count in the folder name keeps the two firms apart, as both stay alive until the
  // program ends. The closing slash is needed because file names are joined straight onto dp.
  explicit Firm(uint32_t articles)
      : dp((std::filesystem::temp_directory_path() /
            ("tarvel_article_bench_" + std::to_string(articles)))
               .string() +
           "/") {
    // An abort skips the destructor, so a folder left by such a run is cleared before the tables
    // are made.
    std::filesystem::remove_all(dp);
    std::filesystem::create_directories(dp);
    const sql::Profile p;
    for (const char* t : {"fismat", "lopa", "grdic"}) {
      if (!sql::create_local_table(session, sql::test::table(t), p, sql::test::macros_for(p), dp))
        std::abort();
    }
    session.close_all();
    bench::fill_without_tags(session, dp + "fismat.dbf", [&](rt::dbf::Table& tb) {
      const size_t f_artnr = *tb.field_index("ARTNR"), f_dema = *tb.field_index("DEMA"),
                   f_unma = *tb.field_index("UNMA");
      for (uint32_t i = 1; i <= articles; ++i) {
        rt::dbf::Record r = tb.blank();
        tb.set(r, f_artnr, rt::Value::numeric(static_cast<int>(i))).check();
        tb.set(r, f_dema, rt::Value::character("ARTICOL " + std::to_string(i))).check();
        tb.set(r, f_unma, rt::Value::character("BUC")).check();
        tb.append(r).check();
      }
    });
    // fismat is opened twice, as fmdc in order dc and as fma in order artnr, so each alias keeps
    // its own order and record position.
    for (auto [alias, file, order] :
         {std::tuple{"fmdc", "fismat", "dc"}, std::tuple{"fma", "fismat", "artnr"},
          std::tuple{"lopa", "lopa", "lp"}, std::tuple{"grdic", "grdic", "cod"}}) {
      rt::UseOptions o;
      o.alias = alias;
      o.again = true;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      o.order = order;
      if (!session.use(dp + file + ".dbf", o)) std::abort();
    }
    if (!status.ini(dp)) std::abort();
    // The blank record takes its fields from the open fmdc area, so this must follow the opening
    // loop.
    const auto fields = session.area("fmdc")->afields();
    record = nom::ArticleRecord::blank(fields);
  }
  ~Firm() {
    // The tables are closed before their folder is deleted.
    session.close_all();
    std::filesystem::remove_all(dp);
  }
  double save(benchmark::State& state) {
    return bench::mean_seconds(state, [&] {
      nom::ArticleEnv env{session, messages, forms, &status};
      env.settings.dpath = dp;
      nom::ArticleService service(env, record, line, "re");
      if (!service.qmatnou(1)) std::abort();
      messages.clear();
    });
  }

  std::string dp;
  rt::Session session;
  lib::ScriptedMessages messages;
  // Built from session and messages, so it must stay declared after them.
  data::NetworkStatus status{session, messages, {"STATIA#bench", 0}};
  SaveOnce forms;
  nom::ArticleRecord record;
  trans::Line line;
};

// Stays 0 until BM_SaveIntoAThousand has run.
double thousand_seconds = 0;

void BM_SaveIntoAThousand(benchmark::State& state) {
  // Static, so the table is filled once even if the library calls the function again, and outside
  // the timed saves.
  static Firm firm(1000);
  thousand_seconds = firm.save(state);
}

void BM_SaveIntoAMillion(benchmark::State& state) {
  static Firm firm(1000000);
  const double mine = firm.save(state);
  bench::ratio_to_native(state, mine, thousand_seconds);
}

// The small table is registered first because the million's ratio needs its time. The fixed 200
// iterations limit growth: the thousand ends near 1,200 articles, and both tables take the same
// number of saves.
BENCHMARK(BM_SaveIntoAThousand)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_SaveIntoAMillion)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
