/*
 * Describes the partner lookups as a table and turns an entry, a host and a period into a SELECT
 * DISTINCT over the document headers. The entry found for a host supplies the sort column, while
 * the host itself decides the fields, joins and document kinds; quick filters are appended as a
 * HAVING part. When the lookup opens, the box text is matched against the partner names to find
 * the starting row. A picked row goes back into the list's filter object, which re-runs the list
 * if its partner filter is on.
 */
#include "lists/lookups/partner_lookups.h"

#include <algorithm>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace lists {

namespace {

bool one_of(std::string_view v, std::initializer_list<std::string_view> set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

// The host whose documents a lookup lists (co for mco, re for rean).
std::string list_host(std::string_view host) {
  if (host == "mco") return "co";
  if (host == "rean") return "re";
  return std::string(host);
}

// A missing column, a null and a value of another type give an empty text alike, so a pick from an
// incomplete row clears the box; number_of gives 0 in the same cases.
std::string text_of(const std::optional<rt::Value>& v) {
  return v && v->is_text() && !v->is_null() ? lib::trimmed(v->text()) : std::string();
}

int number_of(const std::optional<rt::Value>& v) {
  return v && v->is_number() && !v->is_null() ? v->as_int() : 0;
}

}  // namespace

const std::vector<PartnerLookup>& partner_lookups() {
  // Built once on first use and never changed, so the pointers that partner_lookup hands out stay
  // valid.
  static const std::vector<PartnerLookup> t = {
      {"frmgkdela",
       {"ti"},
       " PRIMIT DE LA ",
       {"dela"},
       {"td", "surs"},
       {"dela"},
       "dela",
       std::string("IIF(td = 'f', ") + kBlue + ", 0)"},
      {"frmgkla1",
       {"ts"},
       " TRANSFERAT LA ",
       {"la"},
       {"td", "dest"},
       {"la"},
       "la",
       std::string("IIF(td = 'c', ") + kBlue + ", 0)"},
      {"frmgkla",
       {"to"},
       " PREDAT LA ",
       {"la"},
       {"td", "dest"},
       {"la"},
       "la",
       std::string("IIF(td = 'c', ") + kBlue + ", 0)"},
      {"frmgksc", {"co", "mco"}, " SCOP CONSUM ", {"la"}, {"dest"}, {"la"}, "la", ""},
      // A blocked flag comes from the server as a number, and is missing without a client.
      {"frmgkkl",
       {"va", "vr", "cc"},
       "",
       {"trase", "client", "loca", "codf", "jude"},
       {"dest", "blocat"},
       {"*"},
       "client",
       std::string("IIF(EMPTY(NVL(blocat, 0)), 0, ") + kGrey + ")"},
      {"frmgkfu",
       {"re", "rean"},
       "",
       {"furn", "loca", "codf", "adre", "jude", "tara"},
       {"surs"},
       {},
       "furn",
       ""},
  };
  return t;
}

const PartnerLookup* partner_lookup(std::string_view host) {
  for (const PartnerLookup& l : partner_lookups())
    if (std::find(l.hosts.begin(), l.hosts.end(), host) != l.hosts.end()) return &l;
  return nullptr;
}

// The column is trimmed and compared without regard to case, so "DELA " matches "dela". An entry
// with an empty list blocks nothing.
bool dblclick_blocked(const PartnerLookup& lookup, std::string_view column) {
  for (const std::string& c : lookup.no_dblclick)
    if (c == "*" || rt::ascii_iequal(c, lib::trimmed(column))) return true;
  return false;
}

std::string having_part(std::string_view quick, std::string_view cursor) {
  std::string text(quick);
  if (lib::trimmed(text).empty()) return {};
  // The search runs on a lower-case copy of the same length, so the position found also holds in
  // the original text, whose case is kept.
  if (const size_t at = rt::ascii_lower(text).find(" and "); at != std::string::npos)
    text.replace(at, 5, " having ");
  if (!cursor.empty()) {
    const std::string prefix = rt::ascii_lower(std::string(cursor) + ".");
    // The lower-case copy is made anew after each erase, because the text has become shorter. With
    // the cursor "k", " and k.a = ?x and k.b = ?y" ends as " having a = ?x and b = ?y".
    for (size_t at = rt::ascii_lower(text).find(prefix); at != std::string::npos;
         at = rt::ascii_lower(text).find(prefix, at))
      text.erase(at, prefix.size());
  }
  return text;
}

LookupStatement partner_statement(const PartnerLookup& lookup, std::string_view host, rt::Date dat1,
                                  rt::Date dat2, std::string_view quick, std::string_view cursor) {
  const std::string h = list_host(host);
  LookupStatement s;
  s.params["lk_dat1"] = rt::Value::date(dat1);
  s.params["lk_dat2"] = rt::Value::date(dat2);
  // The condition for one kind; the sales hosts replace it below with one for two kinds.
  std::string kind = "fd.fetr = ?lk_fetr";
  std::string fields, joins;
  if (h == "ti") {
    s.params["lk_fetr"] = rt::Value::character("ti");
    // The code in surs does not tell a supplier from an external place, as both tables may use the
    // same number; td decides. The joins repeat the test on td, so a header matches in one table
    // only, and a td other than 'f' is shown as a blank.
    fields =
        "iif(fd.td = 'f', fu.denu, le.lopa) as dela, iif(fd.td = 'f', fd.td, ' ') as td, "
        "fd.surs as surs";
    joins =
        " left join fur fu on fd.td = 'f' and fu.codi = fd.surs"
        " left join lopae le on fd.td <> 'f' and le.lp = fd.surs";
  } else if (h == "ts") {
    s.params["lk_fetr"] = rt::Value::character("ts");
    fields = "iif(fd.td = 'c', cl.denu, ld.lopa) as la, fd.td as td, fd.dest as dest";
    // Here the client is found by its dealer code dcod, whereas the branch for "to" finds it by
    // codi; the same dest number may mean different clients in the two lists.
    joins =
        " left join cli cl on fd.td = 'c' and cl.dcod = fd.dest"
        " left join lopa ld on fd.td = ' ' and ld.lp = fd.dest";
  } else if (h == "to") {
    s.params["lk_fetr"] = rt::Value::character("to");
    fields = "iif(fd.td = 'c', cl.denu, le.lopa) as la, fd.td as td, fd.dest as dest";
    joins =
        " left join cli cl on fd.td = 'c' and cl.codi = fd.dest"
        " left join lopae le on fd.td = ' ' and le.lp = fd.dest";
  } else if (h == "co") {
    // The consumption lookup lists kind co whatever the host (mco lists co too).
    s.params["lk_fetr"] = rt::Value::character("co");
    fields = "sc.denu as la, fd.dest as dest";
    joins = " left join scoco sc on sc.codi = fd.dest";
  } else if (one_of(h, {"va", "vr", "cc"})) {
    if (h == "cc") {
      s.params["lk_fetr"] = rt::Value::character("cc");
    } else {
      // va and vr share one list of partners: either host asks for both kinds.
      s.params["lk_fetr"] = rt::Value::character("va");
      s.params["lk_fetr2"] = rt::Value::character("vr");
      kind = "(fd.fetr = ?lk_fetr or fd.fetr = ?lk_fetr2)";
    }
    fields =
        "cl.trase as trase, cl.denu as client, cl.loca as loca, cl.codf as codf, "
        "cl.jude as jude, fd.dest as dest, cl.blocat as blocat";
    // A left join keeps a document whose client code finds no client; it gives a row with a null
    // name and a null blocat.
    joins = " left join cli cl on cl.codi = fd.dest";
  } else {
    s.params["lk_fetr"] = rt::Value::character("re");
    fields =
        "fu.denu as furn, fu.loca as loca, fu.codf as codf, fu.adre as adre, "
        "fu.jude as jude, fu.tara as tara, fd.surs as surs";
    joins = " left join fur fu on fu.codi = fd.surs";
  }
  s.cflds = "select distinct " + fields;
  s.cfrom = " from fisdoc fd" + joins;
  s.cwhere = " where " + kind + " and fd.data between ?lk_dat1 and ?lk_dat2";
  // The quick filters name result columns such as la, which a WHERE condition cannot refer to, so
  // they follow it as HAVING.
  s.cwhere += having_part(quick, cursor);
  s.cordeby = " order by " + lookup.partner;
  return s;
}

PickEffect kbre(ListFilter& o, const data::FieldLookup& row) {
  const std::string& h = o.list_host();
  const bool with_kind = one_of(h, {"ts", "ti", "to"});
  // Kept before the pick overwrites td, to tell at the end whether the kind of partner changed.
  const std::string before_td = o.td;
  o.partner_text() = text_of(row(o.partner_column()));
  if (h == "ti" || h == "re")
    o.surs = number_of(row("surs"));
  else
    o.dest = number_of(row("dest"));
  if (with_kind) {
    o.td = text_of(row("td"));
    // A partner that is no client or supplier is marked by one blank, the value the joins above
    // compare with, so an empty text is brought to that form.
    if (o.td.empty()) o.td = " ";
  }
  if (!o.extf()) return PickEffect::Filled;
  // The partner condition is assigned again (a box ticked while empty had none); when its
  // text stays, the list still runs once with the new values.
  const std::string before = o.flt();
  o.set_extf(true);
  // A changed text means that set_extf has already run the list; running it here as well would ask
  // twice for one pick.
  if (o.flt() == before) o.hrefr();
  // Compared trimmed, so going from "" to " " is the same kind and gives Refreshed, while going
  // from " " to "c" gives Rebuilt.
  return with_kind && lib::trimmed(o.td) != lib::trimmed(before_td) ? PickEffect::Rebuilt
                                                                    : PickEffect::Refreshed;
}

// The match is a case-sensitive prefix test and the first hit wins: among ALFA, BETA COM and BETON
// the text "BET" gives 1 and "BETO" gives 2. An empty text is a prefix of any name and gives 0,
// unless there are no names.
std::optional<size_t> kbri_row(const ListFilter& o, const std::vector<std::string>& names) {
  const std::string& h = o.list_host();
  std::string start;
  if (one_of(h, {"to", "co", "ts"}))
    start = lib::trimmed(o.la);
  else if (h == "ti")
    start = lib::trimmed(o.dela);
  else
    return std::nullopt;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].starts_with(start)) return i;
  return std::nullopt;
}

}  // namespace lists
