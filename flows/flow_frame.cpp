/*
 * Holds the control lists of the six frame pages and the rules that decide, from a document's kind
 * and level and the settings, which page shows, which controls are enabled and what a pick does.
 * The free functions change no state of their own and hand back maps, filters or outcomes for the
 * caller to apply. FlowFrame keeps one Dflow key per page; kbrex sets activepage, asks
 * pick_decision, then drives the key, the host and the page's handler. document_level and nota
 * read the key of activepage, so the page has to be set before them.
 */
#include "flows/flow_frame.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"

namespace flows {
namespace {

using K = FlowControlKind;

// The last digit of a name ties a control to a level (see control_level). Lookups by name are
// exact, so the mixed capitals of lbl1 and Lbl2 matter.
constexpr FlowControl kPage1[] = {
    {"Shp11", K::Frame, "", "", ""},
    {"Shp12", K::Frame, "", "", ""},
    {"Shp13", K::Frame, "", "", ""},
    {"Shp14", K::Frame, "", "", ""},
    {"lbl1", K::Label, "OFERTA", "", ""},
    {"Lbl2", K::Label, "COMANDA", "", ""},
    {"Lbl3", K::Label, "L.PREGATIRE", "", ""},
    {"nr1", K::LookupBox, "nr1", "frmgkdfnr1", ""},
    {"nr2", K::LookupBox, "nr2", "frmgkdfnr2", ""},
    {"nr3", K::LookupBox, "nr3", "frmgkdfnr3", ""},
    {"dt1", K::ReadOnly, "dt1", "", ""},
    {"dt2", K::ReadOnly, "dt2", "", ""},
    {"dt3", K::ReadOnly, "dt3", "", ""},
    {"dt4", K::ReadOnly, "dt4", "", ""},
    {"nr4", K::Display, "nr4", "", ""},
    {"Tblb4", K::LabelBox, "lb4", "", ""},
    {"cmd1", K::PictureButton, "", "", "pagina urmatoare"},
};

constexpr FlowControl kPage2[] = {
    {"Shp11", K::Frame, "", "", ""},
    {"Shp12", K::Frame, "", "", ""},
    {"lbl1", K::Label, "OFERTA", "", ""},
    {"Lbl2", K::Label, "COMANDA", "", ""},
    {"nr1", K::LookupBox, "nr1", "frmgkdf2nr1", ""},
    {"nr2", K::LookupBox, "nr2", "frmgkdf2nr2", ""},
    {"dt1", K::ReadOnly, "dt1", "", ""},
    {"dt2", K::ReadOnly, "dt2", "", ""},
    {"CmdNou", K::Button, "Duplicare", "", ""},
    {"CmdComp", K::Button, "Compara", "", ""},
    {"CmdVerif", K::Button, "Verifica", "", ""},
};

constexpr FlowControl kPage3[] = {
    {"Shp11", K::Frame, "", "", ""},
    {"Shp12", K::Frame, "", "", ""},
    {"lbl1", K::Label, "REC.PRI", "", ""},
    {"Lbl2", K::Label, "RECEPTIE", "", ""},
    {"nr1", K::LookupBox, "nr1", "frmgkdf3nr1", ""},
    {"nr2", K::LookupBox, "nr2", "frmgkdf3nr2", ""},
    {"dt1", K::ReadOnly, "dt1", "", ""},
    {"dt2", K::ReadOnly, "dt2", "", ""},
};

constexpr FlowControl kPage4[] = {
    {"Shp11", K::Frame, "", "", "dublu click : activare"},
    {"Shp14", K::Frame, "", "", ""},
    {"lbl1", K::Label, "CIORNE", "", "dublu click: stergere ciorne (admin)"},
    {"nr1", K::LookupBox, "nr1", "frmgkdf4nr1", ""},
    {"dt1", K::ReadOnly, "dt1", "", ""},
    {"dt4", K::ReadOnly, "dt4", "", ""},
    {"nr4", K::Display, "nr4", "", ""},
    {"Tbft", K::ReadOnly, "kft", "", ""},
    {"Tblb4", K::LabelBox, "lb4", "", ""},
    {"cmd1", K::PictureButton, "", "", "pagina precedenta"},
    {"Cmd2", K::PictureButton, "", "", "pagina urmatoare"},
};

constexpr FlowControl kPage5[] = {
    {"Shp12", K::Frame, "", "", "dublu click : activare"},
    {"Shp14", K::Frame, "", "", ""},
    {"Lbl2", K::Label, "MSCAN", "", ""},
    {"TbMs", K::ReadOnly, "scantype", "", ""},
    {"nr1", K::LookupBox, "nr1", "frmgkdf5nr1",
     "cick dreapta=cautare | dublu-click: sterge continut => cauta tot"},
    {"us1", K::ReadOnly, "us1", "", ""},
    {"tm1", K::ReadOnly, "tm1", "", ""},
    {"dt1", K::ReadOnly, "dt1", "", ""},
    {"dt4", K::ReadOnly, "dt4", "", ""},
    {"nr4", K::Display, "nr4", "", ""},
    {"Tblb4", K::LabelBox, "lb4", "", ""},
    {"cmd1", K::PictureButton, "", "", "pagina precedenta"},
    {"CmdManual", K::Button, "\\<Manual", "", ""},
    {"CmdShow", K::Button, "\\<Afiseaza", "", ""},
};

constexpr FlowControl kPage6[] = {
    {"Shp11", K::Frame, "", "", ""},
    {"Shp12", K::Frame, "", "", ""},
    {"Shp13", K::Frame, "", "", ""},
    {"Shp14", K::Frame, "", "", ""},
    {"lbl1", K::Label, "OFERTA", "", ""},
    {"Lbl2", K::Label, "COMANDA", "", ""},
    {"Lbl3", K::Label, "REC.EXTERNA", "", ""},
    {"nr1", K::LookupBox, "nr1", "frmgkdf6nr1", ""},
    {"nr2", K::LookupBox, "nr2", "frmgkdf6nr2", ""},
    {"nr3", K::LookupBox, "nr3", "frmgkdf6nr3", ""},
    {"dt1", K::ReadOnly, "dt1", "", ""},
    {"dt2", K::ReadOnly, "dt2", "", ""},
    {"dt3", K::ReadOnly, "dt3", "", ""},
    {"dt4", K::ReadOnly, "dt4", "", ""},
    {"nr4", K::Display, "nr4", "", ""},
    {"Tblb4", K::LabelBox, "lb4", "", ""},
    {"cmd1", K::PictureButton, "", "", "pagina urmatoare"},
};

std::string norm(std::string_view s) { return lib::trimmed(s); }

bool sale(std::string_view k) { return k == "va" || k == "vr"; }

}  // namespace

// The spans point at the constant tables above and stay valid for the whole run. An unknown page
// gives an empty span, for which flow_control returns null.
std::span<const FlowControl> flow_controls(int page) {
  switch (page) {
    case 1:
      return kPage1;
    case 2:
      return kPage2;
    case 3:
      return kPage3;
    case 4:
      return kPage4;
    case 5:
      return kPage5;
    case 6:
      return kPage6;
    default:
      return {};
  }
}

const FlowControl* flow_control(int page, std::string_view name) {
  for (const FlowControl& c : flow_controls(page))
    if (c.name == name) return &c;
  return nullptr;
}

// Only the last character counts: Shp12 gives 2 and CmdNou gives 0, which passes setenabled's
// comparison at every level from 0 up.
int control_level(std::string_view name) {
  if (name.empty()) return 0;
  const char c = name.back();
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

bool frame_shown(std::string_view kind, const FlowFrameSettings& s) {
  // The empty test comes first, since front on an empty string is undefined. Not even mobilscan
  // gets past this line.
  if (s.pvar.empty() || s.pvar.front() != 'i') return false;
  if (s.mobilscan) return true;
  const std::string k = norm(kind);
  if (k == "va" || k == "vr" || k == "cc" || k == "fc" || k == "rp" || k == "rx") return true;
  if (k == "re") return s.has_rx || s.bravon;
  if (k == "to") return s.avdflow;
  return false;
}

// The order of the tests decides. Without mobilscan, rp and re try page 6, then page 3, and
// otherwise keep the current page; with it, re goes to page 5 while rp falls through to page 1.
int frame_page(std::string_view kind, int current, const FlowFrameSettings& s) {
  const std::string k = norm(kind);
  if (k == "rx") return 6;
  if ((k == "rp" || k == "re") && !s.mobilscan) {
    if (s.has_rx) return 6;
    if (s.bravon) return 3;
    return current;
  }
  if (k == "fc") return 2;
  if (s.mobilscan && (k == "re" || k == "va" || k == "cc")) return 5;
  return 1;
}

// Gives the page an arrow leads to, 0 for no move. For va the way is 1, 4, 5 and back by 4 to 1;
// for cc it is 1, 5 and back to 1.
int arrow_target(int page, std::string_view button, std::string_view kind) {
  const std::string k = norm(kind);
  if (page == 1 && button == "cmd1") return k == "va" ? 4 : k == "cc" ? 5 : 0;
  if (page == 4 && button == "cmd1") return 1;
  if (page == 4 && button == "Cmd2") return 5;
  if (page == 5 && button == "cmd1") return k == "va" ? 4 : k == "cc" ? 1 : 0;
  return 0;
}

// A control missing from the map has no verdict here. On page 1 the level gives the base that the
// later rules adjust, so they have to follow the loop.
ControlStates setenabled(int page, const FrameDocument& doc, const FlowFrameSettings& s) {
  ControlStates out;
  const std::string k = norm(doc.fetr);
  if (page == 1 || page == 3) {
    for (const FlowControl& c : flow_controls(page)) {
      // The arrow cmd1 ends in a digit too, but button_states decides it, by server and kind and
      // not by level.
      if (page == 1 && is_command(c.kind)) continue;
      out[std::string(c.name)].enabled = control_level(c.name) <= doc.level;
    }
  }
  if (page == 1) {
    auto set = [&](std::string_view name, bool on) { out[std::string(name)].enabled = on; };
    // Can only take away: a control stays on when it was on already and is allowed, and one
    // without a value counts as off.
    auto narrow = [&](std::string_view name, bool allowed) {
      auto& e = out[std::string(name)].enabled;
      e = e.value_or(false) && allowed;
    };
    if (sale(k) && doc.fldo == "fa") {
      set("nr3", true);
      set("dt3", true);
    }
    // With this setting a to document loses nr2 and nr3 and keeps nr1 as its level gave it; a sale
    // loses nr1 and keeps nr2; another kind loses nr1 and nr2. The dt boxes follow their nr.
    if (s.cdof2faav) {
      for (std::string_view n : {"nr1", "dt1"}) narrow(n, k == "to");
      for (std::string_view n : {"nr2", "dt2"}) narrow(n, sale(k));
      if (k == "to") {
        set("nr3", false);
        set("dt3", false);
      }
    }
  }
  if (page == 5) {
    ControlState& m = out["CmdManual"];
    if (k == "re") {
      m.enabled = doc.trand != 2;
      m.caption = "\\<Revert";
    } else {
      m.enabled = k == "cc";
      m.caption = "\\<Manual";
    }
  }
  return out;
}

std::map<int, ControlStates> button_states(const FrameDocument& doc, const FlowFrameSettings& s) {
  std::map<int, ControlStates> out;
  const std::string k = norm(doc.fetr);
  const bool new_sql = s.server && doc.first;
  // Sets the whole page first; the three buttons switched on next depend on coming after this
  // loop.
  for (const FlowControl& c : flow_controls(2)) out[2][std::string(c.name)].enabled = !s.server;
  // The offers' copy, comparison and check read and write on the server too.
  for (const char* name : {"CmdNou", "CmdComp", "CmdVerif"}) out[2][name].enabled = true;
  out[1]["cmd1"].enabled = new_sql && (k == "va" || k == "cc");
  out[4]["cmd1"].enabled = new_sql && k == "va";
  out[4]["Cmd2"].enabled = new_sql && s.mobilscan;
  out[4]["nr1"].tooltip = doc.first ? "" : "dublu click pt surse multiple";
  out[5]["cmd1"].enabled = new_sql && (k == "va" || k == "cc");
  out[5]["CmdManual"].enabled = doc.trand != 2;
  out[6]["cmd1"].enabled = false;
  return out;
}

ControlStates page5_activation(const FlowFrameSettings& s) {
  ControlStates out;
  if (!s.mobilscan) {
    out["Lbl2"].enabled = false;
    out["TbMs"].enabled = false;
  }
  return out;
}

void FlowFilter::add(std::string field, rt::Value value, bool bound) {
  // The leading "and " lets the text follow an existing condition. For page 1, level 1, without
  // pgdflow_cliall, it grows to: and fetr='cc' and fldo='OF' and dest=?p0.
  text += text.empty() ? "and " : " and ";
  if (bound) {
    text += fmt::format("{}=?p{}", field, values.size());
    values.push_back(value);
  } else {
    // The value goes between the quotes unchanged, so only fixed codes belong here; values from
    // the document or the key are bound.
    text += fmt::format("{}='{}'", field, value.text());
  }
  conditions.push_back({std::move(field), std::move(value), bound});
}

// Gives nothing for a page and level without a filter, and for page 2 without a key. On page 2 a
// level other than 1 or 2 still filters by chain and kind.
std::optional<FlowFilter> setcwhere(int page, int level, const FilterInput& in,
                                    const FlowFrameSettings& s) {
  FlowFilter f;
  auto constant = [&f](const char* field, const char* v) {
    f.add(field, rt::Value::character(v), false);
  };
  auto code = [&f](const char* field, int64_t v) { f.add(field, rt::Value::numeric(v), true); };
  if (page == 1 && level >= 1 && level <= 3) {
    constant("fetr", level == 3 ? "va" : "cc");
    constant("fldo", level == 1 ? "OF" : level == 2 ? "CD" : "fa");
    // Level 3 is held to ccod even when pgdflow_cliall lifts that limit from levels 1 and 2.
    if (level == 3 || !s.pgdflow_cliall) code("dest", in.ccod);
    return f;
  }
  if (page == 2 && in.key) {
    const Dflow& d = *in.key;
    f.add("fd.ft", rt::Value::character(d.kft), true);
    f.add("fd.fd", rt::Value::character(d.kfd), true);
    f.add("fd.nd", rt::Value::numeric(d.knd), true);
    f.add("fetr", rt::Value::character(norm(in.fetr)), true);
    if (level == 1) constant("fldo", "OF");
    if (level == 2) constant("fldo", "CD");
    return f;
  }
  if (page == 3 && (level == 1 || level == 2)) {
    constant("fetr", level == 1 ? "rp" : "re");
    if (!s.pgdflow_furall) code("surs", in.fucod);
    return f;
  }
  return std::nullopt;
}

// The partner columns of pages 1 and 3 hang on the same settings that drop the partner condition
// in setcwhere, when rows of several partners can share a list.
std::vector<FlowColumn> flow_extra_columns(int page, const FlowFrameSettings& s) {
  if (page == 1 && s.pgdflow_cliall)
    return {{"denumire", "Client"}, {"dest", "ccod"}, {"acod", "acod"}};
  if (page == 2) return {{"denumire", "Furnizor"}};
  if (page == 3 && s.pgdflow_furall)
    return {{"denumire", "Furnizor"}, {"surs", "fucod"}, {"nrdp", "nrdp"}, {"dtdp", "dtdp"}};
  return {};
}

PickOutcome pick_decision(int page, int document_level, int k, const std::optional<PickRow>& row,
                          bool window) {
  if (page == 2) return row ? PickOutcome::Open : PickOutcome::None;
  if (page != 1 && page != 3) return PickOutcome::None;
  if (!row) return PickOutcome::Clear;
  if (page == 1 && k == 3 && window) return PickOutcome::Open;
  const std::optional<int>& rl = row->level;
  // A row without a level counts as unused. With the document at level 3 and a pick at level 2, a
  // row of level 2 is proposed and one of level 3 is only shown; a pick at the document's own
  // level is never proposed.
  const bool unused = !rl || *rl < document_level;
  const bool renumbered = page == 1 && rl && *rl == 3 && document_level == 4;
  if (document_level != k && unused && !renumbered) return PickOutcome::Propose;
  return PickOutcome::Show;
}

// Gives the first row whose known level is below the document's. A row without a level is passed
// over here, unlike in pick_decision.
std::optional<size_t> kbri_row(const std::vector<PickRow>& rows, int document_level) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].level && *rows[i].level < document_level) return i;
  return std::nullopt;
}

FlowFrame::FlowFrame(ChainSource& source, FlowFrameSettings settings, lib::Messages& messages)
    : settings_(std::move(settings)), messages_(messages) {
  for (int p = 1; p <= 6; ++p) {
    // Page p lives at index p - 1. The parameter settings has been moved from by now, so the body
    // reads settings_.
    keys_[static_cast<size_t>(p - 1)] = std::make_unique<Dflow>(p, source, settings_.avdflow);
    keys_[static_cast<size_t>(p - 1)]->fdalias = settings_.server ? "fisdoc2" : "fisdoc";
  }
}

// Ignores a page outside 1 to 6. The pointer is not owned and must stay valid while kbrex can use
// it; null brings back standin_.
void FlowFrame::set_handler(int page, PickHandler* handler) {
  if (page >= 1 && page <= 6) handlers_[static_cast<size_t>(page - 1)] = handler;
}

int FlowFrame::document_level(const Entering& e) const {
  return key(activepage).level(e.fetr, e.fldo, e);
}

// Handles a pick at level k. None, Clear and Open end in the switch; Show fills the key and
// returns to the default page; Propose settles the partner, refills the key and hands a document
// to the page's handler. An error of fill1 stops it midway, and what was already changed stays
// changed.
rt::Result<PickOutcome> FlowFrame::kbrex(int page, int k, const std::optional<PickRow>& row,
                                         const Entering& entering, FlowFormHost& host,
                                         const rt::Settings& session) {
  activepage = page;
  Dflow& d = key(page);
  const int D = d.level(entering.fetr, entering.fldo, entering);
  if (page == 1) host.set_fetrqry("of2_");
  const PickOutcome outcome = pick_decision(page, D, k, row);
  switch (outcome) {
    case PickOutcome::None:
      return outcome;
    case PickOutcome::Clear:
      d.del();
      host.to_default_page();
      return outcome;
    case PickOutcome::Open:
      host.open_document(row->fldo, row->nrdo);
      return outcome;
    case PickOutcome::Propose:
    case PickOutcome::Show:
      break;
  }
  // Past the switch a row is certain, because pick_decision gives Propose and Show only with one.
  const Link source = row->doc();
  if (page == 1) host.rd_txt(source, outcome == PickOutcome::Propose ? 0 : -1);
  if (page == 3 && outcome == PickOutcome::Propose) host.set_partner_document(row->nrdp, row->dtdp);
  auto show_number = [&](int level) {
    if (level < 1 || level > 4) return;
    d.nr[static_cast<size_t>(level)] = row->nrdo;
    d.dt[static_cast<size_t>(level)] = row->data;
  };
  if (outcome == PickOutcome::Show) {
    show_number(k);
    auto found = d.fill1(source.key(), entering);
    if (!found) return found.error();
    host.to_default_page();
    return outcome;
  }
  if (k == 1 || k == 2) {
    if (page == 1 && settings_.pgdflow_cliall) {
      const int64_t current = host.ccod();
      if (row->dest != current && !host.clichange(row->dest)) {
        // A refused client is reported and the former one is set again, but the proposal still
        // goes on.
        messages_.ww(0.8, fmt::format(fmt::runtime(kClientOff), row->dest));
        (void)host.clichange(current);
      }
      if (row->acod != 0) host.set_acod(row->acod);
    }
    if (page == 3 && settings_.pgdflow_furall && row->surs != host.fucod())
      (void)host.furchange(row->surs);
  }
  d.del();
  auto found = d.fill1(source.key(), entering);
  if (!found) return found.error();
  show_number(k);
  std::string key = source.key();
  int level = k;
  if (*found) {
    // The chain may reach further than the picked document: for a pick at level 1 in a chain whose
    // xlevel is 2, the handler's key and the note are those of level 2.
    if (d.xlevel > k) {
      key = d.xkey(d.xlevel);
      level = d.xlevel;
    }
  } else {
    d.fill2(k);
  }
  host.set_sql(false);
  const std::string program = page == 1 ? "of2_" : "rp2_";
  host.set_fetrqry(program);
  if (page == 3) messages_.ww(0);
  PickHandler* handler = handlers_[static_cast<size_t>(page - 1)];
  (handler ? *handler : standin_).sel(page, program, key);
  host.show_proposed(nota(level, session));
  return outcome;
}

// Builds the note from the key of activepage: level 2 with number 15 gives cf.CD 15/ and then the
// date. Past the first branch, a level outside 1 to 3 gives a fixed text.
std::string FlowFrame::nota(int l, const rt::Settings& session, const NoteInput& in) const {
  const Dflow& d = key(activepage);
  if ((activepage == 4 && in.doccurent) || activepage == 6)
    return "+cf." + in.ft01 + in.fd01 + lib::trimmed(in.nd01);
  if (l < 1 || l > 3) return "tran.automat";
  std::string out = "cf.";
  if (l == 1) {
    if (activepage == 4) out += d.kft;
    out += d.kfd;
  } else if (l == 2) {
    out += "CD ";
  } else {
    out += "fa ";
  }
  // Replaces the text built so far, though not the two answers returned above.
  if (in.scan_note) return *in.scan_note;
  out += std::to_string(d.nr[static_cast<size_t>(l)]);
  out += "/";
  out += d.dt[static_cast<size_t>(l)].dtoc(session);
  return out;
}

}  // namespace flows
