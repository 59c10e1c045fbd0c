// The check of the screenshot runs on a small German screen: each kind of fault is named once, and the
// texts that read well are not named at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/TextCheck.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/storage/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace {

using namespace engine;
using game::LanguageLocalizationManager;

class TextCheck : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Screen::SetSize(540, 960);
        Resources::SetDataDir(RINGFALL_SOURCE_DATA);
        game::RegisterInfraTemplates();
        LanguageLocalizationManager::SetLanguageOverride("de");
        LanguageLocalizationManager::GetInstance()->LoadLocalization();
        canvas = GameObject::Create("canvas");
        canvas->AddComponent<Canvas>()->referenceResolution = {1080.0f, 1920.0f};
    }
    void TearDown() override {
        LanguageLocalizationManager::SetLanguageOverride("");
        if (auto* words = LanguageLocalizationManager::GetInstance()) words->LoadLocalization();
        World::Get().Reset();
    }
    Text* Add(GameObject* parent, const std::string& name, const std::string& text, glm::vec2 at, glm::vec2 size) {
        GameObject* g = GameObject::Create(name, parent);
        RectTransform* rt = RectTransform::Of(g);
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        Text* t = g->AddComponent<Text>();
        t->text = text;
        t->fontSize = 40;
        t->alignment = TextAnchor::MiddleCenter;
        return t;
    }
    GameObject* canvas = nullptr;
};

TEST_F(TextCheck, NamesEachFaultOnceAndLeavesGoodTextsAlone) {
    // Good: German words, a line filled in from the table, a word both languages share, a number.
    Add(canvas, "words", "Ausdauer", {0, 800}, {600, 80});
    Add(canvas, "passed", "Level 12 geschafft", {0, 700}, {600, 80});
    Add(canvas, "shared", "Vibration", {0, 600}, {600, 80});
    Add(canvas, "count", "x3", {0, 500}, {600, 80});
    // Faults: too long for its box, a key as it is, English from the table with its number filled in.
    Add(canvas, "narrow", "WIEDERBELEBEN", {0, 400}, {100, 80});
    Add(canvas, "key", "SKIN_IN_USE", {0, 300}, {600, 80});
    Add(canvas, "english", "Level 12 passed", {0, 200}, {600, 80});
    // A caption under the price at the end of its button; a text of another widget may lie over it.
    GameObject* button = GameObject::Create("button", canvas);
    RectTransform::Of(button)->sizeDelta = {600, 120};
    Add(button, "Text", "WEITER", {0, 0}, {560, 100});
    Add(button, "price", "x12", {70, 0}, {120, 100});
    Add(canvas, "over", "Münzen", {0, 0}, {600, 100});

    const std::vector<std::string> faults = bot::CheckShownTexts();
    ASSERT_EQ(faults.size(), 4u) << ::testing::PrintToString(faults);
    auto named = [&](const std::string& what) {
        for (const std::string& f : faults)
            if (f.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(named("canvas/narrow: \"WIEDERBELEBEN\" does not fit its 100x80 box"));
    EXPECT_TRUE(named("canvas/key: \"SKIN_IN_USE\" is a localization key"));
    EXPECT_TRUE(named("canvas/english: \"Level 12 passed\" is English"));
    EXPECT_TRUE(named("canvas/button/Text: \"WEITER\" runs into \"x12\""));
}

}  // namespace
