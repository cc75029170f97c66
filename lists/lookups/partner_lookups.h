// The partner lookups of the listing form (`FRMGK3` and its six windows): the one partner box
// of a list offers only the partners that occur in documents of the host's kind within the
// list period. Each lookup is a SELECT DISTINCT over the document headers `fisdoc` of the
// kind, the period bound as ?lk_dat1 and ?lk_dat2 (the kinds as ?lk_fetr, ?lk_fetr2), with the
// partner tables left-joined on the header's partner code.
//
//   frmgkdela  ti        " PRIMIT DE LA "   dela (td, surs hidden)  suppliers in blue
//   frmgkla1   ts        " TRANSFERAT LA "  la (td, dest hidden)    clients in blue
//   frmgkla    to        " PREDAT LA "      la (td, dest hidden)    clients in blue
//   frmgksc    co, mco   " SCOP CONSUM "    la (dest hidden)
//   frmgkkl    va,vr,cc  base title         trase, client, loca, codf, jude (dest, blocat
//                                           hidden)  blocked clients in grey
//   frmgkfu    re, rean  base title         furn, loca, codf, adre, jude, tara (surs hidden)
//
// The grid's quick filters (conditions each beginning with " and ", values bound) follow the
// condition as a HAVING part over the result's columns: only the first " and " becomes
// " having ". Picks go back to the list's filter object through `kbre`; `kbri_row` positions
// the lookup when it opens.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/conditions/condition.h"
#include "data/sql/statement_text/dialect.h"
#include "lists/lc/list_filter.h"
#include "runtime/value/date.h"
#include "runtime/value/value.h"

namespace lists {

inline constexpr const char* kBlue = "RGB(0,0,188)";
inline constexpr const char* kGrey = "RGB(122,122,122)";

// One partner lookup window.
struct PartnerLookup {
  std::string name;                 // the window's class name in lower case
  std::vector<std::string> hosts;   // the list hosts it serves
  std::string title;                // empty: the lookup base's title
  std::vector<std::string> shown;   // fld_list: the grid's columns, in order
  std::vector<std::string> hidden;  // loop_list: kept in the cursor, not shown
  // ndblclick_list: the columns whose header double click does nothing; "*" every column.
  std::vector<std::string> no_dblclick;
  std::string partner;  // the partner column, on whose upper case the title box searches
  std::string colour;   // the rows' fore colour over the cursor's columns (empty: none)
};

// The lookups in the order above.
const std::vector<PartnerLookup>& partner_lookups();
// The lookup of a list host; nullptr for a host without a partner box.
const PartnerLookup* partner_lookup(std::string_view host);
// Whether a header double click on `column` does nothing in `lookup`.
bool dblclick_blocked(const PartnerLookup& lookup, std::string_view column);

// The statement of a lookup in the application's SQL (rewritten for the server by the
// runner): its parts and the bound values of the kind and the period.
struct LookupStatement {
  std::string cflds, cfrom, cwhere, cordeby;
  std::map<std::string, rt::Value> params;
  std::string text() const { return cflds + cfrom + cwhere + cordeby; }
};

// MKSQLS of the lookup of `host` over the list period; `quick` is the grid's quick-filter
// text (see having_part), `cursor` the lookup cursor's alias.
LookupStatement partner_statement(const PartnerLookup& lookup, std::string_view host, rt::Date dat1,
                                  rt::Date dat2, std::string_view quick = {},
                                  std::string_view cursor = {});

// The quick filters " and a = ?x and b = ?y" as " having a = ?x and b = ?y", every
// "<cursor>." taken off; empty for no filter.
std::string having_part(std::string_view quick, std::string_view cursor);

// What a pick did to the list.
enum class PickEffect {
  Filled,     // the partner filter is off: only the box took the partner
  Refreshed,  // the list window in use was asked again with the new partner
  Rebuilt,    // another kind of partner: the partner condition was made again (and re-run)
};

// KBRE: the partner of the lookup's chosen row into the filter object (name, code and, for
// ts, ti and to, the partner kind td); what the list does with it follows.
PickEffect kbre(ListFilter& o, const data::FieldLookup& row);

// KBRI: the row (0 for the first) the lookup opens on: for to, co, ts the first whose `la`
// begins with o.la, for ti the first whose `dela` begins with o.dela (an empty text: the
// first row); nullopt leaves the cursor where it is (the other hosts, or no row found).
// `names` are the partner column's values in the cursor's order.
std::optional<size_t> kbri_row(const ListFilter& o, const std::vector<std::string>& names);

}  // namespace lists
