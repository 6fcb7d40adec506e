/*
 * Runs the rules of a match as a state machine of phases: each action checks that it fits the
 * current phase and seat, changes the state and returns the events that tell what happened. A
 * throw banks a result, a move spends one, and both hand over to ContinueTurn, which chooses
 * between another throw, a move and the next seat. A move steps a piece along its trail, settles
 * whom it meets, then tries the skills of the units that moved. Pieces live in one vector, and a
 * table from unit to piece index must be kept in step with it whenever pieces shift. Queries share
 * the stepping and result choice of real moves, so previews agree with them.
 */
#include "server/rules/Game.hpp"

#include "server/rules/StickThrow.hpp"

#include <algorithm>
#include <cassert>
#include <string>

namespace yut::server {

namespace {

// Names a unit in reject messages as seat and index, so seat 2, unit 0 reads "2_0".
std::string Key(UnitKey k) { return std::to_string(k.seat) + "_" + std::to_string(k.index); }

std::string JoinInts(const std::vector<int>& values) {
    std::string text;
    for (int v : values) {
        if (!text.empty()) text += ", ";
        text += std::to_string(v);
    }
    return text;
}

}  // namespace

// Board and job table are held by pointer, so the caller must keep both alive as long as the game
// and its copies.
Game::Game(GameConfig config, uint64_t seed, const Board& board, const JobTable& jobs)
    : config_(std::move(config)), board_(&board), jobs_(&jobs), random_(seed), gamePoints_(SEATS, 0) {
    // At least one unit per player, because the tables below are sized from this number; it must
    // be settled before they are filled.
    config_.unitsPerPlayer = std::max(1, config_.unitsPerPlayer);
    units_.assign(SEATS, std::vector<UnitState>(config_.unitsPerPlayer));
    // One flat slot per unit of every seat; -1 means the unit is in no piece, being either still
    // at home or finished.
    pieceOfUnit_.assign(static_cast<std::size_t>(SEATS * config_.unitsPerPlayer), -1);
}

// Restarts the game with the same config, board and job table but another seed, without giving
// back the memory that earlier play has allocated.
void Game::Reset(uint64_t seed) {
    // Everything as a new game has it, built by the constructor; only the storage of the pieces,
    // the moving units and the bank, and the recording setting, carry over.
    SparePieces spare = std::move(spare_);
    // The reusable storage is moved out first, because the assignment below replaces every member
    // with that of a freshly built game.
    std::vector<Piece> pieces = std::move(pieces_);
    for (auto& piece : pieces) {
        piece.units.clear();
        piece.trail.Clear();
        spare.pieces.push_back(std::move(piece));
    }
    pieces.clear();
    std::vector<UnitKey> moving = std::move(moving_);
    std::vector<YutResult> banked = std::move(banked_);
    banked.clear();
    const bool record = recordEvents_;
    *this = Game(config_, seed, *board_, *jobs_);
    // Restored after the assignment, which has just set it to the constructor's value.
    recordEvents_ = record;
    pieces_ = std::move(pieces);
    spare_ = std::move(spare);
    moving_ = std::move(moving);
    banked_ = std::move(banked);
}

// An action's events: a handful at most, so one allocation holds them.
ActionResult Game::NewResult() {
    ActionResult result;
    result.events.reserve(8);
    return result;
}

// ---------------------------------------------------------------- actions

ActionResult Game::Start() {
    // Deals jobs and tiers, picks the first seat and opens the first turn. Bad job codes are
    // refused before anything is drawn or changed, so a rejected start leaves the game not
    // started.
    if (phase_ != GamePhase::NotStarted) return ActionResult::Reject("the game has already started");
    for (const auto& seatJobs : config_.jobs)
        for (int code : seatJobs)
            if (!jobs_->Find(code))
                return ActionResult::Reject("job code " + std::to_string(code) + " is not in the job table");
    const std::vector<int> dealt = jobs_->DealtCodes();
    for (int seat = 0; seat < SEATS; ++seat) {
        for (int i = 0; i < config_.unitsPerPlayer; ++i) {
            UnitState& u = units_[seat][i];
            // A configured job wins; a seat or unit that the lists do not reach gets a random one.
            // With one seat list of two codes and four units, units 0 and 1 of seat 0 are fixed
            // and the rest are dealt. Configured values draw nothing, so they also shift which
            // random numbers the later draws receive.
            if (seat < static_cast<int>(config_.jobs.size()) && i < static_cast<int>(config_.jobs[seat].size()))
                u.jobCode = config_.jobs[seat][i];
            else
                u.jobCode = dealt[random_.Below(dealt.size())];
            // Tiers follow the same rule as jobs, but a configured tier below 1 is raised to 1
            // instead of being refused.
            if (seat < static_cast<int>(config_.tiers.size()) && i < static_cast<int>(config_.tiers[seat].size()))
                u.tier = std::max(1, config_.tiers[seat][i]);
            else
                u.tier = random_.Between(1, 3);
        }
    }
    // A configured seat outside the range is pulled to the nearest valid one; otherwise the draw
    // comes last, after all jobs and tiers.
    firstSeat_ =
        config_.firstSeat ? std::clamp(*config_.firstSeat, 0, SEATS - 1) : static_cast<int>(random_.Below(SEATS));
    ActionResult result = recordEvents_ ? NewResult() : ActionResult{};
    auto& out = result.events;
    if (recordEvents_) out.push_back(GameStarted{LineUps()});
    // Set by hand and not through EmitPhase, because turn_ and the turn count are only set by
    // BeginTurn; the event names the first seat and turn 0. BeginTurn then enters the throw phase
    // at once, so both phase events arrive in this one result.
    phase_ = GamePhase::Start;
    if (recordEvents_) out.push_back(PhaseChanged{GamePhase::Start, config_.startDurationMs, firstSeat_, 0});
    BeginTurn(firstSeat_, out);
    return result;
}

ActionResult Game::Throw(int seat, int gauge) {
    if (phase_ != GamePhase::Throw)
        return ActionResult::Reject(std::string("no throw now: the game is in its ") + NameOf(phase_) + " phase");
    if (seat != turn_)
        return ActionResult::Reject("seat " + std::to_string(seat) + " is not on turn (seat " + std::to_string(turn_) +
                                    " is)");
    if (gauge < 0 || gauge > config_.gaugeMax)
        return ActionResult::Reject("gauge " + std::to_string(gauge) + " is outside 0.." +
                                    std::to_string(config_.gaugeMax));
    ActionResult result = recordEvents_ ? NewResult() : ActionResult{};
    auto& out = result.events;
    // Drawn only after all checks have passed, so a rejected throw uses up neither a scripted
    // result nor a random number.
    const YutResult r = DrawThrow(gauge);
    ++throws_;
    --pendingThrows_;
    ++tally_.throwResults[seat][ResultSlot(r)];
    if (recordEvents_) out.push_back(ThrowResult{seat, r, gauge});
    // A nak uses up the throw but banks nothing. A result that throws again gives the throw back:
    // pendingThrows_ goes 1, 0, 1 and the phase stays at throwing, while an ordinary result leaves
    // 0 and leads on to moving.
    if (r != YutResult::NAK) {
        banked_.push_back(r);
        if (ThrowsAgain(r)) ++pendingThrows_;
    }
    ContinueTurn(out);
    return result;
}

ActionResult Game::Move(int seat, int unitIndex, int place) {
    if (phase_ != GamePhase::Move)
        return ActionResult::Reject(std::string("no move now: the game is in its ") + NameOf(phase_) + " phase");
    if (seat != turn_)
        return ActionResult::Reject("seat " + std::to_string(seat) + " is not on turn (seat " + std::to_string(turn_) +
                                    " is)");
    if (!ValidUnit(seat, unitIndex))
        return ActionResult::Reject("seat " + std::to_string(seat) + " has no unit " + std::to_string(unitIndex));
    const UnitKey key{seat, unitIndex};
    if (State(key).finished) return ActionResult::Reject("unit " + Key(key) + " has already finished");
    // The caller names only a unit and a place; which banked result pays for it is worked out
    // here, and none means the place cannot be reached.
    const auto spent = ResultFor(key, place);
    if (!spent) {
        // Gathered only for the message, so that a refused client learns which places would have
        // been accepted.
        std::vector<int> listed;
        for (const auto& m : MovesFor(seat))
            if (m.unitIndex == unitIndex) listed = m.destinations;
        return ActionResult::Reject("place " + std::to_string(place) + " is not a destination of unit " + Key(key) +
                                    " (destinations: " + (listed.empty() ? "none" : JoinInts(listed)) + ")");
    }
    ActionResult result = recordEvents_ ? NewResult() : ActionResult{};
    auto& out = result.events;
    // Erases a single copy, so with the same result banked twice the other one stays for a later
    // move. It must go before ContinueTurn looks at what is left in the bank.
    banked_.erase(std::find(banked_.begin(), banked_.end(), *spent));
    ApplyMove(key, *spent, out);
    // A win ends the game at once, even when throws or results are still left over.
    if (winner_)
        EndGame(*winner_, out);
    else
        ContinueTurn(out);
    return result;
}

// Plays for a player who let the time run out, through the same Throw and Move as a real request,
// so checks and events are the same. The automatic move takes the lowest unit index that can move,
// and its first destination, which belongs to the earliest banked result that unit can use.
ActionResult Game::Timeout() {
    if (phase_ == GamePhase::Throw) return Throw(turn_, config_.timeoutGauge);
    if (phase_ == GamePhase::Move) {
        const auto moves = LegalMoves();
        assert(!moves.empty());  // a Move phase always has a legal move
        return Move(turn_, moves.front().unitIndex, moves.front().destinations.front());
    }
    return ActionResult::Reject(std::string("nothing times out in the ") + NameOf(phase_) + " phase");
}

// Puts a started game into a given position and lets ContinueTurn decide the phase from the bank
// and the throws left. Jobs and tiers stay as they were dealt at the start.
ActionResult Game::Setup(const Position& position) {
    if (phase_ == GamePhase::NotStarted) return ActionResult::Reject("start the game before setting a position");
    auto bad = [](std::string why) { return ActionResult::Reject("position: " + std::move(why)); };
    std::vector<std::vector<int>> seen(SEATS, std::vector<int>(config_.unitsPerPlayer, 0));
    // Counts placements over pieces and finished units together, so a unit listed twice, or both
    // on the board and finished, is refused the second time.
    auto mark = [&](UnitKey k) {
        if (!ValidUnit(k.seat, k.index)) return false;
        return ++seen[k.seat][k.index] == 1;
    };
    std::vector<Piece> pieces;
    for (const auto& p : position.pieces) {
        if (p.units.empty()) return bad("a piece without units");
        if (p.trail.empty() || p.trail.front() != START_POSITION)
            return bad("a trail must start at " + std::to_string(START_POSITION));
        for (int s : p.trail)
            if (!board_->IsStation(s)) return bad("station " + std::to_string(s) + " is not on the board");
        for (const auto& k : p.units) {
            if (!mark(k)) return bad("unit " + Key(k) + " is unknown or placed twice");
            if (!SameTeam(k.seat, p.units.front().seat)) return bad("a piece mixes both teams");
        }
        // Two pieces never share a station in play, since a stop there groups or catches, and
        // PieceAt relies on finding at most one.
        for (const auto& other : pieces)
            if (other.trail.Station() == p.trail.back())
                return bad("two pieces on station " + std::to_string(p.trail.back()));
        pieces.push_back(Piece{p.units, Trail(p.trail)});
    }
    for (const auto& k : position.finished)
        if (!mark(k)) return bad("unit " + Key(k) + " is unknown or placed twice");
    for (const auto& k : position.frogs)
        if (!ValidUnit(k.seat, k.index)) return bad("unknown unit " + Key(k));
    for (const auto& k : position.skillsUsed)
        if (!ValidUnit(k.seat, k.index)) return bad("unknown unit " + Key(k));
    if (position.seatOnTurn < 0 || position.seatOnTurn >= SEATS)
        return bad("no seat " + std::to_string(position.seatOnTurn));
    // Throw never banks a nak, so a position may not hold one either.
    for (auto r : position.banked)
        if (r == YutResult::NAK) return bad("a nak cannot be banked");
    if (!position.gamePoints.empty() && position.gamePoints.size() != SEATS)
        return bad("game points need one value per seat");

    for (auto& seat : units_)
        for (auto& u : seat) u.finished = u.frog = u.skillUsed = false;
    for (const auto& k : position.finished) State(k).finished = true;
    for (const auto& k : position.frogs) State(k).frog = true;
    for (const auto& k : position.skillsUsed) State(k).skillUsed = true;
    if (TeamFinished(Team::Cow) || TeamFinished(Team::Rat)) return bad("a team has already finished");
    pieces_ = std::move(pieces);
    // The new pieces have nothing to do with the old unit table, which must be rebuilt before
    // ContinueTurn asks for moves.
    IndexPieces();
    gamePoints_ = position.gamePoints.empty() ? std::vector<int>(SEATS, 0) : position.gamePoints;
    winner_.reset();
    turn_ = position.seatOnTurn;
    ++turns_;
    banked_ = position.banked;
    // With an empty bank at least one throw is granted, or the turn would pass on at once; with
    // results banked, zero is valid and leads straight to moving. An empty bank with 0 throws
    // becomes 1.
    pendingThrows_ = banked_.empty() ? std::max(1, position.pendingThrows) : std::max(0, position.pendingThrows);
    ActionResult result;
    ContinueTurn(result.events);
    return result;
}

// Stored in reverse because DrawThrow takes from the back: given a, b, c, the vector holds c, b, a
// and the throws come out as a, b, c. Results left from an earlier script are dropped.
void Game::ScriptThrows(std::vector<YutResult> results) { scripted_.assign(results.rbegin(), results.rend()); }

// A copy to play ahead on that cannot give away the real game's coming throws: both the random
// state and the script are replaced.
Game Game::Blind() const {
    Game copy = *this;
    copy.random_ = Random(0);
    copy.scripted_.clear();
    return copy;
}

// ---------------------------------------------------------------- turn flow

YutResult Game::DrawThrow(int gauge) {
    // Scripted results come first; they ignore the gauge and leave the random state untouched.
    if (!scripted_.empty()) {
        const YutResult r = scripted_.back();
        scripted_.pop_back();
        return r;
    }
    return ThrowSticks(random_, config_, gauge);
}

void Game::EmitPhase(GamePhase phase, std::vector<GameEvent>& out) {
    // The phase must change first, because PhaseDurationMs reads phase_. Callers likewise set
    // turn_ and turns_ beforehand, as the event reports them.
    phase_ = phase;
    if (recordEvents_) out.push_back(PhaseChanged{phase, PhaseDurationMs(), turn_, turns_});
}

void Game::BeginTurn(int seat, std::vector<GameEvent>& out) {
    turn_ = seat;
    ++turns_;
    // Nothing carries over between turns: each one starts with an empty bank and exactly one
    // throw.
    banked_.clear();
    pendingThrows_ = 1;
    EmitPhase(GamePhase::Throw, out);
}

void Game::NextTurn(std::vector<GameEvent>& out) {
    // Players whose units have all finished have nothing left to move and are passed over.
    for (int k = 1; k <= SEATS; ++k) {
        // Starts at the seat after the current one and ends on the current one itself (k ==
        // SEATS), so a player who is the only one with units left goes again.
        const int seat = (turn_ + k) % SEATS;
        for (const auto& u : units_[seat])
            if (!u.finished) return BeginTurn(seat, out);
    }
}

// Decides what follows a throw, a move or a new position, in a fixed order: all pending throws
// first, then the banked results, then the next seat. Throws earned by catching therefore come
// before results still in the bank are spent.
void Game::ContinueTurn(std::vector<GameEvent>& out) {
    if (pendingThrows_ > 0) return EmitPhase(GamePhase::Throw, out);
    if (!banked_.empty()) {
        // Without events nobody needs the list of moves, so it is enough to find out whether one
        // exists.
        if (!recordEvents_) {
            if (HasMoveFor(turn_)) return EmitPhase(GamePhase::Move, out);
        } else if (auto moves = MovesFor(turn_); !moves.empty()) {
            EmitPhase(GamePhase::Move, out);
            out.push_back(MoveOptions{turn_, std::move(moves)});
            return;
        } else {
            // Copies the bank into the event before it is cleared below; reached when no unit of
            // the seat can use any banked result.
            out.push_back(ResultsForfeited{turn_, banked_});
        }
        banked_.clear();
    }
    NextTurn(out);
}

// ---------------------------------------------------------------- moving

void Game::ApplyMove(UnitKey mover, YutResult result, std::vector<GameEvent>& out) {
    // Moves the whole piece that holds the unit, whichever of its units was named. The caller has
    // already taken the result from the bank and made sure that the unit can use it.
    int pi = PieceOf(mover);
    const bool frog = UnitIsFrog(mover, pi);
    ++tally_.moves;
    // The events carry the path; without them the trail steps forward where it is.
    std::optional<PlannedMove> plan;
    if (recordEvents_) {
        plan = TrailOf(mover).Plan(*board_, result, frog);
        assert(plan);
    }
    // A unit still at home gets a piece of its own with an empty trail; the plan or Advance below
    // then puts it on a station.
    if (pi < 0) pi = EnterPiece(mover);
    // Copied, because grouping and summoning append to the piece's own list while it is being
    // worked on. Units that join at the stop are thus not offered a skill for this move.
    moving_.assign(pieces_[pi].units.begin(), pieces_[pi].units.end());
    bool finishes = false;
    if (plan) {
        finishes = plan->finishes;
        out.push_back(
            UnitMoved{mover.seat, mover.index, result, Info(pieces_[pi].units.front()), std::move(plan->path)});
        // On a finish the trail is left alone, since the piece is about to be removed.
        if (!finishes) pieces_[pi].trail = std::move(plan->after);
    } else {
        finishes = pieces_[pi].trail.Advance(*board_, result, frog);
    }
    if (finishes) {
        // All units of the piece finish together, and finishing also ends the frog state.
        for (const auto& k : moving_) {
            State(k).finished = true;
            State(k).frog = false;
        }
        RemovePiece(pi);
        IndexPieces();
        for (Team side : {Team::Cow, Team::Rat})
            if (TeamFinished(side)) winner_ = side;
    } else {
        // Meetings are settled before skills, so a skill acts on the piece as it stands after any
        // grouping or catch.
        ResolveStop(pi, out);
        ApplySkills(moving_, out);
    }
    moving_.clear();
}

// Puts a unit from home into a new last piece, reusing spare storage where there is some.
// Appending shifts no other piece, so only this unit's slot needs writing.
int Game::EnterPiece(UnitKey unit) {
    Piece piece;
    if (!spare_.pieces.empty()) {
        piece = std::move(spare_.pieces.back());
        spare_.pieces.pop_back();
    }
    piece.units.push_back(unit);
    pieces_.push_back(std::move(piece));
    const int pi = static_cast<int>(pieces_.size()) - 1;
    pieceOfUnit_[Slot(unit)] = pi;
    return pi;
}

// Erasing moves later pieces down by one, so the caller must run IndexPieces before the next unit
// lookup.
void Game::RemovePiece(int pi) {
    Piece gone = std::move(pieces_[pi]);
    pieces_.erase(pieces_.begin() + pi);
    KeepSpare(std::move(gone));
}

// Clearing before storing lets EnterPiece take a spare as it is, with no old units or trail in it.
void Game::KeepSpare(Piece&& piece) {
    piece.units.clear();
    piece.trail.Clear();
    spare_.pieces.push_back(std::move(piece));
}

// Settles what the piece meets on its station: teammates are carried along, opponents are sent
// home. Returns the index of the piece, which may have dropped because others were removed.
int Game::ResolveStop(int pi, std::vector<GameEvent>& out) {
    const int station = pieces_[pi].trail.Station();
    // Taken by value, since erasing and appending below would leave a reference into the piece
    // dangling.
    const UnitKey carrier = pieces_[pi].units.front();
    for (size_t j = 0; j < pieces_.size();) {
        // Only steps on when nothing is removed; after an erase the next piece has slid into slot
        // j and must be looked at too.
        if (static_cast<int>(j) == pi || pieces_[j].trail.Station() != station) {
            ++j;
            continue;
        }
        UnitInfo otherTop;  // with its passengers
        // Must come before the erase: afterwards the unit belongs to no piece and Info would leave
        // out its passengers.
        if (recordEvents_) otherTop = Info(pieces_[j].units.front());
        Piece other = std::move(pieces_[j]);
        pieces_.erase(pieces_.begin() + static_cast<long>(j));
        // Removing a piece in front moves this one down: with pi 2 and j 0, it is found at 1.
        if (static_cast<int>(j) < pi) --pi;
        if (SameTeam(other.units.front().seat, carrier.seat)) {
            auto& units = pieces_[pi].units;
            // Appended at the back, so the arriving piece's first unit stays the carrier that
            // events name.
            units.insert(units.end(), other.units.begin(), other.units.end());
            KeepSpare(std::move(other));
            IndexPieces();
            if (recordEvents_) out.push_back(Grouped{Info(carrier), std::move(otherTop)});
            continue;
        }
        // Needed before Info is called below, which looks up pieces through this table.
        IndexPieces();
        // Caught: the whole group goes home; the catching player scores and throws again.
        std::vector<UnitKey> lifted;
        for (const auto& k : other.units) {
            if (State(k).frog && recordEvents_) lifted.push_back(k);
            // Being caught lifts the curse; the units in lifted get an update event after the
            // catch has been reported.
            State(k).frog = false;
        }
        const int caught = static_cast<int>(other.units.size());
        KeepSpare(std::move(other));
        // Points count units but the extra throw counts catches: sending home a group of 3 gives 3
        // points and one throw. Both go to the seat on turn.
        gamePoints_[turn_] += caught;
        ++pendingThrows_;
        ++tally_.catches;
        if (recordEvents_) out.push_back(Caught{Info(carrier), std::move(otherTop), caught});
        for (const auto& k : lifted) out.push_back(UnitUpdated{Info(k)});
        if (config_.skillsEnabled) {
            // Any unit in the piece may rally, passengers included, but the break allows one per
            // catch. A catch with a rally thus brings two throws in all.
            for (const auto& k : pieces_[pi].units) {
                const Job* job = jobs_->Find(State(k).jobCode);
                if (job && job->skill == SkillKind::Rally && !State(k).skillUsed) {
                    State(k).skillUsed = true;
                    ++pendingThrows_;
                    ++tally_.skills;
                    if (recordEvents_) out.push_back(SkillActivated{k.seat, k.index, job->code, job->skillCode});
                    break;
                }
            }
        }
    }
    return pi;
}

void Game::ApplySkills(const std::vector<UnitKey>& moved, std::vector<GameEvent>& out) {
    if (!config_.skillsEnabled) return;
    // Looked up anew for each unit, since an earlier skill may have moved the piece. If a group of
    // a Blink unit and a Summon unit stops on 10, the blink takes it to 22, and the summon is then
    // tried from there.
    for (const auto& k : moved)
        if (PieceOf(k) >= 0 && !State(k).skillUsed) TrySkill(k, out);
}

// Returns whether the skill took effect. It is marked as used only then, so a unit whose
// conditions are not met keeps it for a later move. The unit must be in a piece, as its index is
// used unchecked.
bool Game::TrySkill(UnitKey unit, std::vector<GameEvent>& out) {
    const Job* job = jobs_->Find(State(unit).jobCode);
    if (!job) return false;
    const int pi = PieceOf(unit);
    const int station = pieces_[pi].trail.Station();
    auto announce = [&] {
        State(unit).skillUsed = true;
        ++tally_.skills;
        if (recordEvents_) out.push_back(SkillActivated{unit.seat, unit.index, job->code, job->skillCode});
    };
    switch (job->skill) {
        case SkillKind::FrogCurse: {
            // The most advanced opposing unit on the board that is not a frog yet.
            std::optional<UnitKey> target;
            int best = 0;
            for (const auto& p : pieces_) {
                if (SameTeam(p.units.front().seat, unit.seat)) continue;
                const int remaining = Remaining(p.trail);
                for (const auto& k : p.units) {
                    if (State(k).frog) continue;
                    // Fewer steps left means further ahead. Ties go to the lower seat and then the
                    // lower index, so the choice does not depend on the order of pieces_: with 4
                    // steps left each, seat 1 is taken before seat 3.
                    const bool better = !target || remaining < best ||
                                        (remaining == best && (k.seat < target->seat ||
                                                               (k.seat == target->seat && k.index < target->index)));
                    if (better) {
                        target = k;
                        best = remaining;
                    }
                }
            }
            if (!target) return false;
            announce();
            State(*target).frog = true;
            if (recordEvents_) out.push_back(UnitUpdated{Info(*target)});
            return true;
        }
        case SkillKind::Blink: {
            // Works from stations 10 and 15 only, and always lands on 22, where it can group or
            // catch like a normal stop.
            if (station != 10 && station != 15) return false;
            announce();
            Teleport(pi, 22, out);
            return true;
        }
        case SkillKind::Summon: {
            if (station != 5 && station != 10 && station != 15 && station != 22) return false;
            std::optional<UnitKey> called;
            // Calls the lowest-numbered unit of the same seat that is still at home; a partner's
            // units are not considered.
            for (int i = 0; i < config_.unitsPerPlayer && !called; ++i) {
                const UnitKey k{unit.seat, i};
                if (!State(k).finished && PieceOf(k) < 0) called = k;
            }
            if (!called) return false;
            announce();
            // Only passing: the move in progress ends in ContinueTurn or EndGame, which sets the
            // phase that stays.
            EmitPhase(GamePhase::Teleport, out);
            if (!recordEvents_) {
                // The called unit joins this piece directly, so no other piece changes and one
                // slot of the table is enough.
                pieces_[pi].units.push_back(*called);
                pieceOfUnit_[Slot(*called)] = pi;
                return true;
            }
            out.push_back(Teleported{called->seat, called->index, station});
            UnitInfo joined = Info(*called);
            pieces_[pi].units.push_back(*called);
            pieceOfUnit_[Slot(*called)] = pi;
            out.push_back(Grouped{Info(pieces_[pi].units.front()), std::move(joined)});
            return true;
        }
        case SkillKind::Rally:  // works on a catch (ResolveStop)
        case SkillKind::None: return false;
    }
    return false;
}

// Sets a piece on another station without stepping there and settles the stop. Indices held by the
// caller may be out of date afterwards, as a meeting can remove pieces.
void Game::Teleport(int pi, int station, std::vector<GameEvent>& out) {
    EmitPhase(GamePhase::Teleport, out);
    const UnitKey carrier = pieces_[pi].units.front();
    if (recordEvents_) out.push_back(Teleported{carrier.seat, carrier.index, station});
    pieces_[pi].trail.TeleportTo(station);
    ResolveStop(pi, out);
}

// True only when every unit of every seat on that side has finished, so one player alone cannot
// win for a partner who still has units left.
bool Game::TeamFinished(Team side) const {
    for (int seat = 0; seat < SEATS; ++seat) {
        if (TeamOf(seat) != side) continue;
        for (const auto& u : units_[seat])
            if (!u.finished) return false;
    }
    return true;
}

void Game::EndGame(Team winner, std::vector<GameEvent>& out) {
    phase_ = GamePhase::Over;
    if (!recordEvents_) return;
    GameEnded ended{winner, {}};
    std::vector<int> order{0, 1, 2, 3};
    auto finishedUnits = [&](int seat) {
        return std::count_if(units_[seat].begin(), units_[seat].end(), [](const UnitState& u) { return u.finished; });
    };
    // Winners come first whatever the points: a losing seat with 5 points ranks below a winning
    // one with 0. Within a side, points decide, then finished units; the stable sort leaves full
    // ties in seat order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const bool wa = TeamOf(a) == winner, wb = TeamOf(b) == winner;
        if (wa != wb) return wa;
        if (gamePoints_[a] != gamePoints_[b]) return gamePoints_[a] > gamePoints_[b];
        return finishedUnits(a) > finishedUnits(b);
    });
    for (int seat = 0; seat < SEATS; ++seat) {
        PlayerResult r;
        r.playerIndex = seat;
        // The ranking is the seat's place in the order, counted from 1: in the order 2, 0, 3, 1,
        // seat 0 ranks second.
        r.ranking = static_cast<int>(std::find(order.begin(), order.end(), seat) - order.begin()) + 1;
        r.isWinner = TeamOf(seat) == winner;
        r.gamePoint = gamePoints_[seat];
        r.rankPoint = r.isWinner ? config_.winRankPoint : config_.loseRankPoint;
        // The bonus is paid per unit caught, because gamePoint counts units: a base of 100 with 10
        // per catch and 3 points gives 130.
        r.rewardAmount = (r.isWinner ? config_.winReward : config_.loseReward) + config_.rewardPerCatch * r.gamePoint;
        ended.results.push_back(r);
    }
    out.push_back(std::move(ended));
}

// ---------------------------------------------------------------- queries

int64_t Game::PhaseDurationMs() const {
    switch (phase_) {
        case GamePhase::Start: return config_.startDurationMs;
        case GamePhase::Throw: return config_.throwDurationMs;
        case GamePhase::Move: return config_.moveDurationMs;
        case GamePhase::Teleport: return config_.teleportDurationMs;
        default: return 0;
    }
}

bool Game::ValidUnit(int seat, int index) const {
    return seat >= 0 && seat < SEATS && index >= 0 && index < config_.unitsPerPlayer;
}

// Rebuilds the table from unit to piece. Required after anything is erased from pieces_, since the
// indices behind it have shifted.
void Game::IndexPieces() {
    std::fill(pieceOfUnit_.begin(), pieceOfUnit_.end(), -1);
    for (size_t i = 0; i < pieces_.size(); ++i)
        for (const auto& k : pieces_[i].units) pieceOfUnit_[Slot(k)] = static_cast<int>(i);
}

// A single frog makes the whole piece count as one.
bool Game::PieceIsFrog(const Piece& p) const {
    return std::any_of(p.units.begin(), p.units.end(), [&](UnitKey k) { return State(k).frog; });
}

int Game::PieceAt(int station) const {
    for (size_t i = 0; i < pieces_.size(); ++i)
        if (pieces_[i].trail.Station() == station) return static_cast<int>(i);
    return -1;
}

// The reference points into pieces_, so it holds only until pieces are added or removed. Units in
// no piece share one empty trail, which lets callers treat entering the board like any other move.
const Trail& Game::TrailOf(UnitKey k) const {
    static const Trail home;
    const int pi = PieceOf(k);
    return pi >= 0 ? pieces_[pi].trail : home;
}

int Game::Remaining(const Trail& t) const {
    return t.AtHome() ? board_->StepsToFinish(HOME, 0) : board_->StepsToFinish(t.Station(), t.Previous());
}

// Each banked result once, in the order first thrown: a, b, a gives a, b. This saves working out
// the same stop twice.
Game::DistinctResults Game::DistinctBanked() const {
    DistinctResults distinct;
    for (auto r : banked_) {
        if (std::find(distinct.begin(), distinct.end(), r) != distinct.end()) continue;
        if (distinct.count == static_cast<int>(distinct.results.size())) break;
        distinct.results[static_cast<std::size_t>(distinct.count++)] = r;
    }
    return distinct;
}

std::optional<YutResult> Game::ResultFor(UnitKey k, int place) const {
    if (State(k).finished) return std::nullopt;
    const int pi = PieceOf(k);
    const Trail& trail = TrailOf(k);
    const bool frog = UnitIsFrog(k, pi);
    // Several results may reach the same place (any result finishes from the start corner; a
    // frog takes one step whatever it threw): the smallest one is spent.
    std::optional<YutResult> best;
    for (auto r : DistinctBanked()) {
        // An unusable result has no stop, which never equals a place, so it is skipped here as
        // well.
        if (trail.Stop(*board_, r, frog) != place) continue;
        // If results of 3 and 5 steps both leave the board, the 3 is spent and the 5 stays banked
        // for another unit.
        if (!best || StepsOf(r) < StepsOf(*best)) best = r;
    }
    return best;
}

// Visits the seat's unfinished units in index order, those at home included, with piece index -1
// for them. The callback returns false to stop early.
template <class Fn>
void Game::ForEachUnitOnItsWay(int seat, Fn&& fn) const {
    for (int i = 0; i < config_.unitsPerPlayer; ++i) {
        const UnitKey k{seat, i};
        if (State(k).finished) continue;
        const int pi = PieceOf(k);
        if (!fn(i, pi, TrailOf(k), UnitIsFrog(k, pi))) return;
    }
}

// Foretells what ResolveStop would do at a station, without changing anything. The moving piece is
// left out so that it cannot meet itself; a unit from home passes -1.
Game::Meeting Game::MeetingAt(int station, int movingPiece, int seat) const {
    Meeting meeting;
    const int other = PieceAt(station);
    if (other < 0 || other == movingPiece) return meeting;
    if (SameTeam(pieces_[other].units.front().seat, seat))
        meeting.carries = true;
    else
        meeting.unitsCaught = static_cast<int>(pieces_[other].units.size());
    return meeting;
}

// Units grouped in one piece each get their own entry, with equal destinations, since naming any
// of them moves the piece.
std::vector<MoveInfo> Game::MovesFor(int seat) const {
    std::vector<MoveInfo> moves;
    moves.reserve(static_cast<std::size_t>(config_.unitsPerPlayer));
    const auto results = DistinctBanked();
    ForEachUnitOnItsWay(seat, [&](int i, int, const Trail& trail, bool frog) {
        MoveInfo info{seat, i, {}};
        info.destinations.reserve(static_cast<std::size_t>(results.count));
        for (auto r : results) {
            const auto stop = trail.Stop(*board_, r, frog);
            // Different results may lead to the same place; it is listed once, and ResultFor later
            // picks which one to spend.
            if (stop && std::find(info.destinations.begin(), info.destinations.end(), *stop) == info.destinations.end())
                info.destinations.push_back(*stop);
        }
        if (!info.destinations.empty()) moves.push_back(std::move(info));
        return true;
    });
    return moves;
}

bool Game::HasMoveFor(int seat) const {
    const auto results = DistinctBanked();
    bool found = false;
    ForEachUnitOnItsWay(seat, [&](int, int, const Trail& trail, bool frog) {
        for (auto r : results) found = found || trail.Stop(*board_, r, frog).has_value();
        return !found;
    });
    return found;
}

// Fills the caller's vector so that its storage can be reused between calls, and works out
// everything without building paths.
void Game::LegalMoveSummaries(std::vector<MoveSummary>& out) const {
    out.clear();
    if (phase_ != GamePhase::Move) return;
    const auto results = DistinctBanked();
    ForEachUnitOnItsWay(turn_, [&](int i, int pi, const Trail& trail, bool frog) {
        const int remainingNow = Remaining(trail);
        // An offset and not an iterator, because push_back may reallocate. It limits the search
        // below to this unit's own entries, as other units may reach the same place.
        const auto first = static_cast<std::ptrdiff_t>(out.size());
        for (auto r : results) {
            const auto landing = trail.Land(*board_, r, frog);
            if (!landing) continue;
            const int place = landing->finishes ? EXIT_POSITION : landing->station;
            // A place several results reach spends the smallest of them, as Move() does.
            auto move =
                std::find_if(out.begin() + first, out.end(), [&](const MoveSummary& m) { return m.place == place; });
            if (move == out.end()) {
                out.push_back(MoveSummary{i, place});
                move = out.end() - 1;
                // Asked once per place, since whom the piece meets there does not depend on the
                // result spent.
                if (!landing->finishes) {
                    const Meeting meeting = MeetingAt(place, pi, turn_);
                    move->carries = meeting.carries;
                    move->unitsCaught = meeting.unitsCaught;
                }
            } else if (StepsOf(r) >= StepsOf(move->spent)) {
                continue;
            }
            move->spent = r;
            move->finishes = landing->finishes;
            // Rewritten when a smaller result takes over, because the way in can differ and with
            // it the steps left.
            move->remaining = landing->finishes ? 0 : board_->StepsToFinish(landing->station, landing->previous);
            // Measured in steps left, not steps taken: from 12 left to 9 left is 3, and a shortcut
            // can yield more than was thrown.
            move->progress = remainingNow - move->remaining;
        }
        return true;
    });
}

std::vector<MoveInfo> Game::LegalMoves() const {
    return phase_ == GamePhase::Move ? MovesFor(turn_) : std::vector<MoveInfo>{};
}

// Tells what Move would do with the same arguments, using the same choice of result, and changes
// nothing. Whatever Move would refuse gives no preview.
std::optional<MovePreview> Game::Preview(int seat, int unitIndex, int place) const {
    if (phase_ != GamePhase::Move || seat != turn_ || !ValidUnit(seat, unitIndex)) return std::nullopt;
    const UnitKey k{seat, unitIndex};
    const auto spent = ResultFor(k, place);
    if (!spent) return std::nullopt;
    const Trail& trail = TrailOf(k);
    const int pi = PieceOf(k);
    const bool frog = UnitIsFrog(k, pi);
    MovePreview preview;
    preview.spent = *spent;
    // There is a plan to unpack because ResultFor has already found a stop for this result.
    preview.plan = *trail.Plan(*board_, *spent, frog);
    preview.progress = Remaining(trail) - (preview.plan.finishes ? 0 : Remaining(preview.plan.after));
    if (!preview.plan.finishes) {
        const Meeting meeting = MeetingAt(place, pi, seat);
        preview.carries = meeting.carries;
        preview.unitsCaught = meeting.unitsCaught;
    }
    return preview;
}

UnitView Game::Unit(int seat, int index) const {
    UnitView v;
    v.key = {seat, index};
    // An unknown unit returns the default view with only its key filled in, before State would
    // index out of range.
    if (!ValidUnit(seat, index)) return v;
    const UnitState& u = State(v.key);
    v.jobCode = u.jobCode;
    v.tier = u.tier;
    v.frog = u.frog;
    v.skillUsed = u.skillUsed;
    if (u.finished) {
        v.where = UnitWhere::Finished;
    } else if (const int pi = PieceOf(v.key); pi >= 0) {
        v.where = UnitWhere::Board;
        v.station = pieces_[pi].trail.Station();
    }
    return v;
}

std::vector<PieceView> Game::Pieces() const {
    std::vector<PieceView> views;
    for (const auto& p : pieces_) views.push_back(PieceView{p.units, p.trail, PieceIsFrog(p)});
    return views;
}

UnitInfo Game::Info(UnitKey key) const {
    UnitInfo info;
    info.playerIndex = key.seat;
    info.index = key.index;
    if (!ValidUnit(key.seat, key.index)) return info;
    const UnitState& u = State(key);
    info.tier = u.tier;
    info.jobCode = u.jobCode;
    info.isEscaped = u.finished;
    if (u.frog) info.skills.push_back(USER_JOB_FROG);
    const int pi = PieceOf(key);
    // Only the first unit of a piece lists the others: in a piece of a, b, c, asking for a gives b
    // and c as passengers, while asking for b gives none. This also ends the recursion after one
    // level.
    if (pi >= 0 && pieces_[pi].units.front() == key) {
        for (size_t i = 1; i < pieces_[pi].units.size(); ++i) {
            UnitInfo passenger = Info(pieces_[pi].units[i]);
            info.groupUnits.push_back(std::move(passenger));
        }
    }
    return info;
}

std::vector<LineUp> Game::LineUps() const {
    std::vector<LineUp> lineUps;
    for (int seat = 0; seat < SEATS; ++seat) {
        LineUp l{seat, {}};
        for (int i = 0; i < config_.unitsPerPlayer; ++i) l.units.push_back(Info({seat, i}));
        lineUps.push_back(std::move(l));
    }
    return lineUps;
}

}  // namespace yut::server
