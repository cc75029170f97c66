// The grid form's decision to go to the SQL server and its switch there (grid_server.h).
#include "data/sql/schemafrom.h"
#include "ui/grid/frmg.h"
#include "ui/grid/grid_server.h"

namespace grid {

// Decides once. The first call with services returns the decision without storing it in issqs,
// while later calls return issqs, so the result has to reach set_issqs. Without services the
// question stays open for a later call.
bool Frmg::ifsqs() {
  if (ifsqsok || server_services == nullptr) return issqs;
  ifsqsok = true;
  const bool on = server_services->issqs && !sql.afrom.empty();
  if (on && schema.empty() && server_services->vztru) {
    std::vector<sql::GridColumn> columns;
    for (const ColumnRow& r : a.rows()) columns.push_back({r.alias, r.source, r.caption});
    std::vector<std::string> sources;
    for (const FromEntry& e : sql.afrom) sources.push_back(e.alias);
    sql::GridSchemaOptions o;
    o.grsource = grsource_;
    schema = sql::schemafrom(*server_services->vztru, columns, sources, o);
  }
  return on;
}

// A repeated call with true still goes on while there is no server object, so one can be made once
// the services are set.
void Frmg::set_issqs(bool on) {
  if (on == issqs && (!on || server_ || server_services == nullptr)) return;
  issqs = on;
  if (!on || server_ || server_services == nullptr || server_services->sqs == nullptr) return;
  server_ = std::make_unique<GridServer>(*this, *server_services);
}

void Frmg::set_pfetch(bool on) {
  pfetch = on;
  if (issqs && server_) server_->set_pfetch(on);
}

void Frmg::complete(bool nopoz) {
  if (issqs && server_) server_->complete(nopoz);
}

void Frmg::requerya() {
  if (server_) server_->requerya();
}

}  // namespace grid
