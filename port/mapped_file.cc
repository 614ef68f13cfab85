// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// mapped_file.cc - read-only mapping of a whole file.
#include "port/mapped_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>

// Built with ThreadSanitizer, the remap is told to it (ZeroPages).
#if defined(__SANITIZE_THREAD__)
#define PEMRICK_PORT_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PEMRICK_PORT_TSAN 1
#endif
#endif
#if defined(PEMRICK_PORT_TSAN)
extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
#endif

namespace port {
namespace {

// The mappings the SIGBUS handler may repair.  Entries are taken and given
// back under g_guard_mutex; the handler reads them without a lock, so every
// field is a lock-free atomic and an entry is in use while begin is nonzero.
// Two per open file (data and index) for every slot of the log library's
// handle table, and some to spare for the short-lived mappings of opening,
// rebuilding and importing.
struct Guard {
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};  // rounded up to whole pages
  std::atomic<uint8_t> damaged{0};
};
constexpr int kMaxGuards = 2 * 4096 + 64;
Guard g_guards[kMaxGuards];
std::mutex g_guard_mutex;
struct sigaction g_previous_bus;

void PassOn(int sig, siginfo_t* info, void* context) {
  const struct sigaction& prev = g_previous_bus;
  if ((prev.sa_flags & SA_SIGINFO) != 0 && prev.sa_sigaction != nullptr) {
    prev.sa_sigaction(sig, info, context);
  } else if (prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN &&
             prev.sa_handler != nullptr) {
    prev.sa_handler(sig);
  } else {
    // The default action: returning repeats the faulting access, which then
    // ends the process as it would have without this handler.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
  }
}

// Replaces [begin, end) with zero pages (mmap is a plain system call, safe
// in a signal handler).  The mapping is only ever read and the kernel swaps
// each page whole, so a thread reading it beside the one that faulted reads
// the file's bytes or zeros, and then finds the file damaged.
// ThreadSanitizer takes an mmap for a write of the whole range by the
// calling thread, which every such read would race with; told to ignore
// this thread's writes, it forgets the range's earlier accesses instead.
bool ZeroPages(uintptr_t begin, uintptr_t end) {
#if defined(PEMRICK_PORT_TSAN)
  AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
#endif
  void* p = ::mmap(reinterpret_cast<void*>(begin), end - begin, PROT_READ,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
#if defined(PEMRICK_PORT_TSAN)
  AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
#endif
  return p != MAP_FAILED;
}

// A fault inside one of our mappings: the file beneath it was cut short.
// The whole mapping becomes zero pages, the file is marked damaged and the
// access is repeated.
void OnBus(int sig, siginfo_t* info, void* context) {
  auto addr = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Guard& g : g_guards) {
    uintptr_t begin = g.begin.load(std::memory_order_relaxed);
    if (begin == 0 || addr < begin) continue;
    uintptr_t end = g.end.load(std::memory_order_relaxed);
    if (addr >= end) continue;
    if (!ZeroPages(begin, end)) break;
    g.damaged.store(1, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return;
  }
  PassOn(sig, info, context);
}

// Puts OnBus in place, once; the handler found then is passed on.  The log
// library and the program each hold a copy of this file (each links it
// statically), so there may be two OnBus in a process: installed once
// each, the second passes on to the first.  Putting one back whenever it
// was replaced would make the two pass on to each other for ever.
// Called under g_guard_mutex.
void InstallBusHandler() {
  static bool installed = false;
  if (installed) return;
  struct sigaction current {};
  if (sigaction(SIGBUS, nullptr, &current) != 0) return;
  struct sigaction sa {};
  sa.sa_sigaction = OnBus;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  g_previous_bus = current;
  if (sigaction(SIGBUS, &sa, nullptr) == 0) installed = true;
}

int TakeGuard(const void* data, size_t size) {
  std::lock_guard<std::mutex> lock(g_guard_mutex);
  InstallBusHandler();
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  for (int i = 0; i < kMaxGuards; ++i) {
    Guard& g = g_guards[i];
    if (g.begin.load(std::memory_order_relaxed) != 0) continue;
    auto begin = reinterpret_cast<uintptr_t>(data);
    g.damaged.store(0, std::memory_order_relaxed);
    g.end.store(begin + (size + page - 1) / page * page, std::memory_order_relaxed);
    g.begin.store(begin, std::memory_order_release);
    return i;
  }
  return -1;
}

void GiveBackGuard(int i) {
  std::lock_guard<std::mutex> lock(g_guard_mutex);
  g_guards[i].begin.store(0, std::memory_order_release);
}

}  // namespace

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Reset();
    data_ = other.data_;
    size_ = other.size_;
    guard_ = other.guard_;
    damaged_ = other.damaged_;
    other.data_ = nullptr;
    other.size_ = 0;
    other.guard_ = -1;
    other.damaged_ = nullptr;
  }
  return *this;
}

bool MappedFile::Open(const std::string& path, bool populate) {
  Reset();
  // Non-blocking, so that a named pipe given as a path cannot stall the open;
  // anything but a regular file is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool mapped = OpenDescriptor(fd, populate);
  int saved = errno;
  ::close(fd);
  errno = saved;
  return mapped;
}

bool MappedFile::OpenDescriptor(int fd, bool populate) {
  Reset();
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  if (!S_ISREG(st.st_mode) || st.st_size <= 0) {
    errno = EINVAL;
    return false;
  }
  size_t size = static_cast<size_t>(st.st_size);
  void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | (populate ? MAP_POPULATE : 0), fd, 0);
  if (p == MAP_FAILED) return false;
  int guard = TakeGuard(p, size);
  if (guard < 0) {
    ::munmap(p, size);
    errno = EMFILE;
    return false;
  }
  data_ = static_cast<const uint8_t*>(p);
  size_ = size;
  guard_ = guard;
  damaged_ = &g_guards[guard].damaged;
  return true;
}

void MappedFile::DropPages() const {
  if (data_ != nullptr) ::madvise(const_cast<uint8_t*>(data_), size_, MADV_DONTNEED);
}

void MappedFile::Reset() {
  if (data_ != nullptr) {
    GiveBackGuard(guard_);
    ::munmap(const_cast<uint8_t*>(data_), size_);
  }
  data_ = nullptr;
  size_ = 0;
  guard_ = -1;
  damaged_ = nullptr;
}

}  // namespace port
