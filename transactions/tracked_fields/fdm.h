// trans::FDM: a value set of a document's header fields, from the window's variables ("mv")
// or from the database ("tv": the header row, or the server query's result). INI names the
// fields; RDM reads them (a null taking the control's start value); DORV copies the listed
// values back into the variables; CHECK counts the fields whose variable differs from the
// set's value, the state fields `e_lst` apart.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value/value.h"

namespace trans {

class FDO;

class FDM {
 public:
  using Reader = std::function<std::optional<rt::Value>(std::string_view name)>;
  using Writer = std::function<void(std::string_view name, const rt::Value& value)>;

  FDM(std::string fetr, std::string fldo, rt::Decimal nrdo, std::string type = "mv")
      : fetr(std::move(fetr)), fldo(std::move(fldo)), nrdo(nrdo), type(std::move(type)) {}

  std::string fetr, fldo;
  rt::Decimal nrdo;
  std::string type;                         // "mv" memory, "tv" database
  std::string e_lst = "vali,listat,valii";  // the state fields

  // INI: the fields of the comma list, in order, with no values yet.
  void INI(std::string_view list);
  // RDM: each field from `source` (the variables for "mv", the stored row for "tv"); a field
  // the source has not, or holds as null, takes `start` (the control's start value).
  void RDM(const Reader& source, const Reader& start);
  // DORV: the listed fields (all when empty) written into the variables.
  void DORV(std::string_view list, const Writer& variables) const;
  // CHECK: the fields, state fields apart, whose variable differs from the set's value.
  int CHECK(const Reader& variables) const;
  // ETS: the tracked fields of group `ref` (their group leader's name) marked again by their
  // state; the count recoloured.
  static int ETS(std::vector<std::unique_ptr<FDO>>& ex, std::string_view ref);

  std::optional<rt::Value> value(std::string_view name) const;
  const std::vector<std::pair<std::string, rt::Value>>& mx() const { return mx_; }

 private:
  std::vector<std::pair<std::string, rt::Value>> mx_;
};

}  // namespace trans
