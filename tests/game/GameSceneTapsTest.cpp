// Taps on the game scene's board reach the board through the screens drawn over it: a picture or a
// line of text only shows something, and only a widget (a control that answers the pointer) or a
// screen that covers the whole match on purpose takes the pointer away from the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/animator/Animator.hpp"
#include "engine/core/CameraMath.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/ScenePath.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/GameScenes.hpp"
#include "game/ModuleFixture.hpp"

namespace yut {
namespace {

class GameSceneTapsTest : public support::ModuleFixture {
protected:
    void SetUp() override {
        BootAndLink();  // with a session the game scene stays
        ASSERT_EQ(module->runtime().activeSceneBuildIndex(), GameScenes::kGameScene);
    }

    engine::Object* Find(const std::string& path) {
        return engine::FindObjectByPath(module->runtime().activeScene(), path);
    }

    // Where a place of the board is on the 1280×720 screen, as the pointer reports it.
    glm::vec2 PlaceOnScreen(int place) {
        const engine::Object* camera = Find("Main Camera");
        const engine::Object* spot = Find("BoardRoot/Board/Places/" + std::to_string(place));
        EXPECT_NE(camera, nullptr);
        EXPECT_NE(spot, nullptr) << place;
        if (camera == nullptr || spot == nullptr) return {};
        return glm::vec2(engine::WorldToScreenPoint(camera->transform().localToWorldMatrix(),
                                                    camera->GetComponent<engine::Camera>()->projection(), {1280, 720},
                                                    spot->transform().position()));
    }
};

bool AnswersThePointer(const engine::Object& object) {
    for (const auto& component : object.components()) {
        const engine::Component* c = component.get();
        if (dynamic_cast<const engine::IPointerDownHandler*>(c) || dynamic_cast<const engine::IPointerUpHandler*>(c) ||
            dynamic_cast<const engine::IPointerClickHandler*>(c) || dynamic_cast<const engine::IDragHandler*>(c))
            return true;
    }
    return false;
}

// A widget answers the pointer itself or is part of one (a button's label).
bool IsPartOfAWidget(const engine::Object* object) {
    for (; object != nullptr; object = object->parent()) {
        if (AnswersThePointer(*object)) return true;
    }
    return false;
}

TEST_F(GameSceneTapsTest, OnlyWidgetsAndWholeMatchScreensTakeThePointer) {
    // These cover the match while they show; nothing under them is meant to be reached.
    const std::set<std::string> coveringScreens = {"Canvas/ResultScreen", "Canvas/LoadingPanel"};
    std::vector<std::string> decorationsThatBlock;
    for (engine::Component* component : module->runtime().allComponents()) {
        const auto* graphic = dynamic_cast<const engine::Graphic*>(component);
        if (graphic == nullptr || !graphic->raycastTarget || IsPartOfAWidget(&graphic->gameObject())) continue;
        const std::string path = engine::ObjectPath(graphic->gameObject());
        const bool covering = std::any_of(coveringScreens.begin(), coveringScreens.end(),
                                          [&](const std::string& screen) { return path.rfind(screen, 0) == 0; });
        if (!covering) decorationsThatBlock.push_back(path);
    }
    EXPECT_TRUE(decorationsThatBlock.empty()) << ::testing::PrintToString(decorationsThatBlock);
}

TEST_F(GameSceneTapsTest, ResultPicturesAndTheShownSkillBannerLeaveTheBoardsPlacesToTheBoard) {
    for (const char* path : {"Canvas/YutResult/YutResultImage", "Canvas/YutResult/YutResultSpaceImage"}) {
        engine::Object* picture = Find(path);
        ASSERT_NE(picture, nullptr) << path;
        picture->SetActive(true);
        picture->transform().SetLocalScale(glm::vec3(1));  // popped in
    }
    engine::Object* banner = Find("Canvas/SkillBanner");
    ASSERT_NE(banner, nullptr);
    banner->GetComponent<engine::Animator>()->SetTrigger("ActivateSkill");
    pump->Advance(0.8);                             // the banner has slid down and stays
    Find("Canvas/LoadingPanel")->SetActive(false);  // as once the match has started

    auto* ui = module->runtime().services().Find<engine::EventSystem>();
    ASSERT_NE(ui, nullptr);
    std::vector<engine::RaycastResult> hits;
    for (int place : {21, 22, 26, 40, 5, 6, 7, 8, 9, 10}) {
        SCOPED_TRACE(place);
        ui->RaycastAll(PlaceOnScreen(place), hits);
        for (const auto& hit : hits) ADD_FAILURE() << "taken by " << engine::ObjectPath(*hit.gameObject);
    }
}

}  // namespace
}  // namespace yut
