#include "run/mcSkins.h"

#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "run/mc.h"

namespace game {

NowSkinIndex* NowSkinIndex::FindOrCreate(bool keep) {
    if (engine::GameObject* found = engine::Find("NowSkinIndex"))
        if (auto* marker = found->GetComponent<NowSkinIndex>()) return marker;
    engine::GameObject* object = engine::GameObject::Create("NowSkinIndex");
    auto* marker = object->AddComponent<NowSkinIndex>();
    if (keep) engine::DontDestroyOnLoad(object);
    return marker;
}

void ActiveSkinEffect::ActiveSkin() {
    engine::GameObject* ball = engine::FindWithTag("mc");
    mc* controller = ball ? ball->GetComponent<mc>() : nullptr;
    if (!controller) return;
    controller->skinEffectList = {_littlePot,  _largePot,     _littleChongCi, _bigChongCi, _GloalColor,
                                  _EndEffect, _ReviveEffect, _FinishEffect,  _BoomEffect};
    engine::Animator* anim = GetComponent<engine::Animator>();
    if (!anim) anim = gameObject()->GetComponentInChildren<engine::Animator>(true);
    controller->animator = anim;
}

}  // namespace game
