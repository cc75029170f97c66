// invoicing::clisfv: the invoice print cursor. The invoice layouts print from the cursor
// `clisfv`, one row per printed invoice line, built from the lines of the document in entry
// and their articles; consecutive lines that print alike are one row with their quantities
// added.
//
// - clisfv_make(host): for a host (the report name of the document form, blanks ignored) that
//   begins with "comisf", "lfv" or "lisfv", the cursor is made anew with the printing schema
//   (fetr .. nre below) from the document's live lines in line order (for "lfvrd" / "lisfvrd"
//   by the line discount, largest first, then in line order), each with its article (`fma`, by
//   number) and its storage place's name (`lpk`, by type and place). A row merges into the row
//   written before it when both print the same name (shell::edenu_text with the options
//   ed_nocutie and ed_nolot) at the same net price (prva * (1 - redu/100) to four decimals):
//   its quantity is added. Every other row takes the next print row number `anc` from 1 and
//   the printed lines `lnef` of its name: 2 when the name is wider than the layout's name field
//   (edwidth), else 1; `format` and `nre` start at 0. The answer is `efnrpo`, the total of
//   `lnef`. Another host builds nothing and answers 0. The header table stands on the document
//   while the layouts print, so its fields read as the document's. The selected area and the
//   lines' record are kept; the cursor stays open, on its first row.
// - clisfv_select(): selects the cursor on its first row ("sel").
// - edwidth(layout): the width of the layout's name field: the first field whose expression
//   holds "edenu(", "dema" or "denu1", made to stretch when it did not (the layout file is
//   saved so); -1 for a layout without a header, -3 without such a field.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"

namespace invoicing {

inline constexpr const char* kClisfv = "clisfv";

struct ClisfvSettings {
  std::string lines = "tran";  // the document lines, with the document-key tag
  std::string line_tag = "ffn";
  std::string articles = "fma";  // the articles, with the article-number tag
  std::string article_tag = "artnr";
  std::string places = "lpk";  // the storage-place keys, tag type + place
  std::string place_tag = "ci";
  std::string rpath;  // the layouts' folder: the host's layout is rpath + host + ".rlx"
  bool islot = false;
  int lotwi = 8;
  bool ed_nocutie = false, ed_nolot = false;
};

bool clisfv_host(std::string_view host);

rt::Result<int> clisfv_make(rt::Session& session, const trans::Document& doc, std::string_view host,
                            const ClisfvSettings& settings);
rt::Status clisfv_select(rt::Session& session);

int edwidth(const std::filesystem::path& layout_file);

}  // namespace invoicing
