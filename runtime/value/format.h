// Number text as the platform writes and reads it: STR, VAL and TRANSFORM. Everything works
// on exact decimals; a double value is first taken at its shortest decimal form.
//
// STR(n, w, d): right-aligned in w, rounded half away from zero to d decimals. When that
// does not fit, a zero integer part loses its leading 0 ("0.50" -> ".50"), then decimals
// are cut one by one (each time rounded from n itself); when not even the integer part
// fits, the result is w asterisks. The minus sign counts in w; a value that rounds to zero
// has none. w is taken in 1..255 and d in 0..18; w <= 0 gives "".
//
// put_number_right_aligned writes the same text STR would for d decimals into fixed
// positions without allocating, as a key component or a numeric field holds it; where STR
// shortens a text that does not fit, it refuses.
//
// VAL(t): the leading numeric part after blanks: sign, digits, SET POINT and digits; no
// exponent. Anything else, or nothing, gives 0, as does a number too large for a decimal
// (val_if_fits tells that case). The scale is the number of decimals written, rounded half
// away from zero down to SET DECIMALS when there are more.
//
// TRANSFORM(x, picture): "[@functions ]template". Functions: Z (blanks for a zero number),
// R (template literals are inserted; for numbers they always are), ! (text upper-cased in
// the firm's code page). Number templates: 9 and # are digit places, ',' prints SET
// SEPARATOR between digits and a blank before the first one, '.' prints SET POINT, any
// other character is copied. Leading digit places are blanks, the minus sign takes the
// place left of the first digit, and a value that does not fit gives asterisks over the
// template's width. Text templates: X 9 # A N ! each take the next character (! upper-
// cased), other characters are inserted. An empty picture, or a picture for a type that
// has none (dates, logicals), gives the value's display form; nulls give SET NULLDISPLAY.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/value/decimal.h"
#include "runtime/value/value.h"

namespace rt {

struct Settings;

std::string str(const Decimal& n, int width = 10, int decimals = 0);
// The text of n.to_string(decimals) (rounded half away from zero), right-aligned with leading
// blanks in the `width` positions from `at`. False, with nothing written, when it does not
// fit.
bool put_number_right_aligned(char* at, int width, const Decimal& n, int decimals);
Decimal val(std::string_view text, const Settings& s);
// VAL for callers that must tell a number too large for a decimal (nullopt) from 0.
std::optional<Decimal> val_if_fits(std::string_view text, const Settings& s);
std::string transform(const Value& v, std::string_view picture, const Settings& s);
// TRANSFORM(x) without a picture: the display form.
std::string transform(const Value& v, const Settings& s);

}  // namespace rt
