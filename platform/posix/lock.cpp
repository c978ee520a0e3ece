#include "platform/lock.h"

struct CLock::Native {
  std::recursive_mutex mutex;
};

CLock::CLock() : native_(std::make_unique<Native>()) {}

CLock::~CLock() = default;

void CLock::lock() { native_->mutex.lock(); }

void CLock::unlock() { native_->mutex.unlock(); }
