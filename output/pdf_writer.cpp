/*
 * Draws laid-out pages with libharu, which reports faults through a callback instead of at each
 * call. The first fault lands in a LibraryError on write_pdf's stack, so the drawing calls go
 * unchecked and the record is read after the pages are drawn and again after saving. Fonts are
 * loaded before any page, their Unicode maps are replaced once the text is drawn, then the
 * caller's hook runs, and the file is saved under a temporary name and renamed.
 */
#include "output/pdf_writer.h"

#include <fmt/format.h>
#include <hpdf_objects.h>
#include <hpdf_streams.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <vector>

#include "output/font_metrics.h"

namespace output {

namespace {

constexpr const char* kMonoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr double kColumnPoints = 7.2;  // 10 characters to the inch
constexpr double kLinePoints = 12.0;   // 6 lines to the inch

struct LibraryError {
  HPDF_STATUS code = HPDF_OK;
  HPDF_STATUS detail = 0;
};

void on_error(HPDF_STATUS code, HPDF_STATUS detail, void* data) {
  auto* e = static_cast<LibraryError*>(data);
  // Keeps the first fault, as later ones are often only its consequences.
  if (e->code == HPDF_OK) {
    e->code = code;
    e->detail = detail;
  }
}

// The PDF library writes its code-to-glyph map where the font's ToUnicode map belongs, which
// readers refuse; the content's codes are UCS-2, so the right map is the identity.
std::string identity_to_unicode() {
  std::string m =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<int> highs;
  // The high bytes D8 to DF belong to UTF-16 surrogates, which are no characters by themselves;
  // leaving them out gives 248 ranges.
  for (int hi = 0; hi < 256; ++hi)
    if (hi < 0xD8 || hi > 0xDF) highs.push_back(hi);
  // A CMap block may hold at most 100 ranges, so the 248 go out as blocks of 100, 100 and 48.
  for (size_t i = 0; i < highs.size(); i += 100) {
    const size_t n = std::min<size_t>(100, highs.size() - i);
    m += fmt::format("{} beginbfrange\n", n);
    // Each range stays within one high byte: 0x01 gives <0100> <01FF> <0100>, so every code maps
    // to itself.
    for (size_t k = i; k < i + n; ++k)
      m += fmt::format("<{0:02X}00> <{0:02X}FF> <{0:02X}00>\n", highs[k]);
    m += "endbfrange\n";
  }
  m += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return m;
}

// Empties the font's existing map stream and writes the identity map in its place, keeping the
// dictionary the font refers to. False means the font has no such stream or the write failed.
bool fix_to_unicode(HPDF_Font font) {
  auto dict = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
  if (dict == nullptr || dict->stream == nullptr) return false;
  HPDF_MemStream_FreeData(dict->stream);
  static const std::string kMap = identity_to_unicode();
  return HPDF_Stream_WriteStr(dict->stream, kMap.c_str()) == HPDF_OK;
}

using DocPtr = std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)>;

}  // namespace

rt::Status write_pdf(const std::filesystem::path& file, const Pages& pages,
                     const PdfOptions& options) {
  const auto fail = [&](std::string_view what) {
    return rt::Error(rt::err::kFileAccessDenied,
                     fmt::format("Fisierul PDF {} nu se poate face: {}", file.string(), what));
  };
  LibraryError err;
  // err is declared before doc and so is destroyed after it: the callback's target still exists
  // while HPDF_Free runs.
  DocPtr doc(HPDF_New(on_error, &err), [](HPDF_Doc d) { HPDF_Free(d); });
  if (!doc) return fail("memorie insuficienta");
  HPDF_Doc d = doc.get();
  HPDF_SetCompressionMode(d, HPDF_COMP_ALL);
  HPDF_UseUTFEncodings(d);
  HPDF_SetCurrentEncoder(d, "UTF-8");
  if (!options.title.empty()) HPDF_SetInfoAttr(d, HPDF_INFO_TITLE, options.title.c_str());
  HPDF_SetInfoAttr(d, HPDF_INFO_CREATOR, "tarvel");

  HPDF_Font regular = nullptr, bold = nullptr, mono = nullptr;
  const auto load = [&](const std::string& path) -> HPDF_Font {
    const char* name = HPDF_LoadTTFontFromFile(d, path.c_str(), HPDF_TRUE);
    return name ? HPDF_GetFont(d, name, "UTF-8") : nullptr;
  };
  // Loads the fonts this kind of page uses; the others stay null and are passed over when the maps
  // are replaced.
  if (pages.graphical) {
    regular = load(FontMetrics::font_file(false));
    bold = load(FontMetrics::font_file(true));
    if (!regular || !bold) return fail("fontul DejaVu Sans lipseste");
  } else {
    mono = load(kMonoFont);
    if (!mono) return fail("fontul DejaVu Sans Mono lipseste");
  }

  const double k = pages.graphical ? kPointsPerUnit : 0;
  // A character page 40 columns wide and 10 lines high becomes 288 by 120 points.
  const double page_w = pages.graphical ? pages.width * k : pages.width * kColumnPoints;
  const double page_h = pages.graphical ? pages.height * k : pages.height * kLinePoints;
  for (const Page& pg : pages.pages) {
    HPDF_Page page = HPDF_AddPage(d);
    if (!page) break;
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(page_w));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(page_h));
    const auto px = [&](int x) { return pages.graphical ? x * k : x * kColumnPoints; };
    const auto py = [&](int y) { return page_h - (pages.graphical ? y * k : y * kLinePoints); };
    HPDF_Page_SetLineWidth(page, 0.5);
    for (const PageLine& l : pg.lines) {
      HPDF_Page_MoveTo(page, static_cast<HPDF_REAL>(px(l.x1)), static_cast<HPDF_REAL>(py(l.y1)));
      HPDF_Page_LineTo(page, static_cast<HPDF_REAL>(px(l.x2)), static_cast<HPDF_REAL>(py(l.y2)));
      HPDF_Page_Stroke(page);
    }
    for (const PageBox& b : pg.boxes) {
      // The rectangle starts at its lower left corner, hence the box's bottom edge b.y + b.h.
      HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(px(b.x)),
                          static_cast<HPDF_REAL>(py(b.y + b.h)),
                          static_cast<HPDF_REAL>(pages.graphical ? b.w * k : b.w * kColumnPoints),
                          static_cast<HPDF_REAL>(pages.graphical ? b.h * k : b.h * kLinePoints));
      HPDF_Page_Stroke(page);
    }
    // The lines and boxes are stroked before this point because paths may not be drawn inside a
    // text object.
    HPDF_Page_BeginText(page);
    for (const PageText& t : pg.texts) {
      std::string text = t.text;
      // Leading blanks would shift centred and right-aligned text, so they go before the width is
      // measured; a text of blanks alone becomes empty and is skipped.
      if (t.align != Align::Left) {
        size_t b = text.find_first_not_of(' ');
        text = b == std::string::npos ? std::string() : text.substr(b);
      }
      if (text.empty()) continue;
      const double size = pages.graphical ? t.font.size : 10.0;
      HPDF_Font font = pages.graphical ? (t.font.bold ? bold : regular) : mono;
      double x = px(t.x);
      // Width counts characters, not UTF-8 bytes: "Țară" in 10 columns takes 28.8 of 72 points, so
      // x moves 43.2 to the right, or 21.6 when centred.
      if (t.align != Align::Left) {
        const double width = pages.graphical
                                 ? FontMetrics::dejavu(t.font.bold).text_width(text, size)
                                 : decode_utf8(text).size() * kColumnPoints;
        const double box = pages.graphical ? t.w * k : t.w * kColumnPoints;
        x += t.align == Align::Right ? box - width : (box - width) / 2;
      }
      // The baseline sits one ascent below the box's top.
      const double y = py(t.y) - size * 0.93;
      HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(size));
      HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y), text.c_str());
    }
    HPDF_Page_EndText(page);
  }
  // A PDF needs at least one page, so a report without pages gets a blank one.
  if (pages.pages.empty()) HPDF_AddPage(d);
  for (HPDF_Font f : {regular, bold, mono})
    if (f != nullptr && !fix_to_unicode(f)) return fail("harta Unicode a fontului");
  // Faults from all the unchecked calls above end the run here, before the hook sees the document.
  if (err.code != HPDF_OK)
    return fail(fmt::format("eroarea {:#06x}/{} a bibliotecii PDF", err.code, err.detail));
  // The hook's own error goes back unchanged, and nothing is on disk yet.
  if (options.before_save)
    if (auto s = options.before_save(d); !s) return s;

  // The temporary file sits beside the target ("stoc.pdf.tmp"), so the rename stays within one
  // folder.
  std::filesystem::path temp = file;
  temp += ".tmp";
  if (HPDF_SaveToFile(d, temp.string().c_str()) != HPDF_OK || err.code != HPDF_OK) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return fail(fmt::format("eroarea {:#06x}/{} la scriere", err.code, err.detail));
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return fail(ec.message());
  }
  return {};
}

}  // namespace output
