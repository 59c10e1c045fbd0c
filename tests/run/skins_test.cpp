// The ball's skin models in the scene: one per skin id, each with a look of its own and its nine
// effects; the remembered skin is the one shown and installed after a load.
#include "run_fixture.h"

#include <set>

#include "platform/anim/animator.h"
#include "platform/render/mesh_renderer.h"
#include "run/mcSkins.h"

namespace run_test {
namespace {

using game::mc;

class Skins : public RunTest {
protected:
    game::SkinsListInfo* List() { return engine::Find("SkinsList")->GetComponent<game::SkinsListInfo>(); }
};

TEST_F(Skins, EverySkinIdHasAModelOfItsOwnWithNineEffects) {
    LoadGame(0);
    game::SkinsListInfo* list = List();
    const int ids = game::Config::Instance().skindata().length() - 1;  // the last row is a placeholder
    ASSERT_GE(int(list->Skins.size()), ids);
    std::set<std::string> looks;
    for (const auto& model : list->Skins) {
        ASSERT_TRUE(model);
        auto* renderer = model->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        const auto& m = *renderer->material();
        looks.insert(std::to_string(m.color().r) + "/" + std::to_string(m.color().g) + "/" +
                     (m.mainTexture() ? m.mainTexture()->name : "plain") + "/" + std::to_string(m.GetFloat("_Shininess")));
        auto* effects = model->GetComponent<game::ActiveSkinEffect>();
        ASSERT_NE(effects, nullptr);
        for (const auto* slot : {&effects->_littlePot, &effects->_largePot, &effects->_littleChongCi, &effects->_bigChongCi,
                                 &effects->_GloalColor, &effects->_EndEffect, &effects->_ReviveEffect, &effects->_FinishEffect,
                                 &effects->_BoomEffect})
            EXPECT_TRUE(*slot) << model->name;
        auto* animator = model->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        for (const char* state : {"stand", "dash", "die"})
            EXPECT_NE(animator->runtimeAnimatorController->FindState(state), nullptr) << state;
    }
    EXPECT_EQ(looks.size(), list->Skins.size()) << "no two skins look the same";
}

TEST_F(Skins, TheRememberedSkinIsShownAndItsEffectsInstalled) {
    engine::Settings::SetString("strSkin", "10010000000000000000");
    engine::Settings::SetInt("currentSkin", 3);
    LoadGame(0);
    game::SkinsListInfo* list = List();
    EXPECT_FALSE(list->Skins[0]->activeSelf());
    EXPECT_TRUE(list->Skins[3]->activeSelf());
    ASSERT_EQ(ball()->skinEffectList.size(), 9u);
    EXPECT_EQ(ball()->skinEffectList[mc::kReviveEffect]->parent(), list->Skins[3].get());
    EXPECT_EQ(ball()->animator.get(), list->Skins[3]->GetComponent<engine::Animator>());
    auto* marker = game::NowSkinIndex::FindOrCreate(false);
    EXPECT_EQ(marker->NowIndex, 3);
}

}  // namespace
}  // namespace run_test
