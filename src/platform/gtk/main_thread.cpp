/*
 * Queues closures as GLib sources that run one by one on the thread iterating the default main
 * context, and recognises that thread by the id markMainThread recorded.
 */
#include "main_thread.hpp"

#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace pelverin::gtk {

static std::thread::id mainThread;

void markMainThread() { mainThread = std::this_thread::get_id(); }
bool onMainThread() { return std::this_thread::get_id() == mainThread; }

void runOnMainThread(std::function<void()> fn) {
  auto* task = new std::function<void()>(std::move(fn));
  // Default priority keeps the task ahead of GTK's redraws; the destroy notify frees it.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      task, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void endProcess(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

}  // namespace pelverin::gtk
