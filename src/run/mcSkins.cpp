/*
 * Picks the skin model to show when a scene starts and points the ball controller at that model's
 * effects and animator. The choice travels in a marker object that outlives scene loads, so the
 * saved setting is read just when no marker is found.
 */
#include "run/mcSkins.h"

#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "platform/storage/settings.h"
#include "run/SkinTrial.h"
#include "run/mc.h"

namespace game {

// An existing marker is returned as it is; keep matters just for a new one.
NowSkinIndex* NowSkinIndex::FindOrCreate(bool keep) {
    if (engine::GameObject* found = engine::Find("NowSkinIndex"))
        if (auto* marker = found->GetComponent<NowSkinIndex>()) return marker;
    engine::GameObject* object = engine::GameObject::Create("NowSkinIndex");
    auto* marker = object->AddComponent<NowSkinIndex>();
    if (keep) engine::DontDestroyOnLoad(object);
    return marker;
}

void SkinsListInfo::Start() {
    NowSkinIndex* marker = nullptr;
    if (engine::GameObject* found = engine::Find("NowSkinIndex")) marker = found->GetComponent<NowSkinIndex>();
    if (!marker) {
        marker = NowSkinIndex::FindOrCreate(true);
        marker->NowIndex = engine::Settings::GetInt("currentSkin", 0);
    }
    auto wear = [](engine::GameObject* model) {
        if (!model) return;
        model->SetActive(true);
        if (auto* effect = model->GetComponent<ActiveSkinEffect>()) effect->ActiveSkin();
    };
    const int now = marker->NowIndex;
    if (now != 0) {
        // Hidden before the range check: with three skins and index 5, skin 0 disappears and no
        // model is worn.
        if (!Skins.empty() && Skins[0]) Skins[0]->SetActive(false);
        if (now > 0 && now < int(Skins.size())) wear(Skins[size_t(now)].get());
    } else if (!Skins.empty()) {
        wear(Skins[0].get());
    }
    SkinTrial::Check();
}

void ActiveSkinEffect::ActiveSkin() {
    engine::GameObject* ball = engine::FindWithTag("mc");
    mc* controller = ball ? ball->GetComponent<mc>() : nullptr;
    if (!controller) return;
    // Order must match SkinSlot, which indexes this list. An unset reference still fills its slot,
    // and SlotShown reports it as hidden.
    controller->skinEffectList = {_littlePot,  _largePot,     _littleChongCi, _bigChongCi, _GloalColor,
                                  _EndEffect, _ReviveEffect, _FinishEffect,  _BoomEffect};
    engine::Animator* anim = GetComponent<engine::Animator>();
    if (!anim) anim = gameObject()->GetComponentInChildren<engine::Animator>(true);
    controller->animator = anim;
}

}  // namespace game
