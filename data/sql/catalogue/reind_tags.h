// reind: rebuilds the index tags of the current work area from the structure catalogue, so
// that a view cursor has the tags of the local table of the same name. The alias names the
// catalogue entry (the aliases of the same table map to it: FMDC to FISMAT, DCLI to CLI ...,
// see Vztru::reind_key); every tag of that entry is built in catalogue order with its name,
// expression, FOR condition and descending/unique marks. The work area's order is put back.
//
// With talk, a progress window shows the caption "REINDEXARE (<tags>) [<key>]" and one step
// per tag "        »» (<n>) [<tag in lower case>]", and is completed at the end.
#pragma once

#include <string_view>

#include "runtime/base/error.h"

namespace rt {
class Session;
}

namespace sql {

class Vztru;

// The progress window of a rebuild with talk (a window class implements it).
class ReindTalk {
 public:
  virtual ~ReindTalk() = default;
  virtual void begin(std::string_view caption, int steps) = 0;
  virtual void step(std::string_view text) = 0;
  virtual void complete() = 0;
};

// Errors: no work area selected (err::kNoTableInUse), no catalogue entry for the alias
// (err::kAliasNotFound naming it), a tag that cannot be built (the index error, naming the
// tag). Tags built before a failing one stay.
rt::Status reind(const Vztru& catalogue, rt::Session& session, std::string_view alias,
                 ReindTalk* talk = nullptr);

}  // namespace sql
