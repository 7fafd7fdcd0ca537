/*
 * Holds a ball's settings, flight state and looked-up references, mostly public so that the
 * spawner can set up a ball from outside. The start and end settings are blended by difficulty
 * into the current fall speed, bounce height and smooth times, which the movement code then reads.
 */
#pragma once
// One ball: falls by physics, rises by smooth damping toward its apex, drifts sideways toward
// its target location, and picks the next target on every floor contact.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class RigidBody;
}  // namespace engine
class locationSpawner;
class scoreHandler;
class difficulty;
class gameOver;
class ballSpin;

class ballMovement : public engine::Component {
  public:
    // Difficulty
    bool difficultyIncrease = true;
    // Read only when randomiseBall and edgeBouncesOnly are both off.
    bool ballCanTrackPlayer = false;
    // Start Values
    float startFallSpeed = 35;
    float startBounceHeight = 15;
    // Roughly the seconds the damping takes to reach its target, so a smaller value gives a
    // quicker rise.
    float startBounceSmoothTime = 0.3f;
    float startBallTravelSmoothTime = 0.8f;
    // End Values
    float endFallSpeed = 35;
    float endBounceHeight = 15;
    float endBounceSmoothTime = 0.3f;
    float endBallTravelSmoothTime = 0.8f;
    // Randomiser
    bool randomiseBall = false;
    // Relative weights, not percentages, read only when randomiseBall is on.
    int chancesToAccuratelyTargetPlayer = 1;
    int chancesToLooselyTargetPlayer = 1;
    int chancesToRandomlyBounce = 1;
    // Ripple Animation Settings
    bool useRippleOnBounce = false;
    using Ripples = std::vector<engine::Animator*>;
    const Ripples* positionOneAnimators = nullptr;  // shared with the spawner, never copied
    const Ripples* positionTwoAnimators = nullptr;
    const Ripples* positionThreeAnimators = nullptr;
    const Ripples* positionFourAnimators = nullptr;
    const Ripples* positionFiveAnimators = nullptr;
    // Additional Ball Settings
    bool ballHasAChanceToMiss = false;
    // Shuttles between the first and last location; it gives way to randomiseBall but wins over
    // tracking.
    bool edgeBouncesOnly = false;
    // When off, landings still sound and ripple but add no points and draw no new pitch.
    bool canScore = true;
    int scorePerBounce = 1;
    // Audio
    float minimumBouncePitch = 0.8f;
    float maximumBouncePitch = 1.2f;

    float pitch = 0;
    int ballState = 0;
    // Index of the last location picked by search or at random; it also selects the ripple list.
    int locationNumber = 0;
    bool firstBounce = true;
    // falling and bouncing are swapped together, at the floor contact and near the apex, so one is
    // true while the other is false.
    bool falling = true;
    bool bouncing = false;
    bool freezeBall = false;
    bool pitchShift = false;
    float fallSpeed = 0, bounceHeight = 0, bounceSmoothTime = 0, ballTravelSmoothTime = 0;
    // World y of the location row, read at start; the apex is measured up from it.
    float floorPosition = 0;
    float newBouncePosition = 0;
    float previousBouncePosition = 0;
    // Working speeds of the two dampings, which must survive from frame to frame.
    float bounceVelocity = 0;
    float ballTravelVelocity = 0;

    // References found at start.
    locationSpawner* locationSpawnerScript = nullptr;
    scoreHandler* scoreHandlerScript = nullptr;
    difficulty* difficultyScript = nullptr;
    gameOver* gameOverScript = nullptr;
    ballSpin* ballSpinScript = nullptr;
    engine::AudioSource* bounceSound = nullptr;
    engine::GameObject* duck = nullptr;
    engine::RigidBody* body = nullptr;

    void Bounce();
    void FreezeBalls();
    engine::GameObject* GetClosestBounceLocation(const std::vector<engine::GameObject*>& locations);
    engine::GameObject* GetSecondClosestBounceLocation(
        const std::vector<engine::GameObject*>& locations);
    void WaterRippleAnimation();

    void start() override;
    void recycle() override;
    void fixedUpdate() override;
    void update() override;
    void onCollisionEnter(engine::GameObject& other) override;
    void onTriggerEnter(engine::GameObject& other) override;

  private:
    void RandomPick();
    void UpdateFlightValues();
};
