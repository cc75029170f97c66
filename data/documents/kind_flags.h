// The kind flags of the document being entered: session logicals that the engine's and the
// data layer's procedures read to know the kind at hand. setfex sets exactly the flags of one
// kind code; a list that serves every kind sets them all (all()).
//
//   kind                      flags true
//   re, rp                    fere
//   rer                       ferer
//   dr                        fedr
//   ti                        feti
//   to                        feto
//   va                        feva
//   vr                        fevr
//   ts                        fets
//   tr                        fets, fetsr (a transfer return is a transfer too)
//   co                        feco
//   cc                        fecc
//   cf, cf_                   fecf
//   ac                        feac
//   fc                        fefc
//   rx                        ferx
//
// A line table's three-letter kind counts as its document's kind (tso, tsi, tsk, tsb are ts;
// tro, tri are tr), rer excepted; letter case is ignored, so a deleted document's kind (in
// capitals) gives the flags of its kind. Any other code sets no flag.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace data {

struct KindFlags {
  bool fere = false, ferer = false, fedr = false, feti = false, feto = false, feva = false,
       fevr = false, fets = false, fetsr = false, feco = false, fecc = false, fecf = false,
       feac = false, fefc = false, ferx = false;

  // Every flag true, as the list driver sets them.
  static KindFlags all();
  // The flags by their variable names, in the order above.
  std::vector<std::pair<std::string, bool>> named() const;
  bool operator==(const KindFlags&) const = default;
};

// setfex(ft): the flags of kind code `ft`.
KindFlags setfex(std::string_view ft);

}  // namespace data
