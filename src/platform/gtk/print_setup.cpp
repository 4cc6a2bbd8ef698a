/*
 * Prepares the settings a GTK print starts from and keeps the last accepted ones in memory for the
 * next print. A new dialog begins from a copy of the remembered choices, or from a PDF file print
 * when there are none. It then gets a file name built from the title, and the fixed sheet geometry
 * last, so a remembered paper, orientation or scale does not carry over. Settings are copied on
 * the way in and out, so callers never share the remembered object.
 */
#include "print_setup.hpp"

#include <string_view>

#include "gobject_ptr.hpp"

namespace pelverin::gtk {

namespace {

constexpr const char* kFilePrinter = "Print to File";
constexpr const char* kPdfFormat = "pdf";

GtkPrintSettings* remembered = nullptr;  // the last print's choices, for the rest of the run (main thread only)

std::string documentsFolder() {
  // GLib returns null when the user has no documents folder configured, and a configured one may
  // not exist on disk; both fall back to the home folder.
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  if (documents && g_file_test(documents, G_FILE_TEST_IS_DIR)) return documents;
  return g_get_home_dir();
}

/** The folder of a file: URI, or "" when the URI is not a local file. */
std::string folderOfUri(const char* uri) {
  if (!uri) return {};
  GPtr<gchar> path = owned(g_filename_from_uri(uri, nullptr, nullptr));
  if (!path) return {};
  return owned(g_path_get_dirname(path.get())).get();
}

bool endsWithCaseless(const std::string& text, const std::string& end) {
  // Keeps the pointer arithmetic below from starting before the text.
  if (text.size() < end.size()) return false;
  return g_ascii_strcasecmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

}  // namespace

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
  // GTK's setters keep their own copy of the paper size, so this one is freed here.
  gtk_paper_size_free(a4);
}

// Works byte by byte; bytes of multi-byte UTF-8 characters are above 0x7f and pass unchanged.
// "Plan: A/B" becomes "Plan A B", and "..." ends up empty and gets the fallback name.
std::string printFileName(const std::string& title) {
  std::string name;
  for (unsigned char c : title) {
    bool unfit =
        c < 0x20 || c == 0x7f || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
    char put = unfit ? ' ' : static_cast<char>(c);
    // Drops leading spaces and collapses runs, including those made by replaced characters.
    if (put == ' ' && (name.empty() || name.back() == ' ')) continue;
    name += put;
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == '.') name.erase(0, 1);  // no hidden file
  if (name.empty() || !g_utf8_validate(name.c_str(), -1, nullptr)) return "Safety file";
  return name;
}

// The caller owns the returned settings and must unref them. Only the folder of the last output
// file is reused; its name comes from the new title.
GtkPrintSettings* printDialogSettings(const std::string& title, const std::string& defaultFolder) {
  GtkPrintSettings* settings;
  std::string folder;
  if (remembered) {
    settings = gtk_print_settings_copy(remembered);
    folder = folderOfUri(gtk_print_settings_get(remembered, GTK_PRINT_SETTINGS_OUTPUT_URI));
  } else {
    settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, kFilePrinter);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, kPdfFormat);
  }
  if (folder.empty()) folder = defaultFolder.empty() ? documentsFolder() : defaultFolder;
  // A remembered format decides the extension: with "svg", the title "Plan.pdf" gives
  // "Plan.pdf.svg".
  const char* format = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT);
  // A title that already ends in the file's extension (a file name handed over as the title) keeps just the one.
  std::string extension = std::string(".") + (format && *format ? format : kPdfFormat);
  std::string file = printFileName(title);
  if (!endsWithCaseless(file, extension) || file.size() == extension.size()) file += extension;
  GPtr<gchar> path = owned(g_build_filename(folder.c_str(), file.c_str(), nullptr));
  GPtr<gchar> uri = owned(g_filename_to_uri(path.get(), nullptr, nullptr));
  if (uri) gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
  applySheetGeometry(nullptr, settings);
  return settings;
}

// Null leaves the earlier choices in place.
void rememberPrintChoices(GtkPrintSettings* settings) {
  if (!settings) return;
  GtkPrintSettings* copy = gtk_print_settings_copy(settings);
  if (remembered) g_object_unref(remembered);
  remembered = copy;
}

}  // namespace pelverin::gtk
