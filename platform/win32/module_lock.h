#pragma once

#include <atomic>

// While one lives, the library that it is linked into must stay loaded.
class CModuleLock {
 public:
  CModuleLock() { Take(); }
  CModuleLock(const CModuleLock&) = delete;
  CModuleLock& operator=(const CModuleLock&) = delete;
  ~CModuleLock() { Drop(); }

  // For a lock that a client holds. Both return the new count.
  static long Take() { return ++count_; }
  static long Drop() { return --count_; }

  static long Count() { return count_; }

 private:
  static inline std::atomic<long> count_ = 0;
};
