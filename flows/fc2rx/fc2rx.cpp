/*
 * Turns the lines of a supplier order into lines of an external receipt plus one cost row on the
 * SQL server. SEL must come first: it has the base read the order through CA_RX into the work
 * table and marks the taken rows deleted. A write run then enters through action, where the base
 * calls URM1 for the live rows and URM2 at the end. written_ and refused_ carry the outcome
 * between them: a refusal keeps URM2 from writing costs, and a failed run makes action delete the
 * recorded lines before it commits.
 */
#include "flows/fc2rx/fc2rx.h"

#include <fmt/format.h>

#include "data/sql/server_rows/ifm_server.h"
#include "lib/values/local_names.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/outer_is.h"
#include "transactions/line_writer/server_exec.h"

namespace flows {
namespace {

// The article number comes from fismat, not from the order line, so it is null once the article is
// gone, even though ftran still holds a number. An order line taken by two receipt lines yields
// two rows.
constexpr const char* kQuery =
    "select 0 as ncrt, m.`dema`, m.`cath`, "
    "t.`pret` as pret, t.`cant` as cant, m.`unma`, t.`pret` as pftva, t.`cant` as tcant_, "
    "h.`nrdo` as snrdo, '' as cantit, x.`nrdo` as onrdo, m.`prva` as prvnm, m.`codart`, "
    "m.`tva`, m.`artnr`, concat(trim(m.`dema`), ' ', trim(m.`cath`)) as denumire, "
    "t.`No` as rn "
    "from `fisdoc` h "
    "join `ftran` t on t.`fetr` = h.`fetr` and t.`fldo` = h.`fldo` and t.`nrdo` = h.`nrdo` "
    "left join `fismat` m on m.`artnr` = t.`artnr` "
    "left join `tran_rx` x on x.`trno` = t.`No` "
    "where h.`fetr` = ?ft01 and h.`fldo` = ?fd01 and h.`nrdo` = ?nd01 "
    "order by t.`No`, x.`No`";

// Only onrdo and artnr admit null, because null has a meaning there: not taken, and no article.
// Other columns of a missing article become blank or 0.
constexpr const char* kSchema =
    "ncrt N(4), dema C(50), cath C(50), pret N(14,4), cant N(10,3), unma C(10), "
    "pftva N(14,4), tcant_ N(10,3), snrdo I, cantit C(10), onrdo I NULL, prvnm N(14,4), "
    "codart C(17), tva N(2), artnr N(8) NULL, denumire C(100), rn I";

// Each name is both a field of the page's fisdrx object and a column of the table, and goes into
// the SQL text as it stands; only the amounts are bound.
constexpr const char* kCosts[] = {"txvam", "tsport", "txserv", "ovrin", "total"};

rt::Value text(const std::string& s) { return rt::Value::character(lib::trimmed(s)); }

}  // namespace

CA_RX::CA_RX(sql::AdapterServices services)
    : GenerationAdapter(services, "traut", kQuery, kSchema) {}

// The query delivers 0 here. Taken rows are numbered too, so the first free row of an order may
// carry 3.
void CA_RX::fill_row(rt::WorkArea& w, int32_t recno) {
  (void)w.replace({{"ncrt", rt::Value::numeric(rt::Decimal(recno))}});
}

FC2RX::FC2RX(GenerationServices services, Fc2rxServices rx)
    : FETRQRY(std::move(services), "fc2rx"), rx_(std::move(rx)) {
  dtform_class = "cdetrx";
}

// Dereferences sqs, which is why SEL tests it for null before it calls the base.
std::unique_ptr<GenerationAdapter> FC2RX::make_adapter() {
  return std::make_unique<CA_RX>(
      sql::AdapterServices{services().session, *services().sqs, services().messages});
}

bool FC2RX::SEL(const std::string& fetr, const std::string& fldo, int64_t nrdo) {
  if (services().sqs == nullptr) {
    services().messages.msgbox(kAtentie, {std::string(kFc2rxServer)});
    return false;
  }
  if (!FETRQRY::SEL(fetr, fldo, nrdo)) return false;
  rt::WorkArea* w = work_table();
  if (w == nullptr) return false;
  if (auto st = w->delete_records(rt::Scope::all().for_("!ISNULL(onrdo)")); !st.is_ok()) {
    services().messages.msgbox(kAtentie, {st.error().message});
    return false;
  }
  // Rows marked deleted still count, hence the deleted() test in the loop. With rows 1 and 2 taken
  // the table stands on 3; with all taken it stays on 1; an empty result moves nowhere.
  const auto count = static_cast<int32_t>(w->reccount());
  int32_t first = count > 0 ? 1 : 0;
  for (int32_t r = 1; r <= count; ++r) {
    if (w->go(r).is_ok() && !w->deleted()) {
      first = r;
      break;
    }
  }
  if (first > 0) (void)w->go(first);
  return true;
}

// Only an empty action or "urm" is a write run; others go straight to the base and leave the run's
// records alone.
trans::AutoResult FC2RX::action(std::string_view action, trans::AutoDocContext& ctx) {
  if (!action.empty() && action != "urm") return FETRQRY::action(action, ctx);
  written_.clear();
  refused_ = false;
  trans::AutoResult r;
  try {
    r = FETRQRY::action(action, ctx);
  } catch (...) {
    take_back();
    throw;
  }
  // Must precede the clear below, since written_ is the only list of what to delete.
  if (!r.ok) take_back();
  written_.clear();
  // The link's statements stand only once committed: the lines and the cost row, or their
  // take-back.
  if (rx_.server != nullptr) {
    // The commit comes first in the condition so that it also happens after a failed run, making
    // the deletes final. Its error is reported only if the run was ok, which keeps the earlier
    // message.
    if (auto st = trans::server_commit(*rx_.server); !st.is_ok() && r.ok) {
      r.ok = false;
      r.message = st.error().message;
    }
  }
  return r;
}

// Collects the line's values by name and lets ifm1 build the insert from them. Every refusal goes
// through the lambda, so refused_ is set for URM2.
Urm1Result FC2RX::URM1(trans::AutoDocContext& ctx) {
  rt::WorkArea* w = work_table();
  trans::ServerLink* server = rx_.server;
  auto refuse = [this](std::string why) {
    refused_ = true;
    return Urm1Result{LineOutcome::Refused, std::move(why)};
  };
  if (w == nullptr || server == nullptr) return refuse(std::string(kFc2rxServer));
  const trans::Document& doc = ctx.state().doc;
  lib::LocalNames names(nullptr);
  names.set("fetr", text(doc.fetr));
  names.set("fldo", text(doc.fldo));
  names.set("nrdo", rt::Value::numeric(doc.nrdo));
  // An article that left the nomenclature is written as none (0).
  auto artnr = w->value("artnr");
  names.set("artnr", artnr && !artnr->is_null() ? *artnr : rt::Value::numeric(0));
  auto cant = w->value("cant");
  auto pret = w->value("pret");
  auto rn = w->value("rn");
  if (!cant) return refuse(cant.error().message);
  if (!pret) return refuse(pret.error().message);
  if (!rn) return refuse(rn.error().message);
  names.set("cant", *cant);
  // This is the link kQuery joins on: once it is stored, the next SEL finds the order line taken.
  names.set("trno", *rn);
  // The price goes through the price field of the receipt's line page.
  DbFields* line = nullptr;
  // The price takes one of two ways: through the page's field, read back by page_property, or as a
  // plain name when there is no such object.
  if (LinePage* page = rx_.rx_page ? rx_.rx_page() : nullptr) line = page_object(*page, "tran");
  if (line != nullptr) {
    line->set("pret", *pret);
  } else {
    names.set("pret", *pret);
  }
  sql::IfmContext where;
  where.etranrx = true;
  where.page_property = [line](std::string_view, std::string_view column) {
    std::optional<rt::Value> v;
    if (line == nullptr) return v;
    rt::Value p = line->get(column);
    if (!p.is_null()) v = std::move(p);
    return v;
  };
  long long added = 0;
  {
    // The insert helper reads the line's values by name, these and nothing else.
    rt::OuterIs outer(services().session, &names);
    added = sql::ifm1(server->env, server->sqs, server->catalogue, "tran", where);
  }
  if (added <= 0) return refuse(std::string(trans::kNuSaInregistrat));
  // The server numbered the line: remembered, so that a failed run takes it back.
  if (auto id = trans::server_exec(*server, "select last_insert_id()", {})) {
    long long no = 0;
    if (auto v = trans::first_value(*id); v && v->whole_number(no)) written_.push_back(no);
  }
  return {LineOutcome::Written, {}};
}

void FC2RX::URM2(trans::AutoDocContext& ctx) {
  // Copied and reset at once, so a URM called without action does not pass its refusal on to the
  // next one.
  const bool refused = refused_;
  refused_ = false;
  if (!refused) {
    if (auto st = write_costs(ctx.state().doc); !st.is_ok()) {
      services().messages.msgbox(kAtentie, {st.error().message});
    }
  }
  FETRQRY::URM2(ctx);
}

// Builds columns, parameter marks and update list side by side. The receipt number is ?p0 and is
// left out of the update list, as it is the key the row is found by.
rt::Status FC2RX::write_costs(const trans::Document& doc) {
  if (rx_.server == nullptr) return rt::Error(rt::err::kOdbc, std::string(kFc2rxServer));
  DbFields* costs = nullptr;
  if (LinePage* page = rx_.rx_page ? rx_.rx_page() : nullptr) costs = page_object(*page, "fisdrx");
  std::vector<rt::Value> values = {rt::Value::numeric(doc.nrdo)};
  std::string cols = "`nrdo`", marks = "?p0", updates;
  for (const char* f : kCosts) {
    cols += fmt::format(", `{}`", f);
    // Must stay ahead of the push_back: the size is then the index of the value to come, 1 for
    // txvam up to 5 for total.
    marks += fmt::format(", ?p{}", values.size());
    updates += fmt::format("{}`{}` = values(`{}`)", updates.empty() ? "" : ", ", f, f);
    // A field the page has not filled yet (empty text) is no amount.
    rt::Value v = costs ? costs->get(f) : rt::Value();
    values.push_back(v.is_number() ? std::move(v) : rt::Value::null(rt::Type::Numeric));
  }
  // One cost row per receipt: a second run rewrites it.
  auto r = trans::server_exec(
      *rx_.server,
      fmt::format("insert into `fisdrx` ({}) values ({}) on duplicate key update {}", cols, marks,
                  updates),
      values);
  if (!r) return r.error();
  return rt::Status::ok();
}

// A delete that fails is shown and the rest are still tried. The list ends empty, so a second call
// deletes nothing.
void FC2RX::take_back() {
  if (rx_.server == nullptr) return;
  for (long long no : written_) {
    if (auto r = trans::server_exec(*rx_.server, "delete from `tran_rx` where `No` = ?p0",
                                    {rt::Value::numeric(rt::Decimal(no))});
        !r) {
      services().messages.msgbox(kAtentie, {r.error().message});
    }
  }
  written_.clear();
}

void add_fc2rx(PgtrdSettings& settings, std::function<GenerationServices()> services,
               Fc2rxServices rx) {
  settings.generators.add("fc2rx_", [services = std::move(services), rx = std::move(rx)]() {
    return std::make_unique<FC2RX>(services(), rx);
  });
}

void add_fc2rx_entry(trans::AutoDocRegistry& programs, PGTRD& pgtrd) {
  // pgtrd is held by reference and must outlive the registry's entry.
  programs.add("fc2rx_", [&pgtrd] { return std::make_unique<GeneratorEntry>(pgtrd, "fc2rx"); });
}

}  // namespace flows
