#pragma once

#include <memory>
#include <mutex>

// A lock that its holder may take again. Take it with std::lock_guard.
class CLock {
 public:
  CLock();
  ~CLock();

  void lock();
  void unlock();

 private:
  struct Native;
  std::unique_ptr<Native> native_;
};
