/*
 * Turns callbacks into text entries of the form "tag.Callback", so a test can compare the order of
 * calls across several components that share one journal.
 */
#pragma once
// A component that writes every engine call it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/BoxTrigger.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engtest {

using Journal = std::vector<std::string>;

class Recorder : public eng::Component {
public:
    // The journal is not owned and must outlive the recorder, whose OnDestroy still writes to it.
    Recorder(Journal* j, std::string tag) : _j(j), _tag(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Names the other object, not its own: tag "a" entering "door" gives "a.Enter door".
    void OnTriggerContact(eng::BoxTrigger&, eng::BoxTrigger& other, bool entered) override {
        Note(std::string(entered ? "Enter " : "Stay ") + other.gameObject().Name());
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const std::string& what) { _j->push_back(_tag + "." + what); }
    Journal* _j;
    std::string _tag;
};

}  // namespace engtest
