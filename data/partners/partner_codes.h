// Partner code ranges of group firms: each firm of a group takes its partner codes (codi of
// cli and fur) from a range of its own, so that the firms' partner tables can be merged.
// The ranges stand in the station's table ccc.dbf (made with the group's default ranges
// when missing) and are read into the session's c2c rows, ordered by firm index.
//
// A firm index without a range, and a range whose codes are all used, are refused with a
// message naming the firm and the range, never answered with a code of another firm.
#pragma once

#include <string>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace data {

struct CodeRange {
  int csoc = 0;
  rt::Decimal codi1;  // first code
  rt::Decimal codi2;  // last code
};
using CodeRanges = std::vector<CodeRange>;

// c2crea: reads ccc.dbf of `station_folder`, creating it with the nine default ranges and its
// tags csoc and codi1 first when it is missing. The session's selected area is kept.
rt::Result<CodeRanges> c2crea(rt::Session& session, const std::string& station_folder);

// The range of firm `csoc` (the row whose csoc is that index).
rt::Result<CodeRange> range_of(const CodeRanges& c2c, int csoc);
// ccfc: the first code of firm `cs`.
rt::Result<rt::Decimal> ccfc(const CodeRanges& c2c, int cs);
// ccc: whether `code` lies in the range of firm `csoc`, both ends included (false for a firm
// without a range).
bool ccc(const CodeRanges& c2c, int csoc, const rt::Decimal& code);
// cccb: the filter text, evaluated where it is applied, that keeps the rows of the current
// firm's range.
std::string cccb();

// corcodi: the next free code of firm `csoc` in the partner table of `alias`: one above the
// highest codi in the range among all its rows (those its own filter hides included), or the
// range's first code when no row lies in it. The area's filter and record pointer are put
// back. An exhausted range is an error.
rt::Result<rt::Decimal> corcodi(rt::Session& session, std::string_view alias, const CodeRanges& c2c,
                                int csoc);

// codibv: whether the code codi of the current row of `alias` lies in the range of firm
// `csoc` and no other row of the table has it (sought in tag codi, rows its own filter hides
// included). The order, the filter and the row are put back.
rt::Result<bool> codibv(rt::Session& session, std::string_view alias, const CodeRanges& c2c,
                        int csoc);

// analbv: an analytic account trimmed and padded on the right with "0" to five characters; a
// blank one stays blank.
std::string analbv(std::string_view anal);

}  // namespace data
