#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/Renderable.hpp"
#include "engine/scene/FieldTraits.hpp"

namespace engine {

/// What each particle looks like. The built-in shapes are about one metre across before the
/// particle's size, white so that its colour shows; a Model keeps its own size times the
/// particle's size and colours only its tinted parts. Quad, Smiley and Frowny always face the
/// camera and spin in the screen's plane; the other shapes tumble. Confetti is a thin strip;
/// Smiley and Frowny are faces with dark features (the emoji over a visitor's head). With a
/// spin of 0 every shape keeps its upright pose.
enum class ParticleShape { Quad, Cube, Sphere, Heart, Star, Banknote, Coin, Confetti, Smiley, Frowny, Model };

template <>
struct EnumNames<ParticleShape> {
  static constexpr std::pair<ParticleShape, const char*> values[] = {
      {ParticleShape::Quad, "Quad"},         {ParticleShape::Cube, "Cube"},
      {ParticleShape::Sphere, "Sphere"},     {ParticleShape::Heart, "Heart"},
      {ParticleShape::Star, "Star"},         {ParticleShape::Banknote, "Banknote"},
      {ParticleShape::Coin, "Coin"},         {ParticleShape::Confetti, "Confetti"},
      {ParticleShape::Smiley, "Smiley"},     {ParticleShape::Frowny, "Frowny"},
      {ParticleShape::Model, "Model"}};
};

/// Particles thrown out of the object's position into a cone around its up axis, falling under
/// gravity, shrinking and fading over their lifetime; hearts, banknotes, puffs, confetti. They
/// live in world space (moving the emitter does not drag them along) and run on game time.
/// When emission is over and the last particle has died the effect is done: it destroys its
/// object when destroyWhenDone, or else waits for Play. Randomness comes from engine Random.
class ParticleEffect : public Renderable {
public:
  /// Most particles one effect has in the air; a typo in an authored count must not stall the
  /// frame, and no effect needs more.
  static constexpr int kMaxParticles = 4096;

  ParticleShape shape = ParticleShape::Quad;
  /// For ParticleShape::Model: a ModelLibrary name, drawn at rest (one error if unknown).
  std::string model;
  /// Lit particles are opaque and shaded like models and fade by shrinking only; unlit ones are
  /// blended and fade their alpha too.
  bool lit = false;
  /// Metres per second at launch, drawn between the two.
  float speedMin = 2.0f;
  float speedMax = 4.0f;
  /// Degrees between the up axis and the edge of the launch cone; 180 throws all around.
  float spreadAngle = 30.0f;
  /// Particles start anywhere within this many metres of the object.
  float emitRadius = 0.0f;
  /// Seconds, drawn between the two.
  float lifetimeMin = 0.8f;
  float lifetimeMax = 1.2f;
  /// Size in metres at birth and at death, linear in between.
  float startSize = 0.25f;
  float endSize = 0.1f;
  /// Each particle takes one of these linear RGBA colours at random.
  std::vector<glm::vec4> colors{glm::vec4(1.0f)};
  /// Fraction of the lifetime at its end over which an unlit particle's alpha falls to 0.
  float fadeOut = 0.3f;
  /// Metres per second squared, pulling down (negative lifts).
  float gravity = 9.8f;
  /// Fraction of the speed lost per second.
  float drag = 0.0f;
  /// Largest tumbling rate, degrees per second; particles also start at a random angle unless
  /// it is 0.
  float spin = 180.0f;
  bool destroyWhenDone = true;

  /// Starts the effect over (emission included); live particles stay.
  void Play();
  /// Live particles.
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Emission is over and no particle is left.
  bool isDone() const { return finished_ && particles_.empty(); }

  void Update() override;
  void Submit(RenderFrame& frame) override;

  static void Fields(FieldList& f) {
    Behaviour::Fields(f);
    f("shape", &ParticleEffect::shape)("model", &ParticleEffect::model)("lit", &ParticleEffect::lit)(
        "speedMin", &ParticleEffect::speedMin)("speedMax", &ParticleEffect::speedMax)(
        "spreadAngle", &ParticleEffect::spreadAngle)("emitRadius", &ParticleEffect::emitRadius)(
        "lifetimeMin", &ParticleEffect::lifetimeMin)("lifetimeMax", &ParticleEffect::lifetimeMax)(
        "startSize", &ParticleEffect::startSize)("endSize", &ParticleEffect::endSize)(
        "colors", &ParticleEffect::colors)("fadeOut", &ParticleEffect::fadeOut)(
        "gravity", &ParticleEffect::gravity)("drag", &ParticleEffect::drag)(
        "spin", &ParticleEffect::spin)("destroyWhenDone", &ParticleEffect::destroyWhenDone);
  }

protected:
  /// Seconds of game time since the effect began (its first Update, or the last Play).
  float elapsed() const { return elapsed_; }
  /// How many particles to emit this frame, given the game time just covered; `finished` set
  /// to true ends emission.
  virtual int EmitCount(float dt, bool& finished) = 0;
  /// Called by Play before the emission starts again.
  virtual void Restart() {}

private:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    glm::vec3 spinAxis;
    float angle;
    float spinRate;  // radians per second
    float age;
    float lifetime;
    glm::vec4 color;
  };

  void Simulate(float dt);
  void Emit(int count);
  glm::mat4 MatrixOf(const Particle& p, const glm::quat& cameraRotation) const;

  std::vector<Particle> particles_;
  float elapsed_ = 0.0f;
  bool finished_ = false;
  bool reportedModel_ = false;
  bool reportedCap_ = false;
};

/// All its particles at once, `delay` seconds after it starts.
class ParticleBurst : public ParticleEffect {
public:
  int count = 20;
  float delay = 0.0f;

  static void Fields(FieldList& f) {
    ParticleEffect::Fields(f);
    f("count", &ParticleBurst::count, {0, kMaxParticles})("delay", &ParticleBurst::delay);
  }

protected:
  int EmitCount(float dt, bool& finished) override;
};

/// A steady stream of `rate` particles per second for `duration` seconds, or until Stop when
/// duration is 0.
class ParticleFountain : public ParticleEffect {
public:
  float rate = 20.0f;
  float duration = 1.0f;

  /// Ends emission; the particles in the air finish their flight.
  void Stop() { stopRequested_ = true; }

  static void Fields(FieldList& f) {
    ParticleEffect::Fields(f);
    f("rate", &ParticleFountain::rate)("duration", &ParticleFountain::duration);
  }

protected:
  int EmitCount(float dt, bool& finished) override;
  void Restart() override;

private:
  float owed_ = 0.0f;  // fraction of a particle carried to the next frame
  bool stopRequested_ = false;
};

}  // namespace engine
