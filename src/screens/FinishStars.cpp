/*
 * Runs a row of star images and a caption off one clock. Show picks the sprites, shrinks the stars
 * to nothing and hides the caption; Update then derives each star's scale from the elapsed time
 * alone. The chimes and the caption fire on the frame in which the clock passes their moment, so a
 * long frame can delay them but neither skips nor repeats them.
 */
#include "screens/FinishStars.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

namespace {

// Grows past its size and settles back: 0 before the pop, 1 after it.
float PopScale(float t) {
    if (t <= 0.0f) return 0.0f;
    const float k = std::min(t / FinishStars::kPop, 1.0f);
    // Both halves meet at 1.3 when k is 0.5, and the second ends at 1.3 - 0.3 = 1, so the size
    // never jumps.
    return k < 0.5f ? 2.6f * k : 1.3f - 0.6f * (k - 0.5f);
}

void SetScale(engine::Image& image, float s) {
    if (auto* rect = image.GetComponent<engine::RectTransform>()) rect->localScale = glm::vec2(s);
}

}  // namespace

int FinishStars::StarsFor(int deaths) { return 3 - std::clamp(deaths, 0, 2); }

void FinishStars::Show(int earned, const std::string& captionText) {
    earned_ = std::clamp(earned, 0, int(stars.size()));
    time_ = 0.0f;
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::Image* star = stars[i].get();
        if (!star) continue;
        star->sprite = int(i) < earned_ ? full : empty;
        SetScale(*star, 0.0f);
    }
    if (caption) {
        caption->text = captionText;
        caption->gameObject()->SetActive(false);
    }
}

void FinishStars::Update() {
    const float before = time_;
    time_ += engine::Time::deltaTime();
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::Image* star = stars[i].get();
        if (!star) continue;
        // Star 2 starts at 0.15 + 0.44 = 0.59 s.
        const float at = kFirstAt + kStep * float(i);
        SetScale(*star, PopScale(time_ - at));
        if (before < at && time_ >= at && int(i) < earned_) {
            if (engine::AudioSource* sound = chime.get()) {
                sound->set_pitch(1.0f + 0.12f * float(i));
                sound->Play();
            }
        }
    }
    if (caption && before < duration() && time_ >= duration()) caption->gameObject()->SetActive(true);
}

}  // namespace game
