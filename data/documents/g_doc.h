// data::G_DOC: the identity of one document (kind `fetr`, form `fldo`, number `nrdo`), its
// document key `key` (data/documents/keys.h: kind 2 + form 2 + number in 7 positions, the value the
// headers' tag ffn holds) and the caller's `tag`. The windows that work on a list
// of documents (the offer comparison, the document verification) derive from it.
//
// Promises: a kind or form wider than two characters, or a number that needs more than seven
// positions, is refused with an error naming the component; no holder is made with a key
// that would find another document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace data {

class G_DOC {
 public:
  static rt::Result<G_DOC> make(std::string_view fetr, std::string_view fldo, int32_t nrdo,
                                std::string_view tag = {});

  std::string fetr;
  std::string fldo;
  int32_t nrdo = 0;
  std::string tag;
  std::string key;  // the document key of fetr, fldo and nrdo

 protected:
  G_DOC() = default;
};

}  // namespace data
