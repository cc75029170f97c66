#include "flows/fccompar/supplier_windows.h"

#include "data/table_opening/run_tables.h"
#include "flows/fccompar/fcverif.h"

namespace flows::fccompar {

void SupplierWindows::compara(Dflow& key, const Link& entered) {
  // The status line's messages of a save let the window take clicks: a second "Compara"
  // meanwhile is not a second comparison inside the first.
  if (window_ == nullptr || comparing_) return;
  comparing_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{comparing_};
  std::vector<ChainDoc> docs;
  const std::string k = key.key;
  if (!k.empty()) {
    auto filled = key.fill1(k);
    if (!filled) {
      messages_.warn(filled.error().message);
      return;
    }
    if (*filled) {
      docs = key.a;
    } else if (auto alone = parse_key(k)) {
      // An offer outside any chain is the key of its own: it is compared alone.
      key.key = k;
      docs.push_back({alone->ft, alone->fd, alone->nd, {}});
    }
  }
  if (docs.empty()) {
    messages_.ww(0.5, kNoDocuments);
    return;
  }
  // The prices in lei need the currencies' rates.
  data::RunTables tables(session_);
  if (!session_.used("valuta") && !dpath_.empty() && server_ == nullptr)
    (void)tables.open(dpath_ + "valuta.dbf", "valuta");
  Comparison comparison(session_, messages_, status_, dpath_);
  if (server_ != nullptr) comparison.set_store(server_comparison_store(*server_));
  const Link key_doc = parse_key(key.key).value_or(Link{});
  if (rt::Status st = comparison.load(docs, entered, key_doc); !st) {
    messages_.warn(st.error().message);
    return;
  }
  if (window_->show(comparison)) {
    if (rt::Status st = comparison.save(); !st) messages_.warn(st.error().message);
  } else {
    messages_.ww(0.5, kCancelled);
  }
  if (rt::Status st = comparison.store_marks(); !st) messages_.warn(st.error().message);
}

void SupplierWindows::verifica(Dflow& key) {
  // The levels of page 2 do not depend on the document being entered.
  std::unique_ptr<ComparisonStore> store;
  if (server_ != nullptr) store = server_comparison_store(*server_);
  if (rt::Status st = fcverif(key, session_, messages_, {}, store.get()); !st)
    messages_.warn(st.error().message);
}

}  // namespace flows::fccompar
