// dbc_fuzz: database containers (.dbc with its .dct memo and .dcx index), any of the three
// damaged, through rt::dbc::read: errors must name the container and the files must be as
// they were; then a view and a connection are put into the damaged container (errors allowed)
// and it is read again. Seeds: the fixtures' containers and one made here with tables,
// indexes, a relation, local and remote views and a connection.
#include "fuzz/driver.h"
#include "fuzz/seeds.h"
#include "fuzz/table_checks.h"
#include "runtime/dbc/container.h"

namespace {

using fuzz::Input;
using namespace rt::dbc;

std::optional<std::string> run(const Input& in, const std::filesystem::path& dir) {
  const std::string path = (dir / "c.dbc").string();
  if (auto cat = read(path); !cat) {
    if (auto b = fuzz::unnamed(cat.error(), in, "reading the container")) return b;
  } else {
    for (const ViewEntry& v : cat->views) (void)cat->view(v.name);
    for (const ConnectionEntry& c : cat->connections) (void)c.describe();
  }
  if (auto f = fuzz::changed_file(in, dir)) return *f + " changed by reading the container";
  ViewEntry v;
  v.name = "v_nou";
  v.sql = "SELECT * FROM fisdoc";
  v.fields = {{"nrdoc", true, true, "fisdoc.nrdoc", "C(10)"}};
  (void)put_view(path, v);
  (void)put_connection(path, {"cn2", "DSN=x;PWD=y", "", "", "y", ""});
  (void)read(path);
  return std::nullopt;
}

Catalogue sample() {
  Catalogue c;
  c.connections.push_back(
      {"cn1", "DRIVER={X};SERVER=db;UID=u;PWD=s3cret;", "", "u", "s3cret", "firma"});
  c.tables.push_back({"fisdoc",
                      "fisdoc.dbf",
                      "nrdoc",
                      {"nrdoc", "data", "total"},
                      {{"nrdoc", true}, {"data", false}}});
  c.tables.push_back({"dl", "dl.dbf", "", {"nrdoc", "artnr", "cant"}, {{"nrdoc", false}}});
  c.relations.push_back({"dl", "nrdoc", "fisdoc", "nrdoc"});
  ViewEntry v;
  v.name = "v_fisdoc";
  v.sql = "SELECT nrdoc, data FROM fisdoc WHERE nrdoc = ?m.ccod";
  v.remote = true;
  v.connection = "cn1";
  v.tables = "fisdoc";
  v.send_updates = true;
  v.where_type = WhereType::KeyAndUpdatable;
  v.fields = {{"nrdoc", true, true, "fisdoc.nrdoc", "C(10)"},
              {"data", false, true, "fisdoc.data", "D"}};
  c.views.push_back(v);
  ViewEntry local;
  local.name = "v_local";
  local.sql = "SELECT * FROM fisdoc";
  c.views.push_back(local);
  return c;
}

fuzz::Target make(const std::filesystem::path& scratch) {
  fuzz::Target t;
  t.name = "dbc";
  auto add = [&](const std::filesystem::path& dbc) {
    Input in;
    if (auto f = fuzz::load(dbc, "c.dbc")) in.files.push_back(std::move(*f));
    for (const char* ext : {".dct", ".dcx"})
      if (auto c = fuzz::companion(dbc, ext))
        if (auto f = fuzz::load(*c, std::string("c") + ext)) in.files.push_back(std::move(*f));
    if (in.files.size() == 3) t.seeds.push_back(std::move(in));
  };
  for (const auto& dbc : fuzz::fixture_files({".dbc"})) add(dbc);
  const auto made = scratch / "made.dbc";
  if (create(made.string(), sample())) add(made);
  const auto empty = scratch / "empty.dbc";
  if (create(empty.string(), Catalogue{})) add(empty);
  t.run = run;
  return t;
}

}  // namespace

int main(int argc, char** argv) { return fuzz::run_main(argc, argv, make); }
