// The fastener attributes read out of an article's texts (the module `surub`): the DIN number
// out of the name (`dema`), the grade, diameter, length and surface finish out of the
// characteristics (`cath`), as the table `surub` keeps them per article. For instance the name
// "SURUB DIN 933" with the characteristics "M8x40 G8.8 zn" gives 933, 8.8, 8, 40 and "zn".
//
// Pure functions over code-page text: they read no table and change nothing. Words are split
// at blanks, tabs and line breaks (runs count once), numbered from the left. A number is read
// as the run time's VAL reads it (leading blanks, digits, an optional point; anything else
// gives 0), with the point "." whatever the session's SET POINT. srfx examines the text as it
// is passed, trailing blanks included: the last word of a padded field counts as followed by
// a blank, that of an unpadded text does not.
//
// Where several words qualify as a grade, the leftmost decides, as it does for the finishes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/decimal.h"

namespace nom {

// The words of `text`, split at blanks, tabs and line breaks.
std::vector<std::string_view> fastener_words(std::string_view text);

// din: the word after the first word "DIN" when the name holds "DIN " (case-sensitive) and that
// word reads above 0; else 0.
rt::Decimal din(std::string_view cdema);
// grp: the grade of the leftmost word that begins with "G" and reads above 0 without its "G"s
// and points; the digits and points after its "G"; 0 when no word qualifies.
rt::Decimal grp(std::string_view ccath);
// dia: the number right before the first "x" (blanks skipped, "," read as "."); without an
// "x", or with one at the start, the first word that reads above 0 (0 above 99999).
rt::Decimal dia(std::string_view ccath);
// lng: the number right after the first "x" (blanks skipped, "," read as "."); 0 without an
// "x" or with one at the start.
rt::Decimal lng(std::string_view ccath);
// srfx: the finish code `cid` (lower case) as written in the text; empty when the lower-cased
// text has neither a blank before nor a blank after an occurrence of it. Of the first `wc`
// words (all when negative) the leftmost that matches decides: with `znx` a word beginning
// with the code and 2 or 3 characters long gives the whole word; a word beginning with the
// code gives its first characters; one ending with it its last.
std::string srfx(std::string_view ccath, std::string_view cid, int wc, bool znx);
// gsrf: the surface finish as written: srfx with "zn" and the zinc rule, else "nat", else "br".
std::string gsrf(std::string_view ccath);
// srf: "ZN" when gsrf begins with "zn" in any case, else empty.
std::string srf(std::string_view ccath);

}  // namespace nom
