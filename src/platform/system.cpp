#include "platform/system.h"

#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

struct NamedMutex {
  std::string name;
  std::recursive_timed_mutex lock;
  int references = 0;
};

namespace {

std::mutex gRegistryLock;
std::map<std::string, std::unique_ptr<NamedMutex>> gMutexes;

}  // namespace

MutexHandle CreateMutexA(const char* name) {
  std::lock_guard<std::mutex> guard(gRegistryLock);
  const std::string key = name != nullptr ? name : "";
  auto& slot = gMutexes[key];
  if (!slot) {
    slot = std::make_unique<NamedMutex>();
    slot->name = key;
  }
  ++slot->references;
  return slot.get();
}

u32 WaitForSingleObject(MutexHandle mutex, u32 timeoutMs) {
  if (mutex == nullptr) return WAIT_FAILED;
  return mutex->lock.try_lock_for(std::chrono::milliseconds(timeoutMs)) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

bool ReleaseMutex(MutexHandle mutex) {
  if (mutex == nullptr) return false;
  mutex->lock.unlock();
  return true;
}

bool CloseHandle(MutexHandle mutex) {
  if (mutex == nullptr) return false;
  std::lock_guard<std::mutex> guard(gRegistryLock);
  if (--mutex->references > 0) return true;
  gMutexes.erase(mutex->name);
  return true;
}

bool ReadRegisteredOwnerName(char* buf, std::size_t cap) {
  const passwd* entry = getpwuid(getuid());
  if (entry == nullptr || entry->pw_gecos == nullptr) return false;
  std::string name(entry->pw_gecos);
  name = name.substr(0, name.find(','));
  if (name.empty() || cap == 0) return false;
  CopyText(buf, cap, name.c_str());
  return true;
}

MemoryStatusRec GlobalMemoryStatus() {
  struct sysinfo info{};
  if (sysinfo(&info) != 0) return {0, 0};
  const u64 unit = info.mem_unit != 0 ? info.mem_unit : 1;
  return {static_cast<u64>(info.totalram) * unit, static_cast<u64>(info.freeram) * unit};
}
