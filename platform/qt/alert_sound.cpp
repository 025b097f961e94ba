// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/alert_sound.h"

#include <canberra.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>

namespace tavrin::qt {
namespace {

constexpr char kApplicationName[] = "Tavrin";
constexpr char kApplicationId[] = "tavrin";
constexpr char kEventDescription[] = "タイマーが終了しました";
constexpr char kSoundFailed[] = "tavrin: アラーム音を鳴らせません: ";
constexpr char kNoSoundOutput[] = "サウンドデバイスにもサウンドサーバーにも接続できませんでした。";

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

// Turned off in libcanberra's own settings, or cut short by the program, is no fault.
bool IsFault(int result) {
  return result != CA_SUCCESS && result != CA_ERROR_DISABLED && result != CA_ERROR_CANCELED;
}

// libcanberra's ALSA driver, the last one it tries, tells a missing sound card as a missing file
// ("File or data not found"); the sound theme's file is found before any driver opens a device, so
// here, as when no driver opens at all, it is the sound output that is missing.
const char* DescribeFault(int result) {
  switch (result) {
    case CA_ERROR_NOTFOUND:
    case CA_ERROR_NODRIVER:
    case CA_ERROR_NOTAVAILABLE:
    case CA_ERROR_DISCONNECTED:
      return kNoSoundOutput;
    default:
      return ca_strerror(result);
  }
}

}  // namespace

// One context for the program's life, used on the sound thread only; the sound ending is told on
// libcanberra's own thread.
class AlertSound::Context {
 public:
  using Ended = void (*)(ca_context*, std::uint32_t id, int result, void* sound);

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

  // An event sound: the sound server applies the desktop's volume and muting for events. The
  // sample stays in the server's cache, so a ringing sends it once.
  int Play(std::uint32_t id, const std::string& themeName, Ended ended, void* sound) {
    if (context_ == nullptr) return CA_ERROR_NOTAVAILABLE;
    if (!themeName.empty()) {
      ca_context_change_props(context_, CA_PROP_CANBERRA_XDG_THEME_NAME, themeName.c_str(),
                              nullptr);
    }
    ca_proplist* props = nullptr;
    if (ca_proplist_create(&props) != CA_SUCCESS) return CA_ERROR_OOM;
    ca_proplist_sets(props, CA_PROP_EVENT_ID, kAlarmSoundEvent);
    ca_proplist_sets(props, CA_PROP_EVENT_DESCRIPTION, kEventDescription);
    ca_proplist_sets(props, CA_PROP_MEDIA_ROLE, "event");
    ca_proplist_sets(props, CA_PROP_CANBERRA_CACHE_CONTROL, "permanent");
    const int result = ca_context_play_full(context_, id, props, ended, sound);
    ca_proplist_destroy(props);
    return result;
  }
  void Cancel(std::uint32_t id) {
    if (context_ != nullptr) ca_context_cancel(context_, id);
  }

 private:
  ca_context* context_ = nullptr;
};

AlertSound::AlertSound(Clock::duration limit, Clock::duration pause)
    : limit_(limit), pause_(pause) {}

AlertSound::~AlertSound() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void AlertSound::Ring(const std::string& themeName) {
  {
    std::lock_guard lock(mutex_);
    ringing_ = true;
    themeName_ = themeName;
    until_ = Clock::now() + limit_;
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void AlertSound::Stop() {
  {
    std::lock_guard lock(mutex_);
    ringing_ = false;
  }
  wake_.notify_one();
}

void AlertSound::Run() {
  QuietenAlsa();
  Context context;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || ringing_; });
    if (stopping_) return;
    RingOnce(context, lock);
  }
}

// One sound of the ringing and the pause after it, or less when the ringing ends meanwhile.
// Called and left with the lock held.
void AlertSound::RingOnce(Context& context, std::unique_lock<std::mutex>& lock) {
  const std::uint32_t id = ++sounds_;
  const std::string themeName = themeName_;
  soundEnded_ = false;
  soundResult_ = CA_SUCCESS;
  auto ended = [](ca_context*, std::uint32_t endedId, int result, void* self) {
    auto& sound = *static_cast<AlertSound*>(self);
    {
      std::lock_guard endedLock(sound.mutex_);
      if (endedId != sound.sounds_) return;  // an earlier sound, cut short
      sound.soundEnded_ = true;
      sound.soundResult_ = result;
    }
    sound.wake_.notify_one();
  };
  lock.unlock();
  const int started = context.Play(id, themeName, ended, this);
  lock.lock();
  const auto stillRinging = [this] { return !stopping_ && ringing_ && Clock::now() < until_; };
  if (started == CA_SUCCESS) {
    // until_ may move on while waiting: a new alert starts the limit over.
    while (stillRinging() && !soundEnded_) wake_.wait_until(lock, until_);
    if (!soundEnded_) {
      lock.unlock();
      context.Cancel(id);
      lock.lock();
    }
  }
  const int result = started == CA_SUCCESS ? soundResult_ : started;
  if (result != CA_SUCCESS && result != CA_ERROR_CANCELED) {
    if (IsFault(result) && !reported_) {
      std::fprintf(stderr, "%s%s\n", kSoundFailed, DescribeFault(result));
      reported_ = true;
    }
    ringing_ = false;  // until the next alert tries again
    return;
  }
  const Clock::time_point pauseEnd = Clock::now() + pause_;
  while (stillRinging() && Clock::now() < pauseEnd) {
    wake_.wait_until(lock, std::min(pauseEnd, until_));
  }
  if (Clock::now() >= until_) ringing_ = false;
}

}  // namespace tavrin::qt
