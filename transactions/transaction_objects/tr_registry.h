// trans::TrRegistry: the transaction objects of one run of the document window, one per kind,
// each kept under its object name ("o_" + the trimmed kind) from its first start to the end
// of the run (mktrobject, dotrobject).
//
// - mktrobject makes the object of a kind once, from the context the caller reads at that
//   moment, and uses it again at every later start of the kind: the context of a later call
//   does not change an object already made. An object whose Init fails is not kept, so the
//   next start tries again; with a message interface the failure is shown as the document
//   window shows it.
// - The lines grid of a transfer of the kind "tsk" reads the object of "tso".
// - release() ends the run: every object goes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "transactions/transaction_objects/tr_object.h"

namespace lib {
class Messages;
}  // namespace lib

namespace ui {
}

namespace trans {

inline constexpr std::string_view kTrInitError = "Eroare la initializarea tranzactiei";
inline constexpr std::string_view kTrInitTitle = "Tranzactia initiala: ";

class TrRegistry {
 public:
  // The object of `kind`, made with `context` when there is none yet; null when it cannot be
  // made (the failure shown through `messages` when given).
  const tr* mktrobject(std::string_view kind, const TrContext& context,
                       TrViewMaker* views = nullptr, lib::Messages* messages = nullptr);
  // The object of `kind`, null when it has not been made.
  const tr* object(std::string_view kind) const;
  // The object the lines grid of `kind` reads.
  const tr* grid_object(std::string_view kind) const;
  // chform of the object of the current kind on the window's header pages; false (and no
  // page change) when the kind has no object.
  bool dotrobject(std::string_view fetr, HeaderPages& host) const;

  size_t size() const { return objects_.size(); }
  void release() { objects_.clear(); }

 private:
  std::map<std::string, std::unique_ptr<tr>> objects_;  // by object name
};

// The kind whose object the lines grid of `kind` reads ("tsk" reads "tso").
std::string grid_kind(std::string_view kind);

}  // namespace trans
