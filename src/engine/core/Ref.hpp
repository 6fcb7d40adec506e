#pragma once
// Weak handles to scene objects and components.
//
//   Ref<Piece> piece = obj.GetComponent<Piece>();
//   ...
//   if (piece) piece->Jump();          // false once the piece was destroyed
//
// Every Object and Component carries a small shared life state; a Ref keeps that state alive (not
// the target), so it can tell when the target is gone even after its memory was freed.
#include <memory>
#include <type_traits>

namespace engine {

struct LifeState {
    bool destroyed = false;
};

// Base of everything a Ref can point at.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    bool IsDestroyed() const { return life_->destroyed; }
    const std::shared_ptr<LifeState>& lifeState() const { return life_; }

protected:
    ~Tracked() { life_->destroyed = true; }
    void MarkDestroyed() { life_->destroyed = true; }

private:
    std::shared_ptr<LifeState> life_ = std::make_shared<LifeState>();
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->lifeState() : nullptr) {}
    // clang-format off
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    // clang-format on

    T* get() const { return life_ && !life_->destroyed ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* target_ = nullptr;
    std::shared_ptr<const LifeState> life_;
};

}  // namespace engine
