/*
 * Gives walker tests a world with a loaded walker mesh and a running crowd. The bake is shared
 * through a static pointer, while each test loads it afresh into the global NavMesh and registers
 * its own crowd with the runtime. MakeWalker relies on both, so it belongs after SetUp.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/navigation/nav_crowd_system.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_builder.hpp"
#include "game/ai/character_nav_mesh_agent.hpp"
#include "tests/engine/navigation/test_town.hpp"
#include "tests/support/test_world.hpp"

namespace walker_town {

/// The small test town's walker mesh (baked once per process) with a crowd moving the walkers.
class WalkerTownTest : public TestWorld {
protected:
    static void SetUpTestSuite() {
        if (mesh == nullptr) {
            // A failed bake is kept as an empty optional and not retried; the ASSERT in SetUp then
            // fails each test.
            mesh = new auto(engine::NavMeshBuilder::Bake(test_town::Build(), test_town::WalkerSettings()));
        }
    }
    void SetUp() override {
        TestWorld::SetUp();
        engine::NavMesh::Clear();
        ASSERT_TRUE(mesh->has_value());
        ASSERT_TRUE(engine::NavMesh::Load(**mesh));
        runtime().AddSystem(&crowd);
    }
    void TearDown() override {
        // The runtime was given the address of a fixture member, so the crowd must leave it before
        // the fixture is destroyed.
        runtime().RemoveSystem(&crowd);
        TestWorld::TearDown();
        engine::NavMesh::Clear();
    }

    /// A walker at `position` with an engine agent on the walker mesh and its wrapper.
    game::CharacterNavMeshAgent* MakeWalker(engine::Vector3 position) {
        engine::GameObject* object = MakeObject("Walker");
        // Position comes before the agent, so the agent is added where the walker stands.
        object->transform()->SetPosition(position);
        auto* agent = object->AddComponent<engine::NavMeshAgent>();
        agent->agentTypeID = engine::NavMeshBuildSettings::kWalkerAgentType;
        agent->radius = 0.3f;
        agent->height = 1.8f;
        agent->speed = 1.4f;
        return object->AddComponent<game::CharacterNavMeshAgent>();
    }

    static inline std::optional<engine::NavMeshData>* mesh = nullptr;
    engine::NavCrowdSystem crowd;
};

}  // namespace walker_town
