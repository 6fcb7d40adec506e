#include "board/BoardLayout.hpp"

#include <map>
#include <string>

#include "base/assets/AssetFile.hpp"
#include "board/BoardController.hpp"
#include "board/Place.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/BoxCollider.hpp"

namespace yut {

namespace {

Place* MakePlace(engine::Object& parent, const base::BoardFile::Station& station, bool isExit) {
    engine::Object& object = parent.runtime().CreateObject(std::to_string(station.id), &parent);
    object.transform().SetLocalPosition(BoardLayout::LayoutToLocal(station.x, station.y));
    object.transform().SetLocalScale(glm::vec3(BoardLayout::kPlaceScale));
    // The first child is the highlight, shown while the place is lit.
    parent.runtime().CreateObject(isExit ? "ExitMarker" : "Highlight", &object).SetActive(false);
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->size = {BoardLayout::kPlaceSize, BoardLayout::kPlaceSize, 0.2f};
    auto* place = object.AddComponent<Place>();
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
        engine::Object& places = runtime.CreateObject("Places", &slot);
        std::map<int, Place*> byNumber;
        for (const auto& station : file.stations) byNumber[station.id] = MakePlace(places, station, false);
        MakePlace(places, file.exit, true);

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

        board = slot.GetComponent<BoardController>();
        if (!board) board = slot.AddComponent<BoardController>();
        board->spawnParent = &runtime.CreateObject("Pieces", &slot);
        board->spawnPosition = byNumber[file.start.value_or(START_POSITION)];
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

}  // namespace yut
