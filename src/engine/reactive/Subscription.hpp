#pragma once
// A handle to a live subscription. Disposing it (or destroying it) stops the notifications.
//
//   sub = status.IsMyTurn.Subscribe([this](bool mine) { gauge.SetActive(mine); });   // keep it
//   status.Round.Subscribe([this](int r) { Show(r); }).AddTo(*this);                // or tie it
//
// It is [[nodiscard]]: a subscription dropped on the floor would end at once.
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
    Subscription(Subscription&& other) noexcept : dispose_(std::exchange(other.dispose_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            dispose_ = std::exchange(other.dispose_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose() {
        if (auto dispose = std::exchange(dispose_, nullptr)) dispose();
    }
    bool IsDisposed() const { return !dispose_; }

    // Hands the subscription to the component: disposed when the component is destroyed.
    void AddTo(Component& owner);

    // One subscription that disposes both.
    static Subscription Combine(Subscription a, Subscription b) {
        auto first = std::make_shared<Subscription>(std::move(a));
        auto second = std::make_shared<Subscription>(std::move(b));
        return Subscription([first, second] {
            first->Dispose();
            second->Dispose();
        });
    }

private:
    std::function<void()> dispose_;
};

}  // namespace engine
