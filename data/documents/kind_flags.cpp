/*
 * Turns a document kind code into a set of session flags, and lists those flags by name. setfex
 * normalises the code, settles the codes longer than two letters and then picks by the first two.
 * all() and named() each spell out the full set of flags, so a new flag has to be added to the
 * struct and to both lists.
 */
#include "data/documents/kind_flags.h"

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace data {

KindFlags KindFlags::all() {
  KindFlags f;
  for (bool* b : {&f.fere, &f.ferer, &f.fedr, &f.feti, &f.feto, &f.feva, &f.fevr, &f.fets, &f.fetsr,
                  &f.feco, &f.fecc, &f.fecf, &f.feac, &f.fefc, &f.ferx})
    *b = true;
  return f;
}

std::vector<std::pair<std::string, bool>> KindFlags::named() const {
  return {{"fere", fere}, {"ferer", ferer}, {"fedr", fedr}, {"feti", feti},   {"feto", feto},
          {"feva", feva}, {"fevr", fevr},   {"fets", fets}, {"fetsr", fetsr}, {"feco", feco},
          {"fecc", fecc}, {"fecf", fecf},   {"feac", feac}, {"fefc", fefc},   {"ferx", ferx}};
}

KindFlags setfex(std::string_view ft) {
  const std::string k = rt::ascii_lower(lib::trimmed(ft));
  KindFlags f;
  // This test has to stand before the length check below, which would turn "rer" away with no flag
  // set.
  if (k == "rer") {
    f.ferer = true;
    return f;
  }
  const std::string two = k.substr(0, 2);
  // A code longer than two letters passes only as two letters and an underscore, or when it begins
  // with ts or tr. So "cf_" and "tso" go on, while "vaa" and "rex" leave with every flag false.
  if (k.size() > 2 && k != two + "_" && !(two == "ts" || two == "tr")) return f;
  if (two == "re" || two == "rp")
    f.fere = true;
  else if (two == "dr")
    f.fedr = true;
  else if (two == "ti")
    f.feti = true;
  else if (two == "to")
    f.feto = true;
  else if (two == "va")
    f.feva = true;
  else if (two == "vr")
    f.fevr = true;
  else if (two == "ts")
    f.fets = true;
  else if (two == "tr")
    f.fets = f.fetsr = true;
  else if (two == "co")
    f.feco = true;
  else if (two == "cc")
    f.fecc = true;
  else if (two == "cf")
    f.fecf = true;
  else if (two == "ac")
    f.feac = true;
  else if (two == "fc")
    f.fefc = true;
  else if (two == "rx")
    f.ferx = true;
  return f;
}

}  // namespace data
