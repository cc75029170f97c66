// A demonstration installation for trying the program: made once in an empty folder, never
// over an existing one. It holds the installation tables (the firms table soc with one firm,
// the slot template, the VAT rates, the menu table visual/menu.dbf), the structure templates,
// the firm folder with its settings table (local tables: no connection string) and
// configuration tables, and the firm's data folder with every data table of the catalogue
// created empty and a few articles, clients, suppliers, storage places and document kinds
// (sales, receipts, client and supplier orders). There is no users table: the program's
// first start asks for the root user and stores the password hashed.
#pragma once

#include <functional>
#include <string>

#include "runtime/base/error.h"

namespace shell {

inline constexpr const char* kDemoFirmFolder = "_demo";
inline constexpr const char* kDemoFirmName = "Firma Demo SRL";

// Whether `root` already holds an installation (its firms table).
bool is_installation(const std::string& root);

// What layers above the shell add to a new demonstration installation: the print forms (the
// firm folder's print configuration rows and the report folder's layouts), given the firm
// folder `ppath` and the report folder `rpath` the program reads the graphical layouts from
// (the firm's report folder with ".W"). Run before the installation is marked done.
struct DemoAdditions {
  std::function<rt::Status(const std::string& ppath, const std::string& rpath)> print_forms;
};

// Makes the installation in `root` (created when missing). An error names what could not be
// made; a root that already holds an installation is left alone (and is no error).
rt::Status make_demo_installation(const std::string& root, const DemoAdditions& additions = {});

}  // namespace shell
