/*
 * Turns a race plan into scene objects and registers one loader per race. RaceScene::Build makes a
 * root with the RaceController, hangs the splines, gates and grid slots below it and hands them to
 * the controller in the plan's order; the start light instead points back at the controller.
 * RegisterRaces gives every loader the same plan list: the first loader to run fills it through
 * PlanRaces, and later ones read their own entry by index.
 */
#include "content/race/race_scene.hpp"

#include "content/city/city_generator_parameters.hpp"
#include "content/city/city_layout.hpp"
#include "content/city/closed_spline.hpp"
#include "content/race/race_track_planner.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/spline/spline.hpp"
#include "game/core/app_const.hpp"
#include "game/race/race_controller.hpp"
#include "game/race/race_semaphore.hpp"
#include "game/race/race_track_grid_position.hpp"
#include "game/race/race_track_split.hpp"

#include <fmt/format.h>

#include <chrono>

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

// Lights per row of the start light, their spacing and the height of the lowest row, metres.
constexpr int kLightsPerRow = 3;
constexpr float kLightSpacing = 0.6f;
constexpr float kLowestRow = 3.0f;
// Each light glows red, this wide (metres).
const engine::Color kLightColor(1.0f, 0.1f, 0.05f, 1.0f);
constexpr float kLightSize = 0.7f;

// World up is kept as the up direction, so an object facing along the ground stands upright.
engine::Quaternion Facing(Vector3 forward) {
    return engine::Quaternion::LookRotation(forward, Vector3::up);
}

void BuildSemaphore(const RaceTrackPlan& plan, game::RaceController& controller, engine::Transform* parent) {
    GameObject* object = GameObject::Create("RaceSemaphore", parent);
    object->transform()->SetPosition(plan.startLight.position);
    object->transform()->SetRotation(Facing(plan.startLight.forward));
    auto* semaphore = object->AddComponent<game::RaceSemaphore>();
    semaphore->raceController = &controller;
    // The semaphore keeps its rows in three separate lists; this table lets the loop index choose
    // the list, so its entries must stay in row order.
    std::vector<engine::Ref<GameObject>>* rows[] = {&semaphore->firstLightsRow, &semaphore->secondLightsRow,
                                                   &semaphore->thirdLightsRow};
    for (int r = 0; r < 3; ++r) {
        for (int l = 0; l < kLightsPerRow; ++l) {
            GameObject* light = GameObject::Create(fmt::format("Light_{}_{}", r, l), object->transform());
            // Column 1 is centred and row 0 is the highest: light 0 of row 0 sits at x -0.6 and y
            // 3.0 + 0.6 * 2 = 4.2, light 2 of row 2 at x 0.6 and y 3.0.
            light->transform()->SetLocalPosition(
                {kLightSpacing * static_cast<float>(l - 1), kLowestRow + kLightSpacing * static_cast<float>(2 - r), 0.0f});
            auto* glow = light->AddComponent<engine::GlowSprite>();
            glow->color = kLightColor;
            glow->size = kLightSize;
            rows[r]->emplace_back(light);
        }
    }
}

}  // namespace

std::string RaceScene::Name(int index) {
    return game::AppConst::RaceSceneName(index);
}

game::RaceController* RaceScene::Build(const RaceTrackPlan& plan) {
    GameObject* root = GameObject::Create(fmt::format("Race_{:02}", plan.index));
    auto* controller = root->AddComponent<game::RaceController>();
    controller->direction = plan.direction;
    controller->gridDistance = RaceTrackPlanner::kGridSpacing;
    controller->track = BuildClosedSpline("Track", plan.line, root->transform());
    controller->alternativeTrack = BuildClosedSpline("AlternativeTrack", plan.alternative, root->transform());
    GameObject* splits = GameObject::Create("Splits", root->transform());
    for (std::size_t g = 0; g < plan.gates.size(); ++g) {
        GameObject* gate = GameObject::Create(fmt::format("Split_{:02}", g), splits->transform());
        // The plan's gate positions lie on the track line, so the gate is raised by half its
        // height, 3 m, to reach from the line up to 6 m.
        gate->transform()->SetPosition(plan.gates[g].position + Vector3{0.0f, kGateHeight * 0.5f, 0.0f});
        gate->transform()->SetRotation(Facing(plan.gates[g].forward));
        auto* box = gate->AddComponent<engine::BoxCollider>();
        box->SetSize({plan.gateWidth, kGateHeight, kGateDepth});
        box->SetIsTrigger(true);
        auto* split = gate->AddComponent<game::RaceTrackSplit>();
        split->coll = box;
        controller->splits.emplace_back(split);
    }
    GameObject* grid = GameObject::Create("Grid", root->transform());
    for (std::size_t k = 0; k < plan.grid.size(); ++k) {
        // Slots are added front first; the name counts from 1 while the list counts from 0, so
        // GridPosition_1 is entry 0.
        GameObject* slot = GameObject::Create(fmt::format("GridPosition_{}", k + 1), grid->transform());
        slot->transform()->SetPosition(plan.grid[k].position);
        slot->transform()->SetRotation(Facing(plan.grid[k].forward));
        controller->gridPositions.emplace_back(slot->AddComponent<game::RaceTrackGridPosition>());
    }
    BuildSemaphore(plan, *controller, root->transform());
    return controller;
}

game::RaceController* RaceScene::Find() {
    return engine::GameObject::FindObjectOfType<game::RaceController>();
}

std::vector<std::optional<RaceTrackPlan>> PlanRaces(const CityLayout& city) {
    std::vector<std::optional<RaceTrackPlan>> plans;
    for (int index = 0; index < RaceTrackPlanner::kTracks; ++index) {
        // A failed race still takes its place as an empty optional; skipping it would shift every
        // later race to the wrong index.
        plans.push_back(RaceTrackPlanner::PlanChecked(city, index));
    }
    return plans;
}

void RegisterRaces(const CityGeneratorParameters& parameters) {
    auto plans = std::make_shared<std::vector<std::optional<RaceTrackPlan>>>();
    for (int index = 0; index < RaceTrackPlanner::kTracks; ++index) {
        // The loader outlives this call, so it owns what it needs: a copy of the parameters and a
        // share of the plan list common to all the loaders.
        engine::SceneManager::RegisterScene(RaceScene::Name(index), [plans, parameters, index](engine::Scene&) {
            const auto start = std::chrono::steady_clock::now();
            // Empty means not planned yet. PlanRaces returns one entry per track even when all are
            // dropped, so the city is generated and planned once however many races load.
            if (plans->empty()) {
                *plans = PlanRaces(CityLayout::Generate(parameters));
            }
            const std::optional<RaceTrackPlan>& plan = (*plans)[static_cast<std::size_t>(index)];
            if (!plan) {
                engine::LogWarn("race {}: its track failed its checks; the race scene stays empty", index);
                return;
            }
            RaceScene::Build(*plan);
            engine::LogInfo("race {}: {} track of {:.0f} m with {} gates built in {:.1f} ms", index,
                            RaceTrackPlan::CharacterName(plan->character), plan->length, plan->gates.size(),
                            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        });
    }
}

}  // namespace content
