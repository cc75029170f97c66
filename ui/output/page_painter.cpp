/*
 * Draws a laid-out page with QPainter by turning layout units or character cells into points and
 * points into target pixels. page_image makes a white image of the page's proportions and has
 * paint_page fill it. The font families are registered once, on the first page drawn, and shared
 * by later calls, so the Qt application must exist by then.
 */
#include "ui/output/page_painter.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPen>

#include "output/font_metrics.h"

namespace ui {

namespace {

constexpr const char* kMonoFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

struct Families {
  QString sans, bold, mono;
};

// The static local runs the registration on the first call only. A font that cannot be loaded
// leaves its default family name in place, and Qt then looks for that name among the installed
// fonts.
const Families& families() {
  static const Families f = [] {
    Families out{"DejaVu Sans", "DejaVu Sans", "DejaVu Sans Mono"};
    const auto add = [](const std::string& file, QString& family) {
      const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file));
      if (id < 0) return;
      const QStringList names = QFontDatabase::applicationFontFamilies(id);
      if (!names.isEmpty()) family = names.first();
    };
    add(output::FontMetrics::font_file(false), out.sans);
    add(output::FontMetrics::font_file(true), out.bold);
    add(kMonoFile, out.mono);
    return out;
  }();
  return f;
}

}  // namespace

void paint_page(QPainter& p, const output::Pages& pages, size_t index, const QRectF& target) {
  // An index past the last page paints nothing, so page_image returns a blank white image for it.
  if (index >= pages.pages.size()) return;
  const output::Page& page = pages.pages[index];
  // Layout units to the target's pixels; character-mode pages are 7.2 by 12 points a cell.
  const double page_w_pt =
      pages.graphical ? pages.width * output::kPointsPerUnit : pages.width * 7.2;
  // One factor, taken from the widths, serves both directions and keeps the proportions. An
  // 80-column page is 576 points wide; on a 300 pixel target that gives about 0.52 pixels a point,
  // and column 10 lands at 37.5 pixels.
  const double px_per_pt = page_w_pt > 0 ? target.width() / page_w_pt : 1;
  const auto x = [&](int v) {
    return target.left() + (pages.graphical ? v * output::kPointsPerUnit : v * 7.2) * px_per_pt;
  };
  const auto y = [&](int v) {
    return target.top() + (pages.graphical ? v * output::kPointsPerUnit : v * 12.0) * px_per_pt;
  };
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // Lines are half a point thick but at least one pixel, so they stay visible in a small preview.
  p.setPen(QPen(Qt::black, std::max(1.0, 0.5 * px_per_pt)));
  p.setBrush(Qt::NoBrush);
  for (const output::PageLine& l : page.lines)
    p.drawLine(QPointF(x(l.x1), y(l.y1)), QPointF(x(l.x2), y(l.y2)));
  for (const output::PageBox& b : page.boxes)
    p.drawRect(QRectF(QPointF(x(b.x), y(b.y)), QPointF(x(b.x + b.w), y(b.y + b.h))));
  const Families& fam = families();
  for (const output::PageText& t : page.texts) {
    QFont font(pages.graphical ? (t.font.bold ? fam.bold : fam.sans) : fam.mono);
    const double size = pages.graphical ? t.font.size : 10.0;
    // The size is set in pixels because px_per_pt already holds the scale; a point size would be
    // scaled again by the device's resolution. 10 points at 0.52 give 5 pixels, and the floor of 1
    // keeps the size valid for Qt.
    font.setPixelSize(std::max(1, static_cast<int>(size * px_per_pt + 0.5)));
    font.setBold(pages.graphical && t.font.bold);
    font.setItalic(t.font.italic);
    font.setKerning(false);
    p.setFont(font);
    int flags = Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
    QString text = QString::fromStdString(t.text);
    switch (t.align) {
      case output::Align::Left:
        flags |= Qt::AlignLeft;
        break;
      case output::Align::Right:
        flags |= Qt::AlignRight;
        // Padding spaces would push the text away from the edge it is aligned to. The left case
        // keeps them, as leading spaces there place the text.
        text = text.trimmed();
        break;
      case output::Align::Center:
        flags |= Qt::AlignHCenter;
        text = text.trimmed();
        break;
    }
    const QRectF box(QPointF(x(t.x), y(t.y)), QPointF(x(t.x + t.w), y(t.y + t.h)));
    p.drawText(box, flags, text);
  }
  p.restore();
}

QImage page_image(const output::Pages& pages, size_t index, int width) {
  const double w = pages.graphical ? pages.width : pages.width * 7.2;
  const double h = pages.graphical ? pages.height : pages.height * 12.0;
  // The unit cancels out in h / w, so graphical sizes need no conversion. A page of 80 by 66
  // characters is 576 by 792 points, and 300 pixels of width give a height of 413. A page without
  // width becomes a square.
  const int height = w > 0 ? static_cast<int>(width * h / w + 0.5) : width;
  QImage img(width, std::max(1, height), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  paint_page(p, pages, index, QRectF(0, 0, width, height));
  // Ends the painting before the return, which would otherwise happen with the painter still
  // active on the image.
  p.end();
  return img;
}

}  // namespace ui
