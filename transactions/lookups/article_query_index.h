// frmgkde_index of the line page frame: the order an article lookup's query cursor is indexed
// by, chosen by the last two letters of the lookup form's name: "ca" the article code, "ct"
// the characteristics, "bc" the bar code, "d1" the alternative name, any other the name
// followed by the characteristics (tag "dc"); names and codes upper-cased, the bar code as it is.
// The index is built for a lookup in a query mode whose index expression `ciexpr` is empty, or
// when forced, under the message "Indexare.."; the form's `ciexpr` then takes the expression
// in force.
#pragma once

#include <string>
#include <string_view>

namespace trans {

struct ArticleIndexKey {
  std::string expr;
  std::string tag;
  bool operator==(const ArticleIndexKey&) const = default;
};

ArticleIndexKey frmgkde_index_key(std::string_view form_name);
bool frmgkde_index_runs(bool query_mode, std::string_view ciexpr, bool forced);

inline constexpr std::string_view kIndexare = "Indexare..";

}  // namespace trans
