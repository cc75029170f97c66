/*
 * Takes a snapshot of session variables, user level, feature flags and open tables into a plain
 * TrContext, which keeps no link to the application or the session. A source that is absent leaves
 * its default in place, so the call works before login data or tables exist.
 */
#include "transactions/transaction_objects/tr_context.h"

#include "runtime/value/ascii.h"
#include "shell/rights/policy.h"

namespace trans {

namespace {

// The type is checked before the value is read, so a missing, null or non-logical variable counts
// as false.
bool logical(const shell::App& app, std::string_view name) {
  const rt::Value v = app.get(name);
  return v.type() == rt::Type::Logical && !v.is_null() && v.logical();
}

// Whether the table open under `alias` has the field `name` of type `type`.
bool has_field(rt::Session& session, std::string_view alias, std::string_view name, char type) {
  const rt::WorkArea* area = session.area(alias);
  if (area == nullptr) return false;
  for (const rt::FieldInfo& f : area->afields()) {
    // The first field of that name decides: a `datacreat` of type C gives false without looking
    // further.
    if (rt::ascii_iequal(f.name, name)) return f.type == type;
  }
  return false;
}

}  // namespace

TrContext tr_context(shell::App& app, const shell::Policy* plcy, rt::Session& session) {
  TrContext c;
  c.issqs = logical(app, "issqs");
  const rt::Value pvar = app.get("pvar");
  if (pvar.type() == rt::Type::Character && !pvar.is_null()) c.pvar = pvar.text();
  c.islot = logical(app, "islot");
  c.ulevel = app.ulevel();
  c.sch_vali_level = plcy != nullptr ? plcy->proglevel("sch_vali") : 0;
  if (const shell::Vzini* flags = app.vzini()) {
    c.mag1 = flags->flag("mag1");
    c.codart = flags->flag("codart");
  }
  c.tran_user = has_field(session, "tran", "user", 'C');
  c.fisdoc_datacreat = has_field(session, "fisdoc", "datacreat", 'D');
  return c;
}

}  // namespace trans
