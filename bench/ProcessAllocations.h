#pragma once
// The bytes the calling thread asks the C heap for, the GL driver's with them: the program's
// malloc family is replaced by one that counts and then hands over to the C library's own
// functions, so every shared library (the driver too) allocates through it. Only the thread
// between Start and Stop is counted; the driver's rasteriser threads are not. Include in
// exactly one file of a program. Under a sanitizer (which brings its own allocator) nothing
// is replaced and kCountsProcessBytes is false. With BRISKTIDE_HEAP_TRACE=BYTES in the
// environment the stack of each counted allocation of at least that many bytes is printed
// (addresses for addr2line).

#include <execinfo.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BRISKTIDE_OWN_HEAP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define BRISKTIDE_OWN_HEAP_SANITIZED 1
#endif
#endif

namespace process_allocations {
inline thread_local bool tCounting = false;
inline thread_local bool tTracing = false;
inline thread_local unsigned long long tBytes = 0;
inline std::size_t gTraceFrom = 0;  // 0: no trace

inline void Start() noexcept {
    const char* trace = std::getenv("BRISKTIDE_HEAP_TRACE");
    gTraceFrom = trace != nullptr ? std::strtoull(trace, nullptr, 10) : 0;
    tBytes = 0;
    tCounting = true;
}
// The bytes asked for since Start.
inline unsigned long long Stop() noexcept {
    tCounting = false;
    return tBytes;
}
inline void Count(std::size_t bytes) noexcept {
    if (!tCounting) return;
    tBytes += bytes;
    if (gTraceFrom != 0 && bytes >= gTraceFrom && !tTracing) {
        tTracing = true;  // backtrace may allocate itself
        void* frames[24];
        int n = backtrace(frames, 24);
        char line[64];
        int length = std::snprintf(line, sizeof line, "--- %zu bytes asked of the heap\n", bytes);
        (void)!write(2, line, static_cast<std::size_t>(length));
        backtrace_symbols_fd(frames, n, 2);
        tTracing = false;
    }
}
}  // namespace process_allocations

#ifdef BRISKTIDE_OWN_HEAP_SANITIZED
inline constexpr bool kCountsProcessBytes = false;
#else
inline constexpr bool kCountsProcessBytes = true;

#include <cerrno>

// The C library's own allocator, which it exports under these names.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) noexcept {
    process_allocations::Count(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    process_allocations::Count(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    process_allocations::Count(size);
    return __libc_realloc(p, size);
}
void free(void* p) noexcept {
    __libc_free(p);
}
void* memalign(std::size_t align, std::size_t size) noexcept {
    process_allocations::Count(size);
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) noexcept {
    return memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) noexcept {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    void* p = memalign(align, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif
