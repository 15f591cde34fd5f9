/*
 * Listens to the event it inherits from the frame-rate counter while enabled, so each reading
 * raised in the base class's Update becomes new label text.
 */
#include "game/core/fps_text.hpp"

#include "engine/text/text_format.hpp"

namespace game {

void FPSText::Awake() {
    if (!text) {
        text = GetComponent<engine::Text>();
    }
}

void FPSText::OnEnable() { onFramerateCalculated.Subscribe(this, &FPSText::OnFramerateCalculated); }

void FPSText::OnDisable() { onFramerateCalculated.Unsubscribe(this, &FPSText::OnFramerateCalculated); }

void FPSText::Start() {
    if (engine::Text* label = text.Get()) {
        label->text = "FPS: -- (-- ms)";
        label->color = overThresholdColor;
    }
}

void FPSText::OnFramerateCalculated() {
    if (engine::Text* label = text.Get()) {
        // 1000 / rate is milliseconds per frame: 60 gives 16.67, shown as 17.
        label->text = engine::Format("FPS: {0:0} ({1:0} ms)", currentFrameRate, 1000.0f / currentFrameRate);
    }
}

}  // namespace game
