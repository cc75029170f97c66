#include "runtime/dbc/catalogue.h"

#include <algorithm>

#include "runtime/value/ascii.h"
#include "runtime/value/secrets.h"

namespace rt::dbc {
namespace {

template <class T>
const T* by_name(const std::vector<T>& list, std::string_view name) {
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const T& e) { return ascii_iequal(e.name, name); });
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

std::string mask_password(std::string_view text) { return mask_secrets(text); }

std::string ConnectionEntry::describe() const {
  std::string s = name;
  if (!connect_string.empty())
    s += " (" + mask_password(connect_string) + ")";
  else if (!data_source.empty())
    s += " (DSN=" + data_source + ")";
  return s;
}

const TableEntry* Catalogue::table(std::string_view name) const { return by_name(tables, name); }
const ViewEntry* Catalogue::view(std::string_view name) const { return by_name(views, name); }
const ConnectionEntry* Catalogue::connection(std::string_view name) const {
  return by_name(connections, name);
}

}  // namespace rt::dbc
