#include "data/table_opening/run_tables.h"

namespace data {

RunTables::~RunTables() {
  for (int n : areas_) (void)session_.close(n);
}

rt::Status RunTables::open(const std::string& file, const char* alias) {
  if (session_.area(alias)) return {};
  auto w = session_.use(file, rt::UseOptions::again_in_free_area(alias, rt::dbf::OpenMode::Shared));
  if (!w) return w.error();
  areas_.push_back((*w)->number());
  return {};
}

void RunTables::track(const char* alias) {
  if (rt::WorkArea* a = session_.area(alias)) areas_.push_back(a->number());
}

}  // namespace data
