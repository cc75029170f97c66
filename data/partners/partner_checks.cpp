/*
 * Validates partner names, fiscal codes, trade register codes, counties and countries, both in a
 * browse and on the new-partner screens. The browse check, partner_column_valid, works on the
 * current row of the selected table; the screen checks work on the fields of PartnerScreen and
 * signal a return to the field through refocus. Both share the message table, the duplicate search
 * and the exact lookup in small root tables. An invalid value is not refused outright: the user is
 * asked, and a No brings back the old value or a neighbouring valid one. The code checks
 * themselves are plain functions without a session.
 */
#include "data/partners/partner_checks.h"

#include <fmt/format.h>

#include <array>

#include "data/records/field_reads.h"
#include "runtime/value/blanks.h"
#include "runtime/value/codepage.h"

namespace data {
namespace {

// Compares characters directly, so the result depends on no locale and a negative char is simply
// no digit.
bool digit(char c) { return c >= '0' && c <= '9'; }

std::string trimmed(std::string_view s) { return std::string(rt::trim_blanks(s)); }

// The messages of one field: the empty-value question (one line; box lines), the duplicate
// question and the browse notice of an unchanged duplicate.
struct FieldTexts {
  const char* name;
  const char* empty_line;
  std::array<const char*, 2> empty_box;
  const char* dup_line;  // {} stands for the other partner's code
  std::array<const char*, 2> dup_box;
  const char* dup_notice;
};

// The enum value is the index into the table, so the rows must stand in the order of PartnerField.
// The county row has empty duplicate texts because counties are never searched for duplicates.
const FieldTexts& texts(PartnerField f) {
  static const FieldTexts t[] = {
      {"denu",
       "Denumirea este necompletata, continuati?",
       {"Denumirea este necompletata,", "continuati?"},
       "Aceasta denumire exista la codul {}. Dublati?",
       {"Aceasta denumire exista", "la codul {}. Dublati?"},
       "Aceasta denumire exista si la codul {} "},
      {"codf",
       "Codul fiscal este necompletat continuati?",
       {"Codul fiscal este necompletat,", " continuati?"},
       "Acest cod fiscal exista la codul {}. Dublati?",
       {"Acest cod fiscal exista", " la codul {}. Dublati?"},
       "Acest cod fiscal exista si la codul {} "},
      {"reco",
       "Codul pt registrul comertului este necompletat continuati?",
       {"Codul pt registrul comertului ", "este necompletat continuati?"},
       "Acest cod pt registrul comertului exista la codul {}. Dublati?",
       {"Acest cod pt registrul comertului", "exista la codul {}. Dublati?"},
       "Acest cod pt registrul comertului exista si la codul {} "},
      {"jude",
       "Judetul este necompletat continuati?",
       {"Judetul este necompletat continuati?", ""},
       "",
       {"", ""},
       ""},
  };
  return t[static_cast<int>(f)];
}

// The text is picked at run time, hence fmt::runtime. A text without a placeholder comes back
// unchanged, so both lines of a box can be passed through here.
std::string fill(const char* text, std::string_view code) {
  return fmt::format(fmt::runtime(text), code);
}

// The code of the partner, "trimmed from five positions".
std::string code_text(const rt::Value& codi) {
  // Numbers are written without decimals, so a numeric 12 and a text " 12 " give the same string
  // and can be compared.
  if (codi.is_number()) return codi.number().to_string(0);
  return trimmed(codi.text());
}

// The code of another partner whose field holds `value` (trimmed, upper case), if any.
rt::Result<std::optional<std::string>> duplicate_of(rt::Session& s, rt::WorkArea& a,
                                                    std::string_view field, std::string_view value,
                                                    const rt::Value& own_codi) {
  const rt::CodePage page = s.settings().code_page;
  // Both sides are trimmed and raised to upper case in the session's code page, so "Alfa " matches
  // "ALFA".
  const std::string key = rt::cp::upper(trimmed(value), page);
  std::optional<std::string> other;
  auto walked = each_row(
      a,
      [&]() -> rt::Result<bool> {
        auto t = text_of(a, field);
        if (!t) return t.error();
        if (rt::cp::upper(trimmed(*t), page) != key) return true;
        auto codi = a.value("codi");
        if (!codi) return codi.error();
        // The partner's own row is passed over, otherwise a saved partner would be reported as its
        // own duplicate. Returning true goes on to the next row, false ends the walk at the first
        // match.
        if (code_text(*codi) == code_text(own_codi)) return true;
        other = code_text(*codi);
        return false;
      },
      /*in_record_order=*/true);
  if (!walked) return walked.error();
  return other;
}

// A row of a small root table sought exactly by `key_field`, or the first one above it.
struct Sought {
  bool found = false;
  std::string key;    // the found name or code, trimmed; or the next one's (empty: none)
  std::string other;  // `other_field` of that row, trimmed
};

// Reads the rows in record order and needs no index tag. The comparison is exact and by case, and
// key must come trimmed. With Alba, Cluj and Dolj in the table, "Buzau" is not found and gives
// Cluj, the smallest name above it; "Zalau" gives empty texts.
rt::Result<Sought> seek_exact(rt::WorkArea& a, std::string_view key_field,
                              std::string_view other_field, std::string_view key) {
  Sought out;
  std::optional<std::string> next_key, next_other;
  auto walked = each_row(
      a,
      [&]() -> rt::Result<bool> {
        auto k = text_of(a, key_field);
        if (!k) return k.error();
        const std::string t = trimmed(*k);
        auto o = text_of(a, other_field);
        if (!o) return o.error();
        if (t == key) {
          out.found = true;
          out.key = t;
          out.other = trimmed(*o);
          return false;
        }
        // Records are not sorted, so the whole table is read and the smallest larger key kept.
        if (t > key && (!next_key || t < *next_key)) {
          next_key = t;
          next_other = trimmed(*o);
        }
        return true;
      },
      /*in_record_order=*/true);
  if (!walked) return walked.error();
  if (!out.found && next_key) {
    out.key = *next_key;
    out.other = *next_other;
  }
  return out;
}

rt::Result<rt::WorkArea*> root_table(TableOpeners& o, rt::Session& s, std::string_view name,
                                     std::string_view order) {
  // Opening a table may change the selected area, and the browse checks work on the selected one;
  // it is remembered here and selected again after the opening.
  const int area = s.selected();
  // A table that is already open is used as it stands, whatever its order, which is enough for a
  // lookup in record order.
  if (rt::WorkArea* open = s.area(name)) return open;
  auto r = o.rootpcu(name, order);
  if (!r) return r.error();
  rt::WorkArea* a = s.area(name);
  if (auto back = s.select(area); !back) return back.error();
  if (!a) return rt::Error(rt::err::kFileNotFound, fmt::format("{} is not open", name));
  return a;
}

bool empty_text(std::string_view s) { return rt::trim_blanks(s).empty(); }

}  // namespace

// Drops the letters R and O and blanks wherever they stand, not just as a prefix: "RO 124" gives
// "124". Other characters stay, so callers must still check for digits.
std::string cfnumc(std::string_view cf) {
  std::string out;
  for (char c : cf) {
    if (c != 'R' && c != 'r' && c != 'O' && c != 'o' && c != ' ') out += c;
  }
  return out;
}

bool codfval(std::string_view codf) {
  const std::string t = trimmed(codf);
  for (char c : t) {
    if (!(c == ' ' || digit(c) || c == 'r' || c == 'o' || c == 'R' || c == 'O')) return false;
  }
  const std::string d = cfnumc(t);
  // j counts the digits before the control digit. As a signed number it becomes -1 for an empty
  // code, which the next line refuses; accepted codes have 2 to 10 digits.
  const int j = static_cast<int>(d.size()) - 1;
  if (j < 1 || j > 9) return false;
  static constexpr std::string_view kKey = "753217532";
  int sum = 0;
  // The weights are aligned to the right, so a short code uses the last ones. For "124", j is 2
  // and the weights are 3 and 2: 1*3 + 2*2 = 7, and 70 % 11 = 4, the last digit, so the code is
  // valid.
  for (int i = 0; i < j; ++i) sum += (d[i] - '0') * (kKey[i + 9 - j] - '0');
  int control = (10 * sum) % 11;
  if (control == 10) control = 0;
  return control == d.back() - '0';
}

// Zero means no code and passes. ecnp is set to 1 on failure and left alone on success, so a
// caller must clear it beforehand.
bool cnpv1(const rt::Decimal& n, int& ecnp) {
  if (n.is_zero()) return true;
  const std::string d = n.to_string(0);
  bool ok = d.size() == 13;
  for (char c : d) ok = ok && digit(c);
  // The digits are indexed up to position 12, which needs the length check first. For
  // 1000000000002 the sum is 1*2 = 2, equal to the last digit, so it passes; a remainder of 10
  // counts as 1.
  if (ok) {
    static constexpr int kWeights[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (d[i] - '0') * kWeights[i];
    int control = sum % 11;
    if (control == 10) control = 1;
    ok = control == d[12] - '0';
  }
  if (!ok) ecnp = 1;
  return ok;
}

bool cnpv2(const rt::Decimal& n) {
  int ecnp = 0;
  return cnpv1(n, ecnp);
}

// Judges by length alone, after R, O and blanks are dropped; letters among the 13 characters are
// left for fiscal_code_valid to refuse.
bool is_personal_code(std::string_view codf) { return cfnumc(trimmed(codf)).size() == 13; }

bool fiscal_code_valid(std::string_view codf) {
  if (!is_personal_code(codf)) return codfval(codf);
  const std::string d = cfnumc(trimmed(codf));
  for (char c : d) {
    if (!digit(c)) return false;
  }
  auto n = rt::Decimal::parse(d);
  // cnpv2 accepts zero as "no code", so thirteen zeros have to be refused here.
  return n && !n->is_zero() && cnpv2(*n);
}

// An empty type passes; the two codes must be in upper case.
bool tippv(std::string_view tipp) {
  const std::string t = trimmed(tipp);
  return t.empty() || t == "PF" || t == "PJ";
}

rt::Status openju(TableOpeners& openers, rt::Session& session) {
  auto a = root_table(openers, session, "judete", "judet");
  if (!a) return a.error();
  return {};
}

rt::Result<std::string> partner_column_when(PartnerBrowse& b, PartnerField field) {
  rt::WorkArea* a = b.session.current();
  if (!a) return rt::Error(rt::err::kNoTableInUse, "No partner table is selected");
  return text_of(*a, texts(field).name);
}

// An unchanged value gets at most a notice, while a changed one is put to the user as a question.
// The order matters: empty first, then the county lookup, then duplicates, and last the validity
// of a fiscal code, which is still checked when a duplicate was accepted.
rt::Status partner_column_valid(PartnerBrowse& b, PartnerField field, std::string_view saved) {
  if (b.keres) return {};
  if (field == PartnerField::reco && b.issqs) return {};
  rt::WorkArea* a = b.session.current();
  if (!a) return rt::Error(rt::err::kNoTableInUse, "No partner table is selected");
  const FieldTexts& t = texts(field);
  auto v = text_of(*a, t.name);
  if (!v) return v.error();
  const std::string value = trimmed(*v);
  // Trimmed on both sides, so padding blanks do not count as an edit.
  const bool changed = value != trimmed(saved);
  // Writes to the table's current record, so the duplicate walk must leave the record pointer
  // where it was. The tblupdate callback is optional and runs after a successful replace.
  auto put_back = [&](std::string_view old) -> rt::Status {
    if (auto s = a->replace({{t.name, rt::Value::character(std::string(old))}}); !s) return s;
    if (b.tblupdate) b.tblupdate();
    return {};
  };
  if (value.empty()) {
    // A field that was already empty is let through without a question.
    if (!changed) return {};
    const std::vector<std::string> lines =
        field == PartnerField::jude ? std::vector<std::string>{t.empty_line}
                                    : std::vector<std::string>{t.empty_box[0], t.empty_box[1]};
    if (b.messages.msgbox1("", lines) == lib::kNo) return put_back(saved);
    return {};
  }
  if (field == PartnerField::jude) {
    auto ju = root_table(b.openers, b.session, "judete", "judet");
    if (!ju) return ju.error();
    auto got = seek_exact(**ju, "judet", "cojd", value);
    if (!got) return got.error();
    if (got->found) return {};
    if (!changed) {
      b.messages.ww(-1, "Judetul \"" + value + "\" este invalid!");
      return {};
    }
    // On No the field gets the next county name in the table, not the saved text; past the last
    // name it becomes empty.
    if (b.messages.msgbox1(value, {"Continuati cu judetul invalid ", value + " ?"}) == lib::kNo)
      return put_back(got->key);
    return {};
  }
  auto codi = a->value("codi");
  if (!codi) return codi.error();
  auto dup = duplicate_of(b.session, *a, t.name, value, *codi);
  if (!dup) return dup.error();
  if (*dup) {
    if (changed) {
      if (b.messages.msgbox1(value, {fill(t.dup_box[0], **dup), fill(t.dup_box[1], **dup)}) ==
          lib::kNo)
        return put_back(saved);
    } else {
      b.messages.ww(field == PartnerField::codf ? 1 : -1, fill(t.dup_notice, **dup));
    }
  }
  if (field == PartnerField::codf && !fiscal_code_valid(value)) {
    const bool personal = is_personal_code(value);
    if (changed) {
      const char* q = personal ? "CNP invalid. Continuati?" : "Cod fiscal invalid. Continuati?";
      if (b.messages.msgbox1(value, {q}) == lib::kNo) return put_back(saved);
    } else {
      b.messages.ww(-1, personal ? "CNP invalid!" : "Cod fiscal invalid!");
    }
  }
  return {};
}

namespace {

// The duplicate step of a new-partner screen for one field.
rt::Status screen_duplicate(ScreenEnv& e, PartnerScreen& s, PartnerField field,
                            const std::string& value) {
  const FieldTexts& t = texts(field);
  rt::WorkArea* a = e.session.area(s.cf);
  if (!a) return rt::Error(rt::err::kNoTableInUse, fmt::format("{} is not open", s.cf));
  // A registered partner is excluded from the search by its code. A new one has no row yet, so -1
  // is passed, which keeps an ordinary code from being taken as its own.
  const rt::Value own = s.regicli && s.codi.is_number() ? s.codi : rt::Value::numeric(-1);
  auto dup = duplicate_of(e.session, *a, t.name, value, own);
  if (!dup || !*dup) return dup ? rt::Status{} : rt::Status(dup.error());
  // For an existing partner a duplicate is just announced; the offer to take over the other row is
  // for new ones.
  if (s.regicli) {
    e.messages.ww(1, fill(t.dup_notice, **dup));
    return {};
  }
  // Any answer but Nu accepts the duplicate and leaves the screen as typed.
  if (e.messages.nuda(fill(t.dup_line, **dup)) != lib::kNuda_Nu) return {};
  // The existing partner is taken instead: its row becomes current, its fields the screen's.
  if (auto found = a->locate(fmt::format("codi = {}", **dup)); !found) return found;
  if (!a->found()) return {};
  // Emptied first so that no field of a partner loaded earlier remains.
  s.loaded.clear();
  for (size_t i = 0; i < a->fcount(); ++i) {
    auto v = a->value(i);
    if (!v) return v.error();
    // The comparisons below use lower-case names, whatever case the table gives.
    std::string name = rt::cp::lower(a->field(i), rt::CodePage::Cp1252);
    // A value that is not text leaves the screen field as it was.
    auto as_text = [&](std::string& dest) { dest = v->is_text() ? std::string(v->text()) : dest; };
    if (name == "denu") as_text(s.denu);
    if (name == "codf") as_text(s.codf);
    if (name == "reco") as_text(s.reco);
    // These fields are pointers because a screen may lack them; a null one is skipped.
    for (auto [n, dest] :
         {std::pair{"jude", &s.jude}, std::pair{"cojd", &s.cojd}, std::pair{"tara", &s.tara},
          std::pair{"cotr", &s.cotr}, std::pair{"tipp", &s.tipp}}) {
      if (name == n && *dest && v->is_text()) *dest = std::string(v->text());
    }
    if (name == "ptva" && s.ptva && v->is_number())
      s.ptva = static_cast<int>(v->number().to_int64());
    if (name == "codi") s.codi = *v;
    // Each field of the row is kept, including those without a place on the screen, such as tred
    // used below.
    s.loaded[name] = *v;
  }
  // From here the screen edits an existing partner: its code is locked, and with regicli set the
  // next duplicate check excludes its own row and only notifies.
  s.code_enabled = false;
  s.regicli = true;
  if (!s.text_style) {
    s.fopb = 2;
    if (s.cf == "cli" && s.tredv3) {
      auto tred = s.loaded.find("tred");
      s.tredv3(tred == s.loaded.end() ? rt::Value::character("") : tred->second);
    }
  }
  if (s.text_style) {
    const bool client = s.cf == "cli";
    s.wtitl = s.regicli ? (client ? "CLIENT  EXISTENT " : "FURNIZOR  EXISTENT ")
                        : (client ? "CLIENT NOU " : "FURNIZOR NOU ");
  }
  return {};
}

// The empty-value step of a screen; true when the check ends there.
bool screen_empty(ScreenEnv& e, PartnerScreen& s, PartnerField field, std::string& value,
                  const std::string& saved) {
  if (!empty_text(value)) return false;
  // The question comes only when a filled field was emptied. On Nu the old text returns and the
  // cursor is sent back to the field.
  if (!empty_text(saved) && e.messages.nuda(texts(field).empty_line) == lib::kNuda_Nu) {
    value = saved;
    s.refocus = true;
  }
  // The check ends here even when the old value was put back, so that value is not examined again.
  return true;
}

rt::Status screen_field(ScreenEnv& e, PartnerScreen& s, PartnerField field, std::string& value,
                        const std::string& saved) {
  // Cleared first, so that a refocus request from an earlier check does not linger.
  s.refocus = false;
  if (screen_empty(e, s, field, value, saved)) return {};
  return screen_duplicate(e, s, field, trimmed(value));
}

}  // namespace

rt::Status denuv1(ScreenEnv& e, PartnerScreen& s) {
  return screen_field(e, s, PartnerField::denu, s.denu, s._denu);
}

rt::Status recov1(ScreenEnv& e, PartnerScreen& s) {
  return screen_field(e, s, PartnerField::reco, s.reco, s._reco);
}

rt::Status codfv1(ScreenEnv& e, PartnerScreen& s) {
  s.refocus = false;
  if (!screen_empty(e, s, PartnerField::codf, s.codf, s._codf)) {
    if (auto d = screen_duplicate(e, s, PartnerField::codf, trimmed(s.codf)); !d) return d;
    // Read again from the screen after the duplicate step, which may have replaced the code with
    // that of an existing partner.
    const bool personal = is_personal_code(s.codf);
    if (!fiscal_code_valid(s.codf) &&
        e.messages.nuda(personal ? "CNP invalid. Continuati?"
                                 : "Cod fiscal invalid. Continuati?") == lib::kNuda_Nu) {
      s.codf = s._codf;
      s.refocus = true;
    } else if (s.tipp) {
      // A company code always sets PJ, while a personal one sets PF only if the type is empty;
      // settipp below may still change it when the kind of code has changed.
      if (!personal) {
        *s.tipp = "PJ";
      } else if (empty_text(*s.tipp)) {
        *s.tipp = "PF";
      }
    }
  }
  // Both run on the final code, also after it was emptied. If the old code was restored, old and
  // new are equal and nothing changes.
  setptva(s, s._codf, s.codf);
  settipp(s, s._codf, s.codf);
  return {};
}

rt::Status judev1(ScreenEnv& e, PartnerScreen& s, std::string& j, const std::string& _j,
                  bool nocjd) {
  s.refocus = false;
  if (screen_empty(e, s, PartnerField::jude, j, _j)) return {};
  auto ju = root_table(e.openers, e.session, "judete", "judet");
  if (!ju) return ju.error();
  const std::string name = trimmed(j);
  auto got = seek_exact(**ju, "judet", "cojd", name);
  if (!got) return got.error();
  if (!got->found) {
    // Keeping an unknown county leaves the county code untouched.
    if (e.messages.nuda("Continuati cu judetul invalid " + name + " ?") != lib::kNuda_Nu) return {};
    j = got->key;
  }
  // After a refusal j and the code come from the same row, the next county by name, or are both
  // empty past the last one. nocjd spares the code field.
  if (!nocjd && s.cojd) *s.cojd = got->other;
  return {};
}

rt::Status tarav(ScreenEnv& e, PartnerScreen& s) {
  if (!s.tara || !s.cotr) return {};
  auto t = root_table(e.openers, e.session, "cotr", "tara");
  if (!t) return t.error();
  // The name is sought in upper case and seek_exact compares by case, so only names stored in
  // upper case are found.
  const std::string name = rt::cp::upper(trimmed(*s.tara), e.session.settings().code_page);
  auto got = seek_exact(**t, "tara", "cotr", name);
  if (!got) return got.error();
  if (got->found) return {};
  if (e.messages.nuda("Continuati cu tara invalida [" + name + "] ?") != lib::kNuda_Nu) return {};
  // A refused empty country becomes Romania; any other refused name is replaced with the next
  // country above it, name and code together.
  if (name.empty()) {
    *s.tara = "Romania";
    *s.cotr = "RO";
  } else {
    *s.tara = got->key;
    *s.cotr = got->other;
  }
  return {};
}

rt::Status cotrv(ScreenEnv& e, PartnerScreen& s) {
  if (!s.cotr || !s.tara) return {};
  auto t = root_table(e.openers, e.session, "cotr", "cotr");
  if (!t) return t.error();
  const std::string code = trimmed(*s.cotr);
  auto got = seek_exact(**t, "cotr", "tara", code);
  if (!got) return got.error();
  if (got->found) {
    *s.tara = got->other;
  } else if (e.messages.nuda("Continuati cu codul invalid [" + code + "] ?") == lib::kNuda_Nu) {
    // On Nu the code is cleared but the country name stays; on any other answer both stay as they
    // are.
    s.cotr->clear();
  }
  return {};
}

rt::Status cojdv(ScreenEnv& e, PartnerScreen& s) {
  if (!s.jude || !s.cojd) return {};
  auto ju = root_table(e.openers, e.session, "judete", "judet");
  if (!ju) return ju.error();
  // No question is asked here: an unknown county code empties the county name.
  auto got = seek_exact(**ju, "cojd", "judet", trimmed(*s.cojd));
  if (!got) return got.error();
  *s.jude = got->found ? got->other : std::string();
  return {};
}

namespace {

// The numeric value of a text as the run time's VAL reads it: the digits at its start, after
// leading blanks.
rt::Decimal leading_number(std::string_view t) {
  t = rt::trim_blanks(t);
  std::string d;
  for (char c : t) {
    if (!digit(c)) break;
    d += c;
  }
  // No leading digit gives 0, so "RO124" gives 0 and "12a3" gives 12. More than 20 digits also
  // give 0.
  if (d.empty() || d.size() > 20) return rt::Decimal(0);
  return rt::Decimal::parse(d).value_or(rt::Decimal(0));
}

std::string without_ro(std::string_view t) {
  std::string out(t);
  for (const char* ro : {"RO", "ro"}) {
    // The search starts over after each removal, so a pair that forms from the remaining letters
    // goes too: "RROO" ends empty.
    for (size_t p; (p = out.find(ro)) != std::string::npos;) out.erase(p, 2);
  }
  return out;
}

// Looks at the start of the trimmed text only, in any letter case.
bool ro_code(std::string_view c) {
  const std::string t = rt::cp::lower(trimmed(c), rt::CodePage::Cp1252);
  return t.rfind("ro", 0) == 0;
}

}  // namespace

void ptvav(PartnerScreen& s) {
  if (!s.ptva) return;
  const rt::Decimal n = leading_number(without_ro(s.codf));
  // Numbers from 10000000000 up, eleven digits or more, are left as typed, which keeps personal
  // codes from getting a prefix.
  if (!(n < rt::Decimal(10000000000LL))) return;
  // With ptva 1, "124" becomes "RO124"; with another value "RO124" becomes "124". Leading zeros
  // and text after the digits are lost, since the code is rewritten from the number.
  s.codf = (*s.ptva == 1 ? "RO" : "") + n.to_string(0);
}

void setptva(PartnerScreen& s, std::string_view cf_, std::string_view cf) {
  if (!s.ptva) return;
  // ptva is touched only when the prefix appears or goes, or the code turns from empty to filled
  // or back. Changing "124" to "128" keeps the user's choice; changing it to "RO124" sets 1.
  if (ro_code(cf_) != ro_code(cf) || empty_text(cf_) != empty_text(cf)) {
    s.ptva = ro_code(cf) ? 1 : 2;
  }
}

void settipp(PartnerScreen& s, std::string_view cf_, std::string_view cf) {
  if (!s.tipp) return;
  // The smallest number of 13 digits; at or above it a code counts as personal.
  const rt::Decimal k13(1000000000000LL);
  const bool old13 = !(leading_number(cf_) < k13);
  const bool new13 = !(leading_number(cf) < k13);
  // Acts on a change of kind, so a type chosen by hand survives an edit within the same kind.
  // Going from "124" to a 13-digit code sets PF, and emptying the code sets PJ.
  if (old13 != new13 || empty_text(cf_) != empty_text(cf)) *s.tipp = new13 ? "PF" : "PJ";
}

}  // namespace data
