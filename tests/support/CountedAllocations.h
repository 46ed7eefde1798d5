#pragma once
// Replaces the program's allocation functions with malloc/free ones that call
// OnAllocation() first, for the programs that count their allocations (the frame-allocation
// test and the frame benchmark). Include it in exactly one file of the program, after
// defining OnAllocation() there. Under AddressSanitizer the sanitizer keeps its own allocation
// functions (it checks every pair), so nothing is replaced and kCountsAllocations is false.

#if defined(__SANITIZE_ADDRESS__)
#define BRISKTIDE_SANITIZED_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRISKTIDE_SANITIZED_ALLOCATIONS 1
#endif
#endif

#ifdef BRISKTIDE_SANITIZED_ALLOCATIONS
inline constexpr bool kCountsAllocations = false;
#else
inline constexpr bool kCountsAllocations = true;

#include <algorithm>
#include <cstdlib>
#include <new>

void OnAllocation();

// GCC takes the replaced operators' malloc/free pairs for mismatched ones.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    OnAllocation();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    OnAllocation();
    void* p = nullptr;
    std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    if (posix_memalign(&p, a, size == 0 ? 1 : size) == 0) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif
