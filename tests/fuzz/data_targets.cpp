/*
 * Feeds arbitrary bytes to the stored-entry decryption and the term table parser, as targets that
 * register themselves at start-up.
 */
#include <string>
#include <string_view>

#include "engine/localization/term_table.hpp"
#include "game/persistence/security_helper.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace {

std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace

// A stored entry as a player's save holds it: scrambled, then Base64.
SIRENLINE_FUZZ_TARGET(StoredEntryDecrypt, "GFIeQR4eBUQ=", "WQJd", "G1gBWxQUNFoCVhIuCF8MQRIuCFgYXANR", "", "****") {
    const std::string_view text = AsText(data, size);
    if (const auto plain = game::SecurityHelper::FastDecrypt(text, "k7m2wq")) {
        const auto again = game::SecurityHelper::FastEncrypt(*plain, "k7m2wq");
        FUZZ_CHECK(again.has_value());
        // Compares plain text, not the stored form, so an accepted input need not be the exact
        // text that FastEncrypt produces.
        FUZZ_CHECK(game::SecurityHelper::FastDecrypt(*again, "k7m2wq") == plain);
    }
}

// The result is dropped: any outcome is fine as long as parsing returns.
SIRENLINE_FUZZ_TARGET(TermTableParse, "key,en,es,pt\nHIGH,High,Alto,Alto\n", "key,en\n\"A\"\"B\",\"x,y\"\n",
                      "key,en\n\"open", "", "key\n") {
    (void)engine::TermTable::Parse(AsText(data, size));
}
