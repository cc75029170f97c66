// The document list of an article ("Documente") on a firm of a million lines on the server: the
// lines of one article in a thousand documents of a thousand lines each, with their headers'
// partners, put into `sqlresult` as nm_ster puts them, against the same statement with the
// same value sent directly in the same session and every row fetched.
//   BM_DirectQuery       the statement prepared on the session's connection, run, rows fetched
//   BM_ArticleDocuments  article_documents: the statement through sqcmd into the result cursor
// The ratio_to_direct counter of BM_ArticleDocuments is its time over the direct query's (aim:
// under 1.5).
//
// Needs a server: run it under scripts/bench-server:
//   scripts/bench-server build/benchmarks/article_documents_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "benchmarks/bench_direct_query.h"
#include "data/sql/connection/handles.h"
#include "data/sql/connection/sqs.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "nomenclatures/articles/article_deletion.h"

namespace {

constexpr int kDocs = 1000;
constexpr int kLines = 1000;
constexpr int kArticles = 1000;
constexpr long long kArticle = 7;
double direct_seconds = 0;

struct Firm {
  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm server{profile, false, false};
  sql::Handles handles;
  lib::ScriptedMessages messages;
  std::unique_ptr<sql::SQS> sqs;
  rt::Session session;
  std::unique_ptr<sql::SqcmdEnv> env;

  Firm() {
    // The rows leave the columns they do not name at their defaults.
    server.exec("set session sql_mode = ''");
    server.exec(
        "insert into fismat (artnr, dema, cath, unma) select seq, concat('Articol ', seq), "
        "'', 'buc' from seq_1_to_" +
        std::to_string(kArticles));
    server.exec(
        "insert into cli (codi, denu, codf) select seq, concat('Client ', seq), '' from "
        "seq_1_to_100");
    server.exec(
        "insert into fisdoc (fetr, fldo, nrdo, data, dest, td) select 'va', 'FA', seq, "
        "'2027-01-04' - interval seq % 300 day, seq % 100 + 1, '' from seq_1_to_" +
        std::to_string(kDocs));
    server.exec(
        "insert into tran (fetr, fldo, nrdo, no, artnr, tl, lp, prun, prva, sold, tva, lot, cant) "
        "select 'va', 'FA', (seq - 1) div " +
        std::to_string(kLines) + " + 1, seq, seq % " + std::to_string(kArticles) +
        " + 1, '', 1, 10, 12, 0, 19, '', seq % 7 + 1 from seq_1_to_" +
        std::to_string(kDocs * kLines));
    server.exec("analyze table tran, fisdoc, fismat, cli");
    sqs = std::make_unique<sql::SQS>(
        handles, messages, sql::SqsNames{server.db().connection_string(), server.db().name()},
        true);
    if (!sqs->doconnect()) std::abort();
    env = std::make_unique<sql::SqcmdEnv>(sql::SqcmdEnv{session, messages, sqs.get()});
  }
};

Firm& firm() {
  static Firm f;
  return f;
}

void BM_DirectQuery(benchmark::State& state) {
  Firm& f = firm();
  const std::string sql = nom::article_documents_sql(true);
  const rt::odbc::ParameterLookup lookup = [](std::string_view name) -> std::optional<rt::Value> {
    if (name.find("artnr_ster") == std::string_view::npos) return std::nullopt;
    return rt::Value::numeric(rt::Decimal(static_cast<int>(kArticle)));
  };
  double total = 0;
  size_t rows = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    rows = bench::direct_query(*f.sqs->connection(), sql, lookup);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (rows != static_cast<size_t>(kDocs)) state.SkipWithError("not every line of the article");
  direct_seconds = total / static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DirectQuery)->Unit(benchmark::kMillisecond);

void BM_ArticleDocuments(benchmark::State& state) {
  Firm& f = firm();
  double total = 0;
  long long rows = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    rows = nom::article_documents(*f.env, kArticle, true);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (rows != kDocs) state.SkipWithError("not every line of the article");
  const double mean = total / static_cast<double>(state.iterations());
  if (direct_seconds > 0) state.counters["ratio_to_direct"] = mean / direct_seconds;
}
BENCHMARK(BM_ArticleDocuments)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
