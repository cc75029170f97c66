/*
 * Keeps a blank-padded search text and its typed length in step while keys add or remove
 * characters, and calls the caller's seek when the text has no gap. ugronkey and bind_search_exits
 * fill one key table with action texts; search_key looks a key up there and runs ugras, bs or
 * konkey on the same state.
 */
#include "data/entry_keys/incremental_search.h"

#include <cctype>

namespace data {
namespace {

constexpr std::string_view kPunctuation = "\\`[]-.;,/:\"'()*+";

std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// With "A" typed, a blank makes c 2 but the trimmed length stays 1, so no seek happens; a
// following B gives "A B", length 3, and seeking resumes. A leading blank holds the seek back for
// as long as it stays.
bool show_and_seek(const SearchState& s, const SeekStep& seek) {
  if (trimmed(s.buf).size() != static_cast<size_t>(s.c)) return false;
  if (seek) seek(s.pbuf + s.buf);
  return true;
}

// Both quote styles give ten characters with the typed one at index 7, which search_key relies on
// to read it back.
std::string ugras_action(char ch) {
  if (ch == '\'') return "ugras(\"'\")";
  return std::string("ugras('") + ch + "')";
}

}  // namespace

SearchState start_search(size_t lbuf, std::string_view start, std::string_view pbuf) {
  SearchState s;
  s.lbuf = lbuf;
  s.buf = std::string(start.substr(0, std::min(start.size(), lbuf)));
  s.buf.resize(lbuf, ' ');
  s.c = static_cast<int>(trimmed(std::string(start)).size());
  if (s.c > static_cast<int>(lbuf)) s.c = static_cast<int>(lbuf);
  s.pbuf = std::string(pbuf);
  return s;
}

bool ugras(SearchState& s, char meg, const SeekStep& seek) {
  const int n = s.c + 1;
  if (n > static_cast<int>(s.lbuf)) return false;
  s.buf.resize(s.lbuf, ' ');
  s.buf[static_cast<size_t>(s.c)] =
      static_cast<char>(std::toupper(static_cast<unsigned char>(meg)));
  s.c = n;
  return show_and_seek(s, seek);
}

bool bs(SearchState& s, const SeekStep& seek) {
  const int n = s.c - 1;
  // Deleting the last character is allowed and seeks pbuf followed by blanks.
  if (n < 0) return false;
  s.buf.resize(s.lbuf, ' ');
  s.buf[static_cast<size_t>(n)] = ' ';
  s.c = n;
  return show_and_seek(s, seek);
}

void ugronkey(SearchState& s, KeyBindings& keys) {
  keys["SPACEBAR"] = ugras_action(' ');
  for (char ch = '0'; ch <= '9'; ++ch) keys[std::string(1, ch)] = ugras_action(ch);
  for (char ch = 'A'; ch <= 'Z'; ++ch) keys[std::string(1, ch)] = ugras_action(ch);
  for (char ch : kPunctuation) keys[std::string(1, ch)] = ugras_action(ch);
  keys["DEL"] = "bs";
  keys["BACKSPACE"] = "bs";
  s.keres = true;
}

void konkey(SearchState& s, KeyBindings& keys) {
  // Clears the exits as well, so Enter and the right button are unbound afterwards until bound
  // again.
  keys.clear();
  s.keres = false;
}

void bind_search_exits(KeyBindings& keys, std::string_view user_type) {
  if (user_type != "tranonly") keys["CTRL+ENTER"] = "konkey";
  keys["ENTER"] = "close";
  keys["RIGHTMOUSE"] = "close";
}

SearchKey search_key(SearchState& s, KeyBindings& keys, std::string_view key,
                     const SeekStep& seek) {
  const auto bound = keys.find(std::string(key));
  if (bound == keys.end()) return SearchKey::Unbound;
  const std::string action = bound->second;
  // Closing is left to the caller; the state and the bindings are not touched.
  if (action == "close") return SearchKey::Close;
  if (action == "bs") {
    (void)bs(s, seek);
    return SearchKey::Ran;
  }
  if (action == "konkey") {
    konkey(s, keys);
    return SearchKey::Ran;
  }
  // ugras('X') or ugras("'"): the character between the quotes.
  if (action.starts_with("ugras(") && action.size() == 10) {
    (void)ugras(s, action[7], seek);
    return SearchKey::Ran;
  }
  return SearchKey::Unbound;
}

}  // namespace data
