/*
 * Takes a listing request from its words to finished output: it checks the destination, the layout
 * and the PDF folder, runs any wanted exports, builds the pages once and sends those same pages to
 * a single destination. The checks come before the exports and the report run, so a request they
 * refuse costs no pass over the rows. The request carries state both ways: lisv writes `pdest`
 * into it before it calls grepo, and grepo hands the kept variables back through it. From the
 * destination check onward, failures go through refuse, which warns and returns the error.
 */
#include "output/report_output.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "output/pdf_writer.h"
#include "output/report_environment.h"
#include "output/report_layout.h"
#include "output/text_device.h"
#include "runtime/os/path_map.h"

namespace output {

namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      if (!cur.empty()) out.push_back(std::move(cur));
      // The move above leaves `cur` valid but with unspecified content, so it is cleared before
      // the next word.
      cur.clear();
    } else {
      cur += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

rt::Result<OutputResult> refuse(ReportRequest& r, rt::Error e) {
  // With no message object the warning is dropped, but the caller still gets the error.
  if (r.messages != nullptr) r.messages->warn(e.message);
  return e;
}

// A port's file is replaced by the first copy of a print and added to by the later ones.
rt::Status write_port(const std::filesystem::path& target, const Pages& pages, bool eject,
                      rt::CodePage page, bool append) {
  const std::string bytes =
      rt::cp::from_utf8(render_text(pages, eject, report_engine().text_width()), page);
  std::ofstream out(target, std::ios::binary | (append ? std::ios::app : std::ios::out));
  out << bytes;
  // Closing before the test flushes the buffer, so a write that fails only at the end, as on a
  // full disk, is reported too.
  out.close();
  if (!out)
    return rt::Error(rt::err::kFileAccessDenied,
                     fmt::format("Nu se poate scrie la imprimanta {}", target.string()));
  return {};
}

}  // namespace

rt::Result<Destination> parse_pdest(std::string_view pdest) {
  Destination d;
  const std::vector<std::string> w = words(pdest);
  // `to` means nothing alone: it is read with the word after it, and the extra `++i` steps over
  // that word. "noej to print" sets noej and to_print, while a final "to" or "to screen" ends in
  // the error.
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i] == "prev") {
      d.preview = true;
    } else if (w[i] == "noej") {
      d.noej = true;
    } else if (w[i] == "noco") {
      d.noco = true;
    } else if (w[i] == "to" && i + 1 < w.size() && w[i + 1] == "file") {
      d.to_file = true;
      ++i;
    } else if (w[i] == "to" && i + 1 < w.size() && (w[i + 1] == "prin" || w[i + 1] == "print")) {
      d.to_print = true;
      ++i;
    } else {
      return rt::Error(rt::err::kFunctionArgument,
                       std::string(text::kUnknownDestination) + trim(pdest));
    }
  }
  // Flags are counted, not words: "prev prev" gives 1 and passes, "noej" gives 0 and "prev to
  // file" gives 2, and both of these are refused.
  if (int(d.preview) + int(d.to_file) + int(d.to_print) != 1)
    return rt::Error(rt::err::kFunctionArgument,
                     std::string(text::kUnknownDestination) + trim(pdest));
  return d;
}

std::string supplier_join(bool server, int64_t supplier_code) {
  // The text begins with a blank so that it can be appended straight to the exporter's source.
  return fmt::format(" LEFT JOIN fukod ON fukod.artnr = {}.artnr AND fukod.codi = {}",
                     server ? "trann" : "tran", supplier_code);
}

rt::Result<OutputResult> grepo(ReportRequest& r, std::string_view port, std::string_view printer,
                               std::string_view /*report_class*/) {
  if (r.session == nullptr) return rt::Error(rt::err::kNoTableInUse, "grepo: fara sesiune");
  auto dest = parse_pdest(r.pdest);
  if (!dest) return refuse(r, dest.error());
  const std::string repof = trim(r.repof);
  // `rpath` is joined as plain text, so it must bring its own final separator: "repo/" and " lst "
  // give "repo/lst.rlx".
  const std::filesystem::path file = r.rpath + repof + ".rlx";
  auto layout = ReportLayout::load(file);
  if (!layout) return refuse(r, layout.error());
  const rt::CodePage page = r.session->settings().code_page;

  // Text-file output turns the PDF off, so a missing PDF folder does not stop it.
  const bool want_pdf = shell::ftopdf(r.window) && !dest->to_file;
  if (want_pdf && trim(r.pdf_path).empty())
    return refuse(r, rt::Error(rt::err::kInvalidPath, text::kNoPdfPath));
  // The settings keep the folder as the user typed it, a Windows path as often as not.
  const std::string pdf_folder = want_pdf ? rt::os::map_path(trim(r.pdf_path)) : std::string();
  // The error_code form keeps a failed lookup from throwing; it counts as no folder.
  if (std::error_code ec; want_pdf && !std::filesystem::is_directory(pdf_folder, ec))
    return refuse(
        r, rt::Error(rt::err::kInvalidPath, std::string(text::kNoPdfFolder) + trim(r.pdf_path)));
  shell::PrSettings* ps = r.window != nullptr ? r.window->ps : nullptr;
  if (ps != nullptr) {
    const std::pair<bool, shell::LtoDbf*> exporters[] = {{shell::ftodbf(r.window), &ps->ltodbf()},
                                                         {shell::ftoxls(r.window), &ps->ltoxls()}};
    for (const auto& [wanted, e] : exporters) {
      if (!wanted) continue;
      const std::string from = e->from;
      // A source that starts with "trann" is joined on `trann`, any other on `tran`.
      if (r.supplier_code) e->from += supplier_join(from.rfind("trann", 0) == 0, *r.supplier_code);
      // The exporter takes the layout's export fields, in the firm's code page.
      e->report_fields = [&]() -> rt::Result<std::vector<shell::LtoDbf::Field>> {
        std::vector<shell::LtoDbf::Field> fields;
        for (const ExportField& f : layout->export_fields())
          fields.push_back({rt::cp::from_utf8(f.name, page), rt::cp::from_utf8(f.expr, page)});
        return fields;
      };
      auto done = e->run(*r.session);
      // Put back before the result is looked at, so a failed export also leaves the settings as
      // they were. `report_fields` is cleared because its lambda refers to `layout` and `page`,
      // which live only during this call.
      e->from = from;
      e->report_fields = nullptr;
      if (!done) return refuse(r, done.error());
    }
  }

  auto run = run_report(*r.session, *layout, r.range, r.functions);
  if (!run) return refuse(r, run.error());
  // The kept values go back before any output, so the caller has them even when the output below
  // fails.
  if (r.hand_back)
    for (const auto& [name, value] : run->kept) r.hand_back(name, value);

  OutputResult out;
  out.pages = static_cast<int>(run->pages.pages.size());
  // `noco` wins over `copies`, and a zero or negative `copies` counts as one.
  const int copies = dest->noco ? 1 : std::max(1, r.copies);
  if (dest->to_file) {
    out.file = r.session_folder / (repof + ".txt");
    if (auto s =
            write_text_file(out.file, run->pages, !dest->noej, page, report_engine().text_width());
        !s)
      return refuse(r, s.error());
    if (r.device != nullptr) r.device->show_text_file(out.file);
    out.printed = true;
    return out;
  }
  if (want_pdf) {
    const std::string doc = ps != nullptr && !ps->pdfdoc().empty() ? ps->pdfdoc() : repof;
    out.file = std::filesystem::path(pdf_folder) / (doc + ".pdf");
    PdfOptions o;
    o.title = repof;
    o.before_save = r.pdf_security;
    // A refusal here is no error: the result has `file` and `pages` but `printed` stays false,
    // which lisv turns into Failed without filling `why`.
    if (r.may_write && !r.may_write(out.file)) return out;
    if (auto s = write_pdf(out.file, run->pages, o); !s) return refuse(r, s.error());
    out.printed = true;
    if (r.written) r.written(out.file);
    return out;
  }
  if (dest->preview) {
    if (r.device == nullptr)
      return refuse(r,
                    rt::Error(rt::err::kFunctionArgument, "Previzualizarea nu este disponibila"));
    if (auto s = r.device->preview(run->pages, repof); !s) return refuse(r, s.error());
    out.printed = true;
    return out;
  }
  // To a printer.
  if (!r.msg.empty() && r.messages != nullptr) r.messages->ww(1, r.msg);
  // The port is looked up in upper case, so the keys of `port_map` must be upper case: "lpt1"
  // finds "LPT1".
  const std::string p = upper(trim(port));
  if (p == "WIN") {
    // Graphical pages print as drawn; character-mode pages as their text, in a fixed font.
    if (r.device == nullptr)
      return refuse(r, rt::Error(rt::err::kFunctionArgument, "Imprimanta nu este disponibila"));
    if (auto s = r.device->print(run->pages, std::string(printer), copies); !s)
      return refuse(r, s.error());
  } else {
    auto target = r.port_map.find(p);
    if (target == r.port_map.end())
      return refuse(r, rt::Error(rt::err::kInvalidPath, std::string(text::kUnknownPort) + p));
    for (int i = 0; i < copies; ++i)
      if (auto s =
              write_port(target->second, run->pages, !dest->noej, page, r.port_append || i > 0);
          !s)
        return refuse(r, s.error());
    out.file = target->second;
  }
  if (!r.msg.empty() && r.messages != nullptr) r.messages->ww(0);
  out.printed = true;
  return out;
}

LisvAnswer lisv(ReportRequest& r, int button, std::string_view port, std::string_view printer,
                std::string_view report_class, std::optional<rt::Error>* why) {
  if (button == 2) return LisvAnswer::Closed;
  switch (r.lla) {
    case 2:
      r.pdest = "noej to print";
      break;
    case 3:
      r.pdest = "to file";
      break;
    // Any other `lla` previews. The chosen words replace the caller's `pdest` and stay in the
    // request after the call.
    default:
      r.pdest = "prev";
      break;
  }
  auto done = grepo(r, port, printer, report_class);
  if (!done && why != nullptr) *why = done.error();
  return done && done->printed ? LisvAnswer::Printed : LisvAnswer::Failed;
}

}  // namespace output
