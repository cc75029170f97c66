// The grid form's decision to go to the SQL server and its switch there (grid_server.h).
#include "data/sql/views/schemafrom.h"
#include "ui/grid/grid_form/frmg.h"
#include "ui/grid/grid_form/grid_server.h"

namespace grid {

// Copies the declared columns and the aliases of the FROM list into the form that sql::schemafrom
// takes. Without services.vztru the result is empty.
std::string server_schema(const ServerServices& services, const std::vector<ColumnRow>& rows,
                          const std::vector<FromEntry>& afrom, const std::string& grsource_,
                          bool a3) {
  if (services.vztru == nullptr) return {};
  std::vector<sql::GridColumn> columns;
  for (const ColumnRow& r : rows) columns.push_back({r.alias, r.source, r.caption});
  std::vector<std::string> sources;
  for (const FromEntry& e : afrom) sources.push_back(e.alias);
  sql::GridSchemaOptions o;
  o.grsource = grsource_;
  o.a3 = a3;
  return sql::schemafrom(*services.vztru, columns, sources, o);
}

// Decides once: the first call with services present sets ifsqsok, and later calls return issqs as
// it stands. The decision is returned, not stored; mksqls passes it on to set_issqs.
bool Frmg::ifsqs() {
  if (ifsqsok || server_services == nullptr) return issqs;
  ifsqsok = true;
  const bool on = server_services->issqs && !sql.afrom.empty();
  if (on && schema.empty() && server_services->vztru)
    schema = server_schema(*server_services, a.rows(), sql.afrom, grsource_, false);
  return on;
}

// A repeated true still goes on while server_ is missing, so a form whose issqs was set directly
// can get its GridServer later. Switching off keeps server_, which is why callers test issqs as
// well.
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
