/*
 * Stands in for the game scene in board tests: it turns server notifications into changes of the
 * shared match state and gives the board the services and art it reads. Awake empties the shared
 * services, provides named sprites and skeletons for each job, and subscribes to the
 * notifications; Start then registers the board's places and buttons. From there each message goes
 * to the handler for its data type, which checks the code and calls the matching Apply method on
 * the state. A change the state refuses is logged and skipped, so the match carries on. Tests can
 * also set the room and the line-ups directly, without a message.
 */
#include "support/BoardMatch.hpp"

#include "base/assets/AssetPath.hpp"
#include "board/BoardController.hpp"
#include "board/JobArt.hpp"
#include "board/PieceTemplate.hpp"
#include "board/Place.hpp"
#include "engine/anim/SkeletonData.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Texture.hpp"
#include "match/SoundManager.hpp"
#include "network/DataNotificationManager.hpp"
#include "network/SessionManager.hpp"

namespace support {

namespace {

using Kestrane::Network::DataNotificationManager;
using Kestrane::Network::Observe;
using Q = Kestrane::Network::QuillmoorResponseCode;

constexpr int kMove = static_cast<int>(Q::RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT);
constexpr int kTeleport = static_cast<int>(Q::RESPONSE_CODE_NEWYEAR2020_TELEPORT_UNIT);
constexpr int kGrouping = static_cast<int>(Q::RESPONSE_CODE_NEWYEAR2020_GROUPING_UNIT);
constexpr int kCatch = static_cast<int>(Q::RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT);
constexpr int kUpdate = static_cast<int>(Q::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT);
constexpr int kState = static_cast<int>(Q::RESPONSE_CODE_GAME_EVENT_STATE);
constexpr int kMoveInfo = static_cast<int>(Q::RESPONSE_CODE_NEWYEAR2020_MOVE_INFO);
constexpr int kJobs = 5;  // four jobs and the frog

// A failed load is logged rather than thrown. The pointer starts null and is returned as Load left
// it.
std::shared_ptr<const engine::SkeletonData> LoadSkeleton(const char* file) {
    std::shared_ptr<const engine::SkeletonData> data;
    std::string error;
    if (!engine::SkeletonData::Load(base::AssetPath(std::string("skeletons/") + file), data, error)) {
        engine::Log::Error("{}", error);
    }
    return data;
}

// The rectangle spans the whole bitmap, and texture and sprite get the same name, so a test can
// recognise an image by name.
engine::SpritePtr NamedSprite(const std::string& name, int width) {
    return engine::Sprite::Create(engine::Texture::Create(name, engine::Bitmap(width, 2)),
                                  {0, 0, static_cast<float>(width), 2}, {0.5f, 0.5f}, 100.0f, name);
}

// Callers pass the Apply call and its `why` string in one argument list. That works because `why`
// is taken by reference: Apply has filled it by the time this body reads it. Taken by value, it
// could be copied while still empty.
void Report(int code, bool applied, const std::string& why) {
    if (!applied) engine::Log::Error("code {} skipped: {}", code, why);
}

}  // namespace

yut::MatchState& BoardMatch::state() const { return engine::Service<yut::MatchState>(); }
yut::BoardObjects& BoardMatch::objects() const { return engine::Service<yut::BoardObjects>(); }

// Fills a room of four, users 100 to 103, and makes the one at `seat` the local user. Seat 2 gives
// myIndex 2 and session id 102, the same id as member 2.
void BoardMatch::SeatUser(int seat) {
    auto room = std::make_shared<yut::UserRoomDetailData>();
    room->myIndex = seat;
    for (int at = 0; at < 4; ++at) {
        yut::UserRoomMemberData member;
        member.gameIndex = at;
        member.userId = 100 + at;
        member.userName = "user" + std::to_string(at);
        room->userList.push_back(member);
    }
    auto* session = Kestrane::Network::SessionManager::Instance();
    // Without a session manager only the room is set. Awake adds a missing one, so seat the user
    // after it if the session id matters.
    if (session) {
        session->Session = std::make_shared<Kestrane::Network::QuillmoorLoginData>();
        session->Session->id = 100 + seat;
    }
    state().roomDetailData = std::move(room);
}

// Only the room goes; the session that SeatUser made stays.
void BoardMatch::LeaveRoom() { state().roomDetailData = nullptr; }

// The outer index is the seat and the inner one the unit; seats may have different numbers of
// units.
void BoardMatch::SetLineUps(const std::vector<std::vector<int>>& jobs) {
    auto lineUps = std::make_shared<std::vector<yut::NewYear2020GameStartData>>();
    for (std::size_t seat = 0; seat < jobs.size(); ++seat) {
        yut::NewYear2020GameStartData start;
        start.index = static_cast<int32_t>(seat);
        for (std::size_t unit = 0; unit < jobs[seat].size(); ++unit) {
            yut::NewYear2020UnitData record;
            record.playerIndex = static_cast<int32_t>(seat);
            record.index = static_cast<int32_t>(unit);
            record.tier = 1;
            // A negative job stands for a frog. For {2, -1}, unit 0 gets job code 2 and no skill,
            // while unit 1 gets job code 0 plus the frog skill.
            record.jobCode = std::max(jobs[seat][unit], 0);
            if (jobs[seat][unit] < 0) record.skills.push_back(yut::USER_JOB_FROG);
            start.units.push_back(record);
        }
        lineUps->push_back(start);
    }
    std::string why;
    // The number only labels the log line if the line-ups are refused.
    Report(30138, state().StartGame(lineUps, why), why);
}

yut::CharacterPlayer* BoardMatch::Piece(int player, int unit) const {
    return objects().Piece(yut::UnitKey(player, unit));
}

// Copies the clip names, so the list stays valid after ClearSounds.
std::vector<std::string> BoardMatch::Sounds() const {
    std::vector<std::string> names;
    for (const auto& played : audio_->OneShots()) names.push_back(played.clip);
    return names;
}
void BoardMatch::ClearSounds() { audio_->Clear(); }

void BoardMatch::Awake() {
    engine::AudioOutput::Install(audio_);
    // The game scene's session and sound services, as far as the board uses them.
    if (!Kestrane::Network::SessionManager::Instance()) gameObject().AddComponent<Kestrane::Network::SessionManager>();
    if (!yut::SoundManager::Instance()) {
        gameObject().AddComponent<engine::AudioSource>();
        gameObject().AddComponent<yut::SoundManager>();
    }
    // Start fills placeMap later, so places registered before this point are lost.
    state().Reset();
    objects().players.clear();
    objects().placeMap.clear();
    objects().playerTemplate = yut::PieceTemplate::Build;
    // Static, so each skeleton is loaded once per program and shared by later instances; a failed
    // load is not tried again either.
    static const auto piece = LoadSkeleton("piece.json");
    static const auto frog = LoadSkeleton("frog.json");
    // Indexed by job code up to kJobs, so the two must grow together.
    static constexpr const char* kNames[] = {"Witch", "Mystic", "Summoner", "Herald", "Frog"};
    auto& art = engine::Service<yut::JobArt>();
    art.SetCatalogue({});
    for (int job = 0; job < kJobs; ++job) {
        // Sprite names follow from job and seat: job 1 has thumbnails "job1_seat0" to
        // "job1_seat3", and the banner images "job1_original" and "job1_name_ko".
        const std::string stem = "job" + std::to_string(job);
        std::vector<engine::SpritePtr> thumbnails;
        for (int seat = 0; seat < 4; ++seat)
            thumbnails.push_back(NamedSprite(stem + "_seat" + std::to_string(seat), 2));
        yut::JobBannerArt banner;
        banner.name = kNames[job];
        banner.originalCharacterImage = NamedSprite(stem + "_original", 4);
        // The position in skillNameImage follows this list, so index 1 is the English image.
        for (const char* language : {"ko", "en", "ar", "ja"})
            banner.skillNameImage.push_back(NamedSprite(stem + "_name_" + language, 4));
        art.Provide(job, job == yut::FROG_JOB_CODE ? frog : piece, std::move(thumbnails), std::move(banner));
    }
    // priority: state first
    Observe(DataNotificationManager<MoveInfoVector>::GetInstance(), kMoveInfo, this).AddTo(*this);
    Observe(DataNotificationManager<yut::NewYear2020MoveData>::GetInstance(), kMove, this).AddTo(*this);
    Observe(DataNotificationManager<yut::EventStateData>::GetInstance(), kState, this).AddTo(*this);
    Observe(DataNotificationManager<Int64List>::GetInstance(), kTeleport, this).AddTo(*this);
    // Catches and groupings carry the same data type, so both reach one handler, which tells them
    // apart by code.
    Observe(DataNotificationManager<UnitVector>::GetInstance(), kCatch, this).AddTo(*this);
    Observe(DataNotificationManager<UnitVector>::GetInstance(), kGrouping, this).AddTo(*this);
    Observe(DataNotificationManager<yut::NewYear2020UnitData>::GetInstance(), kUpdate, this).AddTo(*this);
}

void BoardMatch::Start() {
    // Copied over here, so `buttons` and `board` have to be set before Start runs.
    objects().unitUIs = buttons;
    if (board) {
        for (yut::Place* place : board->gameObject().GetComponentsInChildren<yut::Place>()) {
            objects().placeMap.TryAdd(place->gameObject().name, engine::Ref<engine::Object>(&place->gameObject()));
        }
    }
}

void BoardMatch::OnMessageReceieved(int code, std::shared_ptr<yut::NewYear2020MoveData> data) {
    if (code != kMove || !data) return;
    const auto* me = state().MyMemberData();
    // A move of the user's own piece drops the selection, even if the state then refuses the move.
    // Other players' moves leave it alone, as do all moves while the user has no seat.
    if (me && data->unit.playerIndex == me->gameIndex) state().selectedUnit.SetValue(std::nullopt);
    std::string why;
    Report(code, state().ApplyMove(*data, why), why);
}

void BoardMatch::OnMessageReceieved(int code, std::shared_ptr<Int64List> data) {
    if (code != kTeleport || !data) return;
    // Checked before the values are indexed. A list of 1, 0, 7 means player 1, unit 0, place 7;
    // values after the third are ignored.
    if (data->size() < 3) {
        engine::Log::Error(
            "code {} skipped: a teleport names the player, the unit and the place; this one has {} values", code,
            data->size());
        return;
    }
    const auto value = [&](std::size_t i) { return static_cast<int32_t>((*data)[i].value); };
    std::string why;
    Report(code, state().ApplyTeleport(value(0), value(1), value(2), why), why);
}

void BoardMatch::OnMessageReceieved(int code, std::shared_ptr<UnitVector> data) {
    if ((code != kCatch && code != kGrouping) || !data) return;
    std::string why;
    // Only the chosen branch runs, so moving `data` into ApplyCatch cannot empty it for
    // ApplyCarry.
    Report(code, code == kCatch ? state().ApplyCatch(std::move(data), why) : state().ApplyCarry(*data, why), why);
}

void BoardMatch::OnMessageReceieved(int code, std::shared_ptr<yut::NewYear2020UnitData> data) {
    if (code != kUpdate || !data) return;
    std::string why;
    Report(code, state().ApplyUnitUpdate(*data, why), why);
}

void BoardMatch::OnMessageReceieved(int code, std::shared_ptr<yut::EventStateData> data) {
    if (code != kState || !data) return;
    // ApplyPhase gets no `why`, so nothing is reported here.
    state().ApplyPhase(*data);
}

void BoardMatch::OnMessageReceieved(int code, std::shared_ptr<MoveInfoVector> data) {
    if (code != kMoveInfo || !data) return;
    std::string why;
    Report(code, state().ApplyMoveInfo(std::move(data), why), why);
}

}  // namespace support
