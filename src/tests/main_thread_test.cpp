// Ending the process while call threads still run: what was written to standard output arrives, the status is
// the one given, and no destructor runs under the threads.
#include "platform/gtk/main_thread.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

using namespace pelverin::gtk;

namespace {

// Says so on standard error if it is destroyed: the process must end without running it.
struct Table {
  ~Table() { std::fputs("destroyed", stderr); }
};

std::string readAll(int fd) {
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  return out;
}

}  // namespace

TEST(EndProcess, FlushesOutputAndRunsNoDestructorUnderALiveThread) {
  int out[2], err[2];
  ASSERT_EQ(::pipe(out), 0);
  ASSERT_EQ(::pipe(err), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(err[0]);
    static Table table;
    std::atomic<bool> running{false};
    std::thread([&running] {
      running = true;
      for (;;) std::this_thread::yield();  // a call still busy when the window closes
    }).detach();
    while (!running) std::this_thread::yield();
    std::fputs("written before the end", stdout);  // a pipe: held in the buffer until flushed
    endProcess(7);
  }
  ::close(out[1]);
  ::close(err[1]);
  const std::string written = readAll(out[0]), errors = readAll(err[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(out[0]);
  ::close(err[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(written, "written before the end");
  EXPECT_EQ(errors, "");
}
