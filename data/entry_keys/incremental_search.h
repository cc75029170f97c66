// The type-ahead search of the character-style entry windows: the user types the beginning of a
// name into a fixed-length, blank-padded search text and the browsed table moves to the nearest
// row after every key. The state lives with the caller; the seek itself is the caller's (it knows
// the browsed table and the field's screen object).
//
//   ugras(ch)  the new length c + 1 must not exceed lbuf, else nothing changes; the character
//              (letters upper-cased) goes into position c; when the trimmed text is exactly c
//              characters long (no gap inside) the text is shown and pbuf + buf is sought
//   bs         the new length c - 1 must not be below 0, else nothing changes; the position
//              after the new end becomes a blank, then the same show-and-seek step
//
// The key bindings of a search are a plain table from key name to the action it runs; ugronkey
// fills it with the type-ahead keys, konkey empties it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace data {

// Key name -> the action it runs ("ugras('A')", "bs", "konkey", ...).
using KeyBindings = std::map<std::string, std::string>;

struct SearchState {
  size_t lbuf = 0;     // fixed length of buf
  std::string buf;     // the search text, always lbuf long
  int c = 0;           // characters typed
  std::string pbuf;    // put before buf when seeking
  bool keres = false;  // the type-ahead keys are bound
};

// The show-and-seek step: receives the text to seek (pbuf + buf).
using SeekStep = std::function<void(const std::string& key)>;

// A search over `lbuf` characters starting from `start` (c = its trimmed length).
SearchState start_search(size_t lbuf, std::string_view start, std::string_view pbuf = {});

// Each returns whether the show-and-seek step ran.
bool ugras(SearchState& s, char meg, const SeekStep& seek);
bool bs(SearchState& s, const SeekStep& seek);

// ugronkey: binds the type-ahead keys (space, digits, capitals and the punctuation of the entry
// windows to ugras, Del to a typed backspace, Backspace to bs) and sets keres.
void ugronkey(SearchState& s, KeyBindings& keys);
// konkey: releases every binding and clears keres.
void konkey(SearchState& s, KeyBindings& keys);

// The bindings of keres after ugronkey: Ctrl+Enter leaves the type-ahead mode (konkey) unless
// the user is of type "tranonly"; Enter and the right mouse button close the window.
void bind_search_exits(KeyBindings& keys, std::string_view user_type);

// What a key pressed in the browse of a search did.
enum class SearchKey {
  Unbound,  // no binding, or one the window answers itself (help, F12): the window's own use
  Ran,      // its ugras, bs or konkey ran
  Close,    // bound to closing the browse window
};
// Runs the binding of the key named `key` ("A" for a or A, "7", "SPACEBAR", "BACKSPACE",
// "DEL", "ENTER", "CTRL+ENTER", "RIGHTMOUSE", a punctuation character).
SearchKey search_key(SearchState& s, KeyBindings& keys, std::string_view key, const SeekStep& seek);

}  // namespace data
