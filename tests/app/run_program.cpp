// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Programs are started with fork and exec, in a chosen folder and with a changed environment.
// RunProgram joins Spawn and Drain into one run with a deadline: it gathers both outputs through
// pipes, then reaps the child for its status. BackgroundProgram uses the same Spawn but discards
// the output and polls for the end, setting its pid to -1 once the child is reaped. The X server
// and the session bus are started in their constructors and stopped in their destructors.
extern char** environ;

namespace tavrin::app::test {
namespace {

// A map lets an override replace the inherited entry instead of standing beside it as a duplicate.
std::vector<std::string> MergedEnvironment(const Environment& overrides) {
  std::map<std::string, std::string> all;
  for (char** e = environ; *e != nullptr; ++e) {
    // The first '=' ends the name, so a value may contain more of them; an entry without one is
    // dropped.
    const char* eq = std::strchr(*e, '=');
    if (eq != nullptr) all[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
  }
  for (const auto& [name, value] : overrides) {
    if (value.empty()) {
      all.erase(name);
    } else {
      all[name] = value;
    }
  }
  std::vector<std::string> merged;
  for (const auto& [name, value] : all) merged.push_back(name + "=" + value);
  return merged;
}

// The pointers lead into the caller's strings, so the vector must outlive them and stay unchanged
// until execve. The closing null is how execve finds the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads both pipes until they close or the time is up; false when the time ran out.
bool Drain(int outFd, int errFd, Outcome& outcome, std::chrono::steady_clock::time_point end) {
  // Both pipes are watched together, since a child blocked on a full error pipe would never finish
  // its output if that were read first.
  std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&outcome.out, &outcome.err};
  int open = 2;
  while (open > 0) {
    // Worked out anew each round, so output that trickles in does not extend the deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0) return false;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // A closed pipe also sets revents (POLLHUP), which leads to the read of 0 bytes that ends it
      // below.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        // poll skips negative descriptors, so the other pipe can go on alone.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  return true;
}

}  // namespace

namespace {

pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments,
            const Environment& overrides, const std::filesystem::path& folder, int out, int err) {
  // The arrays are built before the fork, because a child of a process with several threads may
  // not safely allocate memory before exec.
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = MergedEnvironment(overrides);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envPointers = Pointers(envp);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // Status 126 means the folder could not be entered, 127 that the program could not be
    // executed. _exit keeps the child from running the parent's exit handlers or flushing its
    // copied buffers.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::execve(program.c_str(), argvPointers.data(), envPointers.data());
    ::_exit(127);
  }
  return pid;
}

}  // namespace

BackgroundProgram::BackgroundProgram(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const Environment& overrides,
                                     const std::filesystem::path& folder) {
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_ = Spawn(program, arguments, overrides, folder, null, null);
  ::close(null);
}

BackgroundProgram::~BackgroundProgram() {
  if (Running()) {
    ::kill(pid_, SIGTERM);
    // A negative result can also mean that SIGTERM ended it, so Running() is asked again before
    // SIGKILL.
    if (WaitForExit(std::chrono::seconds(5)) < 0 && Running()) Kill();
  }
}

// Polls every 10 ms. Even with 0 allowed, Running() is called once, so a child that has already
// ended is reaped and its status returned.
int BackgroundProgram::WaitForExit(std::chrono::milliseconds allowed) {
  const auto end = std::chrono::steady_clock::now() + allowed;
  while (Running() && std::chrono::steady_clock::now() < end) ::usleep(10000);
  return status_;
}

bool BackgroundProgram::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // A reaped pid can be given to another process, so it is forgotten before anything could signal
  // it again.
  pid_ = -1;
  return false;
}

void BackgroundProgram::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

Outcome RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const Environment& overrides, const std::filesystem::path& folder,
                   std::chrono::milliseconds allowed) {
  // Close-on-exec keeps the original pipe ends out of the new program; the copies dup2 makes as
  // its standard streams stay open.
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
  const pid_t pid = Spawn(program, arguments, overrides, folder, out[1], err[1]);
  ::close(out[1]);
  ::close(err[1]);
  Outcome outcome;
  // The end is seen when both pipes close, which needs the parent's own write ends closed first. A
  // descendant that holds them open counts as still running.
  const bool ended = Drain(out[0], err[0], outcome, std::chrono::steady_clock::now() + allowed);
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::close(out[0]);
    ::close(err[0]);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  outcome.exitStatus = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

PrivateXServer::PrivateXServer() {
  int fds[2];
  // Made without close-on-exec, since Xvfb must inherit the write end whose number it is given.
  if (::pipe(fds) != 0) return;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
             "1024x768x24", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  pid_ = pid;
  // Xvfb writes the display number it took once it accepts connections.
  std::string number;
  // The read waits until Xvfb reports its display. If it cannot be executed, the pipe closes with
  // nothing read and the display stays empty.
  char c = 0;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

PrivateXServer::~PrivateXServer() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

namespace {

std::string Line(std::FILE* in) {
  char line[1024];
  if (std::fgets(line, sizeof line, in) == nullptr) return {};
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

PrivateSessionBus::PrivateSessionBus() {
  // With --fork the daemon goes on in the background while the launching process ends, so pclose
  // does not wait for the bus itself.
  const std::string command = "dbus-daemon --config-file='" TAVRIN_TEST_BUS_CONFIG
                              "' --fork --print-address=1 --print-pid=1";
  std::FILE* out = ::popen(command.c_str(), "r");
  if (out == nullptr) return;
  address_ = Line(out);
  const std::string pid = Line(out);
  ::pclose(out);
  // atoi gives 0 for text that is no number, and without a usable pid the address is dropped too,
  // as the bus could not be stopped later.
  pid_ = pid.empty() ? -1 : std::atoi(pid.c_str());
  if (pid_ <= 0) address_.clear();
}

PrivateSessionBus::~PrivateSessionBus() {
  // Only signalled, not waited for: the forked daemon is not a child of this process.
  if (pid_ > 0) ::kill(pid_, SIGTERM);
}

}  // namespace tavrin::app::test
