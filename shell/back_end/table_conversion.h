// to2x: a data table turned into the run time's older table level, the original kept beside
// it under its name followed by "_" (tran.dbf, .cdx, .fpt become tran_.dbf, .cdx, .fpt; the
// new tran.dbf, with its .fpt when it has memos, holds the same rows at the older level and
// has no index). to2x_all does so for the tables the conversion is meant for, in order.
//
// Promises: nothing is lost. A missing table is the run time's error before any file is
// touched; a backup left by an earlier conversion (all three of its files, so that no stale
// index or memo file stays beside the new backup) is removed only once the new copy is
// written. When a step fails (a field type the older level cannot hold, a file that cannot
// be renamed or written) every file is put back as it was and the error names the file.
// The tables must not be open; to2x_all closes the session's tables before and after.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace shell {

// Converts folder/name.dbf; the number of rows copied.
rt::Result<uint32_t> to2x(rt::Session& session, const std::string& folder, std::string_view name);

// ftran, tran, ctran, ctrana, tr and vizite of the data folder, stopping at the first error
// (the tables converted before it stay converted).
rt::Status to2x_all(rt::Session& session, const std::string& folder);

}  // namespace shell
