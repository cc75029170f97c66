// sql::SqcmdOptions: the option language of the SQL command helper, read from one text.
//
// Markers are looked for anywhere in the text, in any order; what is not a marker is ignored:
//   /selrez  the result cursor stays selected          /dobrow    the result is browsed
//   /noerrors a failed statement shows no message      /pfetch    progressive fetch (schema)
//   /log     the run is logged on the main window      /quiet     no wait message
//   /oldtime the connection keeps its previous time
//   <expr>   the call returns expr evaluated on the command object
//   [alias]  the result cursor's name (default "sqlresult")
//   {schema} the result is filled through a cursor schema
//   (n)      the server object or companion connection n
//   /* text */ the wait text of the run
// A bracketed marker takes the text from its first opening character up to the first closing
// one after it; an opening character without a closing one gives no marker. The schema's text
// is taken out before `(n)` is looked for, and the expression's text before `[alias]` and
// `(n)` are, so that `<.acinfo[2]>` names no cursor and `<val(x)>` no provider. The wait text
// is always read from the text as given; everything else from the lower-cased text when the
// caller asks for it (the command helper does, the companion's runner does not).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sql {

struct SqcmdOptions {
  bool selrez = false;
  bool dobrow = false;
  bool noerrors = false;
  bool pfetch = false;
  bool log = false;
  bool quiet = false;
  bool oldtime = false;
  std::optional<std::string> expr;       // <expr>, without the angle brackets
  std::optional<std::string> alias;      // [alias]
  std::optional<std::string> schema;     // {schema}
  std::optional<std::string> provider;   // (n), the text between the parentheses
  std::optional<std::string> wait_text;  // /* text */, as written
  std::string text;                      // the option text the markers were read from

  static SqcmdOptions parse(std::string_view text, bool lower_case = true);
  // An option argument that is not text: a browse and nothing else.
  static SqcmdOptions browse_only();

  // The result cursor's name: the alias when one is given, else "sqlresult".
  std::string cursor() const;
  // The provider number of `(n)`: its digits read as a number; nullopt without `(n)` or when
  // the text between the parentheses is no number.
  std::optional<int> provider_number() const;
};

// The option text with its `<expr>` marker (brackets included) taken out.
std::string without_expr(std::string_view options);

}  // namespace sql
