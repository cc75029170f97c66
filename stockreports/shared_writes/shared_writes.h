// stock::open_for_shared_write: a firm table that other stations may have open, opened shared
// with its indexes attached, for the reports that change a field of a few of its records in
// place (the period close on the headers and the firm header, the offer's text).
//
// Every record written through the table then takes the way every other writer of the firm
// takes: its record lock, the exclusive lock of the index files over the record's write, the
// write's intent and the files' change counters raised, so another station reading the tags
// sees a whole change, moved keys in their place, and knows that a record it read has changed.
// A table whose structural index is named but missing is opened without it; its writes are
// still counted in that file when it is there by then (the indexes' rule for such an open).
#pragma once

#include <string>

#include "runtime/base/error.h"
#include "runtime/cdx/indexed_table.h"
#include "runtime/value/settings.h"

namespace stock {

rt::Result<rt::cdx::IndexedTable> open_for_shared_write(const std::string& path,
                                                        const rt::Settings& settings = {});

}  // namespace stock
