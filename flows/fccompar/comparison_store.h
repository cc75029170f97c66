// flows::fccompar::ComparisonStore: where the offer comparison reads and writes the chain's
// headers and lines: the firm's local tables (local_comparison_store) or the firm's tables on
// the SQL back end (server_comparison_store).
//
// Promises of both:
// - lines() gives the live lines of a document in line order; header() its header, nullopt when
//   it has none.
// - update_lines() changes only the lines of the articles given, each with its article's
//   values, and answers how many lines it changed.
// - insert_document() writes a new document whole or not at all: its header, then its lines,
//   `after_record` after each record ("header", "line") and `before_keep` last; an error of any
//   of them takes back every record written.
// - remove_lines() removes a document's lines of the articles given (locally the kind in
//   capitals and the deletion mark; on the server a DELETE, whose trigger drops the header with
//   the last line); remove_header() removes the header of a document left without a live line.
// - Locally the table's order and place are put back; on the server every value travels bound
//   and kinds and forms compare exactly (binary).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flows/dflow.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace trans {
struct ServerLink;
}

namespace flows::fccompar {

// A record's field by name (any case): its trimmed text, its number (0 for null or none), its
// whole number.
std::string record_text(const rt::NameValues& rec, std::string_view name);
rt::Decimal record_number(const rt::NameValues& rec, std::string_view name);
int64_t record_int(const rt::NameValues& rec, std::string_view name);
const rt::Value* record_field(const rt::NameValues& rec, std::string_view name);

struct ComparisonTables {
  std::string headers = "fisdoc";
  std::string lines = "tran";  // the kind's lines (ftran) under the line alias
  std::string tag = "ffn";     // the document key (and line number) of both
  std::string suppliers = "fur";
  std::string articles = "fma";
  std::string currencies = "valuta";
  std::string kinds = "fetr";  // the kind table of the numbering
};

using RecordStep = std::function<rt::Status(std::string_view step)>;

class ComparisonStore {
 public:
  virtual ~ComparisonStore() = default;
  // The lines carry their own currency (`valuta`); else it is the offer header's `dvta`.
  virtual bool line_currency() = 0;
  virtual rt::Result<std::optional<rt::NameValues>> header(const Link& doc) = 0;
  virtual rt::Result<std::vector<rt::NameValues>> lines(const Link& doc) = 0;
  virtual rt::Result<int> update_lines(const Link& doc,
                                       const std::map<int64_t, rt::NameValues>& values) = 0;
  virtual rt::Status update_header(const Link& doc, const rt::NameValues& values) = 0;
  virtual rt::Status insert_document(const rt::NameValues& header,
                                     const std::vector<rt::NameValues>& lines,
                                     const RecordStep& after_record,
                                     const std::function<rt::Status()>& before_keep) = 0;
  // New lines of an existing document; the number written.
  virtual rt::Result<int> insert_lines(const std::vector<rt::NameValues>& lines) = 0;
  virtual rt::Result<int> remove_lines(const Link& doc, const std::vector<int64_t>& articles) = 0;
  virtual rt::Status remove_header(const Link& doc) = 0;
  // The server link the numbering of a new order counts on (null: local tables).
  virtual trans::ServerLink* server() { return nullptr; }
};

std::unique_ptr<ComparisonStore> local_comparison_store(rt::Session& session,
                                                        const ComparisonTables& tables);
// `lines` is the server's table of the kind's lines (ftran for the supplier offers and orders).
std::unique_ptr<ComparisonStore> server_comparison_store(trans::ServerLink& link,
                                                         std::string lines = "ftran");

}  // namespace flows::fccompar
