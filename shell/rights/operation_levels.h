// The procedure `policy(host, prog, opt)`: a plain level check by operation name for the
// modules run from the companion query program. The levels table is `policyL` of the
// companion program's root folder when it holds one, else the firm folder's `policy`.
//
// An operation missing from the table is added with an empty level, which no user passes; only
// a root user is then shown the editable list to set its level at once: an unknown operation
// never opens the levels of every operation to whoever happens to be logged in.
#pragma once

#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace shell {

struct OperationCall {
  std::string host;         // the asking module, or empty
  std::string prog;         // the operation, or empty
  std::string opt;          // "/quiet" suppresses the message
  std::string caller;       // the calling procedure's name (used when host or prog is empty)
  std::string caller_host;  // the module of its caller
  int ulevel = 0;
};

// The editable list of the levels table (font "DejaVu Sans Mono", 9), shown to a root user
// after a new operation was added; the area is on the new row.
class LevelEditor {
 public:
  virtual ~LevelEditor() = default;
  virtual void edit_levels(rt::WorkArea& policy) = 0;
};

// The levels table the procedure uses.
std::string operation_levels_path(const std::string& firm_folder,
                                  const std::string& companion_root);

// policy(): may the current user run the operation. The table is closed and the caller's area
// selected again afterwards.
bool policy_check(rt::Session& session, lib::Messages& messages, const OperationCall& call,
                  const std::string& firm_folder, const std::string& companion_root = {},
                  LevelEditor* editor = nullptr);

}  // namespace shell
