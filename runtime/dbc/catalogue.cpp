#include "runtime/dbc/catalogue.h"

#include <algorithm>

#include "runtime/value/ascii.h"

namespace rt::dbc {
namespace {

template <class T>
const T* by_name(const std::vector<T>& list, std::string_view name) {
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const T& e) { return ascii_iequal(e.name, name); });
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

std::string mask_password(std::string_view text) {
  std::string out;
  const std::string up = ascii_upper(text);
  size_t i = 0;
  while (i < text.size()) {
    // An item starts the text or follows a ';'.
    const bool item_start = i == 0 || text[i - 1] == ';';
    size_t key_len = 0;
    if (item_start) {
      size_t k = i;
      while (k < text.size() && text[k] == ' ') ++k;
      for (std::string_view key : {"PWD=", "PASSWORD="}) {
        if (up.compare(k, key.size(), key) == 0) key_len = k - i + key.size();
      }
    }
    if (key_len == 0) {
      out.push_back(text[i++]);
      continue;
    }
    out.append(text.substr(i, key_len));
    out += "***";
    i += key_len;
    // A braced value may itself hold ';', and writes a '}' of its own as "}}".
    if (i < text.size() && text[i] == '{') {
      for (++i; i < text.size(); ++i) {
        if (text[i] != '}') continue;
        if (i + 1 < text.size() && text[i + 1] == '}') {
          ++i;
          continue;
        }
        ++i;
        break;
      }
    }
    while (i < text.size() && text[i] != ';') ++i;
  }
  return out;
}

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
