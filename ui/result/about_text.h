// The texts of the about window: the title, the firm's name centred in 35 characters, the
// version and its date from the last row of the editions table editii, and the price variant.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace ui {

inline constexpr std::string_view kAboutTitle = "PROGRAM DE GESTIUNE";

struct AboutText {
  std::string firm;     // without outer blanks, centred in 35 characters
  std::string version;  // gvar of the current edition
  std::string date;     // gv_data of the current edition, as the table holds it
  std::string variant;  // "(varianta: pret gestiune = pret vanzare)" or "... intrare)"
};

// The firm's name centred in `width` characters (the extra blank goes to the right); a longer
// name is kept whole.
std::string centred(std::string_view text, size_t width);
std::string price_variant_line(std::string_view pvar);

// Reads the last row of editii.dbf in `root` (read-only, in a free area; the selected area
// stays selected and the table is closed again).
rt::Result<AboutText> about_text(rt::Session& session, const std::string& root,
                                 std::string_view firma, std::string_view pvar);

}  // namespace ui
