// The host's print settings: the sheet geometry, the file name made of the page's title, and the dialog's
// starting choices, first and after a print.
#include "platform/gtk/print_setup.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace pelverin::gtk;

namespace {

// Runs the print functions on real GTK page setups and settings, without opening a dialog.
// Geometry is written into objects the test passes in, while printDialogSettings returns settings
// that the caller releases. rememberPrintChoices ties two such calls together: what it takes from
// one object turns up in the next, though the first is released by then, so the first-time checks
// must come before it. Values are read back as strings, a missing key as an empty one.
std::string setting(GtkPrintSettings* s, const char* key) {
  const char* v = gtk_print_settings_get(s, key);
  return v ? v : "";
}

// The path must be absolute, or g_filename_to_uri returns null. Characters are escaped on the way,
// so a space becomes %20.
std::string uriOf(const std::string& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  std::string out = uri;
  g_free(uri);
  return out;
}

}  // namespace

TEST(PrintSetup, SheetGeometryIsA4PortraitWith12mmMarginsAt100Percent) {
  GtkPageSetup* setup = gtk_page_setup_new();
  GtkPrintSettings* settings = gtk_print_settings_new();
  // A scale other than 100 goes in first because GTK also answers 100 when none is set; the value
  // read back below then proves an overwrite.
  gtk_print_settings_set_scale(settings, 120);
  applySheetGeometry(setup, settings);
  EXPECT_STREQ(gtk_paper_size_get_name(gtk_page_setup_get_paper_size(setup)), GTK_PAPER_NAME_A4);
  EXPECT_EQ(gtk_page_setup_get_orientation(setup), GTK_PAGE_ORIENTATION_PORTRAIT);
  for (double margin :
       {gtk_page_setup_get_top_margin(setup, GTK_UNIT_MM), gtk_page_setup_get_bottom_margin(setup, GTK_UNIT_MM),
        gtk_page_setup_get_left_margin(setup, GTK_UNIT_MM), gtk_page_setup_get_right_margin(setup, GTK_UNIT_MM)})
    EXPECT_NEAR(margin, 12.0, 0.01);
  EXPECT_DOUBLE_EQ(gtk_print_settings_get_scale(settings), 100.0);
  EXPECT_STREQ(gtk_paper_size_get_name(gtk_print_settings_get_paper_size(settings)), GTK_PAPER_NAME_A4);
  g_object_unref(settings);
  g_object_unref(setup);
}

TEST(PrintSetup, FileNameKeepsTheTitleAndDropsWhatAFileNameCannotHold) {
  // A run of refused characters and spaces shrinks to one space and the ends are trimmed, so the
  // colon, space and quote before North leave a single space. Leading dots go, inner ones stay.
  const std::pair<std::string, std::string> cases[] = {
      {"KTS-SF Substation thermographic survey", "KTS-SF Substation thermographic survey"},
      {"KTS-SF Site 4/5: \"North\" *phase?", "KTS-SF Site 4 5 North phase"},
      {"KTS-SF ../../etc/passwd", "KTS-SF .. .. etc passwd"},
      {"..hidden", "hidden"},
      {"Tab\there\nnewline", "Tab here newline"},
      {"Café — Ardensy", "Café — Ardensy"},
      {"", "Safety file"},
      {" / \\ ", "Safety file"},
      {"\xff\xfe", "Safety file"},
  };
  for (const auto& [title, name] : cases) EXPECT_EQ(printFileName(title), name) << title;
}

TEST(PrintSetup, TheDialogStartsOnAPdfFileAndThenOnTheLastChoices) {
  GtkPrintSettings* first = printDialogSettings("KTS-SF Substation survey", "/home/user/Documents");
  EXPECT_EQ(setting(first, GTK_PRINT_SETTINGS_PRINTER), "Print to File");
  EXPECT_EQ(setting(first, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT), "pdf");
  EXPECT_EQ(setting(first, GTK_PRINT_SETTINGS_OUTPUT_URI), uriOf("/home/user/Documents/KTS-SF Substation survey.pdf"));
  EXPECT_DOUBLE_EQ(gtk_print_settings_get_scale(first), 100.0);

  // The user prints to another folder at another scale, with two copies.
  gtk_print_settings_set(first, GTK_PRINT_SETTINGS_OUTPUT_URI, uriOf("/srv/files/renamed.pdf").c_str());
  gtk_print_settings_set_scale(first, 80);
  gtk_print_settings_set_n_copies(first, 2);
  rememberPrintChoices(first);
  g_object_unref(first);

  GtkPrintSettings* next = printDialogSettings("KTS-SF Other project", "/home/user/Documents");
  EXPECT_EQ(setting(next, GTK_PRINT_SETTINGS_PRINTER), "Print to File");
  EXPECT_EQ(gtk_print_settings_get_n_copies(next), 2);
  // The remembered folder, /srv/files, beats the one passed in, while the name is made afresh from
  // the new title, so renamed.pdf is not carried over.
  EXPECT_EQ(setting(next, GTK_PRINT_SETTINGS_OUTPUT_URI), uriOf("/srv/files/KTS-SF Other project.pdf"));
  EXPECT_DOUBLE_EQ(gtk_print_settings_get_scale(next), 100.0);  // the sheets print at 1:1 whatever was chosen
  g_object_unref(next);

  // A title that is a file name already keeps its one extension.
  for (const char* title : {"KTS-SF Other project.pdf", "KTS-SF Other project.PDF"}) {
    GtkPrintSettings* named = printDialogSettings(title, "/home/user/Documents");
    std::string uri = setting(named, GTK_PRINT_SETTINGS_OUTPUT_URI);
    // The ending keeps its case: .PDF stays .PDF and does not grow into .PDF.pdf.
    EXPECT_EQ(uri.substr(uri.rfind('/') + 1),
              std::string("KTS-SF%20Other%20project.") + (title[std::strlen(title) - 1] == 'F' ? "PDF" : "pdf"));
    g_object_unref(named);
  }
}
