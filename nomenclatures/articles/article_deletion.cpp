#include "nomenclatures/articles/article_deletion.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"
#include "nomenclatures/articles/article_record.h"
#include "runtime/odbc/connection.h"
#include "runtime/value/ascii.h"

namespace nom {

namespace {

// The article's number as the statements bind it (?m.artnr_ster), for the time of one call.
class NumberParam {
 public:
  NumberParam(rt::Session& session, long long artnr)
      : values_{{"artnr_ster", rt::Value::numeric(rt::Decimal(static_cast<int>(artnr)))}},
        scope_(session, values_) {}

 private:
  rt::NameValues values_;
  ArticleRecord::Scope scope_;
};

bool native(const sql::SqcmdEnv& env) {
  return env.sqs && env.sqs->server() == sql::ServerKind::Native;
}

// The first value of the result cursor as a count; -1 when the statement failed.
long long count_of(sql::SqcmdEnv& env, const std::string& statement) {
  auto r = sql::sqcmd(env, statement, "[sqlcount_]");
  if (!r.command->ok()) return -1;
  rt::WorkArea* a = env.session.area("sqlcount_");
  if (!a || a->eof()) return 0;
  auto v = a->value(size_t{0});
  const long long n = v && v->is_number() && !v->is_null() ? v->number().to_int64() : 0;
  (void)env.session.close("sqlcount_");
  return n;
}

std::string name_of(std::string_view table, std::string_view code, std::string_view extra = {}) {
  return fmt::format("(select x.denu from {} x where x.codi={}{} limit 1)", table, code, extra);
}

std::string place_of(std::string_view table, std::string_view code) {
  return fmt::format("(select x.lopa from {} x where x.lp={} limit 1)", table, code);
}

}  // namespace

std::string article_documents_sql(bool datacreat) {
  const std::string dates = datacreat ? " h.datacreat, h.datamodif," : "";
  const std::string tran_ext = fmt::format(
      "case when t.fetr='va' then {} when t.fetr='re' then {} when t.fetr='co' then {} "
      "when t.fetr='to' then (case when h.td='c' then {} else {} end) "
      "when t.fetr='ti' then (case when h.td='f' then {} else {} end) "
      "when t.fetr='ts' then (case when h.td='c' then {} else {} end) else '' end",
      name_of("cli", "h.dest"), name_of("fur", "h.surs"), name_of("scoco", "h.dest"),
      name_of("cli", "h.dest"), place_of("lopae", "h.dest"), name_of("fur", "h.surs"),
      place_of("lopae", "h.surs"),
      fmt::format("(select x.denu from cli x where x.deal and x.dcod=h.dest limit 1)"),
      place_of("lopa", "h.dest"));
  const std::string ctran_ext = fmt::format(
      "case when left(t.fetr,2)='cc' then (case when h.td='s' then 'PENTRU STOC' else {} end) "
      "when left(t.fetr,2)='cf' then {} else '' end",
      name_of("cli", "h.dest"), name_of("fur", "h.surs"));
  auto part = [&](std::string_view table, std::string_view pret, const std::string& ext,
                  std::string_view join) {
    return fmt::format(
        "select h.data, t.fetr, t.fldo, t.nrdo, t.cant, cast({} as decimal(15,5)) as pret, "
        "cast(coalesce({},'') as char(40)) as ext, h.nota,{} h.docuser from {} t {} fisdoc h "
        "on h.fetr=left(t.fetr,2) and h.fldo=t.fldo and h.nrdo=t.nrdo where "
        "t.artnr=?m.artnr_ster",
        pret, ext, dates, table, join);
  };
  return part("tran", "case when t.fetr in ('re','co','ts') then t.prun else t.prva end", tran_ext,
              "join") +
         " union all " + part("ctran", "t.prva", ctran_ext, "join") + " union all " +
         part("ftran", "t.pret", "''", "left join") + " union all " +
         part("tran_rx", "t.pret", "''", "left join") + " order by data, fldo desc, nrdo";
}

namespace {

// The article and its stock rows in one transaction; whether both went.
bool delete_article(sql::SqcmdEnv& env) {
  rt::odbc::Connection* c = env.sqs ? env.sqs->connection() : nullptr;
  if (!c && env.sqs && env.sqs->doconnect()) c = env.sqs->connection();
  if (!c) return false;
  const bool own = c->transactions() != rt::odbc::TransactionMode::Manual;
  if (own && !c->set_transactions(rt::odbc::TransactionMode::Manual)) return false;
  bool ok = sql::sqcmd(env, "delete from fismat where artnr=?m.artnr_ster").command->ok();
  if (ok) ok = sql::sqcmd(env, "delete from stoc where artnr=?m.artnr_ster").command->ok();
  if (own) {
    if (ok) ok = static_cast<bool>(c->commit());
    if (!ok) (void)c->rollback();
    (void)c->set_transactions(rt::odbc::TransactionMode::Automatic);
  }
  return ok;
}

}  // namespace

rt::Result<bool> article_in_use(sql::SqcmdEnv& env, long long artnr) {
  NumberParam number(env.session, artnr);
  const bool local = native(env);
  for (std::string_view table : {"tran", "ctran", "ftran", "tran_rx"}) {
    if (local && !env.session.area(table)) continue;
    const long long n =
        count_of(env, fmt::format("select count(*) from {} where artnr=?m.artnr_ster", table));
    if (n < 0) return rt::Error(rt::err::kVariableNotFound, fmt::format("{}: not read", table));
    if (n > 0) return true;
  }
  if (local && !env.session.area("stoc")) return false;
  const long long n =
      count_of(env, "select count(*) from stoc where artnr=?m.artnr_ster and stoc<>0");
  if (n < 0) return rt::Error(rt::err::kVariableNotFound, "stoc: not read");
  return n > 0;
}

long long article_documents(sql::SqcmdEnv& env, long long artnr, bool datacreat) {
  NumberParam number(env.session, artnr);
  auto r = sql::sqcmd(env, article_documents_sql(datacreat), "[sqlresult]");
  if (!r.command->ok()) return -1;
  return r.command->tally;
}

bool nm_ster(ArticleDeletionEnv& env, std::string_view mode, long long artnr, bool justbrow,
             std::string_view hali, std::string_view dema, std::string_view cath) {
  if (!env.on_server || !rt::ascii_iequal(mode, "tran")) return false;
  const std::string who = lib::trimmed(dema) + " " + lib::trimmed(cath);
  const long long n = article_documents(env.sql, artnr, env.datacreat);
  if (n < 0) return false;
  if (n > 0) {
    env.view.show("sqlresult", who);
    return justbrow;
  }
  long long stock = 0;
  {
    NumberParam number(env.sql.session, artnr);
    stock = count_of(env.sql, "select count(*) from stoc where artnr=?m.artnr_ster and stoc<>0");
  }
  if (stock < 0) return false;
  if (justbrow) {
    env.messages.ww(-1, kNuExistaDocumente);
    return false;
  }
  if (stock > 0) {
    env.messages.ww(0.8, fmt::format("Exista {} pozitii in stoc", stock));
    return false;
  }
  if (env.messages.nuda(fmt::format("Stergeti articolul pasiv [{}] ?", who)) != lib::kNuda_Da)
    return false;
  {
    NumberParam number(env.sql.session, artnr);
    if (!delete_article(env.sql)) return false;
  }
  if (!hali.empty()) {
    if (rt::WorkArea* a = env.sql.session.area(hali)) {
      rt::Scope all;
      all.kind = rt::Scope::Kind::All;
      all.for_cond = fmt::format("artnr={}", artnr);
      (void)a->delete_records(all);
    }
  }
  return true;
}

}  // namespace nom
