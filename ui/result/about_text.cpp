/*
 * Builds the lines of the about box from the firm's name, the price variant and the last row of
 * editii.dbf. about_text() opens that table read-only and selects the caller's work area again on
 * both the failing and the normal path.
 */
#include "ui/result/about_text.h"

#include <filesystem>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace ui {

// An odd blank goes to the right: "abc" in a width of 6 gets one blank before and two after. A
// text that fills the width or exceeds it is returned trimmed but uncut.
std::string centred(std::string_view text, size_t width) {
  const std::string_view t = rt::trim_blanks(text);
  if (t.size() >= width) return std::string(t);
  const size_t left = (width - t.size()) / 2;
  return std::string(left, ' ') + std::string(t) + std::string(width - t.size() - left, ' ');
}

std::string price_variant_line(std::string_view pvar) {
  // Case and outer blanks do not count, so " A " gives "vanzare"; anything else, even an empty
  // variant, gives "intrare".
  return std::string("(varianta: pret gestiune = pret ") +
         (rt::ascii_iequal(rt::trim_blanks(pvar), "a") ? "vanzare" : "intrare") + ")";
}

namespace {

std::string shown(const rt::Value& v) {
  if (v.is_null()) return {};
  if (v.is_text()) return std::string(rt::trim_blanks(v.text()));
  if (v.is_number()) return v.number().to_string();
  if (v.type() == rt::Type::Date) return v.date().dtos();
  return {};
}

}  // namespace

rt::Result<AboutText> about_text(rt::Session& session, const std::string& root,
                                 std::string_view firma, std::string_view pvar) {
  const int selected = session.selected();
  rt::UseOptions o =
      rt::UseOptions::again_in_free_area("editii_about", rt::dbf::OpenMode::ReadOnly);
  auto a = session.use((std::filesystem::path(root) / "editii.dbf").string(), o);
  if (!a) {
    (void)session.select(selected);
    return a.status();
  }
  AboutText t;
  t.firm = centred(firma, 35);
  t.variant = price_variant_line(pvar);
  rt::Status s = (*a)->go_bottom();
  // An empty table is no error: version and date then stay empty.
  if (s && !(*a)->eof()) {
    auto v = (*a)->value("gvar");
    auto d = (*a)->value("gv_data");
    if (!v)
      s = v.status();
    else if (!d)
      s = d.status();
    else {
      t.version = shown(*v);
      t.date = shown(*d);
    }
  }
  // Closing comes before the status is looked at, so a failed read does not leave the table open
  // either.
  session.close((*a)->number());
  (void)session.select(selected);
  if (!s) return s;
  return t;
}

}  // namespace ui
