/*
 * Replaces an item under its key in RCOLL and translates text through the key and item pairs of
 * SZTAR, by whole word in trs1 and anywhere in the text in trs.
 */
#include "lib/collections/rcoll.h"

#include "lib/values/text_form.h"

namespace lib {

bool RCOLL::repl(rt::Value item, std::string_view key) {
  if (getkey(key) == 0) return false;
  // The copy keeps the key readable after remove, even if the caller's view points into the entry
  // taken out.
  std::string k(key);
  (void)remove(At(k));
  (void)add(std::move(item), k);
  return true;
}

std::shared_ptr<Collection> RCOLL::make_empty() const { return std::make_shared<RCOLL>(); }

std::string SZTAR::trs1(std::string_view word) const {
  auto v = item(At(word));
  return v ? text_form(*v) : std::string(word);
}

std::string SZTAR::trs(std::string_view text) const {
  std::string out(text);
  for (const Entry& e : entries()) out = replace_all(std::move(out), e.key, text_form(e.item));
  return out;
}

std::shared_ptr<Collection> SZTAR::make_empty() const { return std::make_shared<SZTAR>(); }

}  // namespace lib
