#include "shell/main_helpers.h"

#include <algorithm>

#include "runtime/value/blanks.h"
#include "runtime/value/codepage.h"

namespace shell {
namespace {

std::string trim(std::string_view s) { return std::string(rt::trim_blanks(s)); }

}  // namespace

rt::Status aallt(rt::Array& a, size_t column) {
  for (size_t row = 1; row <= a.rows(); ++row) {
    rt::Result<rt::Value> v = a.get(row, column);
    if (!v) return v.status();
    if (v->is_text() && !v->is_null()) {
      rt::Status s = a.set(row, column, rt::Value::character(trim(v->text())));
      if (!s) return s;
    }
  }
  return rt::Status::ok();
}

FormGeometry shrink_to_columns(int columns_width, int width, int left, int screen_width,
                               bool desktop) {
  int w = columns_width + 41;
  if (!desktop) w = std::min(w, screen_width);
  const int l = std::max(0, left - (w - width) / 2);
  return {w, l};
}

std::vector<std::string> grid_captions(std::string_view headers,
                                       const std::vector<std::string>& present) {
  std::vector<std::string> given;
  for (size_t p = headers.find('['); p != std::string_view::npos; p = headers.find('[', p)) {
    const size_t q = headers.find(']', p + 1);
    if (q == std::string_view::npos) break;
    given.emplace_back(headers.substr(p + 1, q - p - 1));
    p = q + 1;
  }
  std::vector<std::string> out;
  for (size_t i = 0; i < present.size(); ++i) {
    const std::string& c = i < given.size() && !trim(given[i]).empty() ? given[i] : present[i];
    out.push_back(rt::cp::upper(c, rt::CodePage::Cp1250));
  }
  return out;
}

std::string mkfldo_list(const std::vector<std::pair<std::string, std::string>>& kinds,
                        const std::function<bool(std::string_view, std::string_view)>& allowed,
                        const std::string& current) {
  std::vector<std::string> forms;
  for (const auto& [kind, form] : kinds) {
    const std::string f = trim(form);
    if (!allowed(trim(kind), f)) continue;
    if (std::find(forms.begin(), forms.end(), f) == forms.end()) forms.push_back(f);
  }
  if (forms.empty()) return current;
  std::string out;
  for (const std::string& f : forms) out += (out.empty() ? "\"" : ",\"") + f + "\"";
  return out;
}

bool found_surs(const std::vector<std::string>& chain_suppliers, std::string_view supplier,
                ui::Messages& messages, bool no_warning) {
  const std::string want = trim(supplier);
  const bool found = std::any_of(chain_suppliers.begin(), chain_suppliers.end(),
                                 [&](const std::string& s) { return trim(s) == want; });
  if (found && !no_warning) messages.ww(1.5, "Furnizor deja exista");
  return found;
}

}  // namespace shell
