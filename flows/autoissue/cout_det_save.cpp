/*
 * Turns the grid cells into typed values and writes them as one sheet, after the user level and
 * the password have been checked. Each way out returns its own result, and the refusal, a failed
 * write and a finished one also show a message.
 */
#include "flows/autoissue/cout_det_save.h"

#include <string>
#include <vector>

#include "lib/export/xlsx_writer.h"

namespace flows {
namespace {

// A cell as the sheet takes it: a check box as a logical, a number as a number.
rt::Value sheet_value(const CoutDetCell& c) {
  // Tested before the check box and the text, so nothing of a masked cell gets any further.
  if (c.masked) return rt::Value::character("");
  if (c.check) return rt::Value::logical(*c.check);
  // Blanks are dropped so that grouped digits still make a number: "1 234.50" is tried as 1234.50.
  // A text with any other character, or one that does not parse, stays text as shown.
  std::string digits;
  for (char ch : c.text)
    if (ch != ' ') digits += ch;
  if (!digits.empty() && digits.find_first_not_of("-0123456789.") == std::string::npos)
    if (auto d = rt::Decimal::parse(digits)) return rt::Value::numeric(*d);
  return rt::Value::character(c.text);
}

}  // namespace

CoutDetSaved save_cout_det(const CoutDetModel& model, const CoutDetSaveRequest& request,
                           lib::Messages& messages, std::filesystem::path* file) {
  if (request.user_level >= 1 && request.user_level <= 2) return CoutDetSaved::grid;
  // An unset password function counts as a refusal; calling it would throw.
  if (!request.password || !request.password()) {
    messages.ww(1.1, kNuSaSalvat);
    return CoutDetSaved::refused;
  }
  std::vector<std::string> names;
  for (const CoutDetColumn& c : model.columns()) names.push_back(c.caption);
  std::vector<std::vector<rt::Value>> rows;
  rows.reserve(model.grid().size());
  for (int r = 0; r < static_cast<int>(model.grid().size()); ++r) {
    std::vector<rt::Value> row;
    row.reserve(names.size());
    for (int c = 0; c < static_cast<int>(names.size()); ++c)
      row.push_back(sheet_value(model.cell(r, c)));
    rows.push_back(std::move(row));
  }
  lib::XlsxWriter sheet;
  // Both vectors are given away here, so names.size() must not be needed after this point.
  sheet.from_rows(std::move(names), std::move(rows));
  const std::filesystem::path path = request.folder / (request.listname + ".xls");
  if (auto st = sheet.save(path); !st.is_ok()) {
    messages.ww(-1, st.error().message);
    return CoutDetSaved::failed;
  }
  // Set only after a successful save; on the other ways out the caller's path is untouched.
  if (file) *file = path;
  messages.ww(-1, std::string(kSaSalvatIn) + path.string());
  return CoutDetSaved::written;
}

}  // namespace flows
