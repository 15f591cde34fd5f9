// sirenline_bake_navigation FOLDER CITY_FILE: bakes the navigation meshes of the city that
// CITY_FILE (the content's city_generator.json) describes into FOLDER, for the build to ship
// beside the game (app/CMakeLists.txt runs it once per build). The game reads them only when
// their key matches its own city, and checks them like any cache file.

#include <chrono>
#include <iostream>

#include "content/city/city_generator_parameters.hpp"
#include "content/city/city_layout.hpp"
#include "content/city/city_navigation.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sirenline_bake_navigation FOLDER CITY_FILE\n";
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const content::CityGeneratorFile file = content::LoadCityGenerator(argv[2]);
    if (!file.problems.empty()) {
        // The game refuses to start on this file too; shipping no meshes is the honest result.
        std::cerr << "sirenline_bake_navigation: " << file.ProblemText() << "\n";
        return 1;
    }
    const content::CityLayout city = content::CityLayout::Generate(file.parameters);
    const std::string error = content::CityNavigation::Ship(city, argv[1]);
    if (!error.empty()) {
        std::cerr << "sirenline_bake_navigation: " << error << "\n";
        return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cout << "sirenline_bake_navigation: the city's meshes baked into " << argv[1] << " in " << took.count()
              << " s\n";
    return 0;
}
