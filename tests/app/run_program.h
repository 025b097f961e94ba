// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program as a child process with its own environment and current folder, and collects
// what it writes and how it ends; and a private X server (Xvfb) and session bus for cases that
// want them.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tavrin::app::test {

struct Outcome {
  int exitStatus = -1;   // -1 when it was killed (it did not end within the time allowed)
  std::string out, err;  // standard output and standard error
};

// The current environment with overrides; an empty value removes the variable.
using Environment = std::map<std::string, std::string>;

Outcome RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const Environment& overrides, const std::filesystem::path& folder,
                   std::chrono::milliseconds allowed);

// A program left running in the background, its output thrown away; killed with the object
// when it still runs.
class BackgroundProgram {
 public:
  BackgroundProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const Environment& overrides, const std::filesystem::path& folder);
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  // Its exit status once it has ended within the time allowed; -1 while it still runs (or when a
  // signal ended it).
  int WaitForExit(std::chrono::milliseconds allowed);
  bool Running();
  void Kill();  // SIGKILL, as a crash ends it

 private:
  int pid_ = -1;
  int status_ = -1;
};

// An Xvfb of its own on a free display number, for as long as the object lives.
class PrivateXServer {
 public:
  PrivateXServer();
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  // ":N", or empty when Xvfb could not be started.
  const std::string& Display() const { return display_; }

 private:
  int pid_ = -1;
  std::string display_;
};

// A session bus of its own (dbus-daemon) for as long as the object lives, with the tests'
// configuration (tests/session-bus.conf): a private socket and no service folder, so nothing of
// the machine's is ever started on it.
class PrivateSessionBus {
 public:
  PrivateSessionBus();
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  // Its address for DBUS_SESSION_BUS_ADDRESS, or empty when dbus-daemon could not be started.
  const std::string& Address() const { return address_; }

 private:
  int pid_ = -1;
  std::string address_;
};

}  // namespace tavrin::app::test
