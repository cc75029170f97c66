/*
 * Sends a document to the invoice driver or to a print dialog and answers whether something was
 * printed. The route is worked out from kind, form and variant alone. On the driver's path the
 * options are loaded before the call and saved after it; the dialog path never touches them.
 * print() is the outer layer, which turns an error into a message and a plain false.
 */
#include "printing/dialogs/print_hub.h"

#include <vector>

#include "runtime/value/ascii.h"
#include "shell/settings/option_memory.h"

namespace printing {
namespace {

// Strips spaces only, not tabs, and gives an empty string for all blanks. For " va " the first
// letter is at 1 and the last at 2, so two characters are kept.
std::string trimmed(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// Ignores the case of names and passes over arrays. The pointer leads into vars and holds only
// while that vector is unchanged.
const rt::mem::Variable* find(const std::vector<rt::mem::Variable>& vars, std::string_view name) {
  for (const auto& v : vars) {
    if (rt::ascii_iequal(v.name, name) && !v.is_array()) return &v;
  }
  return nullptr;
}

}  // namespace

// The first matching rule wins, so the order counts: kind "to" with form "AV" gets the delivery
// note, because the form is tested before the hand-over kinds.
std::optional<Route> listd_route(std::string_view kind_in, std::string_view form_in,
                                 std::string_view variant_in) {
  // Exact: a kind in capitals is a removed document, which has no print.
  const std::string kind = trimmed(kind_in);
  const std::string form = trimmed(form_in);
  const std::string upper_form = rt::ascii_upper(form);
  const std::string variant = rt::ascii_lower(trimmed(variant_in));
  const bool sale = kind == "va" || kind == "vr";
  // Tests the form as typed, not upper_form: a sale of form "Fa" misses the driver and falls to
  // the delivery note at the end of the sale rules.
  if (sale && (form == "FA" || form == "fa") && !starts_with(variant, "av") &&
      !starts_with(variant, "ig")) {
    // The dialog is only a filler here, but Route's comparison includes it.
    return Route{PrintRoute::InvoiceDriver, PrintDialog::DeliveryNote};
  }
  auto dialog = [](PrintDialog d) { return Route{PrintRoute::Dialog, d}; };
  if (upper_form == "AV") return dialog(PrintDialog::DeliveryNote);
  if (sale) {
    if (upper_form == "BO" || upper_form == "CR") return dialog(PrintDialog::CashReceipt);
    if (upper_form == "CH") return dialog(PrintDialog::ReceiptForm);
    return dialog(PrintDialog::DeliveryNote);
  }
  if (kind == "re" || kind == "rp" || kind == "rx") return dialog(PrintDialog::Receipt);
  if (kind == "cf" || kind == "fc") return dialog(PrintDialog::SupplierOrder);
  if (kind == "to" || kind == "ti" || kind == "ts" || kind == "co")
    return dialog(PrintDialog::HandOver);
  return std::nullopt;
}

// A variable that is absent or of another type leaves its default standing, so one bad entry does
// not spoil the other.
rt::Result<ListdOptions> read_listd_options(const std::string& ppath, bool windowed) {
  ListdOptions o;
  std::vector<rt::mem::Variable> vars;
  if (auto st = shell::rwmem(vars, "listd", 0, ppath, windowed); !st) return st.error();
  if (const auto* v = find(vars, "listd_chexp"); v && v->value().is_text())
    o.listd_chexp = v->value().text();
  if (const auto* v = find(vars, "listd_facuav"); v && v->value().type() == rt::Type::Logical)
    o.listd_facuav = v->value().logical();
  return o;
}

rt::Status save_listd_options(const ListdOptions& o, const std::string& ppath, bool windowed) {
  std::vector<rt::mem::Variable> vars = {{"listd_chexp", rt::Value::character(o.listd_chexp)},
                                         {"listd_facuav", rt::Value::logical(o.listd_facuav)}};
  return shell::rwmem(vars, "listd", 1, ppath, windowed);
}

Listd::Listd(lib::Messages& messages, InvoiceDriver& driver, PrintDialogs& dialogs,
             Settings settings)
    : messages_(messages), driver_(driver), dialogs_(dialogs), settings_(std::move(settings)) {}

rt::Result<bool> Listd::listd(trans::State& state) {
  const trans::Document& d = state.doc;
  const auto route = listd_route(d.fetr, d.fldo, settings_.variant);
  if (!route) return rt::Error(rt::err::kFunctionArgument, std::string(kNoPrintForDocument));
  if (route->to == PrintRoute::Dialog) return dialogs_.open(route->dialog, state);

  auto read = read_listd_options(settings_.ppath, settings_.windowed);
  // A damaged options file is said and replaced by the defaults: it must not stop printing.
  if (!read) messages_.ww(-1, read.error().message);
  ListdOptions options = read ? *read : ListdOptions{};
  // Settled before the driver runs, because the driver receives the state and may change the
  // document. The same answer then governs both using and storing the choice.
  const bool remembers = trimmed(d.fetr) == "va" && trimmed(d.fldo) == "FA";
  InvoicePrintValues values;
  values.fldoe = d.fldo;
  values.nrdoe = d.nrdo;
  values.facuav = remembers && options.listd_facuav;
  values.listd_chexp = options.listd_chexp;
  auto printed = driver_.lisfv(state, values);
  // Only facuav is taken back; a listd_chexp changed by the driver is not saved.
  if (remembers) options.listd_facuav = values.facuav;
  // The options are kept even when the driver failed: the user's choice stays. A file that
  // cannot be written is said; what was printed stays printed.
  if (auto st = save_listd_options(options, settings_.ppath, settings_.windowed); !st)
    messages_.ww(-1, st.error().message);
  return printed;
}

// False has two meanings: a failure, which has been shown, or a print that simply did not happen,
// which is silent.
bool Listd::print(trans::State& state) {
  auto done = listd(state);
  if (!done) {
    messages_.ww(-1, done.error().message);
    return false;
  }
  return *done;
}

}  // namespace printing
