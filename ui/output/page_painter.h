// ui::paint_page: draws one laid-out page (output::Pages) on a Qt paint device, scaled so that
// the page fills `target`; the preview, the system printer and the page images of the tests
// draw through it. Texts are set in the DejaVu faces the PDF embeds (registered with Qt on
// first use), graphical pages at their places, character-mode pages in DejaVu Sans Mono at
// 10 characters and 6 lines to the inch.
#pragma once

#include <QImage>
#include <QRectF>

#include "output/page.h"

class QPainter;

namespace ui {

void paint_page(QPainter& painter, const output::Pages& pages, size_t index, const QRectF& target);

// The page as an image `width` pixels wide, on white.
QImage page_image(const output::Pages& pages, size_t index, int width);

}  // namespace ui
