// Parsing a decrypted save: any text gives a record or nothing, never a crash; and a record that
// parses writes out to a text that parses back to the same record and the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/model/notation.h"

namespace {
template <class T>
void round_trip(std::string_view text) {
    auto record = hx::notation::from_text<T>(text);
    if (!record) return;
    std::string written = hx::notation::to_text(*record);
    auto again = hx::notation::from_text<T>(written);
    if (!again || !(*again == *record) || hx::notation::to_text(*again) != written) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    round_trip<hx::SagaRecord>(text);
    round_trip<hx::ProfileRecord>(text);
    return 0;
}
