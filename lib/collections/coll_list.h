// COLL_LIST: the keyed list built from delimited text, the base of every list class of the
// system (field lists, command lists, join lists, clone lists). Subclasses change only the
// step that adds one item of the construction text (doadd) and give their own make_empty.
// COLL1 adds a ring position over the items.
//
// Construction is two steps, because doadd is virtual: construct, then init(); create<T>()
// does both. `list` is the normalised construction text (delimiter at both ends); later adds
// and removes do not change it. A duplicate key met while building (autokey over a text that
// holds an item twice) is not added; init() reports the first one and still builds the rest.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lib/collections/collection.h"
#include "runtime/expr/resolver.h"
#include "runtime/value/settings.h"

namespace lib {

class COLL_LIST : public Collection {
 public:
  std::string list = ",";  // the normalised construction text
  std::string d = ",";     // its delimiter
  bool autokey = false;    // each item of the construction text is its own key

  // Init: builds the items from the text. d takes `delimiter` whenever one is passed; with
  // autokey and a value, every item text becomes a key of that value.
  rt::Status init(std::string_view text, bool autokey = false,
                  std::optional<std::string_view> delimiter = std::nullopt,
                  std::optional<rt::Value> value = std::nullopt);

  template <class T = COLL_LIST>
  static std::shared_ptr<T> create(std::string_view text = {}, bool autokey = false,
                                   std::optional<std::string_view> delimiter = std::nullopt,
                                   std::optional<rt::Value> value = std::nullopt) {
    auto c = std::make_shared<T>();
    (void)c->init(text, autokey, delimiter, std::move(value));
    return c;
  }

  // When `key` is present: removes it and appends `item` at the end, under the item's text
  // as key when rplkey, else under `key`. An absent key changes nothing.
  void repl(std::string_view key, rt::Value item, bool rplkey = false);
  // Moves the item to the last position with its key. False for an item not present.
  bool movee(const At& at);
  // Moves the item before `before` (a position counted after the item was taken out, or a
  // key). False, nothing moved, for an item not present, an item without key or a `before`
  // that names nothing.
  bool moveb(const At& at, const At& before = At(1));

  std::string _list() const;   // list without its first delimiter
  std::string list_() const;   // list without its last delimiter
  std::string _list_() const;  // list without either

  // One piece per item in enumeration order: mask with every "#" replaced by the item's text
  // (an object's descr), joined by the delimiter; an empty delimiter joins with ",".
  std::string mask(std::string_view mask, std::string_view delimiter = ",") const;
  // One piece per position whose condition holds: "#" becomes the key; joined by the
  // delimiter, which may be empty.
  using Condition = std::function<bool(int position, const rt::Value& item)>;
  std::string kmask(std::string_view mask = "#", std::string_view delimiter = ",",
                    const Condition& condition = {}) const;
  // One piece per position: "#" the key, "%" the item's text; the first "<<expr>>" of the
  // mask is evaluated per position (with "#" and "%" replaced in it) through the resolver.
  // An empty delimiter joins with nothing. A failing expression gives its error.
  rt::Result<std::string> kmask1(std::string_view mask = "#", std::string_view delimiter = ",",
                                 rt::Resolver* resolver = nullptr,
                                 const rt::Settings& settings = rt::Settings()) const;

  // Adds one item of the construction text: with autokey the text as item and key, else as
  // item without key.
  virtual rt::Status doadd(std::string_view text);
  // Adds item under key only when the key is absent.
  void addif(rt::Value item, std::string_view key);

  std::shared_ptr<Collection> make_empty() const override;
  std::string class_name() const override { return "coll_list"; }
  bool has_member(std::string_view name) const override;
  rt::Result<rt::Value> get_property(std::string_view name) const override;
  rt::Status set_property(std::string_view name, rt::Value v) override;
};

// A ring over the items: i is the position counted from 0.
class COLL1 : public COLL_LIST {
 public:
  int i = 0;

  // i becomes (i + 1) modulo count.
  void next();
  // The item at ((i + offset) modulo count) + 1, the modulo never negative.
  rt::Result<rt::Value> xi(int offset = 0) const;

  std::shared_ptr<Collection> make_empty() const override;
  std::string class_name() const override { return "coll1"; }
  bool has_member(std::string_view name) const override;
  rt::Result<rt::Value> get_property(std::string_view name) const override;
};

}  // namespace lib
