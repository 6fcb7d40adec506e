#pragma once
// The server's common payload records: the bases, the empty, text and number payloads, the login
// record of the linked account and a chat message. A record's fields in the order of its
// YUT_FIELDS list are its wire image.
#include <cstdint>
#include <string>

#include "base/collections/OrderedMap.hpp"
#include "wire/Fields.hpp"
#include "wire/JobCardData.hpp"

namespace Kestrane::Network {

// The base of every response record; it adds nothing to the wire image.
struct ResponseData {
    YUT_FIELDS(ResponseData);
};

// A payload with no fields: its body is empty (the ban 10012, the failed game start 20097).
struct EmptyResponseData : ResponseData {
    YUT_FIELDS(EmptyResponseData);
};

struct StringResponseData : ResponseData {
    std::string context;
    YUT_FIELDS(StringResponseData, context);
};

// One 64-bit number; game payloads (throw result, skill, teleport) come as lists of these.
struct Int64ResponseData : ResponseData {
    int64_t value = 0;
    YUT_FIELDS(Int64ResponseData, value);
};

// The base of the login record; it adds nothing to the wire image.
struct LoginData : ResponseData {
    YUT_FIELDS(LoginData);
};

// The linked user's account record. The module reads only `id`, matched against the room members'
// userId.
struct QuillmoorLoginData : LoginData {
    int32_t money = 0;
    int32_t luna = 0;
    int32_t fame = 0;
    int32_t nicknameColor = 0;
    int32_t maxFriend = 0;
    int32_t newFriendChat = 0;
    int32_t tmpInt1 = 0;
    int32_t tmpInt2 = 0;
    int32_t guildInitialColor = 0;
    int32_t guildInitialBackgroundColor = 0;
    int32_t guildId = 0;
    int32_t guildPoint = 0;
    int32_t frame = 0;
    int32_t randomBoxAmount = 0;
    int32_t state = 0;
    int32_t guildLevel = 0;

    int64_t id = 0;
    int64_t nameTag = 0;
    int64_t curNameTag = 0;
    int64_t collection = 0;
    int64_t curCollection = 0;
    int64_t collection2 = 0;
    int64_t curCollection2 = 0;
    int64_t collection3 = 0;
    int64_t curCollection3 = 0;
    int64_t emoticon = 0;
    int64_t lastLoginTime = 0;
    int64_t facebookId = 0;

    bool isFriend = false;
    bool isPostcardSended = false;

    std::string userName;
    std::string introduce;
    std::string guildInitial;
    std::string guildName;

    Common::OrderedMap<std::string, int32_t> inventory;

    int32_t exp = 0;
    int32_t win = 0;
    int32_t lose = 0;
    int32_t rankPoint = 0;
    int32_t officialJob = 0;
    int32_t questValue = 0;
    int32_t questMaxValue = 0;
    int32_t questReward = 0;
    int32_t coupleId = 0;
    int32_t coupleColor = 0;
    int32_t coupleDateCount = 0;
    int32_t officialJobScore = 0;
    int32_t hasNewGuildChat = 0;
    int32_t questCount = 0;
    int32_t maxPostcard = 0;
    int32_t mileage = 0;
    int32_t ranking = 0;
    int32_t levelReward = 0;
    int32_t deathCauseType = 0;
    int32_t mainJobCardTier = 0;
    int32_t maxJobCard = 0;
    int32_t rankPointDuel = 0;
    int32_t roomSkinType = 0;
    int32_t mentorId = 0;
    int32_t rankQuestCount = 0;
    int32_t rankQuestMaxCount = 0;
    int32_t collectingPoint = 0;
    int32_t profileFrame = 0;
    int32_t currentQuest = 0;
    int32_t recentEnteredJob = 0;
    int32_t currentGem = 0;
    int32_t userTitle = 0;
    int32_t currentBubble = 0;

    int64_t skin = 0;
    int64_t curSkinTheme = 0;
    int64_t mainJobCardId = 0;
    int64_t curNameTagBgColor = 0;
    int64_t registrationTime = 0;

    bool isHiddenGem = false;
    bool isDeckOpen = false;
    bool isGuildRewardReceived = false;
    bool isMentor = false;

    std::string deathCause;
    std::string coupleNickname;
    std::string mentorNickname;

    Common::OrderedMap<int32_t, yut::JobCardData> jobCardDeckMap;
    Common::OrderedMap<int32_t, int32_t> currentSkinMap;

    YUT_FIELDS(QuillmoorLoginData, money, luna, fame, nicknameColor, maxFriend, newFriendChat, tmpInt1, tmpInt2,
               guildInitialColor, guildInitialBackgroundColor, guildId, guildPoint, frame, randomBoxAmount, state,
               guildLevel, id, nameTag, curNameTag, collection, curCollection, collection2, curCollection2, collection3,
               curCollection3, emoticon, lastLoginTime, facebookId, isFriend, isPostcardSended, userName, introduce,
               guildInitial, guildName, inventory, exp, win, lose, rankPoint, officialJob, questValue, questMaxValue,
               questReward, coupleId, coupleColor, coupleDateCount, officialJobScore, hasNewGuildChat, questCount,
               maxPostcard, mileage, ranking, levelReward, deathCauseType, mainJobCardTier, maxJobCard, rankPointDuel,
               roomSkinType, mentorId, rankQuestCount, rankQuestMaxCount, collectingPoint, profileFrame, currentQuest,
               recentEnteredJob, currentGem, userTitle, currentBubble, skin, curSkinTheme, mainJobCardId,
               curNameTagBgColor, registrationTime, isHiddenGem, isDeckOpen, isGuildRewardReceived, isMentor,
               deathCause, coupleNickname, mentorNickname, jobCardDeckMap, currentSkinMap);
};
static_assert(FieldCount<QuillmoorLoginData> == 82, "the login record has 82 wire fields");

// One chat message. The module reads speakerIndex (the speaker's game index) and context (the text).
struct ChatData : ResponseData {
    int64_t chatId = 0;
    int32_t speakerIndex = 0;
    int32_t nickNameColor = 0;
    int32_t chatType = 0;
    int32_t bubbleType = 0;
    int32_t emoticonIndex = 0;
    int64_t emoticonCode = 0;
    int64_t chatTime = 0;
    std::string speaker;
    std::string context;
    int32_t frame = 0;
    int64_t collection = 0;
    int64_t collection2 = 0;
    int64_t collection3 = 0;
    int64_t skin = 0;
    int64_t gem = 0;
    Common::OrderedMap<int32_t, int32_t> currentSkin;
    YUT_FIELDS(ChatData, chatId, speakerIndex, nickNameColor, chatType, bubbleType, emoticonIndex, emoticonCode,
               chatTime, speaker, context, frame, collection, collection2, collection3, skin, gem, currentSkin);
};
static_assert(FieldCount<ChatData> == 17, "a chat message has 17 wire fields");

}  // namespace Kestrane::Network
