/*
 * Splits delimited text into collection entries and joins entries back into text through masks.
 * init() normalises the text, cuts it at the delimiters and passes each piece to the virtual
 * doadd(), which stores it through the base class add(). The moving and replacing methods take an
 * entry out and add it again, so they must settle key and target before the removal. The ring
 * class keeps an index counted from 0 and converts it to the base class positions, which count
 * from 1.
 */
#include "lib/collections/coll_list.h"

#include <fmt/format.h>

#include "lib/values/text_form.h"
#include "runtime/expr/expression.h"

namespace lib {

// "a,b" becomes ",a,b," and gives the pieces "a" and "b"; empty text becomes "," and gives none.
// Entries already present are not cleared, so a second call appends to them.
rt::Status COLL_LIST::init(std::string_view text, bool ak, std::optional<std::string_view> delim,
                           std::optional<rt::Value> value) {
  autokey = ak;
  if (delim) d = std::string(*delim);
  list = std::string(text);
  // An empty delimiter would be found at every start position without moving forward, and the loop
  // below would not end.
  if (d.empty()) return {};
  // The leading delimiter goes on first: after that the list is at least as long as d, so the
  // subtraction in the next test cannot wrap.
  if (list.compare(0, d.size(), d) != 0) list = d + list;
  if (list.compare(list.size() - d.size(), d.size(), d) != 0) list += d;
  rt::Status first;
  size_t start = d.size();
  for (size_t next; (next = list.find(d, start)) != std::string::npos; start = next + d.size()) {
    // The piece is a view into list, so a doadd override must not change list while it runs.
    std::string_view piece = std::string_view(list).substr(start, next - start);
    rt::Status st;
    // This path goes straight to add, so a doadd override does not see these pieces.
    if (autokey && value) {
      st = add(*value, piece);
    } else {
      st = doadd(piece);
    }
    if (!st && first) first = st;
  }
  return first;
}

// An empty piece has an empty key even with autokey, and add stores that as no key, so repeated
// empty pieces do not clash.
rt::Status COLL_LIST::doadd(std::string_view text) {
  return add(rt::Value::character(std::string(text)), autokey ? text : std::string_view());
}

// An empty key counts as absent, so such an item is added each time, without a key.
void COLL_LIST::addif(rt::Value item, std::string_view key) {
  if (getkey(key) == 0) (void)add(std::move(item), key);
}

void COLL_LIST::repl(std::string_view key, rt::Value item, bool rplkey) {
  if (getkey(key) == 0) return;
  // The caller's view may point into the entry that is about to be removed, so the key is copied
  // first.
  std::string old_key(key);
  (void)remove(At(old_key));
  // The text must be taken before item is moved into add.
  std::string new_key = rplkey ? text_form(item) : old_key;
  (void)add(std::move(item), new_key);
}

bool COLL_LIST::movee(const At& at) {
  auto i = index_of(at);
  if (!i) return false;
  // Copied because remove erases the entry; the removal goes by position so that it also works for
  // items without a key.
  Entry e = entries()[*i];
  (void)remove(At(static_cast<int>(*i) + 1));
  (void)add(std::move(e.item), e.key);
  return true;
}

bool COLL_LIST::moveb(const At& at, const At& before) {
  auto i = index_of(at);
  if (!i) return false;
  Entry moved = entries()[*i];
  if (moved.key.empty()) return false;
  // All checks come before the removal, so a refusal leaves the list untouched. Positions refer to
  // the list without the moved item: of three items two remain, so 1 and 2 are accepted and 3 is
  // refused. The item's own key is refused because it would be gone by then.
  if (before.is_key ? (before.key == moved.key || getkey(std::string_view(before.key)) == 0)
                    : (before.pos < 1 || before.pos > count() - 1)) {
    return false;
  }
  (void)remove(At(static_cast<int>(*i) + 1));
  (void)add(std::move(moved.item), moved.key, before);
  return true;
}

// list and d can be set separately through set_property, so the size is tested before cutting;
// substr throws when its start lies past the end.
std::string COLL_LIST::_list() const {
  return list.size() >= d.size() ? list.substr(d.size()) : std::string();
}

std::string COLL_LIST::list_() const {
  return list.size() >= d.size() ? list.substr(0, list.size() - d.size()) : std::string();
}

std::string COLL_LIST::_list_() const {
  // In the list of an empty collection, ",", one delimiter is both first and last, so it cannot be
  // cut off twice.
  if (list.size() <= 2 * d.size()) return {};
  return list.substr(d.size(), list.size() - 2 * d.size());
}

// Goes through enumerate(), so keysort affects the order here, while kmask and kmask1 follow the
// stored positions.
std::string COLL_LIST::mask(std::string_view m, std::string_view delimiter) const {
  std::string_view del = delimiter.empty() ? std::string_view(",") : delimiter;
  std::string out;
  bool first = true;
  for (const Entry& e : enumerate()) {
    if (!first) out += del;
    first = false;
    out += replace_all(std::string(m), "#", descr_of(e.item));
  }
  return out;
}

std::string COLL_LIST::kmask(std::string_view m, std::string_view delimiter,
                             const Condition& condition) const {
  std::string out;
  bool first = true;
  for (int p = 1; p <= count(); ++p) {
    const Entry& e = entries()[static_cast<size_t>(p - 1)];
    if (condition && !condition(p, e.item)) continue;
    // A flag is needed because the condition may skip position 1, and the delimiter belongs
    // between written pieces.
    if (!first) out += delimiter;
    first = false;
    out += replace_all(std::string(m), "#", e.key);
  }
  return out;
}

rt::Result<std::string> COLL_LIST::kmask1(std::string_view m, std::string_view delimiter,
                                          rt::Resolver* resolver,
                                          const rt::Settings& settings) const {
  // Without a complete "<<...>>" pair, close is npos and the mask is filled in as plain text, with
  // no resolver needed.
  size_t open = m.find("<<");
  size_t close = open == std::string_view::npos ? open : m.find(">>", open + 2);
  std::string out;
  for (int p = 1; p <= count(); ++p) {
    const Entry& e = entries()[static_cast<size_t>(p - 1)];
    std::string item_text = text_form(e.item, settings);
    std::string piece(m);
    if (close != std::string_view::npos) {
      // whole is kept as written in the mask, so it must be replaced before "#" and "%" are filled
      // in. With key "a" and pre holding "t.", "<<pre+upper('#')>>" is evaluated as pre+upper('a')
      // and gives "t.A".
      std::string whole(m.substr(open, close + 2 - open));
      std::string text(m.substr(open + 2, close - open - 2));
      text = replace_all(replace_all(text, "#", e.key), "%", item_text);
      if (!resolver) {
        return rt::Error(rt::err::kVariableNotFound,
                         fmt::format("kmask1: '{}' needs the caller's names", whole));
      }
      auto v = rt::evaluate(text, *resolver, settings);
      if (!v) return v.error();
      piece = replace_all(piece, whole, text_form(*v, settings));
    }
    piece = replace_all(replace_all(piece, "#", e.key), "%", item_text);
    if (p > 1) out += delimiter;
    out += piece;
  }
  return out;
}

// The new list has the default delimiter and autokey, not those of this one.
std::shared_ptr<Collection> COLL_LIST::make_empty() const { return create<COLL_LIST>(); }

bool COLL_LIST::has_member(std::string_view n) const {
  return n == "list" || n == "d" || n == "autokey" || Collection::has_member(n);
}

rt::Result<rt::Value> COLL_LIST::get_property(std::string_view n) const {
  if (n == "list") return rt::Value::character(list);
  if (n == "d") return rt::Value::character(d);
  if (n == "autokey") return rt::Value::logical(autokey);
  return Collection::get_property(n);
}

// Setting list or d changes the stored text alone; the items are not built again. A value of the
// wrong type falls through to the base class, which refuses these names.
rt::Status COLL_LIST::set_property(std::string_view n, rt::Value v) {
  if (n == "list" && v.is_text()) {
    list = v.text();
    return {};
  }
  if (n == "d" && v.is_text()) {
    d = v.text();
    return {};
  }
  if (n == "autokey" && v.type() == rt::Type::Logical) {
    autokey = v.logical();
    return {};
  }
  return Collection::set_property(n, std::move(v));
}

void COLL1::next() { i = count() == 0 ? 0 : (i + 1) % count(); }

rt::Result<rt::Value> COLL1::xi(int offset) const {
  // Asking for position 1 of an empty list gives the usual missing item error and avoids a modulo
  // by zero.
  if (count() == 0) return item(At(1));
  int n = count();
  // In C++ the remainder keeps the sign of the dividend. With i 0, offset -1 and three items it is
  // -1, adding 3 gives 2, and the result is position 3.
  int p = ((i + offset) % n + n) % n;
  return item(At(p + 1));
}

std::shared_ptr<Collection> COLL1::make_empty() const { return create<COLL1>(); }

bool COLL1::has_member(std::string_view n) const { return n == "i" || COLL_LIST::has_member(n); }

// i can be read by name but not set: no set_property in the class chain accepts it.
rt::Result<rt::Value> COLL1::get_property(std::string_view n) const {
  if (n == "i") return rt::Value::numeric(i);
  return COLL_LIST::get_property(n);
}

}  // namespace lib
