// Opening a save file: any bytes at all must give a text or nothing, never a crash; and sealing
// then opening gives back exactly what was sealed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/config/persistence.h"
#include "core/io/save_file.h"
#include "core/model/notation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hx;
    static const save_file::Key key = save_file::derive_key(Config::save_pass_phrase);
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto text = save_file::open(bytes, key)) {
        // A file that opens goes on to the parser, as at boot.
        (void)notation::from_text<ProfileRecord>(*text);
        (void)notation::from_text<SagaRecord>(*text);
    }
    auto back = save_file::open(save_file::seal(bytes, key), key);
    if (!back || *back != bytes) __builtin_trap();
    return 0;
}
