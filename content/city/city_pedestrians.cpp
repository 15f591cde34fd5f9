/*
 * Builds box-figure walkers and scatters them over the walker mesh of a city. Build draws points
 * inside the street grid, moves each onto the mesh and hands it to Make, which assembles the
 * limbs, navigation agent, animator and game::Pedestrian of one walker. Meshes and material come
 * from a kit that walkers share and that is made again once nobody holds it. Random draws come
 * from streams seeded by the city or by the walker, so their order is part of the result. The
 * walker mesh must be loaded before Build is called, or the crowd stays empty.
 */
#include "content/city/city_pedestrians.hpp"

#include <array>
#include <memory>
#include <string>

#include "content/car_templates.hpp"
#include "content/city/city_layout.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/random_stream.hpp"
#include "engine/navigation/nav_area.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_hit.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/ai/character_nav_mesh_agent.hpp"
#include "game/ai/pedestrian.hpp"
#include "game/ai/pelda_animator_controller.hpp"

namespace content {
namespace {

using engine::Color32;
using engine::GameObject;
using engine::Vector3;

// The figure, metres: hips and shoulders height, limb lengths, trunk size.
constexpr float kHipHeight = 0.92f;
constexpr float kShoulderHeight = 1.45f;
constexpr float kHipSpread = 0.1f;
constexpr float kShoulderSpread = 0.25f;
constexpr float kArmLength = 0.62f;
// Navigation agent size, metres.
constexpr float kAgentRadius = 0.3f;
constexpr float kAgentHeight = 1.8f;
// The bounds capsule of a walker off the mesh only needs to reach the bounds; it floats clear of
// the ground, metres.
constexpr float kCapsuleRadius = 0.3f;
constexpr float kCapsuleHeight = 1.2f;
constexpr float kCapsuleCentre = 1.0f;
// How far from a drawn point the mesh may be for a walker to be placed there, metres.
constexpr float kPlacementSample = 12.0f;
// Draws per pedestrian placed before giving up.
constexpr int kPlacementTries = 20;

// The hair colour is used a second time, for the shoes in the leg mesh.
struct Look {
    Color32 shirt, trousers, skin, hair;
};

// The array takes its size from kLooks. Raising that constant without adding a row here still
// compiles and leaves the extra looks without chosen colours.
constexpr std::array<Look, CityPedestrians::kLooks> kLookColours{{
    {{196, 58, 52, 255}, {46, 56, 84, 255}, {232, 190, 160, 255}, {60, 40, 28, 255}},
    {{70, 120, 190, 255}, {70, 70, 74, 255}, {176, 122, 88, 255}, {24, 20, 18, 255}},
    {{236, 196, 70, 255}, {96, 72, 50, 255}, {120, 80, 58, 255}, {16, 14, 14, 255}},
    {{90, 150, 96, 255}, {150, 140, 120, 255}, {226, 176, 140, 255}, {150, 110, 60, 255}},
}};

// The four limb meshes of one look, shared by every walker of it.
struct LookMeshes {
    // One arm and one leg mesh serve both sides: the shapes are symmetric about x = 0, and each
    // limb object brings its own sideways offset.
    std::shared_ptr<engine::Mesh> body, arm, leg;
};

// The trunk is modelled from the ground up, while arm and leg have their origin at the shoulder or
// hip and extend downwards. Turning a limb's transform therefore swings it about its joint. Moving
// a mesh's origin means changing the local positions given in Make as well.
LookMeshes MakeMeshes(const Look& look, int index) {
    const std::string suffix = "_" + std::to_string(index);
    LookMeshes meshes;
    engine::MeshBuilder body;
    body.SetColor(look.shirt).AddBox({0.0f, 1.2f, 0.0f}, {0.42f, 0.56f, 0.24f});
    body.SetColor(look.trousers).AddBox({0.0f, kHipHeight + 0.02f, 0.0f}, {0.38f, 0.12f, 0.22f});
    // The head rides on the trunk in the same mesh: one draw less per look.
    const float neck = kShoulderHeight + 0.02f;
    body.SetColor(look.skin).AddBox({0.0f, neck + 0.06f, 0.0f}, {0.1f, 0.1f, 0.1f});
    // No colour is set here, so the head takes the skin colour chosen for the neck just above.
    body.AddBox({0.0f, neck + 0.2f, 0.0f}, {0.22f, 0.24f, 0.22f});
    body.SetColor(look.hair).AddBox({0.0f, neck + 0.33f, -0.02f}, {0.24f, 0.06f, 0.24f});
    meshes.body = body.Build("PedestrianBody" + suffix);
    engine::MeshBuilder arm;
    arm.SetColor(look.shirt).AddBox({0.0f, -0.22f, 0.0f}, {0.11f, 0.46f, 0.12f});
    arm.SetColor(look.skin).AddBox({0.0f, -kArmLength + 0.08f, 0.0f}, {0.09f, 0.16f, 0.1f});
    meshes.arm = arm.Build("PedestrianArm" + suffix);
    engine::MeshBuilder leg;
    // Trouser leg and shoe meet without a gap: the leg runs from 0 down to -0.84 and the shoe from
    // there to -0.92, which is exactly the hip height, so the sole touches the ground.
    leg.SetColor(look.trousers).AddBox({0.0f, -kHipHeight * 0.5f + 0.04f, 0.0f}, {0.15f, kHipHeight - 0.08f, 0.16f});
    leg.SetColor(look.hair).AddBox({0.0f, -kHipHeight + 0.04f, 0.05f}, {0.15f, 0.08f, 0.26f});
    meshes.leg = leg.Build("PedestrianLeg" + suffix);
    return meshes;
}

// Meshes and the material live as long as a walker uses them; a new city makes them afresh.
struct Kit {
    std::array<LookMeshes, CityPedestrians::kLooks> looks;
    std::shared_ptr<engine::Material> material;
};

// The static pointer is weak, so it does not keep the kit alive by itself; a caller must hold the
// returned pointer while it still needs the kit. Nothing locks the check and the assignment, so
// all calls have to come from one thread.
std::shared_ptr<Kit> SharedKit() {
    static std::weak_ptr<Kit> shared;
    std::shared_ptr<Kit> kit = shared.lock();
    if (!kit) {
        kit = std::make_shared<Kit>();
        for (int i = 0; i < CityPedestrians::kLooks; ++i) {
            kit->looks[static_cast<std::size_t>(i)] = MakeMeshes(kLookColours[static_cast<std::size_t>(i)], i);
        }
        kit->material = engine::Material::Create(engine::Color::white, true, "Pedestrian");
        shared = kit;
    }
    return kit;
}

// `shadow`: whether the limb casts a shadow; the arms' would hardly show beside the trunk's, and
// every casting mesh costs a draw of its own in the shadow pass.
engine::Transform* Limb(const char* name, engine::Transform* parent, Vector3 local,
                        const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& material,
                        bool shadow = true) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLayer(kPedestrianLayer);
    object->transform()->SetLocalPosition(local);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material = material;
    renderer->castShadows = shadow;
    return object->transform();
}

// Agent size and area mask must suit the walker mesh, whose agent type is chosen here. The second
// component gets a pointer to the agent, so the agent has to be added first.
void AddNavigation(GameObject* object, float pace) {
    auto* agent = object->AddComponent<engine::NavMeshAgent>();
    agent->agentTypeID = engine::NavMeshBuildSettings::kWalkerAgentType;
    agent->radius = kAgentRadius;
    agent->height = kAgentHeight;
    agent->speed = pace;
    agent->acceleration = 4.0f;
    agent->angularSpeed = 360.0f;
    agent->stoppingDistance = 0.3f;
    agent->areaMask = CityPedestrians::AreaMask();
    agent->obstacleAvoidanceType = engine::NavMeshAgent::ObstacleAvoidanceType::LowQuality;
    object->AddComponent<game::CharacterNavMeshAgent>()->agent = agent;
}

}  // namespace

// Plain road is left out, so zebra crossings are the only part of a street in the mask. Placement,
// the agent and the Pedestrian all take the mask from here and thus agree on where a walker may
// be.
int CityPedestrians::AreaMask() {
    return engine::NavArea::Mask(engine::NavArea::kSidewalk) | engine::NavArea::Mask(engine::NavArea::kCrossing) |
           engine::NavArea::Mask(engine::NavArea::kPlaza);
}

// The arms hang from the trunk and follow its movement, whereas the legs hang from the root and do
// not. Facing and pace depend on `seed` alone, so the same seed gives the same walker wherever it
// is placed.
game::Pedestrian* CityPedestrians::Make(int look, Vector3 position, std::uint64_t seed, GameObject* parent) {
    DefineContentLayers();
    const std::shared_ptr<Kit> kit = SharedKit();
    // Looks repeat after kLooks. The cast to unsigned comes before the remainder, so a negative
    // look also yields a valid index.
    const LookMeshes& meshes = kit->looks[static_cast<std::size_t>(look) % kLooks];
    // The xor gives this stream a different start from one seeded with the plain `seed`, which is
    // handed to the Pedestrian below. The facing is drawn first and the pace second; a new draw
    // placed before either would change existing walkers.
    engine::RandomStream traits(seed ^ 0x5EDE57121A115ULL);
    GameObject* object =
        GameObject::Create("Pedestrian", parent != nullptr ? parent->transform() : nullptr);
    object->SetLayer(kPedestrianLayer);
    object->transform()->SetPositionAndRotation(position, engine::Quaternion::Euler(0.0f, traits.Range(0.0f, 360.0f), 0.0f));
    engine::Transform* root = object->transform();
    engine::Transform* body = Limb("Body", root, Vector3::zero, meshes.body, kit->material);
    engine::Transform* leftArm =
        Limb("LeftArm", body, {-kShoulderSpread, kShoulderHeight, 0.0f}, meshes.arm, kit->material, false);
    engine::Transform* rightArm =
        Limb("RightArm", body, {kShoulderSpread, kShoulderHeight, 0.0f}, meshes.arm, kit->material, false);
    engine::Transform* leftLeg = Limb("LeftLeg", root, {-kHipSpread, kHipHeight, 0.0f}, meshes.leg, kit->material);
    engine::Transform* rightLeg = Limb("RightLeg", root, {kHipSpread, kHipHeight, 0.0f}, meshes.leg, kit->material);

    // One draw feeds both the agent's speed and the stride, which keeps the two matched: the
    // slowest walker steps 1.2, the fastest 1.5, and one halfway between 1.35.
    const float pace = traits.Range(kMinPace, kMaxPace);
    AddNavigation(object, pace);
    auto* animator = object->AddComponent<engine::Animator>();
    animator->body = body;
    animator->leftArm = leftArm;
    animator->rightArm = rightArm;
    animator->leftLeg = leftLeg;
    animator->rightLeg = rightLeg;
    // Longer strides for the brisker walkers, as people do.
    animator->strideLength = 1.2f + 0.3f * (pace - kMinPace) / (kMaxPace - kMinPace);
    // Posed only while its trunk is drawn: most of the crowd is out of sight at any time.
    animator->isVisible = [trunk = engine::Ref<engine::MeshRenderer>(body->GetComponent<engine::MeshRenderer>())] {
        // Looked up again on each call instead of keeping a raw pointer; with no renderer the
        // walker counts as not visible.
        const engine::MeshRenderer* renderer = trunk.Get();
        return renderer != nullptr && renderer->isVisible();
    };
    auto* controller = object->AddComponent<game::PeldaAnimatorController>();
    controller->animator = animator;
    auto* walker = object->AddComponent<game::Pedestrian>();
    walker->seed = seed;
    walker->areaMask = AreaMask();
    walker->boundsRadius = kCapsuleRadius;
    walker->boundsHeight = kCapsuleHeight;
    walker->boundsCenter = kCapsuleCentre;
    return walker;
}

// The root is created before any check, so the result holds a valid, possibly childless root on
// every path. Fewer walkers than `count` may come back, and the vector then holds only those
// placed.
CityPedestrians::Result CityPedestrians::Build(const CityLayout& city, int count) {
    Result result;
    result.root = GameObject::Create("Pedestrians");
    // Besides skipping pointless work, this protects front() and back() below, which must not be
    // called on empty vectors.
    if (count <= 0 || city.columns.empty() || city.rows.empty()) {
        return result;
    }
    if (!engine::NavMesh::IsLoaded(engine::NavMeshBuildSettings::kWalkerAgentType)) {
        engine::LogWarn("city: no walker mesh is loaded; the city has no pedestrians");
        return result;
    }
    // Held while placing, so that every walker shares the kit's meshes.
    const std::shared_ptr<Kit> kit = SharedKit();
    // Going through 32-bit unsigned first keeps a negative seed from being sign-extended to 64
    // bits, and the added 1 gives city seed 0 a start value other than zero.
    engine::RandomStream placement(static_cast<std::uint64_t>(static_cast<std::uint32_t>(city.seed)) * 0x9E37ULL + 1);
    const float minX = city.columns.front();
    const float maxX = city.columns.back();
    const float minZ = city.rows.front();
    const float maxZ = city.rows.back();
    int tries = 0;
    // The second condition ends the loop when the mesh has few reachable points: for 50 walkers it
    // stops after 1000 draws.
    while (static_cast<int>(result.pedestrians.size()) < count && tries < count * kPlacementTries) {
        ++tries;
        // Braces guarantee left-to-right evaluation, so x is always drawn before z. Parentheses
        // would leave that order to the compiler, and the same seed could then place a different
        // crowd.
        const Vector3 drawn{placement.Range(minX, maxX), CityLayout::kKerbHeight, placement.Range(minZ, maxZ)};
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(drawn, hit, kPlacementSample, AreaMask(),
                                             engine::NavMeshBuildSettings::kWalkerAgentType)) {
            continue;
        }
        // Counts walkers placed, not draws, so a miss leaves no gap in the names or in the
        // rotation of looks.
        const int index = static_cast<int>(result.pedestrians.size());
        // Drawn only after a hit. Moving it ahead of the sampling would shift the later points and
        // change the crowd of every seed that has a miss.
        const std::uint64_t seed = placement.NextULong();
        // The walker stands at the sampled point on the mesh, which may lie up to kPlacementSample
        // away from the drawn one.
        game::Pedestrian* walker = Make(index % kLooks, hit.position, seed, result.root);
        walker->gameObject()->name = "Pedestrian_" + std::to_string(index);
        result.pedestrians.push_back(walker);
    }
    if (static_cast<int>(result.pedestrians.size()) < count) {
        engine::LogWarn("city: placed {} of {} pedestrians; the walker mesh has too few points near the streets",
                        result.pedestrians.size(), count);
    }
    return result;
}

}  // namespace content
