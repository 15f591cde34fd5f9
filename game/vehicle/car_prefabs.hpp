#pragma once

#include <string_view>

namespace game {

class Car;

/// The car templates "Game/Cars/<name>" of the catalogue's cars, and those of the player's
/// saved choices. Templates live in no scene; copy them with `Car::InstantiateCar`.
class CarPrefabs {
public:
    /// The Car of the template "Game/Cars/<prefabName>", or nullptr when there is none.
    static Car* GetCarPrefab(std::string_view prefabName);
    /// Template of `selectedCar`; nullptr when no car is selected.
    static Car* GetSelectedCarPrefab();
    /// Template of `selectedCivilCar`; nullptr when `selectedCar` is empty.
    static Car* GetSelectedCivilCarPrefab();
    /// Template of `selectedPoliceCar`; nullptr when `selectedCar` is empty.
    static Car* GetSelectedPoliceCarPrefab();

private:
    static Car* SelectedPrefab(bool civil, bool police);
};

}  // namespace game
