#include "transactions/auto_docs/auto_details.h"

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace trans {

std::optional<std::vector<std::string>> detalii_columns(std::string_view program) {
  const std::string p = rt::ascii_lower(lib::trimmed(program));
  if (p == "tsmret_" || p == "vrmret_") {
    return std::vector<std::string>{"data", "nrdo", "no",  "dema", "cath",
                                    "cant", "prva", "tva", "mag",  "nota"};
  }
  if (p == "tiaf_")
    return std::vector<std::string>{"no", "dema", "cath", "cant", "prgest", "printr"};
  if (p == "cdcli_") {
    return std::vector<std::string>{"no", "dema", "cath", "cant", "prva", "sstoc", "cmin"};
  }
  if (p == "cdfur_") return std::vector<std::string>{"no", "dema", "cath", "cant", "prva"};
  return std::nullopt;
}

bool trapbv2(rt::Session& session, lib::Messages& messages, AutoDocProgram& program,
             std::string_view program_name, AutoDocContext& ctx, TrautList* list,
             const std::string& traut) {
  if (countraut(session, traut) == 0) {
    messages.ww(-1, kNuExistaDate);
    return false;
  }
  auto columns = detalii_columns(program_name);
  if (columns && list) {
    list->show(kApasatiEsc, *columns);
  } else {
    AutoResult r = program.action("detalii", ctx);
    if (!r.ok && !r.message.empty()) messages.ww(-1, r.message);
  }
  return countraut(session, traut) > 0;
}

}  // namespace trans
