/*
 * Keeps the look of the header pages in step with the document by writing into one PageLook per
 * page and calling the host for effects elsewhere. Data flows from the document through refresh to
 * activate, which feeds the assign methods; these test the active page, not a page argument, so
 * activepage_assign has to come before refresh. Init supplies the note geometry that vfclsd_assign
 * works from. A partner switch goes through partner_change, which lets the picker fill the
 * document and then ends in the same refresh.
 */
#include "transactions/form/header_frame_state.h"

#include <initializer_list>

#include "runtime/session/keep_selected.h"
#include "runtime/value/value.h"

namespace trans {
namespace {

bool one_of(int page, std::initializer_list<int> pages) {
  for (const int p : pages)
    if (p == page) return true;
  return false;
}

// Pixels from a design size and a factor in tenths, rounded to the nearest.
int scaled(int size, int tenths) { return (size * tenths + 5) / 10; }

// Blank or unreadable text counts as 0, so a header without a price group gives a plain client
// box.
int to_int(const std::string& text) {
  std::string_view t = text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  const rt::Decimal d = rt::Decimal::parse(t).value_or(rt::Decimal());
  return static_cast<int>(d.to_int64());
}

}  // namespace

std::vector<std::string> header_page_captions(bool issqs) {
  // The position in this list plus one is the page number used throughout, so the order must not
  // change. "to" is no prefix of "tso" and passes on to page 5, while "ts" matches either form of
  // the fourth caption.
  return {"re", "va", "cc", issqs ? "ts" : "tso", "to", "ti", "co", "fc", "cf", "rp", "rx"};
}

int header_page_of(std::string_view kind, const std::vector<std::string>& captions) {
  std::string k(kind);
  while (!k.empty() && k.back() == ' ') k.pop_back();
  // No caption begins with "vr"; without this step the kind would have no page.
  if (k == "vr") k = "va";
  // Every string starts with the empty string, so an empty kind would otherwise land on page 1.
  if (k.empty()) return 0;
  for (size_t i = 0; i < captions.size(); ++i)
    if (captions[i].starts_with(k)) return static_cast<int>(i) + 1;
  return 0;
}

bool header_page_has(int page, HeaderControl control) {
  switch (control) {
    case HeaderControl::client:
    case HeaderControl::balances:
    case HeaderControl::gpret:
      return one_of(page, {2, 3});
    case HeaderControl::destination:
      return page == 5;
    case HeaderControl::source:
      return page == 6;
    case HeaderControl::transfer_to:
      return page == 4;
    case HeaderControl::import:
      return one_of(page, {1, 3, 6, 8, 9, 11});
    case HeaderControl::ptstoc:
      return page == 3;
    case HeaderControl::cedb1:
      return one_of(page, {2, 3, 8, 11});
    // The range test matters here: excluding 4 and 7 alone would also let page 0 through, the
    // answer for a kind without a page.
    case HeaderControl::codf:
      return page >= 1 && page <= kHeaderPageCount && page != 4 && page != 7;
  }
  return false;
}

HeaderFrameState::HeaderFrameState(State& state, HeaderFrameHost& host,
                                   HeaderFrameSettings settings)
    : state_(state), host_(host), settings_(std::move(settings)) {
  // These are the lookups the assign methods choose for any value but 1, so they match tsc_, prc_
  // and rif_ starting at 0.
  looks_[4].lookup = kFrmgklp;
  looks_[5].lookup = kFrmgkle;
  looks_[6].lookup = kFrmgkle;
}

void HeaderFrameState::Init(NoteBox note2, NoteBox note3) {
  note2_ = note2;
  note3_ = note3;
  looks_[2].note = note2;
  looks_[3].note = note3;
  // Must follow the storing of note2_ and note3_, because it computes both note boxes from them.
  vfclsd_assign(settings_.vfclsd);
  looks_[3].ptstoc_visible = settings_.use_cstoc && settings_.pgftr_cc_default_set;
  looks_[8].own_lookups = settings_.uses_fc;
  host_.attach_import(8);
}

void HeaderFrameState::gpret_assign(int v) {
  if (has(HeaderControl::client)) active_look().client_bold_italic = v > 0;
  gpret_ = v;
  host_.look_changed(activepage_);
}

void HeaderFrameState::cli_blocat_assign(bool v) {
  if (has(HeaderControl::client)) active_look().client_struck = v;
  if (has(HeaderControl::destination)) active_look().lopae_struck = v;
  std::string kind = state_.doc.fetr;
  while (!kind.empty() && kind.back() == ' ') kind.pop_back();
  // Outside the page checks on purpose of the rule itself: it follows the kind, so a blocked
  // client on a `va` document disables the button even from page 1, while "vr" leaves it alone.
  if (kind == "va") host_.set_adauga_enabled(!v);
  cli_blocat_ = v;
  host_.look_changed(activepage_);
}

void HeaderFrameState::tsc_assign(int v) {
  if (has(HeaderControl::transfer_to))
    active_look().lookup = std::string(v == 1 ? kFrmgkclxd : kFrmgklp);
  tsc_ = v;
  host_.look_changed(activepage_);
}

void HeaderFrameState::prc_assign(int v) {
  if (has(HeaderControl::destination)) {
    active_look().lookup = std::string(v == 1 ? kFrmgkclx : kFrmgkle);
    host_.look_changed(activepage_);
    host_.refresh_page(activepage_);
  }
  // Runs whichever page is active, and also with false, so a change back to 0 hides the bar.
  host_.show_docflow(settings_.avdflow && v == 1);
  prc_ = v;
}

void HeaderFrameState::rif_assign(int v) {
  if (has(HeaderControl::source)) {
    active_look().lookup = std::string(v == 1 ? kFrmgkfux : kFrmgkle);
    host_.look_changed(activepage_);
    host_.refresh_page(activepage_);
  }
  rif_ = v;
}

void HeaderFrameState::vfclsd_assign(int v) {
  const bool shown = v > 1;
  looks_[2].balances_visible = shown;
  looks_[3].balances_visible = shown;
  if (shown) {
    looks_[2].note = note2_;
    looks_[3].note = note3_;
  } else {
    // Computed from the design box, so repeated calls do not add up. With top 100 and height 40
    // the top becomes 100 + (120 + 5) / 10 = 112 and the height (560 + 5) / 10 = 56.
    looks_[2].note = {note2_.top + scaled(note2_.height, 3), scaled(note2_.height, 14)};
    // The shift is half the height of page 2's note: with 40 there, a box at 200 and 60 high goes
    // to 220 and becomes (7500 + 50) / 100 = 75 high.
    looks_[3].note = {note3_.top + scaled(note2_.height, 5), (note3_.height * 125 + 50) / 100};
  }
  vfclsd_ = v;
  host_.look_changed(2);
  host_.look_changed(3);
}

void HeaderFrameState::ccautomat_assign(bool v) {
  if (has(HeaderControl::import) && settings_.use_cstoc) {
    if (activepage_ == 3) {
      looks_[3].ptstoc_visible = v;
      looks_[3].ptstoc_enabled = v;
    }
    if (v) {
      if (activepage_ == 6) host_.set_fetrqry("tiafw_");
      if (activepage_ == 3) host_.set_fetrqry("cdcliw_");
    } else if (activepage_ == 3) {
      state_.doc.ptstoc = false;
    } else {
      // Reached from each import page but 3, so pages 1, 8, 9 and 11 also get this program when
      // the mode goes off, though turning it on sets none for them.
      host_.set_fetrqry("of2_");
    }
    // Compares with the old mode, so it has to stay above the assignment to ccautomat_.
    if (activepage_ == 3 && v != ccautomat_ && host_.client_table_open()) host_.ptstoc_check();
  }
  looks_[3].import_enabled = v;
  ccautomat_ = v;
  host_.look_changed(3);
}

void HeaderFrameState::activepage_assign(int n) {
  const bool changed = n != activepage_;
  // Runs while the old page is still active; the mode reset below needs the new page, since
  // ccautomat_assign acts on activepage_.
  if (changed && n == 3 && state_.doc.first) host_.ptstoc_check();
  activepage_ = n;
  if (changed) ccautomat_assign(settings_.ccautomat);
}

void HeaderFrameState::nrbonuri_assign(bool v) {
  looks_[2].gpret_caption = std::string(v ? kNrBonuriCaption : kGpretCaption);
  looks_[2].gpret_binding = v ? "nr_bonuri" : "gpret";
  nrbonuri_ = v;
  host_.refresh_page(2);
}

void HeaderFrameState::set_relvo_cf() {
  relvo_cf_assign(settings_.relvo_installed && state_.doc.first && !state_.doc.kor);
}

void HeaderFrameState::activate(int page) {
  const Document& d = state_.doc;
  const bool fresh = d.first && !d.kor;
  switch (page) {
    case 1:
      host_.refresh_page(1);
      break;
    case 2:
    case 3:
      gpret_assign(to_int(d.gpret));
      cli_blocat_assign(d.cli_blocat);
      if (vfclsd_ > 1) host_.colour_balances(page);
      if (page == 2) looks_[2].codf_enabled = d.first || d.kor;
      if (page == 3 && settings_.use_cstoc && d.first) {
        set_relvo_cf();
        std::string fldo = d.fldo;
        while (!fldo.empty() && fldo.back() == ' ') fldo.pop_back();
        // Replaces the value that ccautomat_assign left at the page change. For a saved document,
        // or without use_cstoc, that earlier value stays.
        looks_[3].import_enabled = settings_.ccautomat && fldo == "CD" && fresh;
      }
      break;
    case 4:
      tsc_assign(d.tsc2 ? 1 : 0);
      break;
    case 5:
      prc_assign(d.tsc1 ? 1 : 0);
      cli_blocat_assign(d.cli_blocat);
      break;
    case 6:
      rif_assign(d.tsf ? 1 : 0);
      if (d.first) {
        set_relvo_cf();
        looks_[6].old_import_enabled = fresh;
      }
      break;
    case 8:
    case 11:
      set_relvo_cf();
      looks_[static_cast<size_t>(page)].import_enabled = fresh;
      break;
    case 9:
      set_relvo_cf();
      break;
    default:
      break;
  }
  host_.look_changed(page);
}

void HeaderFrameState::refresh() {
  // Page 0 has no activation, but the repaint below still happens.
  if (activepage_ >= 1 && activepage_ <= kHeaderPageCount) activate(activepage_);
  host_.refresh_pages();
}

// Gives true for a partner taken, false for an unknown code and an error when a query, a selection
// or the picker fails. The first two end in a refresh; an error returns before it.
rt::Result<bool> HeaderFrameState::partner_change(std::string_view alias, std::string_view routine,
                                                  const rt::Decimal& code,
                                                  const PartnerSwitch& how) {
  if (!how.pickers)
    return rt::Error(rt::err::kAliasNotFound, "Tabela " + std::string(alias) + " nu este deschisa");
  PickerContext& ctx = *how.pickers;
  bool found = false;
  {
    rt::KeepSelected keep(ctx.session);
    // The query comes before the area is looked up, because it may replace the result set behind
    // the alias.
    if (how.requery) {
      if (rt::Status st = how.requery(alias, code); !st) return st.error();
    }
    rt::WorkArea* area = ctx.session.area(alias);
    if (!area)
      return rt::Error(rt::err::kAliasNotFound,
                       "Tabela " + std::string(alias) + " nu este deschisa");
    if (rt::Status st = ctx.session.select(alias); !st) return st.error();
    const std::string order = area->order();
    const int32_t recno = area->recno();
    if (area->set_order("codi")) {
      auto hit = area->seek(rt::Value::numeric(code));
      found = hit && *hit;
    } else {
      // A view's result set has no orders: the row is looked for in record order.
      (void)area->go_top();
      while (!found && !area->eof()) {
        auto v = area->value("codi");
        found = v && v->is_number() && v->number() == code;
        if (!found) (void)area->skip();
      }
    }
    // A hit leaves the table on the partner's record; a miss puts back the record noted before the
    // search. The order is restored in both cases and when the picker fails.
    if (found) {
      if (rt::Status st = run_picker(ctx, routine, 0, PickStep::close); !st) {
        (void)area->set_order(order);
        return st.error();
      }
    } else if (recno > 0) {
      (void)area->go(recno);
    }
    (void)area->set_order(order);
  }
  refresh();
  return found;
}

rt::Result<bool> HeaderFrameState::clichange(const rt::Decimal& code, const PartnerSwitch& how) {
  // Without pickers the fallback name serves only the error text, since partner_change stops at
  // once.
  const std::string alias = how.pickers ? how.pickers->settings.aliases.cli : "cli";
  return partner_change(alias, "bksoabl2", code, how);
}

rt::Result<bool> HeaderFrameState::furchange(const rt::Decimal& code, const PartnerSwitch& how) {
  const std::string alias = how.pickers ? how.pickers->settings.aliases.fur : "fur";
  return partner_change(alias, "fksoabl1", code, how);
}

}  // namespace trans
