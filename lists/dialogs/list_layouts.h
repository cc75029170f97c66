// The report layouts of the transaction lists and of the partner lists, as the report folder
// of the lists keeps them (`<folder><name>.rlx`):
//   lis<host>1  the documents of a host, in document order, with their totals
//   lis<host>2  the same per partner, with a subtotal per partner
//   lis<host>3  the document lines per partner, with the value of each line
// for the hosts va (also vr and cc), re, to, ti and co, each over the columns its list window
// shows (the cursors lc1..lc3 of the list driver), the period `dat1`..`dat2` of the caller in
// the title; totredeb and totrecre (the receipts with their supplier, the credit per supplier),
// totorc, totort and detor (the issues with recipes with their destination: in date order,
// per destination), detorp and detorpm (their lines per product, with the price and then
// the price with VAT); and lisbefu, the clients or suppliers with their fiscal code, place and
// county.
// install_list_layouts(folder) writes every one that the folder lacks, so a firm's own
// version stays.
#pragma once

#include <string>
#include <vector>

#include "runtime/base/error.h"

namespace lists {

struct ListLayout {
  std::string name;
  std::string xml;
};

const std::vector<ListLayout>& list_layouts();

rt::Status install_list_layouts(const std::string& folder);

}  // namespace lists
