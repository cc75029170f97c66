// Helpers of the main module that need no window: trimming a column of an array, the width
// and left edge of a grid form shrunk to its columns, the captions of the standard grid look,
// the list of document forms a user may use, and the supplier test of a supplier flow page.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/array.h"
#include "runtime/value/date.h"
#include "runtime/value/settings.h"

namespace shell {

// aallt: trims the texts of one column (1-based) of every row of a two-dimensional array.
rt::Status aallt(rt::Array& a, size_t column);

struct FormGeometry {
  int width;
  int left;
};
// doshrink1: as wide as the columns plus 41 (at most the screen unless a desktop form), the
// left edge moved by half the growth and never below 0, so the form stays centred.
FormGeometry shrink_to_columns(int columns_width, int width, int left, int screen_width,
                               bool desktop);

// adjg1's captions: the bracketed caption of the same position ("[Data][Numar]") when given
// and not empty, else the present caption; upper case.
std::vector<std::string> grid_captions(std::string_view headers,
                                       const std::vector<std::string>& present);

// mkfldo_list: the distinct forms of the kinds table (kind, form rows) the user may use, each
// in double quotes, joined by commas; `current` when there is none.
std::string mkfldo_list(const std::vector<std::pair<std::string, std::string>>& kinds,
                        const std::function<bool(std::string_view, std::string_view)>& allowed,
                        const std::string& current);

// found_surs: whether the supplier is among the suppliers of the chain's documents; when it
// is, the status line shows "Furnizor deja exista" for 1.5 seconds unless `no_warning`.
bool found_surs(const std::vector<std::string>& chain_suppliers, std::string_view supplier,
                lib::Messages& messages, bool no_warning = false);

}  // namespace shell

namespace shell {

inline constexpr std::string_view kPackNeedsExclusive = "Stergerea necesita folosire exclusiva..";
inline constexpr std::string_view kPackNotDone = "Stergerea nu s-a efectuat..";

// epack: removes for good the deleted rows of the table open under `alias`, after the user
// confirms ("Se vor sterge n pozitii, confirmati?"). A table without deleted rows is left as it
// is and nothing is asked; a table another user holds is told ("Stergerea necesita folosire
// exclusiva..") and kept. The table comes back open shared in its work area with its order,
// filter and row (when that row still lies within the table), and the caller's selected area
// is selected again. An error when the alias is not open or the table cannot be opened again.
rt::Status epack(rt::Session& session, lib::Messages& messages, std::string_view alias);

}  // namespace shell

namespace shell {

// Rules of the lines grid of the document-entry window (makefrmgtr, relefrmgtr, mktrobject);
// the window that holds the grid and the page objects applies them.
//
// The page object of a kind ("o_" + the trimmed kind) and the lines grid form ("frmgtr" + kind).
std::string trobject_name(std::string_view kind);
std::string frmgtr_name(std::string_view kind);
// makefrmgtr: the lines are shown from the earlier of the kind's latest document date and
// today, minus 3 days (today minus 3 days when the kind has no document), as date text.
std::string frmgt_dat1(std::optional<rt::Date> latest, rt::Date today, const rt::Settings& s);
// The status-bar text of the grid's configuration button: ">" + the date text, "~" when none.
std::string frmgt_config_status(std::string_view dat1);
// relefrmgtr: with the picking-terminal flag on and the grid not hidden, the date text becomes
// today's; otherwise it stays.
std::string relefrmgtr_dat1(std::string_view dat1, bool mag1, bool frmgt_hide, rt::Date today,
                            const rt::Settings& s);

}  // namespace shell
