#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.hpp"

/// Behaviour that writes "<label>.<Hook>" to a shared journal for every lifecycle hook and
/// Update/LateUpdate (FixedUpdate is only counted: how many steps a frame holds varies), and
/// runs optional actions from its hooks.
class Probe : public engine::Behaviour {
public:
    Probe(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override {
        ++updates;
        Note("Update", onUpdate);
    }
    void LateUpdate() override {
        ++lateUpdates;
        Note("LateUpdate", nullptr);
    }
    void FixedUpdate() override {
        if (!started) {
            fixedBeforeStart = true;
        }
        ++fixedUpdates;
    }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

    std::function<void()> onAwake;
    std::function<void()> onEnable;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onDisable;
    std::function<void()> onDestroy;
    int updates = 0;
    int lateUpdates = 0;
    int fixedUpdates = 0;
    bool started = false;
    bool fixedBeforeStart = false;

private:
    void Note(const char* hook, const std::function<void()>& action) {
        if (std::string(hook) == "Start") {
            started = true;
        }
        if (journal_ != nullptr) {
            journal_->push_back(label_ + "." + hook);
        }
        if (action) {
            action();
        }
    }

    std::vector<std::string>* journal_;
    std::string label_;
};

/// Behaviour overriding no per-frame hook at all.
class Idle : public engine::Behaviour {};
