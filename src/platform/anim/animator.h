// The state-machine player: a controller (built in code) of layers and named states, each state
// playing one clip, with transitions when a state reaches its exit time or a trigger is set. Game
// code plays states by name ("stand", "Base Layer.appear") and reads the current state back.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/clip.h"
#include "platform/core/component.h"

namespace engine {

struct AnimatorTransition {
    std::string destination;
    // Taken when the state's normalized time reaches exitTime (each round, for a looping state and
    // an exit time below 1), and, when trigger is set, only while that trigger is set (consumed).
    bool hasExitTime = true;
    float exitTime = 1.0f;
    std::string trigger;
};

struct AnimatorState {
    std::string name;
    ClipPtr motion;  // may be empty: the state then lasts a nominal second and animates nothing
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
    // A looping state repeats its clip; the clip's wrap mode (Loop, PingPong) decides by default.
    bool loop() const;
    float length() const;  // seconds of one round
};

struct AnimatorControllerLayer {
    std::string name = "Base Layer";
    std::vector<AnimatorState> states;
};

class AnimatorController {
public:
    std::string name = "controller";
    std::vector<AnimatorControllerLayer> layers;

    // Adds a layer, or returns the one of that name.
    AnimatorControllerLayer& Layer(std::string_view layerName = "Base Layer");
    // Adds a state to a layer (created if needed); the layer's first state is its default.
    AnimatorState& AddState(std::string stateName, ClipPtr motion, std::string_view layerName = "Base Layer");
    // A transition from one state to another of the same layer; false when either is missing.
    bool AddTransition(std::string_view from, std::string_view to, float exitTime = 1.0f,
                       std::string_view layerName = "Base Layer", std::string trigger = "");
    // The state by short name or "Layer.state"; layer -1 searches every layer. Writes the layer index.
    const AnimatorState* FindState(std::string_view name, int layer = -1, int* layerOut = nullptr,
                                   int* stateOut = nullptr) const;
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

// What a layer is playing. Names are kept as hashes, as editors' scripts compare them.
struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    float normalizedTime = 0.0f;  // rounds played: 0.5 halfway through the first, 2.25 into the third
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    // True for the short name ("appear") or the full path ("Base Layer.appear").
    bool IsName(std::string_view name) const;
};

class Animator : public Component {
    ENGINE_COMPONENT(Animator)

    ControllerPtr runtimeAnimatorController;
    float speed = 1.0f;
    bool useUnscaledTime = false;
    // By default a deactivated animator forgets its state and starts again from the default state.
    bool keepAnimatorStateOnDisable = false;

    static int StringToHash(std::string_view text);

    // Switches the layer to the state now and applies its pose. layer -1: the first layer that has
    // the state. normalizedTime left at its default keeps the time when the state is already
    // playing and starts a new one at 0; any other value jumps there.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int stateNameHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
    bool HasState(int layer, int stateHash) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    int layerCount() const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // One step of dt seconds (Update calls it with the frame time).
    void Advance(float dt);
    // Forgets every layer's state and the bindings; the next step starts from the default states.
    void Rebind();

    void Update() override;
    void OnDisable() override;

private:
    struct LayerRun {
        int state = -1;  // -1: not started, the default state is entered at the next step
        float time = 0.0f;
        float eventsFrom = 0.0f;
        ClipBinding binding;
    };
    void EnsureLayers();
    void Enter(int layer, int state, float time);
    void SampleLayer(int layer);
    bool PlayResolved(int layer, int state, float normalizedTime);
    const AnimatorState* StateOf(int layer) const;
    std::vector<LayerRun> layers_;
    const AnimatorController* builtFor_ = nullptr;
    std::vector<std::string> triggers_;
};

}  // namespace engine
