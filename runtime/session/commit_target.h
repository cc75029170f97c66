// rt::CommitTarget: where TABLEUPDATE sends the buffered rows of a work area whose data live
// elsewhere (a remote view or adapter cursor: the rows go to the server). The area calls it
// for each changed, appended or deleted row it commits, with the row as read and as edited
// (the deletion mark is the first byte of each record).
//
// - An error from commit_row() fails that row as a local conflict would: the row stays in the
//   buffer and the error goes to the session's list for AERROR.
// - On success the area writes the row into its own table (the cursor) without comparing it
//   with the table again, so that the cursor holds what the target now holds.
// The target is shared by the area; it must not call back into the area's commit.
#pragma once

#include "runtime/base/error.h"
#include "runtime/session/row_buffer.h"

namespace rt {

class WorkArea;

class CommitTarget {
 public:
  virtual ~CommitTarget() = default;
  // `force` is TABLEUPDATE's lForce: write over other users' changes.
  virtual Status commit_row(WorkArea& area, const BufferedRow& row, bool force) = 0;
};

}  // namespace rt
