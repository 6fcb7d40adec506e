/*
 * Plays the board's game state for tests: hub messages arrive at the OnMessageReceieved overloads,
 * which update reactive values and create pieces, while the board reads the result through its
 * status interface. Awake subscribes to the hubs and indexes the board's places, so `board` and
 * any custom template must be set before it runs. The move and teleport handlers share Create,
 * which adds the new piece to the `players_` map that Piece searches. Catches take a slower path:
 * their handler only queues them, and Update passes each one on once Piece finds its catcher.
 */
#include "support/FakeGameStatus.hpp"

#include <algorithm>
#include <cstdlib>

#include "base/assets/AssetPath.hpp"
#include "board/BoardController.hpp"
#include "board/PieceTemplate.hpp"
#include "board/Place.hpp"
#include "engine/anim/SkeletonData.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Texture.hpp"
#include "engine/tween/Tweens.hpp"
#include "network/DataNotificationManager.hpp"

namespace support {

namespace {

using Kestrane::Network::DataNotificationManager;
using Kestrane::Network::Observe;
using Kestrane::Network::QuillmoorResponseCode;

// A failed load is logged rather than thrown, and the caller still gets `data`, which starts out
// null.
std::shared_ptr<const engine::SkeletonData> LoadSkeleton(const char* file) {
    std::shared_ptr<const engine::SkeletonData> data;
    std::string error;
    if (!engine::SkeletonData::Load(base::AssetPath(std::string("skeletons/") + file), data, error)) {
        engine::Log::Error("{}", error);
    }
    return data;
}

}  // namespace

// The identity follows from the seat, so tests can predict it: seat 2 gives user id 102 and the
// name "user2". The seat is not range-checked.
void FakeGameStatus::SeatUser(int seat) {
    yut::UserRoomMemberData member;
    member.gameIndex = seat;
    member.userId = 100 + seat;
    member.userName = "user" + std::to_string(seat);
    member_ = member;
}

// Builds a fresh list and publishes it with a single SetValue, so no subscriber sees a half-filled
// line-up. Calling it again replaces the whole line-up.
void FakeGameStatus::SetLineUps(const std::vector<std::vector<int>>& jobs) {
    auto lineUps = std::make_shared<std::vector<yut::NewYear2020GameStartData>>();
    for (std::size_t seat = 0; seat < jobs.size(); ++seat) {
        yut::NewYear2020GameStartData start;
        start.index = static_cast<int32_t>(seat);
        for (std::size_t unit = 0; unit < jobs[seat].size(); ++unit) {
            yut::NewYear2020UnitData record;
            record.playerIndex = static_cast<int32_t>(seat);
            record.index = static_cast<int32_t>(unit);
            record.tier = 1;
            // Any negative entry becomes job 0 and gains the frog skill on the next line; {0, -1}
            // thus yields two units of job 0, of which only the second is a frog.
            record.jobCode = std::max(jobs[seat][unit], 0);
            if (jobs[seat][unit] < 0) record.skills.push_back(yut::USER_JOB_FROG);
            start.units.push_back(record);
        }
        lineUps->push_back(start);
    }
    lineUps_.SetValue(lineUps);
}

yut::CharacterPlayer* FakeGameStatus::Piece(int player, int unit) {
    const auto* found = players_.Find(yut::UnitKey(player, unit));
    return found ? found->get() : nullptr;
}

// Both skeletons load on the first call, whatever the code, and are then shared by every instance.
// Codes from 0 up to just below FROG_JOB_CODE all use the same piece skeleton; codes outside the
// known range give null.
std::shared_ptr<const engine::SkeletonData> FakeGameStatus::JobSkeletonData(int jobCode) {
    static const auto piece = LoadSkeleton("piece.json");
    static const auto frog = LoadSkeleton("frog.json");
    if (jobCode >= 0 && jobCode < yut::FROG_JOB_CODE) return piece;
    if (jobCode == yut::FROG_JOB_CODE) return frog;
    return nullptr;
}

const std::vector<engine::SpritePtr>* FakeGameStatus::JobThumbnails(int jobCode) {
    if (jobCode < 0 || jobCode > yut::FROG_JOB_CODE) return nullptr;
    // The entry is made only after the range check, so a bad code leaves nothing in the cache. Map
    // nodes do not move, so the returned pointer stays valid while other jobs are added.
    auto& list = thumbnails_[jobCode];
    if (list.empty()) {
        for (int seat = 0; seat < 4; ++seat) {
            const std::string name = "job" + std::to_string(jobCode) + "_seat" + std::to_string(seat);
            auto texture = engine::Texture::Create(name, engine::Bitmap(2, 2));
            list.push_back(engine::Sprite::Create(texture, {0, 0, 2, 2}, {0.5f, 0.5f}, 100.0f, name));
        }
    }
    return &list;
}

namespace {
engine::SpritePtr NamedSprite(const std::string& name) {
    return engine::Sprite::Create(engine::Texture::Create(name, engine::Bitmap(4, 2)), {0, 0, 4, 2}, {0.5f, 0.5f},
                                  100.0f, name);
}
}  // namespace

const yut::JobBannerArt* FakeGameStatus::JobBanner(int jobCode) {
    if (jobCode < 0 || jobCode > yut::FROG_JOB_CODE) return nullptr;
    auto [entry, added] = banners_.try_emplace(jobCode);
    if (added) {
        // Indexed by job code, so it needs a name for each code up to FROG_JOB_CODE; these five
        // cover 0 to 4.
        static constexpr const char* kJobs[] = {"Witch", "Mystic", "Summoner", "Herald", "Frog"};
        entry->second.name = kJobs[jobCode];
        entry->second.originalCharacterImage = NamedSprite("job" + std::to_string(jobCode) + "_original");
        // The order of the languages fixes the index of each image in `skillNameImage`: 0 is "ko",
        // 3 is "ja".
        for (const char* language : {"ko", "en", "ar", "ja"}) {
            entry->second.skillNameImage.push_back(NamedSprite("job" + std::to_string(jobCode) + "_name_" + language));
        }
    }
    return &entry->second;
}

// Returns the number of panels for the seat. On 0, with no user seated or a seat outside 0 to 3,
// `team` is left untouched.
int FakeGameStatus::PanelTeam(int gameIndex, yut::Team& team) {
    if (!member_ || gameIndex < 0 || gameIndex > 3) return 0;
    team = yut::TeamOf(gameIndex);
    return 1;
}

void FakeGameStatus::PlaySound(const engine::AudioClipPtr& clip) {
    if (clip && recordSounds) sounds.push_back(clip->name());
}

void FakeGameStatus::Awake() {
    yut::AnnounceGameStatus(*this, *this);
    if (!playerTemplate) playerTemplate = yut::PieceTemplate::Build;
    Observe(DataNotificationManager<MoveInfoVector>::GetInstance(),
            QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_INFO, this)
        .AddTo(*this);
    Observe(DataNotificationManager<yut::NewYear2020MoveData>::GetInstance(),
            QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT, this)
        .AddTo(*this);
    Observe(DataNotificationManager<yut::EventStateData>::GetInstance(),
            QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE, this)
        .AddTo(*this);
    Observe(DataNotificationManager<Int64List>::GetInstance(),
            QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_TELEPORT_UNIT, this)
        .AddTo(*this);
    Observe(DataNotificationManager<UnitVector>::GetInstance(),
            QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT, this)
        .AddTo(*this);
    // Places are keyed by object name and gathered only once, so a place added to the board later
    // is not in the map.
    if (board) {
        for (yut::Place* place : board->gameObject().GetComponentsInChildren<yut::Place>()) {
            placeMap_.TryAdd(place->gameObject().name, engine::Ref<engine::Object>(&place->gameObject()));
        }
    }
}

void FakeGameStatus::Start() {}

// Without a board or spawn position the piece starts at the origin. It is entered in `players_`
// before the caller runs Spawn, so a lookup made during Spawn already finds it.
yut::CharacterPlayer* FakeGameStatus::Create(int player, int unit) {
    const glm::vec3 at = board && board->spawnPosition ? board->spawnPosition->transform().position() : glm::vec3(0.0f);
    engine::Object* parent = board ? board->spawnParent : nullptr;
    engine::Object& object = engine::Instantiate(playerTemplate, at, glm::quat(1, 0, 0, 0), parent);
    auto* piece = object.GetComponent<yut::CharacterPlayer>();
    players_.TryAdd(yut::UnitKey(player, unit), engine::Ref<yut::CharacterPlayer>(piece));
    return piece;
}

void FakeGameStatus::OnMessageReceieved(int code, std::shared_ptr<yut::NewYear2020MoveData> data) {
    if (code != static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT) || !data) return;
    const auto& unit = data->unit;
    const bool mine = member_ && unit.playerIndex == member_->gameIndex;
    // Comes before the check for an existing piece, so each move of the user's own unit clears the
    // selection, not just its first.
    if (mine) selectedUnit_.SetValue(std::nullopt);
    if (players_.contains(yut::UnitKey(unit))) return;
    yut::CharacterPlayer* piece = Create(unit.playerIndex, unit.index);
    if (piece) piece->Spawn(*data);
    if (mine && unit.index >= 0 && static_cast<std::size_t>(unit.index) < buttons.size() && buttons[unit.index]) {
        buttons[unit.index]->SetActive(false);
    }
}

// Reads player, unit and the value handed to Spawn, in that order: {1, 0, 7} spawns unit 0 of
// player 1 with 7. Shorter lists are ignored, as are units that already have a piece.
void FakeGameStatus::OnMessageReceieved(int code, std::shared_ptr<Int64List> data) {
    if (code != static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_TELEPORT_UNIT) || !data ||
        data->size() < 3)
        return;
    const auto player = static_cast<int32_t>((*data)[0].value);
    const auto unit = static_cast<int32_t>((*data)[1].value);
    if (players_.contains(yut::UnitKey(player, unit))) return;
    yut::CharacterPlayer* piece = Create(player, unit);
    if (piece) piece->Spawn(player, unit, static_cast<int32_t>((*data)[2].value));
    if (member_ && player == member_->gameIndex && unit >= 0 && static_cast<std::size_t>(unit) < buttons.size() &&
        buttons[unit]) {
        // The callback holds its own copy of the reference and tests it again, because the button
        // may be gone when the tween ends.
        engine::Ref<engine::Object> button = buttons[unit];
        engine::Tweens::Scale(button->transform(), 0.0f, 0.3).SetEase(engine::Ease::OutExpo).OnComplete([button] {
            if (button) button->SetActive(false);
        });
    }
}

void FakeGameStatus::OnMessageReceieved(int code, std::shared_ptr<UnitVector> data) {
    if (code != static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT) || !data) return;
    catchList.push_back(std::move(data));
}

void FakeGameStatus::OnMessageReceieved(int code, std::shared_ptr<yut::EventStateData> data) {
    if (code != static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE) || !data) return;
    // State 100 leaves the turn alone. With the turn at 0 and the user in seat 0, a state 100
    // message carrying turn 2 keeps both the turn and the selection.
    if (data->state != 100) currentTurn_.SetValue(data->turnData.turnIndex);
    if (!IsMyTurn()) selectedUnit_.SetValue(std::nullopt);
}

void FakeGameStatus::OnMessageReceieved(int code, std::shared_ptr<MoveInfoVector> data) {
    if (code != static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_INFO) || !data) return;
    // With nobody seated, -100 serves as an index that no real seat equals.
    const int me = member_ ? member_->gameIndex : -100;
    const bool partner =
        std::any_of(data->begin(), data->end(), [&](const auto& m) { return yut::ArePartners(m.playerIndex, me); });
    // The user's own index is compared with the first entry only, whereas a partner may appear in
    // any entry. An empty list drops the stored path.
    if (!data->empty() && (data->front().playerIndex == me || partner)) {
        // Stored before the selection is cleared, so a subscriber reacting to that change reads
        // the new path.
        availablePath_ = std::move(data);
        selectedUnit_.SetValue(std::nullopt);
    } else {
        selectedUnit_.SetValue(std::nullopt);
        availablePath_ = nullptr;
    }
}

void FakeGameStatus::Update() {
    // The iterator advances only when nothing is erased, since erase already returns the next
    // element. Batches for one catcher keep their arrival order, and one still waiting does not
    // hold up those behind it.
    for (auto it = catchList.begin(); it != catchList.end();) {
        yut::CharacterPlayer* catcher =
            (*it)->empty() ? nullptr : Piece((*it)->front().playerIndex, (*it)->front().index);
        if (catcher) {
            catcher->catchQueue.push_back(std::move(*it));
            it = catchList.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace support
