// The state file is the program's main untrusted input: decoding any bytes
// must neither crash nor hang, and whatever decodes must survive a write and
// a read unchanged.
#include "core/store/PersistedState.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void fail(const char* what)
{
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto state = quellora::decodeStateDocument(text);
    if (!state) {
        if (state.message().empty())
            fail("a failure without a description");
        return 0;
    }
    auto expected = *state;
    if (!expected.wakeHistory) // always written, possibly empty
        expected.wakeHistory.emplace();
    const auto written = quellora::encodeStateDocument(*state);
    auto reread = quellora::decodeStateDocument(written);
    if (!reread)
        fail("a decoded document does not read back after writing");
    if (!(*reread == expected))
        fail("a decoded document changes on its way through the file");
    if (quellora::encodeStateDocument(*reread) != written)
        fail("writing the same document twice gives different text");
    return 0;
}
