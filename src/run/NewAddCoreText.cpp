#include "run/NewAddCoreText.h"

#include <algorithm>
#include <utility>

#include "platform/anim/animation.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

namespace {

using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

// The shared pattern of both spawners: evict the oldest beyond three, copy the template under the
// spawner, keep the copy last in the list.
engine::GameObject* Spawn(engine::Component& spawner, const engine::Ref<engine::GameObject>& templ, ObjectList& list) {
    // Copies that ended by themselves have already left the list; a stale entry is dropped here.
    std::erase_if(list, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    while (list.size() >= NewAddCoreText::kMaxAlive) {
        engine::GameObject* oldest = list.front().get();
        list.erase(list.begin());
        if (oldest) {
            oldest->SetActive(false);
            engine::Destroy(oldest);
        }
    }
    engine::GameObject* original = templ.get();
    if (!original) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*original, spawner.gameObject());
    copy->SetActive(true);
    list.push_back(copy);
    return copy;
}

// Seconds a copy has been up, and the length of its clip, from the clip it watches.
std::pair<float, float> AgeOf(engine::GameObject& copy) {
    auto* hide = copy.GetComponent<HideOnAnimationEnd>();
    engine::Animation* player = hide ? hide->anim.get() : nullptr;
    const engine::AnimationState* state = player ? player->GetState(hide->strName) : nullptr;
    if (!state) return {0.0f, 1.0f};
    return {state->time, std::max(state->length(), 0.01f)};
}

// Newest at the bottom: a copy rises by itself (easing out over its clip) and is held above the copy
// after it by half of both heights, each at its current scale, so two copies never overlap.
void Stack(const ObjectList& list, float rise) {
    float floor = -1e9f;  // the lowest place the next older copy may take
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        engine::GameObject* copy = it->get();
        auto* rect = copy ? copy->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) continue;
        const auto [age, length] = AgeOf(*copy);
        const float k = std::clamp(age / length, 0.0f, 1.0f);
        const float half = 0.5f * rect->rect().height * rect->localScale.y;
        const float y = std::max(rise * k * (2.0f - k), floor + half);
        rect->anchoredPosition.y = y;
        floor = y + half + 2.0f;
    }
}

void Forget(ObjectList& list, const engine::GameObject* object) {
    std::erase_if(list, [object](const engine::Ref<engine::GameObject>& r) { return !r || r.get() == object; });
}

}  // namespace

void NewAddCoreText::AddText(int64_t nScore) {
    engine::GameObject* copy = Spawn(*this, _template, _ListAddScore);
    if (!copy) return;
    if (auto* t = copy->GetComponentInChildren<engine::Text>(true)) t->text = "+" + std::to_string(nScore);
}

void NewAddCoreText::LateUpdate() { Stack(_ListAddScore, rise); }

void NewAddNanGuaReward::LateUpdate() { Stack(_List, rise); }

int NewAddNanGuaReward::SlotOf(const std::string& name) {
    if (name == "boost") return 0;
    if (name == "flash") return 1;
    if (name == "spirit") return 2;
    if (name == "revivemoney") return 3;
    if (name == "frank") return 4;
    if (name == "vampire") return 6;
    return 5;
}

void NewAddNanGuaReward::Add(const std::string& spriteName) {
    engine::GameObject* copy = Spawn(*this, _template, _List);
    if (!copy) return;
    const size_t slot = size_t(SlotOf(spriteName));
    if (auto* image = copy->GetComponentInChildren<engine::Image>(true); image && slot < m_SpriteList.size())
        image->sprite = m_SpriteList[slot];
}

void HideOnAnimationEnd::Update() {
    engine::Animation* player = anim.get();
    const engine::AnimationState* state = player ? player->GetState(strName) : nullptr;
    if (!state) return;
    const float t = state->normalizedTime();
    if (t != 0.0f) isPlay = true;
    if (!(t >= 1.0f || (isPlay && t == 0.0f))) return;
    engine::GameObject* self = gameObject();
    if (engine::GameObject* parent = self->parent()) {
        if (auto* texts = parent->GetComponent<NewAddCoreText>()) Forget(texts->_ListAddScore, self);
        if (auto* rewards = parent->GetComponent<NewAddNanGuaReward>()) Forget(rewards->_List, self);
    }
    self->SetActive(false);
    engine::Destroy(self);
}

void PlayAnimationOnstart::Start() {
    if (engine::Animation* player = m_anim.get()) player->Play(m_name, engine::PlayMode::StopAll);
}

}  // namespace game
