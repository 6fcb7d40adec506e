#pragma once
// One game of four seats, as a pure, seeded, deterministic state machine. The room feeds it
// the seat on turn's actions (or a time-out) and forwards the events it returns; a refused
// action returns its reason and leaves the game untouched. Timers and pacing belong to the room.
//
//   Game game(GameConfig{}, seed);
//   send(game.Start().events);                       // line-ups, state 100, first state 300
//   auto r = game.Throw(game.SeatOnTurn(), 50);       // throw result, then 300 or 301 + options
//   auto m = game.Move(seat, unit, place);           // move, carry / catch / skills, next phase
//   if (!m.Accepted()) log(*m.rejection);
//
// Flow of a turn: Throw phase (300) for the seat on turn; yut and mo bank and throw again; the
// first other result (or a nak) ends the chain; then Move phase (301) until the bank is spent
// or has no legal use. A catch grants an extra throw at once (back to 300, results stay banked).
#include "server/rules/Board.hpp"
#include "server/rules/GameConfig.hpp"
#include "server/rules/GameEvent.hpp"
#include "server/rules/JobTable.hpp"
#include "server/rules/Random.hpp"
#include "server/rules/Trail.hpp"
#include "server/rules/YutTypes.hpp"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace yut::server {

struct UnitKey {
    int seat = 0;
    int index = 0;
    bool operator==(const UnitKey&) const = default;
};

enum class UnitWhere { Home, Board, Finished };

struct UnitView {
    UnitKey key;
    int jobCode = 0;
    int tier = 1;
    UnitWhere where = UnitWhere::Home;
    int station = HOME;  // HOME unless on the board
    bool frog = false;
    bool skillUsed = false;
};

// A piece on the board: one unit or a group carried by its first unit.
struct PieceView {
    std::vector<UnitKey> units;  // carrier first
    Trail trail;
    bool frog = false;  // a group with a frog in it moves as a frog
};

struct MovePreview {
    YutResult spent = YutResult::DO;
    PlannedMove plan;
    int unitsCaught = 0;
    bool carries = false;  // stops on own or partner units
    int progress = 0;      // forward steps gained towards finishing (negative for back-do)
};

// A legal move and what it would do, as Preview() tells it, for choosers that weigh every move.
struct MoveSummary {
    int unitIndex = 0;
    int place = 0;
    YutResult spent = YutResult::DO;
    bool finishes = false;
    int remaining = 0;  // forward steps still needed to finish afterwards (0 when it finishes)
    int unitsCaught = 0;
    bool carries = false;
    int progress = 0;
};

// What a game's actions did so far, counted whether or not their events are built.
struct GameTally {
    std::array<std::array<int, 7>, SEATS> throwResults{};  // [seat][ResultSlot(result)]
    int moves = 0;
    int catches = 0;  // caught groups
    int skills = 0;   // skills activated
};

// A chosen position for tests and tools: who stands where, and the turn to resume.
struct Position {
    struct Piece {
        std::vector<UnitKey> units;  // carrier first
        std::vector<int> trail;      // starts with START_POSITION, ends with the station
    };
    std::vector<Piece> pieces;
    std::vector<UnitKey> finished;
    std::vector<UnitKey> frogs;
    std::vector<UnitKey> skillsUsed;
    int seatOnTurn = 0;
    std::vector<YutResult> banked;  // empty: the turn starts with a throw
    int pendingThrows = 0;          // throws owed before moving (at least 1 when banked is empty)
    std::vector<int> gamePoints;    // per seat; empty = all 0
};

class Game {
public:
    Game(GameConfig config, uint64_t seed, const Board& board = Board::Standard(),
         const JobTable& jobs = JobTable::Standard());

    // Deals the line-ups, draws the first seat: GameStarted, state 100, state 300.
    ActionResult Start();
    // The seat on turn throws with a gauge value 0..gaugeMax.
    ActionResult Throw(int seat, int gauge);
    // The seat on turn moves its unit (alone or the group carrying it) to a listed destination.
    ActionResult Move(int seat, int unitIndex, int place);
    // The seat on turn let its phase run out: a throw at the time-out gauge, or the first listed
    // move (first unit, first destination).
    ActionResult Timeout();

    GamePhase Phase() const { return phase_; }
    int SeatOnTurn() const { return turn_; }
    int FirstSeat() const { return firstSeat_; }
    bool IsOver() const { return phase_ == GamePhase::Over; }
    std::optional<Team> Winner() const { return winner_; }
    int64_t PhaseDurationMs() const;
    const std::vector<YutResult>& Banked() const { return banked_; }
    int PendingThrows() const { return pendingThrows_; }
    int ThrowCount() const { return throws_; }
    int TurnCount() const { return turns_; }
    const std::vector<int>& GamePoints() const { return gamePoints_; }

    // Moves the seat on turn may make now (empty outside the Move phase).
    std::vector<MoveInfo> LegalMoves() const;
    // What a move would do, without doing it; nothing if it is not legal now.
    std::optional<MovePreview> Preview(int seat, int unitIndex, int place) const;
    // Every destination of LegalMoves(), in its order, with its Preview(), written into `out`
    // (cleared first). Nothing is allocated once `out` has held as many moves.
    void LegalMoveSummaries(std::vector<MoveSummary>& out) const;

    // Bot-only simulations build no events: with recording off, actions return none (their
    // rejections stay) and the game's play and tally are unchanged.
    void RecordEvents(bool on) { recordEvents_ = on; }
    bool RecordsEvents() const { return recordEvents_; }
    const GameTally& Tally() const { return tally_; }
    // The game as a new one of the same settings, board and jobs would be for `seed`, keeping
    // this one's storage (and its recording setting) for the next match.
    void Reset(uint64_t seed);

    UnitView Unit(int seat, int index) const;
    // Whether a unit has finished, without building its view (for searches); false for no unit.
    bool Finished(int seat, int index) const { return ValidUnit(seat, index) && units_[seat][index].finished; }
    // The job of a unit still in play whose skill is unused, or -1 (for searches).
    int ReadySkillJob(int seat, int index) const {
        if (!ValidUnit(seat, index)) return -1;
        const UnitState& u = units_[seat][index];
        return u.finished || u.skillUsed ? -1 : u.jobCode;
    }
    std::vector<PieceView> Pieces() const;
    // Calls f(units, trail, frog) for every piece, without copying them (for searches).
    template <class F>
    void VisitPieces(F&& f) const {
        for (const auto& p : pieces_) f(p.units, p.trail, PieceIsFrog(p));
    }
    std::vector<LineUp> LineUps() const;  // current unit records, seat order
    UnitInfo Info(UnitKey key) const;     // a unit's record; a carrier lists its passengers
    const GameConfig& Config() const { return config_; }
    const Board& BoardLayout() const { return *board_; }
    const JobTable& Jobs() const { return *jobs_; }

    // Tests and tools: the next throws give these results (in order) instead of the sticks.
    void ScriptThrows(std::vector<YutResult> results);
    // The same position for looking ahead, without the throws to come: its generator is reseeded
    // and nothing is scripted, so a search learns a throw only by scripting it.
    Game Blind() const;
    // Tests and tools: puts a started game into `position`; returns the opening events of the
    // resumed turn (state 300, or state 301 with its options).
    ActionResult Setup(const Position& position);

private:
    struct UnitState {
        int jobCode = 0;
        int tier = 1;
        bool finished = false;
        bool frog = false;
        bool skillUsed = false;
    };
    struct Piece {
        std::vector<UnitKey> units;
        Trail trail;
    };
    // Pieces that left the board, kept with their storage for the next to enter. A copy of the
    // game starts without them: searches copy games by the thousand.
    struct SparePieces {
        std::vector<Piece> pieces;
        SparePieces() = default;
        SparePieces(const SparePieces&) {}
        SparePieces& operator=(const SparePieces&) { return *this; }
        SparePieces(SparePieces&&) = default;
        SparePieces& operator=(SparePieces&&) = default;
    };

    UnitState& State(UnitKey k) { return units_[k.seat][k.index]; }
    const UnitState& State(UnitKey k) const { return units_[k.seat][k.index]; }
    bool ValidUnit(int seat, int index) const;
    // The banked results without repeats, in banking order (there are seven results at most).
    struct DistinctResults {
        std::array<YutResult, 8> results{};
        int count = 0;
        const YutResult* begin() const { return results.data(); }
        const YutResult* end() const { return results.data() + count; }
    };

    int PieceOf(UnitKey k) const { return pieceOfUnit_[Slot(k)]; }  // index into pieces_, -1 off the board
    // Rebuilds pieceOfUnit_ after pieces_ changed.
    void IndexPieces();
    std::size_t Slot(UnitKey k) const { return static_cast<std::size_t>(k.seat * config_.unitsPerPlayer + k.index); }
    bool PieceIsFrog(const Piece& p) const;
    // Whether unit k moves as a frog: its piece's state on the board (`piece`, from PieceOf), its own at home.
    bool UnitIsFrog(UnitKey k, int piece) const { return piece >= 0 ? PieceIsFrog(pieces_[piece]) : State(k).frog; }
    int PieceAt(int station) const;
    // What a piece of `seat` finds at `station` when it stops there: a piece of its own team to
    // carry, or units of the other team to catch (its own piece, `movingPiece`, counts as neither).
    struct Meeting {
        bool carries = false;
        int unitsCaught = 0;
    };
    Meeting MeetingAt(int station, int movingPiece, int seat) const;
    // Calls fn(index, piece, trail, frog) for each unit of `seat` still on its way, until fn returns false.
    template <class Fn>
    void ForEachUnitOnItsWay(int seat, Fn&& fn) const;
    const Trail& TrailOf(UnitKey k) const;
    DistinctResults DistinctBanked() const;
    std::optional<YutResult> ResultFor(UnitKey k, int place) const;
    std::vector<MoveInfo> MovesFor(int seat) const;
    bool HasMoveFor(int seat) const;
    int EnterPiece(UnitKey unit);      // a new piece of the unit alone; returns its index
    void RemovePiece(int pieceIndex);  // its storage is kept for the next to enter
    void KeepSpare(Piece&& piece);

    static ActionResult NewResult();
    YutResult DrawThrow(int gauge);
    void BeginTurn(int seat, std::vector<GameEvent>& out);
    void NextTurn(std::vector<GameEvent>& out);
    void ContinueTurn(std::vector<GameEvent>& out);
    void EmitPhase(GamePhase phase, std::vector<GameEvent>& out);
    void ApplyMove(UnitKey mover, YutResult result, std::vector<GameEvent>& out);
    // Carries or catches whatever stands on the piece's station; returns the piece's new index.
    int ResolveStop(int pieceIndex, std::vector<GameEvent>& out);
    void ApplySkills(const std::vector<UnitKey>& moved, std::vector<GameEvent>& out);
    bool TrySkill(UnitKey unit, std::vector<GameEvent>& out);
    void Teleport(int pieceIndex, int station, std::vector<GameEvent>& out);
    bool TeamFinished(Team side) const;
    void EndGame(Team winner, std::vector<GameEvent>& out);
    int Remaining(const Trail& t) const;  // forward steps still needed to finish

    GameConfig config_;
    const Board* board_;
    const JobTable* jobs_;
    Random random_;
    std::vector<YutResult> scripted_;  // still to come, the next one last

    GamePhase phase_ = GamePhase::NotStarted;
    int turn_ = 0;
    int firstSeat_ = 0;
    int throws_ = 0;
    int turns_ = 0;
    int pendingThrows_ = 0;
    std::vector<YutResult> banked_;
    std::vector<std::vector<UnitState>> units_;  // [seat][index]
    std::vector<Piece> pieces_;
    std::vector<int> pieceOfUnit_;  // by Slot(unit): its index in pieces_, -1 when not on the board
    std::vector<int> gamePoints_;
    std::optional<Team> winner_;
    bool recordEvents_ = true;
    GameTally tally_;
    std::vector<UnitKey> moving_;  // the moving piece's units during a move (empty between moves)
    SparePieces spare_;
};

}  // namespace yut::server
