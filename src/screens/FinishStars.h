// The level-complete screen's three stars: they pop in one after another, the earned ones in gold and
// the others as empty outlines, each earned one with a chime a little higher than the last, and then
// the line that says what they were given for. A level won without a death earns all three.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class AudioSource;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

class FinishStars : public engine::Component {
    ENGINE_COMPONENT(FinishStars)
    std::vector<engine::Ref<engine::Image>> stars;  // left to right
    std::shared_ptr<engine::Sprite> full, empty;
    engine::Ref<engine::Text> caption;
    engine::Ref<engine::AudioSource> chime;

    static constexpr float kFirstAt = 0.15f;  // seconds after the screen opens
    static constexpr float kStep = 0.22f;    // between two stars
    static constexpr float kPop = 0.22f;     // one star's pop

    // Three stars for a level won without a death, one less for each death, and never fewer than one.
    static int StarsFor(int deaths);
    // Starts the pops over with this many earned stars and this caption.
    void Show(int earned, const std::string& captionText);
    int earned() const { return earned_; }
    // Seconds until the last star and the caption are in place.
    float duration() const { return kFirstAt + kStep * float(stars.size() - 1) + kPop; }

    void Update() override;

private:
    int earned_ = 0;
    float time_ = 0.0f;
};

}  // namespace game
