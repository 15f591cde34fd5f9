#include "content/city/city_generator_parameters.hpp"
#include "content/city/city_layout.hpp"
#include "engine/core/file_text.hpp"
#include "tests/fuzz/fuzz_target.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> CityGeneratorSeeds() {
    return {
        engine::ReadFileText(std::filesystem::path(SIRENLINE_CONTENT_DIR) / "data" / "city_generator.json")
            .value_or(""),
        R"({"seed": 5, "streets": {"ringHalf": 200, "sidewalk": 0.5}, "buildings": {"plotMin": 1, "plotShortest": 1}})",
        R"({"blocks": {"parkShare": 1, "treeTries": 1000}, "furniture": {"lightSpacing": 2}})",
        R"({"streets": {"ringHalf": 1e39, "mainRoadWidthSteps": 2.5}, "routes": 3})",
        "",
        "{"};
}

}  // namespace

// city_generator.json: a file is either refused with its problems or generates a city (every
// accepted value set finishes; a loop that never ends is a hang the fuzzer reports).
SIRENLINE_FUZZ_TARGET_SEEDED(CityGeneratorParse, CityGeneratorSeeds) {
    const content::CityGeneratorFile file =
        content::ParseCityGenerator({reinterpret_cast<const char*>(data), size});
    FUZZ_CHECK(file.problems.empty() == file.ProblemText().empty());
    if (file.problems.empty()) {
        const content::CityLayout city = content::CityLayout::Generate(file.parameters);
        FUZZ_CHECK(city.seed == file.parameters.seed && !city.roads.empty());
    } else {
        FUZZ_CHECK(file.parameters == content::CityGeneratorParameters{});
    }
}
