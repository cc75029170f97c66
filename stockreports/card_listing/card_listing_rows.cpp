/*
 * Prepares what the card's listing needs: a cursor filled from the walked movements, and the XML
 * text of the two layouts that print it. The field names in the cursor and the expressions in the
 * layouts must agree, so a column renamed in one has to be renamed in the other. The balances are
 * taken from the rows as given, so the card must have been walked before they are written.
 * Installing the layouts only adds the files that the folder lacks.
 */
#include "stockreports/card_listing/card_listing_rows.h"

#include <fmt/format.h>

#include <filesystem>

#include "lib/files/missing_files.h"
#include "runtime/session/keep_selected.h"

namespace stock {

rt::Status write_card_listing_rows(rt::Session& session, std::string_view cursor,
                                   std::span<const CardMovement> rows) {
  rt::KeepSelected keep(session);
  // An area still open under this name from an earlier listing is closed first, so the new cursor
  // starts empty instead of gaining rows after the old ones.
  if (rt::WorkArea* old = session.area(cursor)) (void)session.close(old->number());
  auto made = session.create_cursor(
      cursor,
      "data D, fetr C(3), fldo C(2), nrdo N(7,0), cant N(12,3), sold N(12,3), prun N(14,4), "
      "prva N(14,4), dela_la C(40), nota C(40), lot C(20), lopa C(25), linii N(7,0), "
      "parteneri N(7,0)");
  if (!made) return made.error();
  rt::WorkArea& c = **made;
  // Each row is appended blank and then filled; the first failure ends the work and is returned,
  // with the rows written so far left in the cursor.
  for (const CardMovement& m : rows) {
    if (rt::Status s = c.append_blank(); !s) return s;
    rt::NameValues v = {{"fetr", rt::Value::character(m.fetr)},
                        {"fldo", rt::Value::character(m.fldo)},
                        {"nrdo", rt::Value::numeric(rt::Decimal(m.nrdo))},
                        {"cant", rt::Value::numeric(m.cant)},
                        {"sold", rt::Value::numeric(m.sold)},
                        {"prun", rt::Value::numeric(m.prun)},
                        {"prva", rt::Value::numeric(m.prva)},
                        {"dela_la", rt::Value::character(m.dela_la)},
                        {"nota", rt::Value::character(m.nota)},
                        {"lot", rt::Value::character(m.lot)},
                        {"lopa", rt::Value::character(m.lopa)},
                        {"linii", rt::Value::numeric(rt::Decimal(m.lines))},
                        {"parteneri", rt::Value::numeric(rt::Decimal(m.partners))}};
    // A movement without a date leaves the field as the blank append made it, so the report prints
    // no date for it.
    if (!m.data.is_empty()) v.push_back({"data", rt::Value::date(m.data)});
    if (rt::Status s = c.replace(v); !s) return s;
  }
  // The appends leave the cursor on its last row; it goes back to the first for whoever reads it
  // next.
  return c.go_top();
}

// Names are compared exactly, and one outside the two gives an empty text. Headings and fields are
// built in the same pass from one column table, so both share position, width and alignment.
std::string card_listing_layout(std::string_view repof) {
  if (repof != "fisa" && repof != "fisad") return {};
  struct Col {
    const char *label, *expr;
    int w;
    const char* picture;
  };
  // "fisad" adds the partner and the note of each movement.
  std::vector<Col> cols = {{"Data", "dtoc(data)", 11000, ""},
                           {"Fel", "fetr", 3500, ""},
                           {"Doc", "fldo", 3500, ""},
                           {"NrDoc", "nrdo", 5000, "9999999"},
                           {"Cantitate", "cant", 7500, "99999999.999"},
                           {"Sold", "sold", 7500, "99999999.999"},
                           {"PretGest", "prun", 7500, "99999999.9999"},
                           {"PretVa", "prva", 7500, "99999999.9999"}};
  if (repof == "fisad") {
    cols.push_back({"Dela/la", "dela_la", 12000, ""});
    cols.push_back({"Nota", "nota", 10000, ""});
  }
  std::string head, row;
  int x = 0;
  for (const Col& c : cols) {
    // A picture marks the column as numeric: its heading and its field are aligned right, and the
    // field gets a number type with that picture.
    const bool num = *c.picture != 0;
    const std::string align = num ? " align=\"right\"" : "";
    head += fmt::format(
        "    <label x=\"{}\" y=\"0\" w=\"{}\" h=\"1800\" size=\"8\" bold=\"true\"{}>{}</label>\n",
        x, c.w, align, c.label);
    row += fmt::format(
        "    <field x=\"{}\" y=\"0\" w=\"{}\" h=\"1500\" size=\"8\" expr=\"{}\"{}{}/>\n", x, c.w,
        c.expr, num ? fmt::format(" type=\"n\" picture=\"{}\"", c.picture) : "", align);
    // Each column starts 800 units after the end of the one before: Data is 11000 wide from 0, so
    // Fel starts at 11800 and Doc at 11800 + 3500 + 800 = 16100. The eight common columns bring x
    // to 59400, where "fisad" puts the partner, and the note follows at 72200.
    x += c.w + 800;
  }
  // The placeholders stand at the start of their lines because each generated line brings its own
  // indent and line end.
  return fmt::format(R"X(<report platform="WINDOWS">
  <header paper="A4" orientation="landscape"/>
  <band type="title" height="2200">
    <label x="0" y="0" w="40000" h="2000" size="12" bold="true">Fisa magazie</label>
  </band>
  <band type="pageheader" height="2000">
{}  </band>
  <band type="detail" height="1600">
{}  </band>
</report>
)X",
                     head, row);
}

// Stops at the first layout that cannot be written and returns its error; a layout written before
// it stays.
rt::Status install_card_listing_layouts(const std::string& rpath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // This overload reports through `ec` instead of throwing, and a folder that is already there is
  // no error.
  fs::create_directories(rpath, ec);
  for (const char* name : kCardListingLayouts) {
    const fs::path to = fs::path(rpath) / (std::string(name) + ".rlx");
    if (rt::Status st = lib::write_if_missing(to, card_listing_layout(name)); !st) return st;
  }
  return {};
}

}  // namespace stock
