// Colour numbers as the platform writes them (red + 256 * green + 65536 * blue) and the small
// colour sums the base controls make: components, shifted colours, the unfocused look of an
// edit box.
#pragma once

#include <cstdint>

namespace ui {

using Colour = int32_t;

constexpr Colour rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// nc2rgb: component 1 red, 2 green, 3 blue, each 0..255; 0 for another component number.
int nc2rgb(Colour c, int component);

// col_add: the offset added to each component, each kept within 0..255.
Colour col_add(Colour c, int offset);

// The grey caption of an unticked check box.
inline constexpr Colour kUntickedCaption = rgb(133, 133, 133);

// An edit box without focus: its text lighter by 65, its backgrounds darker by 15.
inline Colour unfocused_text(Colour c) { return col_add(c, 65); }
inline Colour unfocused_back(Colour c) { return col_add(c, -15); }

}  // namespace ui
