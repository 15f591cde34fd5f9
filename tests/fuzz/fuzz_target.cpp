/*
 * Holds the registry that targets join during static initialisation, the check that aborts, and an
 * optional libFuzzer entry point for one target.
 */
#include "tests/fuzz/fuzz_target.hpp"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace fuzz {

std::vector<Target>& Targets() {
    // Built on first use, so registrars in other source files can run in any order.
    static std::vector<Target> targets;
    return targets;
}

Registrar::Registrar(const char* name, TargetFunction run, std::vector<std::string> seeds) {
    Targets().push_back(Target{name, run, std::move(seeds)});
}

void Check(bool condition, const char* what, const char* file, int line) {
    if (!condition) {
        std::fprintf(stderr, "fuzz invariant broken: %s (%s:%d)\n", what, file, line);
        std::abort();
    }
}

}  // namespace fuzz

#ifdef SIRENLINE_FUZZ_ENTRY
#define SIRENLINE_STR2(x) #x
// The extra level expands the argument first, giving the target's name instead of the macro's.
#define SIRENLINE_STR(x) SIRENLINE_STR2(x)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::TargetFunction run = [] {
        for (const fuzz::Target& t : fuzz::Targets()) {
            if (t.name == SIRENLINE_STR(SIRENLINE_FUZZ_ENTRY)) {
                return t.run;
            }
        }
        std::abort();
    }();
    run(data, size);
    return 0;
}
#endif
