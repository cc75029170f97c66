// The report layouts of the stock list that the program ships: listoc (the stock rows),
// listocc (the summary per article), listoca (variants "a": without sale prices), listocia and
// lstoccia (variant "ia": with the row's sale price prvp), listo (the reduced format: name,
// unit and quantity). Each prints the cursor ls under the stock date datx(), grouped by the
// grouping fields the flags g11/g12 name, and may call lspvft() for the sale price in lei.
// install_stock_list_layouts(rpath) writes each one the report folder does not hold yet, so a
// firm's own layout stays.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace stock {

inline constexpr const char* kStockListLayouts[] = {"listoc",   "listocc",  "listoca",
                                                    "listocia", "lstoccia", "listo"};
std::string stock_list_layout(std::string_view repof);  // empty for another name
rt::Status install_stock_list_layouts(const std::string& rpath);

// What a stock list on local tables needs before its first statement: the data folder's
// database container (made from the program root's template when the folder has none, as the
// list driver does), the report folder of the lists (its subfolder _issqs, made when missing)
// and the layouts in it. Gives that report folder.
rt::Result<std::string> prepare_local_run(const std::string& dpath, const std::string& vzroot,
                                          const std::string& rpath);

}  // namespace stock
