#include "alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {

// One thread draws; the counter needs no more than a relaxed increment.
std::uint64_t counted = 0;

void* allocate(std::size_t n) {
    ++counted;
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace hx::bench {

std::uint64_t allocations() {
    return counted;
}

}  // namespace hx::bench

void* operator new(std::size_t n) {
    return allocate(n);
}
void* operator new[](std::size_t n) {
    return allocate(n);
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
