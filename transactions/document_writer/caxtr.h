// trans::CAXTR: the line cursor `trann` of the document in entry on the SQL back end, a cursor
// adapter (sql::CAX) on the line view of the kind (vname), whose ?parameters (the document's
// kind, form and number) read the state; reind (the form's frmgt_reindtran) rebuilds the
// cursor's tags from the structure catalogue. retarget() binds another kind's view and fills
// again. open_document_on_server() reads the header of the state's document from the server
// (bound values) into the state's header variables and its lines from the cursor.
//
// A view that is not in the container, or a fill that fails, is an error value naming the view
// (the adapter has shown its message). The object must not outlive its session, server object,
// container or catalogue.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/sql/catalogue/vztru.h"
#include "data/sql/cursor_adapters/cax.h"
#include "runtime/base/error.h"
#include "transactions/document/document_state.h"

namespace trans {

class CAXTR {
 public:
  CAXTR(sql::AdapterServices services, const rt::dbc::Catalogue& container, State& state,
        std::string vname, bool reind, const sql::Vztru* vztru = nullptr,
        std::string connection = "cn1");
  CAXTR(const CAXTR&) = delete;
  CAXTR& operator=(const CAXTR&) = delete;

  static constexpr const char* kAlias = "trann";

  // Whether the last fill succeeded, and what the adapter reported when not.
  rt::Status status() const;
  // Binds the view `vname` and fills the cursor again (the document's key may have changed).
  rt::Status retarget(std::string vname);
  rt::Status refill();
  // The rows of the cursor as lines.
  rt::Result<std::vector<Line>> lines();

  sql::CAX& adapter() { return *cax_; }

 private:
  rt::Session& session_;
  State& state_;
  std::unique_ptr<sql::CAX> cax_;
};

rt::Result<std::vector<Line>> open_document_on_server(sql::SQS& sqs, State& state, CAXTR& lines);

}  // namespace trans
