#include "flows/fccompar/supplier_windows.h"

#include "flows/fccompar/fcverif.h"

namespace flows::fccompar {

// The comparison window is not built yet: the button does nothing.
void SupplierWindows::compara(Dflow&) {}

void SupplierWindows::verifica(Dflow& key) {
  // The levels of page 2 do not depend on the document being entered.
  if (rt::Status st = fcverif(key, session_, messages_); !st) messages_.warn(st.error().message);
}

}  // namespace flows::fccompar
