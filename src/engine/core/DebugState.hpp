#pragma once
// The public state of a component that a person debugging the game wants to see beside its editor
// fields (whether a piece can be selected now, which state a button shows): the inspector writes
// it into the component's fields. A component opts in by implementing the interface.
//
//   class PieceControl : public engine::Component, public engine::IDebugState {
//       void WriteDebugState(engine::DebugStateWriter& out) const override {
//           out.Bool("selectable", selectable_);
//           out.Reference("place", currentPlace_);       // written as its scene path
//       }
//   };
#include <string_view>

namespace engine {

class Object;

class DebugStateWriter {
public:
    virtual void Bool(std::string_view name, bool value) = 0;
    virtual void Number(std::string_view name, double value) = 0;
    virtual void Text(std::string_view name, std::string_view value) = 0;
    // An object by its path in the scene ("Board/Places/40"); nullptr writes null.
    virtual void Reference(std::string_view name, const Object* object) = 0;

protected:
    ~DebugStateWriter() = default;
};

class IDebugState {
public:
    virtual void WriteDebugState(DebugStateWriter& out) const = 0;

protected:
    ~IDebugState() = default;
};

}  // namespace engine
