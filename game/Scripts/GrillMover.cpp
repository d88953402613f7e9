/*
 * Switches the grill between turning and standing still. UseBtn flips isGrillRotate and
 * GrillAnimationTweening brings the lever, spit tween, frying sound and smoke in line with it. The
 * grillTween handle is kept between uses so that the endless turn can be stopped.
 */
#include "game/Scripts/GrillMover.h"

#include "engine/core/registration.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/SoundManager.h"
#include "game/Scripts/TutorialHooks.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(GrillMover, InteractableBase) {
    r.field("grill", &GrillMover::grill);
    r.field("grillSwitch", &GrillMover::grillSwitch);
    r.field("smokeParticle", &GrillMover::smokeParticle);
    r.field("grillRotation", &GrillMover::grillRotation);
    r.field("rotationSpeed", &GrillMover::rotationSpeed);
    r.field("loop", &GrillMover::loop);
    r.field("isGrillRotate", &GrillMover::isGrillRotate);
}

namespace {
constexpr float kLeverTime = 0.1f;
// The lever rests at +38 degrees when on and -38 when off, a swing of 76.
constexpr float kLeverAngle = 38;
} // namespace

void GrillMover::GetInteractionPrompt() {
    if (UIManager::instance)
        UIManager::instance->Show(isGrillRotate ? "Stop Grill Rotation" : "Start Grill Rotation");
}

void GrillMover::UseBtn() {
    // The flag must flip before the call below, which reads it as the wanted state.
    isGrillRotate = !isGrillRotate;
    GrillAnimationTweening();
    SoundManager* sound = SoundManager::Instance;
    if (sound) sound->PlaySoundFX(sound->grillSwitch);
    if (tutorialRunning()) advanceTutorial();
}

void GrillMover::GrillAnimationTweening() {
    SoundManager* sound = SoundManager::Instance;
    if (isGrillRotate) {
        // A second call while the spit turns must not stack another rotation on it.
        if (!grillTween.isActive()) {
            if (grillSwitch) eng::tween::localRotate(grillSwitch, eng::Vec3{kLeverAngle, 0, 0}, kLeverTime);
            // Incremental loops start each lap where the last ended, and linear easing keeps the
            // speed even across the joins. The field rotationSpeed is the duration of a lap, so a
            // larger value turns the spit slower.
            if (grill)
                grillTween = eng::tween::addLocalRotation(grill, grillRotation, rotationSpeed)
                                 .setLoops(loop, eng::LoopMode::Incremental)
                                 .setEase(eng::Ease::Linear);
        }
        if (sound) sound->GamePlayFriedSound();
        if (tutorialRunning() && GameManager::Instance) GameManager::Instance->MoveCameraToLCDScreen();
        if (smokeParticle) smokeParticle->play();
        return;
    }
    if (grillTween.isActive()) grillTween.kill();
    grillTween = eng::Tween{};
    if (grillSwitch) eng::tween::localRotate(grillSwitch, eng::Vec3{-kLeverAngle, 0, 0}, kLeverTime);
    if (sound && sound->friedSound) sound->friedSound->stop();
    if (smokeParticle) smokeParticle->stop();
}
