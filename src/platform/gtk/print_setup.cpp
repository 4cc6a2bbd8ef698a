#include "print_setup.hpp"

namespace pelverin::gtk {

void applySheetGeometry(GtkPageSetup* setup, GtkPrintSettings* settings) {
  GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  if (setup) {
    gtk_page_setup_set_paper_size(setup, a4);
    gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
    gtk_page_setup_set_top_margin(setup, kSheetMarginMm, GTK_UNIT_MM);
    gtk_page_setup_set_bottom_margin(setup, kSheetMarginMm, GTK_UNIT_MM);
    gtk_page_setup_set_left_margin(setup, kSheetMarginMm, GTK_UNIT_MM);
    gtk_page_setup_set_right_margin(setup, kSheetMarginMm, GTK_UNIT_MM);
  }
  if (settings) {
    gtk_print_settings_set_paper_size(settings, a4);
    gtk_print_settings_set_orientation(settings, GTK_PAGE_ORIENTATION_PORTRAIT);
    gtk_print_settings_set_scale(settings, 100.0);
  }
  gtk_paper_size_free(a4);
}

}  // namespace pelverin::gtk
