#include "single_instance.hpp"

#include <fcntl.h>
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "gobject_ptr.hpp"
#include "main_thread.hpp"

namespace pelverin::gtk {

namespace {

// The lock file in the data folder; its content is never read.
constexpr const char* kLockFileName = "pelverin.lock";
// How long a start waits for a program that is closing (it may take a few seconds to write its last change and
// unload its page), and for a lock that is being let go by a program that has just ended.
constexpr gint64 kClosingWait = 15 * G_USEC_PER_SEC;
constexpr gint64 kLockWait = 2 * G_USEC_PER_SEC;
constexpr gulong kRetryPause = 100 * 1000;  // microseconds

GApplication* application = nullptr;  // this process's registration on the bus, held until the process ends
GSimpleAction* presentAction = nullptr;
std::function<void()>* presentWindow = nullptr;

std::string canonicalFolder(const std::string& folder) {
  char* real = ::realpath(folder.c_str(), nullptr);
  std::string out = real ? real : folder;
  std::free(real);
  return out;
}

// The bus name: the identifier and a digest of the data folder's path, so that programs on different data
// folders (other users' homes, other XDG_DATA_HOME values) never hand over to each other.
std::string applicationId(const std::string& identifier, const std::string& folder) {
  GPtr<gchar> digest = owned(g_compute_checksum_for_string(G_CHECKSUM_SHA256, folder.c_str(), -1));
  return identifier + ".d" + std::string(digest.get(), 16);
}

enum class BusOutcome { Primary, HandedOver, FirstIsClosing, NoBus };

BusOutcome registerOnBus(const std::string& id) {
  if (!g_application_id_is_valid(id.c_str())) return BusOutcome::NoBus;
  GErrorSlot error;
  // the shared connection, which the registration uses as well
  if (!owned(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()))) return BusOutcome::NoBus;

  GPtr<GApplication> appOwner = owned(g_application_new(id.c_str(), static_cast<GApplicationFlags>(0)));
  GPtr<GSimpleAction> actionOwner = owned(g_simple_action_new("present", nullptr));
  GApplication* app = appOwner.get();
  GSimpleAction* action = actionOwner.get();
  g_signal_connect(action, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer) {
                     if (presentWindow) (*presentWindow)();
                   }),
                   nullptr);
  g_action_map_add_action(G_ACTION_MAP(app), G_ACTION(action));
  // The desktop's own way of asking a running program to show itself does the same.
  g_signal_connect(app, "activate", G_CALLBACK(+[](GApplication*, gpointer) {
                     if (presentWindow) (*presentWindow)();
                   }),
                   nullptr);
  if (!g_application_register(app, nullptr, error.out())) {
    // The name is held but its holder does not answer: it is ending.
    return BusOutcome::FirstIsClosing;
  }
  if (!g_application_get_is_remote(app)) {
    application = appOwner.release();  // kept for the program's life
    presentAction = actionOwner.release();
    return BusOutcome::Primary;
  }
  // Another program holds the name. One whose window is open has "present" enabled; the call waits for its
  // answer, so a program that ended meanwhile is not taken for one that was handed over to.
  BusOutcome outcome = BusOutcome::FirstIsClosing;
  GActionGroup* remote = G_ACTION_GROUP(app);
  if (g_action_group_has_action(remote, "present") && g_action_group_get_action_enabled(remote, "present")) {
    GPtr<GVariant> reply = owned(g_dbus_connection_call_sync(
        g_application_get_dbus_connection(app), id.c_str(), g_application_get_dbus_object_path(app), "org.gtk.Actions",
        "Activate", g_variant_new_parsed("('present', @av [], @a{sv} {})"), nullptr, G_DBUS_CALL_FLAGS_NONE, 10000,
        nullptr, error.out()));
    if (reply) outcome = BusOutcome::HandedOver;
  }
  return outcome;
}

enum class LockOutcome { Held, HeldByAnother, CannotLock };

LockOutcome takeLock(const std::string& folder) {
  const std::string path = folder + "/" + kLockFileName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only folder that has the file
  if (fd < 0) return LockOutcome::CannotLock;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockOutcome::Held;  // kept open until the process ends
  const int err = errno;
  ::close(fd);
  return err == EWOULDBLOCK ? LockOutcome::HeldByAnother : LockOutcome::CannotLock;
}

[[noreturn]] void sayAlreadyOpen(const std::string& productName, const std::string& folder) {
  const std::string text = productName + " is already open with the data in " + folder +
                           ". Use the open window: a second window on the same data would lose changes.";
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  GtkWidget* box =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), productName.c_str());
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
  endProcess(EXIT_FAILURE);
}

}  // namespace

void claimDataFolder(const std::string& dataFolder, const std::string& identifier, const std::string& productName,
                     std::function<void()> present) {
  presentWindow = new std::function<void()>(std::move(present));  // lives until the process ends
  g_mkdir_with_parents(dataFolder.c_str(), 0700);
  const std::string folder = canonicalFolder(dataFolder);
  const std::string id = applicationId(identifier, folder);
  const gint64 start = g_get_monotonic_time();
  gint64 lockedSince = 0;
  bool primary = false, noBus = false;
  for (;;) {
    const gint64 now = g_get_monotonic_time();
    if (!primary && !noBus) {
      switch (registerOnBus(id)) {
        case BusOutcome::HandedOver:
          endProcess(EXIT_SUCCESS);
        case BusOutcome::Primary:
          primary = true;
          break;
        case BusOutcome::NoBus:
          noBus = true;
          break;
        case BusOutcome::FirstIsClosing:
          if (now - start > kClosingWait) sayAlreadyOpen(productName, dataFolder);
          g_usleep(kRetryPause);
          continue;
      }
    }
    // The lock finds a program that is not on this bus. A folder that cannot take a lock file (read-only, full)
    // is left to the bus alone; the page says what is wrong with the folder.
    if (takeLock(folder) != LockOutcome::HeldByAnother) return;
    if (lockedSince == 0) lockedSince = now;
    if (now - lockedSince > kLockWait) sayAlreadyOpen(productName, dataFolder);
    g_usleep(kRetryPause);
  }
}

void stopAcceptingHandOver() {
  if (presentAction) g_simple_action_set_enabled(presentAction, FALSE);
}

}  // namespace pelverin::gtk
