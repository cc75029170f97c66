// Pgfg::toxlsx: the grid's cursor as a workbook (lib/export/toxlsx.h), laid out like the grid.
#include <QHeaderView>

#include "lib/export/toxlsx.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/value/ascii.h"
#include "ui/grid/grid_widget/protected_columns.h"
#include "ui/grid/page_frame_grid/pgfg.h"

namespace grid {
namespace {

// "art.cant" gives "cant"; a name without a point comes back whole.
std::string after_point(const std::string& s) {
  const size_t dot = s.rfind('.');
  return dot == std::string::npos ? s : s.substr(dot + 1);
}

}  // namespace

std::string Pgfg::toxlsx(lib::XlsxWriter& writer, const std::filesystem::path& folder,
                         std::string_view base_name, const std::vector<std::string>& fields) {
  // Before the grid has a model, the name of its source table stands for the alias.
  const std::string alias = model_ ? model_->alias() : grsource;
  lib::XlsxGridLook look;
  const QColor back = grd1_->palette().color(QPalette::Base);
  // Red is the lowest byte, then green, then blue, so white gives 255 + 65280 + 16711680 =
  // 16777215.
  look.backcolor = back.red() + back.green() * 256 + back.blue() * 65536;
  look.column_width = [this](std::string_view caption) {
    // kolumn1 counts from 1 and gives 0 or less for an unknown caption, which gets width 0.
    const int n = kolumn1(caption);
    return n > 0 ? grd1_->columnWidth(n - 1) : 0;
  };
  look.row_height = grd1_->verticalHeader()->defaultSectionSize();
  if (usfont) {
    look.user_font.name = usfont->name;
    look.user_font.size = usfont->size;
  } else {
    look.user_font.name = grd1_->font().family().toStdString();
    look.user_font.size = grd1_->font().pointSizeF();
  }
  // What the grid does not show in the clear stays masked in the file.
  std::vector<std::string> masked;
  // Either reason is enough to mask: the fields are hidden now, or the user is not entitled to
  // them.
  if (hfields_hidden() || !hfields_entitled()) {
    for (size_t pos = 0; pos < hfieldlist.size();) {
      size_t comma = hfieldlist.find(',', pos);
      if (comma == std::string::npos) comma = hfieldlist.size();
      std::string name = hfieldlist.substr(pos, comma - pos);
      // An entry of spaces only becomes empty here. The next erase then starts at npos + 1, which
      // wraps to 0, and the entry is dropped.
      name.erase(0, name.find_first_not_of(' '));
      name.erase(name.find_last_not_of(' ') + 1);
      if (!name.empty()) masked.push_back(std::move(name));
      pos = comma + 1;
    }
    for (const PgfgColumn& c : cols_) {
      if (!c.hfield) continue;
      // A protected column is listed by caption, by field and by source, so it is masked under
      // each of these names.
      masked.push_back(c.caption);
      masked.push_back(after_point(c.fld));
      masked.push_back(after_point(c.source));
    }
  }
  // lib::toxlsx takes a reference, so a grid without messages passes this local object.
  lib::ScriptedMessages quiet;
  return lib::toxlsx(session_, alias, folder, base_name, writer, look, fields, masked, kColumnMask,
                     messages_ ? *messages_ : quiet);
}

}  // namespace grid
