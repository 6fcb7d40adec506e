#include "board/BoardLayout.hpp"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/assets/AssetFile.hpp"
#include "board/BoardController.hpp"
#include "board/Place.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/resources/Resources.hpp"

namespace yut {

namespace {

// Draw order on the board, above the table and its cloth (orders 0 and 1): the mat, the
// stations; pieces over them; the highlights of lit places over the pieces.
constexpr int kMatOrder = 2;
constexpr int kStationOrder = 3;
// Over the standing pieces (6), so that a piece never hides where it may go.
constexpr int kHighlightOrder = 7;

// The board's pictures (tools/gen_board_art.py), loaded once per layout; a picture that cannot be
// loaded (no decoder for it, headless) leaves its objects without a renderer.
struct Pictures {
    engine::SpritePtr mat, place, station, highlight, exitMarker;
    std::vector<std::string> missing;

    Pictures() {
        mat = Load("sprites/board/board");
        place = Load("sprites/board/place");
        station = Load("sprites/board/station");
        highlight = Load("sprites/board/highlight");
        exitMarker = Load("sprites/board/exit_marker");
        if (!missing.empty()) {
            engine::Log::Warning("The board is laid out without its pictures ({})", fmt::join(missing, "; "));
        }
    }
    engine::SpritePtr Load(const char* path) {
        std::string why;
        auto sprite = engine::Resources::TryLoad<engine::Sprite>(path, why);
        if (!sprite) missing.push_back(why);
        return sprite;
    }
};

// The stations drawn as corners: the start, every shortcut station and every station where a
// route turns (as the board's art marks them).
std::set<int> Corners(const base::BoardFile& file) {
    std::set<int> corners{file.start.value_or(START_POSITION)};
    for (const auto& shortcut : file.shortcuts) corners.insert(shortcut.station);
    std::map<int, glm::dvec2> at;
    for (const auto& station : file.stations) at[station.id] = {station.x, station.y};
    for (const auto& route : file.routes) {
        for (std::size_t i = 1; i + 1 < route.stations.size(); ++i) {
            const auto a = at.find(route.stations[i - 1]), b = at.find(route.stations[i]),
                       c = at.find(route.stations[i + 1]);
            if (a == at.end() || b == at.end() || c == at.end()) continue;
            const glm::dvec2 in = b->second - a->second, out = c->second - b->second;
            if (std::abs(in.x * out.y - in.y * out.x) > 1e-6) corners.insert(route.stations[i]);
        }
    }
    return corners;
}

// A picture on the object, unless the layout already gave it one.
void Draw(engine::Object& object, const engine::SpritePtr& sprite, int order) {
    if (!sprite || object.GetComponent<engine::SpriteRenderer>()) return;
    auto* renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->sortingOrder = order;
}

template <class T>
T* Ensure(engine::Object& object) {
    T* component = object.GetComponent<T>();
    return component ? component : object.AddComponent<T>();
}

engine::Object& EnsureChild(engine::Object& parent, const std::string& name) {
    if (engine::Object* child = parent.FindChild(name)) return *child;
    return parent.runtime().CreateObject(name, &parent);
}

// The place of a station: the scene's object of that name under `parent` when it has one, else a
// new one. Either way it is set where the layout puts it and given what a place needs.
Place* LayPlace(engine::Object& parent, const base::BoardFile::Station& station, bool isExit, bool corner,
                const Pictures& pictures) {
    const std::string name = std::to_string(station.id);
    engine::Object* found = parent.FindChild(name);
    engine::Object& object = found ? *found : parent.runtime().CreateObject(name, &parent);
    object.transform().SetLocalPosition(BoardLayout::LayoutToLocal(station.x, station.y));
    object.transform().SetLocalScale(glm::vec3(BoardLayout::kPlaceScale));
    // The first child is the highlight, shown while the place is lit; the exit marker is shown
    // whole, so its picture is its own.
    engine::Object& effect = object.childCount() > 0
                                 ? *object.GetChild(0)
                                 : parent.runtime().CreateObject(isExit ? "ExitMarker" : "Highlight", &object);
    if (!found) effect.SetActive(false);
    Draw(object, isExit ? pictures.exitMarker : corner ? pictures.station : pictures.place, kStationOrder);
    Draw(effect, pictures.highlight, kHighlightOrder);
    if (!object.GetComponent<engine::BoxCollider>()) {
        // A tap target only: the thrown sticks pass through it to the table.
        auto* box = object.AddComponent<engine::BoxCollider>();
        box->size = {BoardLayout::kPlaceSize, BoardLayout::kPlaceSize, 0.2f};
        box->isTrigger = true;
    }
    auto* place = Ensure<Place>(object);
    place->isExist = isExit;
    place->AutoBinding();
    return place;
}

}  // namespace

glm::vec3 BoardLayout::LayoutToLocal(double x, double y) {
    return {static_cast<float>((x - 0.5) * kBoardSide), static_cast<float>((y - 0.5) * kBoardSide), 0.0f};
}

BoardController* BoardLayout::Build(engine::Object& slot, const base::BoardFile& file) {
    engine::Runtime& runtime = slot.runtime();
    BoardController* board = nullptr;
    runtime.RunBuilder([&] {
        const Pictures pictures;
        engine::Object& mat = EnsureChild(slot, "Mat");
        mat.transform().SetLocalPosition({0.0f, 0.0f, 0.1f});  // just behind the stations
        Draw(mat, pictures.mat, kMatOrder);
        // The mat spans the whole view in perspective: a fine grid keeps its lines under the places.
        if (auto* picture = mat.GetComponent<engine::SpriteRenderer>()) picture->subdivisions = 16;

        const std::set<int> corners = Corners(file);
        engine::Object& places = EnsureChild(slot, "Places");
        // What the scene lays out itself must be the board the server plays by.
        std::set<std::string> stations{std::to_string(file.exit.id)};
        for (const auto& station : file.stations) stations.insert(std::to_string(station.id));
        const bool authored = places.childCount() > 0;
        for (const engine::Object* child : places.children()) {
            if (!stations.contains(child->name)) {
                engine::Log::Warning("Board: place \"{}\" is not a station of the board file; it is left as it is",
                                     child->name);
            }
        }
        if (authored) {
            for (const std::string& number : stations) {
                if (!places.FindChild(number))
                    engine::Log::Error(
                        "Board: station {} has no place object in the scene; one is made, which the scene's "
                        "references cannot name",
                        number);
            }
        }

        std::map<int, Place*> byNumber;
        for (const auto& station : file.stations) {
            byNumber[station.id] = LayPlace(places, station, false, corners.contains(station.id), pictures);
        }
        LayPlace(places, file.exit, true, false, pictures);

        // The track: each station's next along the first route that passes it; a shortcut
        // station's side is the first station of its route after it.
        for (const auto& route : file.routes) {
            for (std::size_t i = 0; i + 1 < route.stations.size(); ++i) {
                Place* from = byNumber[route.stations[i]];
                if (from && !from->next) from->next = byNumber[route.stations[i + 1]];
            }
        }
        for (const auto& shortcut : file.shortcuts) {
            Place* from = byNumber[shortcut.station];
            for (const auto& route : file.routes) {
                if (route.name != shortcut.route || !from) continue;
                for (std::size_t i = 0; i + 1 < route.stations.size(); ++i) {
                    if (route.stations[i] == shortcut.station) from->side = byNumber[route.stations[i + 1]];
                }
            }
        }

        board = Ensure<BoardController>(slot);
        if (!board->spawnParent) board->spawnParent = &EnsureChild(slot, "Pieces");
        if (!board->spawnPosition) board->spawnPosition = byNumber[file.start.value_or(START_POSITION)];
    });
    return board;
}

BoardController* BoardLayout::BuildShipped(engine::Object& slot) {
    base::BoardFile file;
    std::string error;
    if (!base::LoadParsed(base::AssetPath("board.json"), file, error)) {
        engine::Log::Error("The board cannot be laid out: {}", error);
        return nullptr;
    }
    return Build(slot, file);
}

void BoardLayout::Awake() { BuildShipped(gameObject()); }

}  // namespace yut
