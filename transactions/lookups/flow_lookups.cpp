/*
 * Answers, from two constant tables and a few pure functions, how the lookups of the flow pages
 * look and behave. A caller finds a lookup by name, then passes the entry to the rules that grey
 * its rows and decide whether closing loads a document. Row colours exist both as C++ tests and as
 * expression text for the grids, and the two forms have to change together. The scanner rules work
 * from the document kind and the row level instead of a table entry.
 */
#include "transactions/lookups/flow_lookups.h"

#include "runtime/value/ascii.h"

namespace trans {
namespace {

constexpr FlowNumberLookup kLookups[] = {
    {"frmgkdfnr1", 1, 1, "OFERTE"},    {"frmgkdfnr2", 1, 2, "COMENZI"},
    {"frmgkdfnr3", 1, 3, "L.PREG"},    {"frmgkdf2nr1", 2, 1, "OFERTE"},
    {"frmgkdf2nr2", 2, 2, "COMENZI"},  {"frmgkdf3nr1", 3, 1, "REC.PRI"},
    {"frmgkdf3nr2", 3, 2, "RECEPTII"},
};

constexpr std::string_view kOrderColumns = "data,nrdo,cn,cd,level,ook,onrdo,fetr,fldo";
constexpr Page6Lookup kPage6[] = {
    {"frmgkdf6nr1", "fc", "OF", "COMENZI FURNIZOR", kOrderColumns, "data,nrdo,cn,cd,onrdo", true},
    {"frmgkdf6nr2", "fc", "CD", "COMENZI FURNIZOR", kOrderColumns, "data,nrdo,cn,cd,onrdo", true},
    {"frmgkdf6nr3", "rx", "FE", "REC-EXTERN",
     "data,nrdo,furnizor,docuser,ftva,trpoz,mgpoz,maguser,level,estop,listat,vali,surs",
     "data,nrdo,ftva,maguser,estop,trpoz,mgpoz", false},
};

// Lower-cased, without trailing blanks and cut to two characters, so a padded "CC  " gives "cc";
// an empty kind stays empty.
std::string kind_of(std::string_view fetr) {
  std::string k = rt::ascii_lower(fetr);
  while (!k.empty() && k.back() == ' ') k.pop_back();
  return k.substr(0, 2);
}

}  // namespace

std::span<const FlowNumberLookup> flow_number_lookups() { return kLookups; }

const FlowNumberLookup* flow_number_lookup(std::string_view name) {
  // The names in the table are lower case, so only the asked name is folded. The pointer answered
  // is into static data.
  const std::string lower = rt::ascii_lower(name);
  for (const FlowNumberLookup& l : kLookups) {
    if (l.name == lower) return &l;
  }
  return nullptr;
}

const Page6Lookup* page6_lookup(std::string_view name) {
  const std::string lower = rt::ascii_lower(name);
  for (const Page6Lookup& l : kPage6) {
    if (l.name == lower) return &l;
  }
  return nullptr;
}

bool flow_row_grey(const FlowNumberLookup& lookup, int row_level) {
  return row_level > (lookup.page == 1 ? lookup.box_level : 1);
}

bool flow_close_loads(const FlowNumberLookup& lookup, int document_level, bool has_rows) {
  if (lookup.page == 2) return has_rows;
  return has_rows && lookup.box_level == document_level;
}

std::string flow_colour_rule(const FlowNumberLookup& lookup) {
  // The same limit as in flow_row_grey: box 2 of page 1 gives level>2, box 2 of page 3 gives
  // level>1.
  const int above = lookup.page == 1 ? lookup.box_level : 1;
  return "IIF(level>" + std::to_string(above) + ",RGB(128,128,128),RGB(0,0,0))";
}

std::string draft_colour_rule() { return "IIF(level>1,RGB(128,128,128),RGB(0,0,0))"; }

std::string scan_colour_rule() {
  return "IIF(!EMPTY(eby),RGB(222,111,111),IIF(level=1,RGB(0,128,0),"
         "IIF(level>1,RGB(128,128,128),RGB(0,0,0))))";
}

std::string setscantype(std::string_view fetr) {
  const std::string k = kind_of(fetr);
  if (k == "re" || k == "ti") return "re";
  if (k == "cc") return "cc";
  return "va";
}

bool scan_row_shown(int level, bool extended) { return extended || level < 4; }

std::optional<int> scan_row_colour(int level, bool eby_marked) {
  // The mark is tested before the level, so a marked row of level 1 is red, not green.
  if (eby_marked) return 0xDE6F6F;
  if (level == 1) return 0x008000;
  if (level > 1) return 0x808080;
  return std::nullopt;
}

std::optional<std::string> scanner_window(std::string_view fetr) {
  const std::string k = kind_of(fetr);
  // Kind "ti" gets no window here, though setscantype puts it with "re".
  if (k == "re" || k == "va" || k == "cc") return "msc" + k;
  return std::nullopt;
}

}  // namespace trans
