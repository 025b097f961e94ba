// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/alert_sound.h"

#include <canberra.h>
#include <dlfcn.h>

#include <cstdio>

namespace tavrin::qt {
namespace {

constexpr char kApplicationName[] = "Tavrin";
constexpr char kApplicationId[] = "tavrin";
constexpr char kEventDescription[] = "タイマーが終了しました";

// alsa-lib prints its own lines about a missing sound card on every attempt to play; the sound
// thread says once what failed instead. The library stays loaded, so the handler stays in place
// for libcanberra's ALSA driver, which finds the same library.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(&IgnoreAlsaMessage);
}

// One context for the program's life, used on the sound thread only.
class Context {
 public:
  Context() {
    if (ca_context_create(&context_) != CA_SUCCESS) {
      context_ = nullptr;
      return;
    }
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, kApplicationName,
                            CA_PROP_APPLICATION_ID, kApplicationId, CA_PROP_APPLICATION_ICON_NAME,
                            kApplicationId, nullptr);
  }
  ~Context() {
    if (context_ != nullptr) ca_context_destroy(context_);
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // An event sound: the sound server applies the desktop's volume and muting for events.
  int Play(const std::string& themeName) {
    if (context_ == nullptr) return CA_ERROR_NOTAVAILABLE;
    if (!themeName.empty()) {
      ca_context_change_props(context_, CA_PROP_CANBERRA_XDG_THEME_NAME, themeName.c_str(),
                              nullptr);
    }
    return ca_context_play(context_, 0, CA_PROP_EVENT_ID, kAlarmSoundEvent,
                           CA_PROP_EVENT_DESCRIPTION, kEventDescription, CA_PROP_MEDIA_ROLE,
                           "event", CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr);
  }

 private:
  ca_context* context_ = nullptr;
};

}  // namespace

AlertSound::~AlertSound() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void AlertSound::Play(const std::string& themeName) {
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(themeName);
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void AlertSound::Run() {
  QuietenAlsa();
  Context context;
  bool reported = false;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (stopping_) return;
    const std::string themeName = std::move(pending_.front());
    pending_.pop_front();
    lock.unlock();
    const int result = context.Play(themeName);
    // Turned off by the desktop is no fault; everything else is said once.
    if (result != CA_SUCCESS && result != CA_ERROR_DISABLED && !reported) {
      std::fprintf(stderr, "tavrin: the alarm sound cannot be played: %s\n", ca_strerror(result));
      reported = true;
    }
    lock.lock();
  }
}

}  // namespace tavrin::qt
