// Small pieces the windows of every subsystem share: the display name of an article (edenu),
// the status line cleared after a correction (ww00) and the caption tracer (wwcapt).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"

namespace shell {

// What the display name is made of.
struct ArticleNameParts {
  std::string dema;                // the article's name
  std::string cath;                // its characteristic
  rt::Decimal cutie;               // box size
  std::optional<std::string> kod;  // the client's own code, when bkoda is open
  std::string lot;
};

// The name (trimmed), a blank and the characteristic when there is one; " /" and the box size
// as a whole number unless `nocutie` or the size is 0; " [" code "]" with client codes on
// (`ebkod`) and a code; a blank and the lot with lots on (`islot`) unless `nolot`.
std::string edenu_text(const ArticleNameParts& parts, bool nocutie, bool nolot, bool ebkod,
                       bool islot);

// edenu(ali, lali, nocutie, nolot) over the session's tables: `ali` the article table's alias,
// `lali` the alias of the table that holds the lot (empty: the current area). With neither
// given the aliases come from the current table: tran or fisdoc give fma and tran; on local
// tables tran_ gives fma and tran_; any other serves for both. An error names a missing alias
// or field.
rt::Result<std::string> edenu(rt::Session& session, const App& app,
                              std::optional<std::string> ali = std::nullopt,
                              std::optional<std::string> lali = std::nullopt, bool nocutie = false,
                              bool nolot = false);

// ww00: the status line cleared by an empty message of 0.05 seconds.
void ww00(lib::Messages& messages);

// wwcapt: the main window's caption that traces `proc` and the expressions (text, value):
// the procedure's name in capitals when the present caption begins with a lower-case letter,
// else in lower case, then "|text=value" per expression, in lower case.
std::string wwcapt(std::string_view present_caption, std::string_view proc,
                   const std::vector<std::pair<std::string, std::string>>& expressions);

}  // namespace shell
