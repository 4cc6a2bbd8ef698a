// The host's threads: handing work to the GTK main thread, which owns every widget, asynchronously or from a
// worker thread that waits for the answer while the event loop goes on; and ending the process while worker
// threads may still run.
#pragma once
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>

namespace pelverin::gtk {

/** Records the calling thread as the main thread; called once before the event loop starts. */
void markMainThread();
bool onMainThread();

/** Runs fn on the main thread from the event loop, later, whichever thread calls. */
void runOnMainThread(std::function<void()> fn);

/**
 * Ends the process with the status once standard output and standard error are flushed, without running
 * destructors or exit handlers: detached call threads may still be using the operation table and the
 * application's state, which must not be torn down under them.
 */
[[noreturn]] void endProcess(int status);

/**
 * From a worker thread: runs start on the main thread, handing it a function that delivers the result, and
 * waits for it. start may deliver later (a dialog's response). Never call it on the main thread.
 */
template <typename T>
T waitForMainThread(std::function<void(std::function<void(T)>)> start) {
  if (onMainThread()) throw std::logic_error("a native dialog was asked for on the main thread");
  auto promise = std::make_shared<std::promise<T>>();
  auto future = promise->get_future();
  runOnMainThread([promise, start = std::move(start)] {
    try {
      start([promise](T value) { promise->set_value(std::move(value)); });
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  });
  return future.get();
}

}  // namespace pelverin::gtk
