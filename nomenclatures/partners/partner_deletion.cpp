/*
 * Lists the documents that tie a client or supplier to the firm and deletes the partner once the
 * user has confirmed. cli_ster has partner_documents fill the sqlresult cursor, takes the passive
 * or active route by the count, and only after the questions looks at dealer stock and calls
 * delete_partner. The statements name the partner as ?m.ccod_ster, so a CodeParam has to be in
 * scope wherever they run; partner_documents and cli_ster each make their own. document_lines
 * stands beside this path and reads one document with its own bound key.
 */
#include "nomenclatures/partners/partner_deletion.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "lib/values/text_helpers.h"
#include "nomenclatures/partners/bound_values.h"
#include "runtime/odbc/connection.h"
#include "runtime/value/ascii.h"

namespace nom {

namespace {

// Binds the code under the name that the statements below read as ?m.ccod_ster. Keep the object
// alive until the last of them has run.
class CodeParam : public BoundValues {
 public:
  CodeParam(rt::Session& session, int ccod)
      : BoundValues(session, {{"ccod_ster", rt::Value::numeric(rt::Decimal(ccod))}}) {}
};

// The value of a document's lines, rounded to 2 decimals (on the server as a column of that
// width, not the wide one its sum would get).
std::string lines_value(std::string_view expr, bool server) {
  // A subselect tied to the outer header by its three key columns. A sum over no lines is null,
  // and nvl turns it into 0, so a header without lines still shows a value.
  const std::string sum = fmt::format(
      "round((select nvl(sum({}),0) from tran t where t.fetr=h.fetr and t.fldo=h.fldo and "
      "t.nrdo=h.nrdo),2)",
      expr);
  return server ? "cast(" + sum + " as decimal(16,2))" : sum;
}

// Clients are matched on h.dest and suppliers on h.surs. For a client, price 10 with discount 10,
// tva 19 and quantity 2 gives 10 * 0.9 * 1.19 * 2 = 21.42. The two date columns are named only
// when asked for, since a firm may not keep them.
std::string documents_sql(PartnerKind kind, bool server, bool datacreat) {
  const std::string dates = datacreat ? " h.datacreat, h.datamodif," : "";
  if (kind == PartnerKind::Client) {
    return "select h.data, h.fetr, h.fldo, h.nrdo, " +
           lines_value("t.prva*(1-h.disc/100)*(1+t.tva/100)*t.cant", server) +
           " as vctva, h.disc, h.nota," + dates +
           " h.docuser from fisdoc h where "
           "h.dest=?m.ccod_ster and (h.fetr='va' or (h.fetr='to' and h.td='c')) order by "
           "h.data, h.fldo desc, h.nrdo";
  }
  return "select h.data, h.fetr, h.fldo, h.nrdo, " + lines_value("t.prun*t.cant", server) +
         " as vftva, h.nota," + dates +
         " h.docuser from fisdoc h where "
         "h.surs=?m.ccod_ster and (h.fetr='re' or (h.fetr='ti' and h.td='f')) order by h.data, "
         "h.fldo desc, h.nrdo";
}

// The partner's own rows of its side tables, which a later partner with the same code would
// otherwise inherit.
const std::vector<std::string_view>& side_tables(PartnerKind kind) {
  // Fixed names, because a table name cannot be a bound parameter and delete_partner has to format
  // it into the statement text.
  static const std::vector<std::string_view> client = {"pcontact", "vizite", "pred", "bkod"};
  static const std::vector<std::string_view> supplier = {"pcontac1", "vizite1", "fukod"};
  return kind == PartnerKind::Client ? client : supplier;
}

// A dealer client whose storage place still holds stock: deleting it would leave that stock
// without a place.
bool dealer_with_stock(sql::SqcmdEnv& env) {
  auto r = sql::sqcmd(env,
                      "select s.artnr from cli c, stoc s where c.codi=?m.ccod_ster and c.deal "
                      "and c.dcod>0 and s.tl='c' and s.lp=c.dcod and s.stoc<>0",
                      "[ster_dealer]");
  // A failed query counts as stock found, so the deletion does not go ahead on an unknown answer.
  return !r.command->ok() || r.command->tally > 0;
}

// The partner's row and its side rows in one transaction; whether the partner's row went.
bool delete_partner(PartnerDeletionEnv& env, PartnerKind kind) {
  // Uses the open connection if there is one and otherwise connects once; without a connection
  // nothing is deleted.
  rt::odbc::Connection* c = env.sql.sqs ? env.sql.sqs->connection() : nullptr;
  if (!c && env.sql.sqs && env.sql.sqs->doconnect()) c = env.sql.sqs->connection();
  if (!c) return false;
  // When the connection is already in manual mode the transaction belongs to the caller: this
  // function then neither commits nor rolls back, and true means deleted but still pending.
  const bool own = c->transactions() != rt::odbc::TransactionMode::Manual;
  if (own && !c->set_transactions(rt::odbc::TransactionMode::Manual)) return false;
  bool ok = true;
  long long deleted = 0;
  for (std::string_view table : side_tables(kind)) {
    ok = sql::sqcmd(env.sql, fmt::format("delete from {} where codi=?m.ccod_ster", table))
             .command->ok();
    // The first failure ends the loop and also skips the partner's own row.
    if (!ok) break;
  }
  if (ok) {
    auto r = sql::sqcmd(env.sql, fmt::format("delete from {} where codi=?m.ccod_ster",
                                             kind == PartnerKind::Client ? "cli" : "fur"));
    ok = r.command->ok();
    // Only this statement's count matters; side rows removed earlier do not make the deletion a
    // success.
    deleted = r.command->tally;
  }
  if (own) {
    // With no partner row deleted, the rollback also restores side rows already removed. A failed
    // commit turns the answer to false.
    if (ok && deleted > 0) {
      ok = static_cast<bool>(c->commit());
    } else {
      (void)c->rollback();
    }
    (void)c->set_transactions(rt::odbc::TransactionMode::Automatic);
  }
  return ok && deleted > 0;
}

}  // namespace

std::string_view partner_word(PartnerKind kind) {
  return kind == PartnerKind::Client ? "client" : "furnizor";
}

std::string documents_heading(std::string_view name) {
  return rt::ascii_upper(lib::trimmed(name)) + " - documente existente";
}

long long partner_documents(sql::SqcmdEnv& env, PartnerKind kind, int ccod, bool datacreat) {
  CodeParam code(env.session, ccod);
  // Only a Native server gets the statement without the cast; a missing handle is treated like a
  // server.
  const bool server = !env.sqs || env.sqs->server() != sql::ServerKind::Native;
  auto r = sql::sqcmd(env, documents_sql(kind, server, datacreat), "[sqlresult]");
  // Kept apart from 0, which would send cli_ster down the passive route and offer a deletion after
  // a failed count.
  if (!r.command->ok()) return -1;
  return r.command->tally;
}

rt::Status document_lines(sql::SqcmdEnv& env, PartnerKind kind, const ListedDocument& doc,
                          std::string_view title_field, std::string_view alias) {
  BoundValues key(env.session, {{"doc_fetr", rt::Value::character(doc.fetr)},
                                {"doc_fldo", rt::Value::character(doc.fldo)},
                                {"doc_nrdo", rt::Value::numeric(rt::Decimal(doc.nrdo))}});
  const bool client = kind == PartnerKind::Client;
  const std::string title = rt::ascii_lower(lib::trimmed(title_field));
  // The title becomes a column alias in the statement text and cannot be bound, so only letters,
  // digits and underscores pass: "DENU" is lowered and accepted, "denu;drop" is refused.
  if (title.empty() || !std::all_of(title.begin(), title.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
      }))
    return rt::Error(rt::err::kFieldNotFound, "Coloana de titlu gresita: " + title);
  // The left join keeps the lines of a document whose partner row is gone; the name is then null.
  const std::string sql = fmt::format(
      "select h.tipd, h.data, t.fetr, t.fldo, t.nrdo, t.tl, t.lp, h.surs, h.dest, "
      "p.denu as {}, t.artnr, t.cant, t.prun, t.prva, t.tva from tran t join fisdoc h on "
      "h.fetr=t.fetr and h.fldo=t.fldo and h.nrdo=t.nrdo left join {} p on p.codi=h.{} where "
      "t.fetr=?m.doc_fetr and t.fldo=?m.doc_fldo and t.nrdo=?m.doc_nrdo order by t.no",
      title, client ? "cli" : "fur", client ? "dest" : "surs");
  auto r = sql::sqcmd(env, sql, "[" + std::string(alias) + "]");
  if (!r.command->ok())
    return rt::Error(rt::err::kOdbc, fmt::format("Documentul {} {} {} nu se poate citi", doc.fetr,
                                                 doc.fldo, doc.nrdo));
  return rt::Status::ok();
}

bool cli_ster(PartnerDeletionEnv& env, PartnerKind kind, int ccod, bool justbrow,
              std::string_view name) {
  if (!env.on_server) return false;
  const std::string_view word = partner_word(kind);
  const std::string who = lib::trimmed(name);
  if (env.wait_pointer) env.wait_pointer(true);
  const long long n = partner_documents(env.sql, kind, ccod, env.datacreat);
  if (env.wait_pointer) env.wait_pointer(false);
  // Without this exit, -1 would reach the branch for active partners and show a list that was not
  // filled.
  if (n < 0) return false;
  if (n == 0) {
    if (justbrow) {
      env.messages.ww(-1, fmt::format("Nu exista documente pt acest {}.", word));
      return false;
    }
    if (env.messages.nuda(fmt::format("Stergeti {}ul pasiv {} ?", word, who)) != lib::kNuda_Da)
      return false;
  } else {
    const bool brok = env.view.show("sqlresult", documents_heading(name), kind);
    // A list call is answered true however the window was closed; only a deletion needs its "Ok".
    if (justbrow) return true;
    if (!brok) return false;
    if (env.messages.nuda(fmt::format("Stergeti {}ul activ {} ?", word, who)) != lib::kNuda_Da)
      return false;
    // Suppliers use the same operation name as clients; only the caption tells them apart.
    if (!data::passw_a(env.passwords, "stergere_client_activ",
                       fmt::format("Stergere {} activ", word), who))
      return false;
  }
  CodeParam code(env.sql.session, ccod);
  // Tested after the confirmations and just before deleting, so a user who said yes can still be
  // refused. Suppliers skip it.
  if (kind == PartnerKind::Client && dealer_with_stock(env.sql)) {
    env.messages.warn("Operatia nu s-a efectuat");
    return false;
  }
  return delete_partner(env, kind);
}

}  // namespace nom
