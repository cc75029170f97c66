// The override log of one document read from and written to its header's memo in a table
// open in a data session (rdmemo, tomemo, clmemo). The header is found by its document key
// in the given index; a key that matches only as a prefix of another document's key is no
// match, so one document's log never lands in another's memo. The caller's selected area
// and the table's order and record are put back, whatever happens.
//
// A header that is not found is no error: nothing is read or written (false). Writes are
// committed at once, also when the table's area buffers.
#pragma once

#include <string>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/value.h"
#include "shell/rights/override_log.h"

namespace shell {

// Where a document's log lives: the alias of the open header table, its memo field, the tag
// to seek in and the document's key.
struct DocumentMemo {
  std::string table;
  std::string field;
  std::string index;
  rt::Value key;
};

// The blocks of the header's memo into the log; true when the header was found.
rt::Result<bool> rdmemo(rt::Session& session, OverrideLog& log, const DocumentMemo& doc);
// The log into the header's memo, only when a cell was written and one was an override
// (updated and savedpass); true when the memo was written.
rt::Result<bool> tomemo(rt::Session& session, const OverrideLog& log, const DocumentMemo& doc);
// The header's memo without the log's blocks; true when the memo was written.
rt::Result<bool> clmemo(rt::Session& session, const OverrideLog& log, const DocumentMemo& doc);

}  // namespace shell
