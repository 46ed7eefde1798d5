#pragma once
// The calling thread's heap allocations, for the tests that show a steady frame allocates
// nothing: only the thread that counts is counted (the store's writer thread commits on its
// own). Include in exactly one file of a program. With BRISKTIDE_ALLOC_TRACE=1 in the
// environment the stack of each counted allocation is printed (addresses for addr2line).

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>

namespace thread_allocations {
inline thread_local bool tCounting = false;
inline thread_local bool tTracing = false;
inline thread_local long long tAllocations = 0;
inline bool gTrace = false;

inline void Start() {
    gTrace = std::getenv("BRISKTIDE_ALLOC_TRACE") != nullptr;
    tAllocations = 0;
    tCounting = true;
}
// The allocations since Start.
inline long long Stop() {
    tCounting = false;
    return tAllocations;
}
}  // namespace thread_allocations

void OnAllocation() {
    using namespace thread_allocations;
    if (!tCounting) return;
    ++tAllocations;
    if (gTrace && !tTracing) {
        tTracing = true;  // backtrace may allocate itself
        void* frames[24];
        int n = backtrace(frames, 24);
        static const char kLine[] = "--- allocation in a steady frame\n";
        (void)!write(2, kLine, sizeof kLine - 1);
        backtrace_symbols_fd(frames, n, 2);
        tTracing = false;
    }
}
#include "support/CountedAllocations.h"
