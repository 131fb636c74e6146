#include <functional>

#include "PhysicsTestSupport.hpp"

using namespace engine;
using namespace physics_test;

namespace {

/// Pushes with a constant force for as long as it is enabled.
class Shove : public Behaviour {
public:
  glm::vec3 force{0.0f};
  void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce(force); }
};

/// A crate and its neighbour 2 m along x, both left alone long enough to fall asleep.
class RestingCrates : public PhysicsTest {
protected:
  /// A fresh engine with the two crates asleep.
  void Settle() {
    Application::Reset();
    crate = &Make("Crate", {0, 0, 0}, BodyKind::Dynamic);
    Sphere(*crate, 0.5f, false);
    neighbour = &Make("Neighbour", {2, 0, 0}, BodyKind::Dynamic);
    neighbourShape = &Sphere(*neighbour, 0.5f, false);
    Application::Advance(2.0f, Time::fixedDeltaTime);
  }
  float Gap() const {
    return glm::distance(crate->transform().position(), neighbour->transform().position());
  }
  GameObject* crate = nullptr;
  GameObject* neighbour = nullptr;
  SphereCollider* neighbourShape = nullptr;
};

struct Disturbance {
  const char* what;
  std::function<void(GameObject& crate, GameObject& neighbour, SphereCollider& shape)> act;
};

/// A walker's solid circle without a Rigidbody, moved by code every step.
class WalkerWithoutBody : public PhysicsTest {
protected:
  GameObject& Walker(glm::vec3 at, glm::vec3 perStep) {
    GameObject& w = Make("Walker", at, BodyKind::None);
    Sphere(w, 0.5f, false);
    w.AddComponent<StepMover>().perStep = perStep;
    return w;
  }
};

}  // namespace

// A sleeping body costs the solver nothing, so every way game code can reach it must wake it.
TEST_F(RestingCrates, WakeForEveryWayTheGameDisturbsThem) {
  const std::vector<Disturbance> cases = {
      {"velocity", [](GameObject& c, GameObject&, SphereCollider&) {
         c.GetComponent<Rigidbody>()->SetVelocity({-1, 0, 0});
       }},
      {"force", [](GameObject& c, GameObject&, SphereCollider&) {
         c.AddComponent<Shove>().force = {-2, 0, 0};
       }},
      {"move", [](GameObject& c, GameObject&, SphereCollider&) {
         c.GetComponent<Rigidbody>()->MovePosition({-1, 0, 0});
       }},
      {"teleport onto the neighbour", [](GameObject& c, GameObject&, SphereCollider&) {
         c.transform().SetPosition({1.6f, 0, 0});
       }},
      {"neighbour grows into it", [](GameObject&, GameObject&, SphereCollider& s) {
         s.radius = 2.5f;
       }},
      {"neighbour rolls into it", [](GameObject&, GameObject& n, SphereCollider&) {
         n.GetComponent<Rigidbody>()->SetVelocity({-3, 0, 0});
       }},
  };
  for (const Disturbance& c : cases) {
    Settle();
    const glm::vec3 before = crate->transform().position();
    c.act(*crate, *neighbour, *neighbourShape);
    Application::Advance(1.0f, Time::fixedDeltaTime);
    EXPECT_GT(glm::distance(crate->transform().position(), before), 0.2f) << c.what;
    EXPECT_GE(Gap(), neighbourShape->radius + 0.5f - 0.02f) << c.what << ": left overlapping";
  }
}

// Moved by code each step, the walker's circle pushes a crate it walks into along at its own
// pace, as a kinematic body does, instead of the crate being shoved out of a shape that appears
// inside it.
TEST_F(WalkerWithoutBody, PushesWhatItWalksIntoAtItsOwnSpeed) {
  constexpr float kSpeed = 2.0f;
  GameObject& walker = Walker({0, 0, 0}, {kSpeed * Time::fixedDeltaTime, 0, 0});
  GameObject& crate = Make("Crate", {1.5f, 0, 0}, BodyKind::Dynamic);
  Sphere(crate, 0.5f, false);
  Application::Advance(1.0f, Time::fixedDeltaTime);
  EXPECT_NEAR(walker.transform().position().x, kSpeed, 1e-3f) << "nothing holds the walker back";
  EXPECT_GE(crate.transform().position().x, walker.transform().position().x + 1.0f - 0.02f);
  EXPECT_GT(crate.GetComponent<Rigidbody>()->velocity().x, 0.8f * kSpeed)
      << "the crate takes the walker's speed";
}

// A jump much longer than the walker (a respawn) is a teleport: what it lands on is moved out of
// the way, not flung by a sweep across the park.
TEST_F(WalkerWithoutBody, JumpingFarLandsWithoutFlingingWhatItLandsOn) {
  GameObject& walker = Walker({-20, 0, 0}, {0, 0, 0});
  GameObject& crate = Make("Crate", {0.8f, 0, 0}, BodyKind::Dynamic);
  Sphere(crate, 0.5f, false);
  Steps(2);
  walker.transform().SetPosition({0, 0, 0});
  Application::Advance(1.0f, Time::fixedDeltaTime);
  EXPECT_GE(crate.transform().position().x, 1.0f - 0.02f);
  EXPECT_LT(crate.transform().position().x, 1.5f);
  EXPECT_LT(std::abs(crate.GetComponent<Rigidbody>()->velocity().x), 0.5f);
}

namespace {

struct KinematicDrive {
  const char* what;
  std::function<void(Rigidbody& body, int step)> drive;
};

}  // namespace

// A kinematic body made of triggers alone is moved without Box2D; it must go exactly where a
// kinematic body with a solid shape goes, far from anything that could push either.
TEST_F(PhysicsTest, KinematicBodyOfTriggersMovesAsOneWithASolidShape) {
  const std::vector<KinematicDrive> drives = {
      {"velocity", [](Rigidbody& b, int step) { if (step == 0) b.SetVelocity({1.5f, 0, -0.5f}); }},
      {"velocity then stop", [](Rigidbody& b, int step) {
         if (step == 0) b.SetVelocity({2, 0, 0});
         if (step == 10) b.SetVelocity({0, 0, 0});
       }},
      {"move each step", [](Rigidbody& b, int) {
         b.MovePosition(b.transform().position() + glm::vec3(0.05f, 0, 0.02f));
       }},
      {"move keeps the velocity", [](Rigidbody& b, int step) {
         if (step == 0) b.SetVelocity({0, 0, 1});
         if (step == 5) b.MovePosition(b.transform().position() + glm::vec3(0.3f, 0, 0));
       }},
      {"turn", [](Rigidbody& b, int step) {
         b.MoveRotation(Transform::FromEuler({0, 7.0f * static_cast<float>(step + 1), 0}));
       }},
      {"teleport", [](Rigidbody& b, int step) {
         if (step == 3) b.transform().Translate({4, 0, 0});
       }},
      // Switching between moving with and without Box2D keeps the body's velocity.
      {"gains a solid shape while moving", [](Rigidbody& b, int step) {
         if (step == 0) b.SetVelocity({1, 0, 1});
         if (step == 8) b.gameObject().AddComponent<SphereCollider>().radius = 0.25f;
       }},
      {"loses its solid shape while moving", [](Rigidbody& b, int step) {
         if (step == 0) b.SetVelocity({-1, 0, 2});
         if (step == 8) b.GetComponent<SphereCollider>()->isTrigger = true;
       }},
  };
  for (const KinematicDrive& d : drives) {
    Application::Reset();
    GameObject& solid = Make("Solid", {0, 0, 0}, BodyKind::Kinematic);
    Sphere(solid, 0.5f, false);
    GameObject& sensor = Make("Sensor", {100, 0, 0}, BodyKind::Kinematic);
    Sphere(sensor, 0.5f, true);
    for (int step = 0; step < 20; ++step) {
      d.drive(*solid.GetComponent<Rigidbody>(), step);
      d.drive(*sensor.GetComponent<Rigidbody>(), step);
      Steps(1);
    }
    const glm::vec3 offset(100, 0, 0);
    EXPECT_NEAR(glm::distance(sensor.transform().position() - offset, solid.transform().position()), 0.0f, 1e-4f)
        << d.what;
    EXPECT_NEAR(glm::distance(sensor.transform().eulerAngles(), solid.transform().eulerAngles()), 0.0f, 1e-2f)
        << d.what;
    EXPECT_NEAR(glm::distance(sensor.GetComponent<Rigidbody>()->velocity(),
                              solid.GetComponent<Rigidbody>()->velocity()), 0.0f, 1e-4f)
        << d.what;
  }
}
