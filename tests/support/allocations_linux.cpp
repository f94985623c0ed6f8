#include "tests/support/allocations.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace zo::test {
namespace {

std::atomic<std::size_t> allThreads = 0;
thread_local std::size_t thisThread = 0;

void CountAllocation() {
    if (Uncounted::Active()) return;
    // Relaxed, or the counter would order threads and hide their races from ThreadSanitizer.
    allThreads.fetch_add(1, std::memory_order_relaxed);
    ++thisThread;
}

}  // namespace

std::size_t AllocationCounter::Total(Scope scope) {
    return scope == kAllThreads ? allThreads.load(std::memory_order_relaxed) : thisThread;
}

}  // namespace zo::test

#ifdef __has_feature
#define ZO_SANITIZED (__has_feature(address_sanitizer) || __has_feature(thread_sanitizer))
#else
#define ZO_SANITIZED (__SANITIZE_ADDRESS__ || __SANITIZE_THREAD__)
#endif

#if ZO_SANITIZED

// A sanitizer keeps its own operator new, with its checks, and reports each allocation here.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));

[[maybe_unused]] static const int kHooks = __sanitizer_install_malloc_and_free_hooks(
    [](const volatile void*, std::size_t) { zo::test::CountAllocation(); }, [](const volatile void*) {});

#else

// The array and nothrow forms call these.
void* operator new(std::size_t size, std::align_val_t alignment) {
    zo::test::CountAllocation();
    void* block = nullptr;
    const std::size_t boundary = std::max(static_cast<std::size_t>(alignment), sizeof block);
    if (posix_memalign(&block, boundary, size) != 0) throw std::bad_alloc();
    return block;
}

void* operator new(std::size_t size) {
    return operator new (size, std::align_val_t{alignof(std::max_align_t)});
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }

#endif
