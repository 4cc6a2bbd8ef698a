// The printed sheet's geometry on the GTK print path: A4 portrait, 12 mm margins on every side, scale 100 %.
// WebKitGTK takes neither the page's @page margins nor a scale from its CSS, so the host sets them. (WebKit lays a
// printed page out 1.25 times as wide as the printable width in points and shrinks only content that is wider;
// the page's print style therefore gives its body the printable width, 186 mm, which makes a CSS millimetre
// print as a millimetre.)
#pragma once
#include <gtk/gtk.h>

namespace pelverin::gtk {

/** The margin of every printed page, in millimetres. */
inline constexpr double kSheetMarginMm = 12.0;

/**
 * Sets A4 portrait paper with the sheet margins on the page setup, and the same paper with the 1:1 scale on the
 * print settings. Either may be null.
 */
void applySheetGeometry(GtkPageSetup* setup, GtkPrintSettings* settings);

}  // namespace pelverin::gtk
