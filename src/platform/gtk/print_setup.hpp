// The printed sheet's geometry on the GTK print path, and the print dialog's starting choices.
//
// Geometry: A4 portrait, 12 mm margins on every side, scale 100 %. WebKitGTK takes neither the page's @page
// margins nor a scale from its CSS, so the host sets them. (WebKit lays a printed page out 1.25 times as wide as
// the printable width in points and shrinks only content that is wider; the page's print style therefore gives
// its body the printable width, 186 mm, which makes a CSS millimetre print as a millimetre.)
//
// Dialog: the first print of a run offers "Print to File" as a PDF in the user's documents folder (else the home
// folder), named after the page's title, which the page sets to the file's name while it prints. Later prints of
// the run start from the choices of the last one, in its folder, under the new title.
#pragma once
#include <gtk/gtk.h>

#include <string>

namespace pelverin::gtk {

/** The margin of every printed page, in millimetres. */
inline constexpr double kSheetMarginMm = 12.0;

/**
 * Sets A4 portrait paper with the sheet margins on the page setup, and the same paper with the 1:1 scale on the
 * print settings. Either may be null.
 */
void applySheetGeometry(GtkPageSetup* setup, GtkPrintSettings* settings);

/** A file name for the title: characters a file name cannot hold become blanks; "Safety file" when empty. */
std::string printFileName(const std::string& title);

/**
 * New print settings for a print of the page titled `title` (the caller owns them): the last choices of the run,
 * else "Print to File" as PDF in `defaultFolder` (empty: the documents folder, else home), each time with the
 * file named after the title and the sheet geometry applied.
 */
GtkPrintSettings* printDialogSettings(const std::string& title, const std::string& defaultFolder = "");

/** Keeps the choices of a print that went ahead as the starting point of the next print of this run. */
void rememberPrintChoices(GtkPrintSettings* settings);

}  // namespace pelverin::gtk
