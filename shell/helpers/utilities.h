// Small shared procedures that any module calls as functions: file stamps, month and day
// helpers, number texts and numeric field masks, font texts, delimited lists, storage-place
// kinds, the exchange rate noted on a document, and the file-name helpers of the main module.
// None of them fails: an unknown field, a missing file or an unreadable note gives the
// documented neutral answer.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/session/work_area.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace shell {

// file_(): whether the file exists; a name without a folder is taken in the current folder;
// the search path is never used.
bool file_(const std::string& name);

// The file's last change as yyyymmdd followed by hh:mm:ss (local time); "" when missing.
std::string dtime(const std::string& name);
std::string dtimew(std::string_view folder, std::string_view name, std::string_view ext);

rt::Date elseje(rt::Date d);    // first day of the month
rt::Date hovege(rt::Date d);    // last day of the month
std::string honev(int month);   // "ian".."dec"; "" outside 1..12
std::string dtnev(rt::Date d);  // "ian5"

// The number without trailing zeros of its decimals, no blanks ("12.5", "12", "-3").
std::string trsfrm(const rt::Decimal& n, const rt::Settings& s = {});
// Through the picture "@R #,###,###" (+ "." and z places when z is not 0), without blanks.
std::string trsfrm(const rt::Decimal& n, int z, const rt::Settings& s = {});

// Numeric field helpers over a field's type, width and decimals (FieldInfo), or the field of
// that name of an area (0 / "" when the area has no such field or it is not numeric).
int dplaces(const rt::FieldInfo& f);
int ndplaces(const rt::FieldInfo& f);
std::string fld_mask(const rt::FieldInfo& f);
std::optional<rt::FieldInfo> field_of(const rt::WorkArea& area, std::string_view name);
int dplaces(const rt::WorkArea& area, std::string_view name);
int ndplaces(const rt::WorkArea& area, std::string_view name);
std::string fld_mask(const rt::WorkArea& area, std::string_view name);

// A part (1 name, 2 size, 3 style) of a font text "name,size,style"; `dflt` when empty.
rt::Value fntinfo(std::string_view font, int part, const rt::Value& dflt);

// sumchar with two arguments: empties x and y, gives 0.
int sumchar(std::string& x, int& y);
// sumchar with four: appends the trimmed value and the delimiter to x, counts it in y.
int sumchar(std::string& x, int& y, std::string_view c, std::string_view deli);
// c_stlu: adds to the report's total st_lu; 0 so that it can stand in an expression.
int c_stlu(rt::Decimal& st_lu, const rt::Decimal& s);

// Characters from position n1 up to, not including, n2 (1-based).
std::string sbs(std::string_view e, int n1, int n2);

// The kind of a storage place: "a" or "i". `lookup` gives the tplp field of the lopa row of
// (tl, lp), nullopt when there is no row.
std::string tplp(
    std::string_view pvar, std::string_view tl, std::string_view lp,
    const std::function<std::optional<std::string>(std::string_view, std::string_view)>& lookup);

std::string notavta(std::string_view nota);   // "EUR", "USD" or "LEI"
rt::Decimal notacurs(std::string_view nota);  // the rate after "<cur>=" up to "lei"; else 1

// File names from free text: \ / | : * " < > & + - . ' become "_"; tofldname also drops blanks.
std::string tofilename(std::string_view text);
std::string tofldname(std::string_view text);

}  // namespace shell
