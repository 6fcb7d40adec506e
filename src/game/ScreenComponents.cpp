// The screens' component types for scene files: their editor fields, as the game scene lays the
// screens out. What a screen keeps while it plays is not part of a layout and stays out.
#include "game/ScreenComponents.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/locale/LocalizationParams.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneTemplate.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "screens/CanvasAnimator.hpp"
#include "screens/CharacterUI.hpp"
#include "screens/ChatBalloon.hpp"
#include "screens/CollectionUI.hpp"
#include "screens/DiceResult.hpp"
#include "screens/EventGameUI.hpp"
#include "screens/FrameUI.hpp"
#include "screens/InputChat.hpp"
#include "screens/KeyboardTrackingArea.hpp"
#include "screens/LocalizeImage.hpp"
#include "screens/LocalizeSpriteRenderer.hpp"
#include "screens/LocalizeText.hpp"
#include "screens/NametagUI.hpp"
#include "screens/ProfileInfo.hpp"
#include "screens/ResultAside.hpp"
#include "screens/ResultCell.hpp"
#include "screens/ResultUI.hpp"
#include "screens/TimeBar.hpp"
#include "screens/UIBase.hpp"
#include "screens/WaitingRoomList.hpp"

// The list holds the members a layout sets, each spelled as in the class; a new editor field has
// to be added here as well as to the class.
YUT_COMPONENT(yut::EventGameUI, placeCamera, loadingPanel, gameResult, countdown, nickNameBox, num3, num2, num1, start,
              localizationParams);
// Rat and cow artwork come as parallel sets: background, inside glow, outside glow and a
// right-to-left background. A field added to one set usually needs its twin in the other. The
// collection, frame, nametag, time bar, dice and balloon parts have entries of their own below, so
// their inner fields are not repeated here.
YUT_COMPONENT(yut::ProfileInfo, insideGlow, outsideGlow, character1, character2, collectionUI, frameUI, nametagUI,
              rpText, timeBar, diceResult, backgroundImage, chatBalloon, ratBackground, ratInsideGlow, ratOutsideGlow,
              cowBackground, cowInsideGlow, cowOutsideGlow, ratBackgroundRightToLeft, cowBackgroundRightToLeft);
YUT_COMPONENT(yut::CharacterUI, characterImage, tierImage);
YUT_COMPONENT(yut::CollectionUI, image);
YUT_COMPONENT(yut::FrameUI, image);
YUT_COMPONENT(yut::NametagUI, image, nicknameText);
YUT_COMPONENT(yut::TimeBar, bar, canvasGroup, secondsText, warningColor);
YUT_COMPONENT(yut::DiceResult, slots);
YUT_COMPONENT(yut::ChatBalloon, image, balloon);
YUT_COMPONENT(yut::ResultUI, loseBackground, winResult, loseResult, resultCells, confirmButton);
YUT_COMPONENT(yut::InputChat, inputField, modifiedText, sendButton);
// It has no editor fields, but still needs an entry because the library list at the end names it.
YUT_COMPONENT(yut::KeyboardTrackingArea);
// Declared as an extension of engine::Text with no editor fields of its own.
YUT_COMPONENT_EXTENDS(yut::LocalizeText, engine::Text);
// Adds one source image per language to engine::Image. EnglishSourceImage starts with a capital,
// unlike its three siblings, and must stay as the member is spelled.
YUT_COMPONENT_EXTENDS(yut::LocalizeImage, engine::Image, koreanSourceImage, EnglishSourceImage, arabicSourceImage,
                      japaneseSourceImage);
// Unlike LocalizeImage, this one is not declared as an extension: it names the renderer it works
// with as a field, beside the four sprites.
YUT_COMPONENT(yut::LocalizeSpriteRenderer, spriteRenderer, koreanSprite, englishSprite, arabicSprite, japaneseSprite);
YUT_COMPONENT(Kestrane::Common::CanvasAnimator, image, sprites, duration, time);
YUT_COMPONENT(Kestrane::Common::UIBase);
YUT_COMPONENT(yut::WaitingRoomList, membersText);
YUT_COMPONENT(yut::ResultAside, asideScale, slideSeconds, besidePanel);

// Uses the same collection, frame and nametag parts as ProfileInfo, listed per cell.
YUT_COMPONENT(yut::ResultCell, cellGlow, cowBackground, ratBackground, collectionUI, frameUI, nametagUI, rpText,
              catchScoreText, rpScoreText, rewardText, character1, character2);

// Defines the function the header declares. An entry above does not join this library by itself: a
// new component needs both its entry and its name in this list.
YUT_COMPONENT_LIBRARY(yut::RegisterScreenComponents, yut::EventGameUI, yut::ProfileInfo, yut::CharacterUI,
                      yut::CollectionUI, yut::FrameUI, yut::NametagUI, yut::TimeBar, yut::DiceResult, yut::ChatBalloon,
                      yut::ResultUI, yut::ResultCell, yut::InputChat, yut::KeyboardTrackingArea, yut::LocalizeText,
                      yut::LocalizeImage, yut::LocalizeSpriteRenderer, Kestrane::Common::CanvasAnimator,
                      Kestrane::Common::UIBase, yut::WaitingRoomList, yut::ResultAside);
