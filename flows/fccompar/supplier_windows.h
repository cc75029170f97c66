// flows::fccompar::SupplierWindows: what page 2 of the flow frame opens with its key object:
// "Verifica" runs the check of the chain's documents (fcverif) over the lines the engine keeps
// open as tran (on a firm on the server, the server's lines); "Compara" the comparison of the
// chain's offers (Comparison) in its window. An error of either (a lines table that is not open, a
// missing tag, a chain that cannot be compared) is said with a warning and changes nothing.
//
// The comparison: the chain refreshed from its key (an offer outside any chain is compared
// alone and is its chain's key); "Ok" saves (Comparison::save), "Renunta" says "Nu s-au
// inregistrat date" for half a second; whatever the answer the marks go back into the key
// document's note. On a firm on the server (a server link given) the chain's headers and lines
// are read and written there.
#pragma once

#include <string>

#include "data/network/network_status.h"
#include "flows/fccompar/comparison.h"
#include "flows/flow_frame.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace flows::fccompar {

// The comparison window: shown modally over a loaded comparison; true when confirmed ("Ok").
class ComparisonWindow {
 public:
  virtual ~ComparisonWindow() = default;
  virtual bool show(Comparison& comparison) = 0;
};

class SupplierWindows : public SupplierFlowWindows {
 public:
  SupplierWindows(rt::Session& session, lib::Messages& messages, ComparisonWindow* window = nullptr,
                  data::NetworkStatus* status = nullptr, std::string dpath = {},
                  trans::ServerLink* server = nullptr)
      : session_(session),
        messages_(messages),
        window_(window),
        status_(status),
        dpath_(std::move(dpath)),
        server_(server) {}

  void compara(Dflow& key, const Link& entered) override;
  void verifica(Dflow& key) override;

  static constexpr std::string_view kCancelled = "Nu s-au inregistrat date";

 private:
  rt::Session& session_;
  lib::Messages& messages_;
  ComparisonWindow* window_;
  data::NetworkStatus* status_;
  std::string dpath_;
  trans::ServerLink* server_;
  bool comparing_ = false;
};

}  // namespace flows::fccompar
