// nom::denomina: the redenomination of a firm. From the firm the user works in it makes a new
// firm whose money amounts are in a unit worth 10000 of the old one: a row in soc, a firm
// folder "_" + the old folder's name (8 characters at most) beside the old one with the
// settings and configuration tables, a data folder with a copy of the data tables brought to
// the current structure and their prices divided, and the invoice and delivery-note layouts
// of the new report folder adjusted. The old firm keeps its tables and amounts; only its name
// changes (a leading "." in lower case).
//
// What it promises:
// - Nothing is written before every check passed: the SQL back end, other sessions on the
//   firm or on the new one (their slot tables held open), a firm row missing or doubled
//   ("Eroare interna (1)"), two rows naming the new folder or one made from another firm whose
//   name gives the same eight characters ("Eroare interna (2)"), the new report folder
//   without lfv and lav or the new structure-template folder without templates.
// - The new folders are built beside their final places under the name + ".new" and put in
//   place only when complete (an earlier new firm is exchanged with the new one in one step),
//   then the soc rows and the old firm's name are written. A run killed on the way leaves the
//   old firm as it was and at most a ".new" folder, which the next run clears; a run killed
//   after the folders went in place is completed by the next run (the soc rows and the name
//   are written only where they are missing).
// - While the data tables are copied the data folder's network mark says DENOMINARE (after
//   waiting for another station's mark; a user who gives up the wait ends the run before
//   anything is built), so that no other station begins a document meanwhile.
// - The run writes outside the new folders only soc, the old firm's vzini name and the
//   layouts lfv and lav of the new report folder (adjusted in place, file by file; adjusting
//   an adjusted layout changes nothing).
// - With the data folder on another file system than the firm folder (gclient), only the firm
//   row, the firm folder and its configuration are made.
// - Prices: round(value / 10000, zdnm) for the sale prices; prun (and prvp in variant "ia"),
//   which are part of the stock key, at 4 decimals whatever zdnm says; currency rates at 4
//   decimals with their rounding roun 0.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/network/network_status.h"
#include "data/sql/local_maintenance/local_restruct.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace nom {

inline constexpr std::string_view kDenominaTitle = "Denominare";
inline constexpr std::string_view kDenominaHelpTopic = "denominare";
inline constexpr std::string_view kEroareInterna1 = "Eroare interna (1)";
inline constexpr std::string_view kEroareInterna2 = "Eroare interna (2)";
inline constexpr std::string_view kDenominaLocalOnly =
    "Denominarea se face numai pe tabelele locale ale firmei.";
inline constexpr std::string_view kDenominaOthersWork =
    "Pe firma lucreaza si alte sesiuni ({}). Denominarea se face dupa ce toti au iesit din "
    "firma.";
inline constexpr std::string_view kDenominaNoReports =
    "Folderul {} nu exista sau nu contine rapoartele lfv si lav ale firmei noi.";
inline constexpr std::string_view kDenominaNoTemplates =
    "Folderul {} nu exista sau nu contine sabloanele de structura ale firmei noi.";
inline constexpr std::string_view kDenominaMark = "DENOMINARE";

struct DenominaEnv {
  rt::Session& session;
  lib::Messages& messages;
  std::string vzroot;  // program root: soc, salv.lst, editii, the station folders
  std::string ppath;   // the current firm folder, with its separator
  std::string lsoc;    // its folder name (spdir of its soc row)
  bool issqs = false;  // the SQL back end is on
  // The resource table a session holds open in its slot folder, and this session's slot
  // folder, which the check for other sessions passes over.
  std::string resource = "wvzuser.dbf";
  std::string own_slot;
  // The network mark of the firm's data folder, held while its tables are copied so that no
  // document is begun meanwhile; none: no mark (a firm without network mode).
  data::NetworkStatus* status = nullptr;
  // The tables the structure update brings to the templates (their templates must be in the
  // new firm's template folder).
  sql::TableTemplates data_tables = sql::data_folder_tables();
  sql::TableTemplates firm_tables = sql::firm_folder_tables();
};

struct DenominaResult {
  bool done = false;     // the new firm was made
  bool gclient = false;  // only the firm row, folder and configuration
  std::string spdir;     // the new firm folder's name
  std::string ppath;     // and its path
};

// The run of "Start" with zdnm decimals for the divided sale prices. A refusal is shown (ww
// waiting for a key) and gives done false; an error while building leaves no new firm and is
// returned after it was shown.
rt::Result<DenominaResult> denomina(DenominaEnv& env, int zdnm);

// The steps of the data copy, for the run and its benchmark. copy_data_tables: the data tables
// of `from` copied into `into` in their order (with their indexes, tr and intrfac without),
// each named on the status line as `shown` + its name, the currency rates divided on the way;
// a table the folder lacks is passed over. divide_prices: the prices of fismat, kstoc, stoc and
// tran of `folder` divided by variant, each table named on the status line; the indexes are
// left to be built again.
rt::Status copy_data_tables(lib::Messages& messages, const std::string& from,
                            const std::string& into, const std::string& shown,
                            std::string_view variant);
rt::Status divide_prices(lib::Messages& messages, const std::string& folder,
                         std::string_view variant, int zdnm);

// The sessions that hold a slot of the firm folder `ppdir` on any station (their slot
// folders), apart from `own_slot`.
std::vector<std::string> sessions_on(const std::string& vzroot, std::string_view ppdir,
                                     std::string_view resource, std::string_view own_slot);

// gprogtg: the key macros of a key-macro table (makro without its "&" and trimmed -> expr
// trimmed) with the derived keys of the payment and source documents, but without the lot
// part the shell's own step adds.
rt::Result<std::vector<std::pair<std::string, std::string>>> gprogtg(rt::Session& session,
                                                                     const std::string& path);

}  // namespace nom
