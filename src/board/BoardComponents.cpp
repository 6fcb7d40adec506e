/*
 * Describes the board's components for scene files: each entry names a type and its fields that
 * belong to a layout, and the library at the end gathers the types under RegisterBoardComponents.
 */
#include "board/BoardComponents.hpp"

#include "board/BoardController.hpp"
#include "board/BoardLayout.hpp"
#include "board/CharacterPlayer.hpp"
#include "board/MoveGuide.hpp"
#include "board/Place.hpp"
#include "board/SkillUI.hpp"
#include "board/UnitUI.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/animator/Animator.hpp"
#include "engine/locale/LocalizedText.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/SkeletonRenderer.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "engine/ui/Image.hpp"

// Editor fields only: what the pieces and places keep while they play is not part of a layout.
YUT_COMPONENT(yut::Place, position, next, side, effect, isExist);
// places is left out because Start fills it from the Place components below the board's object.
YUT_COMPONENT(yut::BoardController, spawnParent, spawnPosition);
// No field is listed, so only the component's presence is described.
YUT_COMPONENT(yut::BoardLayout);
YUT_COMPONENT(yut::CharacterPlayer, skeletonAnimation, collider, selectUI, cancelable, groupingSlots, moveSound,
              frogSound, killSound, carrySound, placeOriginalScale);
YUT_COMPONENT(yut::UnitUI, unitIndex, selectUI, overlay, cancelable, image, cowFrogImage, ratFrogImage);
YUT_COMPONENT(yut::MoveGuide, hint, noticeBox, notice, throwHint);
YUT_COMPONENT(yut::SkillUI, effectImage, effectImage2, p1EffectSprite, p2EffectSprite, skillSound, skillDescription,
              sinkSeconds);

// The seven types described above are named again here; a new component needs both its own entry
// and a place in this list.
YUT_COMPONENT_LIBRARY(yut::RegisterBoardComponents, yut::Place, yut::BoardController, yut::BoardLayout,
                      yut::CharacterPlayer, yut::UnitUI, yut::SkillUI, yut::MoveGuide);
