// Leaks one block from our own code: under the asan preset, with the suppressions of tests/lsan.supp,
// LeakSanitizer must still report it (the test that runs this expects it to fail).
#include <cstdio>
#include <cstring>

namespace {
char* volatile kept = nullptr;
}

int main() {
    char* block = new char[4096];
    std::memset(block, 1, 4096);
    kept = block;
    kept = nullptr;  // the only pointer is gone: a leak
    std::puts("leaked 4096 bytes");
    return 0;
}
