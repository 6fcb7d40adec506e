/*
 * Records a component's lifecycle as text, so a test can compare the call sequence with one
 * expected list. The overrides pass their name to Note, which puts the label in front and appends
 * to a journal that several probes can share.
 */
#pragma once
// A component that writes each lifecycle call into a shared journal ("name:Awake", ...).
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine::test {

using Journal = std::vector<std::string>;

class Probe : public Component {
public:
    Probe(Journal& journal, std::string label, bool withUpdates = true)
        : journal(journal), label(std::move(label)), withUpdates(withUpdates) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (withUpdates) Note("Update");
    }
    void FixedUpdate() override {
        if (withUpdates) Note("FixedUpdate");
    }
    void LateUpdate() override {
        if (withUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) { journal.push_back(label + ":" + what); }

    // Held by reference, so the journal has to outlive the probe, including OnDisable and
    // OnDestroy during runtime teardown.
    Journal& journal;
    std::string label;
    // False keeps the three update callbacks out of the journal.
    bool withUpdates;
};

}  // namespace engine::test
