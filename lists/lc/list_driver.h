// The pieces of the list driver `liste` that need no window: the rows of `liste` a host
// offers, the remembered choices of wliste.mem, the report folder and the local database
// container of a run, and the report functions the list layouts call.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/value/decimal.h"

namespace lists {

// A row of the list definitions `liste`.
struct ListDefinition {
  std::string host = {}, cod = {}, pvar = {}, titlu = {}, descr = {}, repof = {};
};

// The list windows a host has: the first three of its rows.
inline constexpr size_t kListWindows = 3;

// The rows a host offers, from the rows of `liste` in `ord` order: for va, vr, cc those whose
// trimmed host begins with "vanztot" and whose code sorts below "040"; for the others those
// whose trimmed host begins with "lc_" and the host code and whose trimmed variant letters
// equal the installation's. A row past the third is not shown.
std::vector<ListDefinition> host_rows(const std::vector<ListDefinition>& rows,
                                      std::string_view host, std::string_view pvar);

// The row current at the start: the first whose code begins with the remembered code (an
// empty code: the first row), else the first; -1 without rows.
int current_row(const std::vector<ListDefinition>& rows, std::string_view remembered);

// The variables of wliste.mem.
struct ListOptions {
  std::string liste_cod = {};  // the code of the list row last current
  int liste_agfr = 1;          // sales lists: the agent from the client (1) or the document (2)
};
inline constexpr std::string_view kListOptionFile = "wliste.mem";
// Restored from the firm folder; a missing file gives the defaults, a damaged one an error.
rt::Result<ListOptions> read_list_options(const std::filesystem::path& firm_folder);
rt::Status write_list_options(const std::filesystem::path& firm_folder, const ListOptions& o);

// The report folder of a run: on a local installation the "_issqs" subfolder of the firm's
// report folder, unless the path names it already.
inline constexpr std::string_view kListReportSubfolder = "_issqs";
std::string list_report_folder(std::string_view rpath, bool native);
// The folder the report check copies from: the report folder without its "_issqs" part (a
// firm on the server points its report folder into that subfolder at the start).
std::string list_report_base(std::string_view rpath);

// On a local installation without vz.dbc in the data folder: the template files vz0.* of the
// program root copied there as vz.*. True when they were copied, false when vz.dbc was there
// or the program root has no template (the local engine reads the tables without it).
rt::Result<bool> ensure_local_container(const std::filesystem::path& data_folder,
                                        const std::filesystem::path& program_root);

// The report check of the lists runs once per program run, never on a warehouse-terminal
// start screen (a name beginning with "mag1").
bool list_report_check_due(bool done_this_run, std::string_view start_screen);

// The report functions of the list layouts.
struct VatRates {
  rt::Decimal ktva, ntva, ntva1;
};
// The values a layout supplies for the line it prints.
struct LineValues {
  rt::Decimal ftva, ftva_, vtva, vtva_, ctva, ctva_, ctvag, ftvag, vadao, vadao_, ftvai, vtvai;
};
// CSUBT(hs): for every group of `hs` ("ft," "vt," "ct," "vg," "va,"; empty for all five) its
// four variables (rate 0, ktva, ntva, ntva1) set in `vars`: the line's value where its VAT
// rate matches, else 0. `pgct` takes the management value with VAT.
void csubt(std::string_view hs, const rt::Decimal& tva, const VatRates& rates,
           const LineValues& line, bool pgct, std::map<std::string, rt::Decimal>& vars);
// VMARF.. VRED: the value when the place kind (and the VAT rate where the name says so)
// matches, else 0; nullopt for a name that is not one of them.
std::optional<rt::Decimal> place_kind_value(std::string_view function, std::string_view tip,
                                            const rt::Decimal& tva, const VatRates& rates,
                                            const LineValues& line);

}  // namespace lists
