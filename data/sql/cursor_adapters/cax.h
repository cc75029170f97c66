// sql::CAX: a cursor adapter bound to a remote view of the firm's database container. The
// statement and the update side (tables, key and updatable fields, their server names, send
// updates, where type) come from the view's definition; the connection is a new one of the
// named connection of the container, owned by the adapter and closed on its release (the
// firm's connection, which the container keeps with its password masked, connects with the
// server object's connection string).
//
// afterinit() (run by construction, and again after vname changes) remembers whether the
// alias was open, its order and the selected work area; attaches an open cursor of the alias
// that no adapter holds; fills; rebuilds the tags of the cursor from the structure catalogue
// when reind is set and the cursor has none; sets the previous order again (keeporder) and
// selects the previous work area again (nosel).
//
// The cursor is typed by the server's columns (no cursor schema), its fields stored with the
// type `L` read as logical, as the firm's views open them. CAX has no timer: every fill
// fetches all rows.
// The object must not outlive the catalogue, or the structure catalogue it was given.
#pragma once

#include <string>

#include "data/sql/cursor_adapters/sqscsa.h"
#include "runtime/dbc/catalogue.h"

namespace sql {

class Vztru;

struct CaxSetup {
  std::string connection;  // named connection of the container ("cn1")
  std::string alias;
  std::string vname;  // view name
  bool reind = false;
  bool nosel = false;
};

class CAX : public SQSCSA {
 public:
  // `vztru` gives the tags that reind rebuilds; without it reind does nothing.
  CAX(AdapterServices services, const rt::dbc::Catalogue& container, CaxSetup setup,
      const Vztru* vztru = nullptr);

  std::string dbc = "vz";  // the firm's database container
  std::string vname;       // the view bound
  bool reind = false;      // rebuild the cursor's tags when it has none
  std::string reindalias;  // the alias in upper case, as the tags are looked up
  bool nosel = false;      // select the previous work area again afterwards
  bool used = false;       // the alias was open before
  std::string od_;         // its order before
  bool keeporder = true;

  // The view's SQL text; empty when the container has no such view.
  std::string scmd() const;
  void afterinit() override;

 private:
  const rt::dbc::Catalogue& container_;
  const Vztru* vztru_;
};

}  // namespace sql
