/*
 * Handles the gun in the hand and its shots. Pick parents the gun to the hand and suspends its
 * physics, and Throw undoes both before pushing it away. Shoot passes the cooldown, plays sound
 * and flash, kicks the gun, then casts a ray from the camera and acts on the nearest hit that
 * isn't the player. A customer hit that way takes damage first, and payForHit then settles the
 * coins by the customer's type.
 */
#include "game/Scripts/GunShooting.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/text_format.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics.h"
#include "game/Scripts/ShopAI.h"
#include "game/Scripts/UIManager.h"

SN_REGISTER_COMPONENT(GunShooting, InteractableBase) {
    r.field("startStopUse", &GunShooting::startStopUse);
    r.field("_rigidbody", &GunShooting::_rigidbody);
    r.field("_shotOrigin", &GunShooting::_shotOrigin);
    r.field("cam", &GunShooting::cam);
    r.field("_recoilImpulse", &GunShooting::_recoilImpulse);
    r.field("_hitImpulse", &GunShooting::_hitImpulse);
    r.field("_hitLayerMask", &GunShooting::_hitLayerMask);
    r.field("_shotCooldown", &GunShooting::_shotCooldown);
    r.field("_shotEffect", &GunShooting::_shotEffect);
    r.field("bulletSound", &GunShooting::bulletSound);
    r.field("bulletClip", &GunShooting::bulletClip);
    r.field("_playerColliders", &GunShooting::_playerColliders);
    r.field("gunPosition", &GunShooting::gunPosition);
    r.field("gunRotationEuler", &GunShooting::gunRotationEuler);
    r.field("pickAnimationDuration", &GunShooting::pickAnimationDuration);
    r.field("pickEase", &GunShooting::pickEase);
    r.method("Shoot", &GunShooting::Shoot);
}

namespace {

std::string vectorText(eng::Vec3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

// Bodies that follow the hand must not fall or drift; bodies in the world fall again.
void holdStill(eng::Rigidbody& body, bool held) {
    // Clearing both velocities drops motion left from before, so a thrown gun starts from rest.
    body.setKinematic(held);
    body.setUseGravity(!held);
    body.setVelocity(eng::Vec3{0, 0, 0});
    body.setAngularVelocity(eng::Vec3{0, 0, 0});
}

} // namespace

// References left empty in the scene get defaults: the gun's own rigidbody, its own transform as
// the shot origin, and the main camera.
void GunShooting::onCreate() {
    if (!_rigidbody) _rigidbody = gameObject()->getComponent<eng::Rigidbody>();
    if (!_shotOrigin) _shotOrigin = transform();
    if (!cam) cam = eng::Camera::main();
    hits_.reserve(32);
}

void GunShooting::GetInteractionPrompt() {
    if (UIManager::instance) UIManager::instance->Show("Pick up Gun");
}

void GunShooting::UseBtn() {
    Shoot();
}

// The colliders are compared by identity with the listed ones, so a player collider missing from
// _playerColliders can stop the shot.
bool GunShooting::IsPlayerCollider(const eng::Collider* col) const {
    if (!col) return false;
    for (const auto& own : _playerColliders)
        if (own.get() == col) return true;
    return false;
}

void GunShooting::Shoot() {
    const float now = eng::time().time();
    // A refused shot leaves _lastShotTime alone, so pressing during the cooldown doesn't prolong
    // it. With 0.3 s, a shot at 10.0 blocks one at 10.2 and allows one at 10.4.
    if (now - _lastShotTime < _shotCooldown) return;
    _lastShotTime = now;

    if (bulletSound && bulletClip) bulletSound->playOneShot(bulletClip);
    if (_shotEffect) {
        // The effect's object may be inactive in the scene and has to be active before it can
        // play.
        if (!_shotEffect->gameObject()->activeSelf()) _shotEffect->gameObject()->setActive(true);
        _shotEffect->play(true);
    }
    if (_rigidbody && _shotOrigin)
        _rigidbody->addForce(-_shotOrigin->forward() * _recoilImpulse, eng::ForceMode::Impulse);

    // The camera is looked up again in case none existed at creation. Without one, the shot still
    // has its sound, flash and kick but hits nothing.
    if (!cam) cam = eng::Camera::main();
    if (!cam) return;
    // The ray through the middle of the view runs along the camera's own axis.
    const eng::Vec3 origin = cam->transform()->position();
    const eng::Vec3 direction = cam->transform()->forward();
    // Triggers count as hits too. All hits are gathered, not just the first, because the nearest
    // may be the player's own collider.
    eng::Physics::raycastAll(origin, direction, hits_, kRange, _hitLayerMask, eng::QueryTriggers::Collide);
    // The search below takes the first match, so it finds the nearest target only if the hits are
    // sorted by distance.
    std::sort(hits_.begin(), hits_.end(),
              [](const eng::RaycastHit& a, const eng::RaycastHit& b) { return a.distance < b.distance; });
    const auto hit = std::find_if(hits_.begin(), hits_.end(),
                                  [this](const eng::RaycastHit& h) { return !IsPlayerCollider(h.collider); });
    if (hit == hits_.end()) return;

    // The push and the damage are independent: a prop with a rigidbody is only pushed, and a
    // customer without one is still hurt.
    if (eng::Rigidbody* body = hit->collider->attachedRigidbody())
        body->addForceAtPosition(direction * _hitImpulse, hit->point, eng::ForceMode::Impulse);
    if (ShopAI* customer = hit->collider->gameObject()->getComponent<ShopAI>()) {
        customer->TakeDamage(kDamage);
        payForHit(*customer);
    }
}

void GunShooting::payForHit(const ShopAI& customer) const {
    UIManager* hud = UIManager::instance;
    using AIType = ShopAI::AIType;
    const AIType type = customer.aiType;
    // A type not listed here counts as a horror customer and pays out, so a new ordinary type must
    // be added.
    const bool normal = type == AIType::Normal || type == AIType::Normal1 || type == AIType::Normal2 ||
                        type == AIType::Normal3;
    if (normal) {
        // A player without the coins to lose is not punished.
        if (eng::prefs().getInt("Cash_Key", 0) < kCoins) return;
        // With 149 coins stored, the check above has already returned and no alert shows. From 150
        // up, 150 are taken and the alert gets -150.
        if (!hud) return;
        hud->ReduceCoins(kCoins);
        hud->ShowAlert(-static_cast<float>(kCoins));
        return;
    }
    if (!hud) return;
    hud->AddCoins(kCoins);
    hud->ShowAlert(static_cast<float>(kCoins));
}

void GunShooting::Pick(eng::Transform* handPoint) {
    if (!handPoint) return;
    transform()->setParent(handPoint, true);
    eng::Log::info(eng::formatText("🔫 Gun picking up! Animating to Position: {0}, Rotation: {1}",
                                   vectorText(gunPosition), vectorText(gunRotationEuler)));
    // Both tweens work in the hand's local space, which is why the parent is set first.
    eng::tween::localMove(transform(), gunPosition, pickAnimationDuration).setEase(pickEase);
    _handTween = eng::tween::localRotate(transform(), gunRotationEuler, pickAnimationDuration)
                     .setEase(pickEase)
                     .onComplete([] { eng::Log::info("✅ Gun pick animation complete!"); });
    if (_rigidbody) holdStill(*_rigidbody, true);
    // With its collider off, the held gun can't be hit by rays, its own shot included.
    if (eng::Collider* own = gameObject()->getComponent<eng::Collider>()) own->setEnabled(false);
}

void GunShooting::Throw(eng::Vec3 throwDirection, float force) {
    // A throw during the pick would otherwise keep steering the flying gun.
    eng::tween::killTweensOf(transform());
    transform()->setParent(nullptr, true);
    if (eng::Collider* own = gameObject()->getComponent<eng::Collider>()) own->setEnabled(true);
    if (!_rigidbody) return;
    // This has to come before addForce, because it zeroes the velocity and would wipe out the
    // push.
    holdStill(*_rigidbody, false);
    // Normalising leaves the speed to force alone: (0, 0, 2) with force 5 gives 5 along z. A
    // direction shorter than about 0.03 is too small to divide by reliably, so the gun's forward
    // is used.
    const float lengthSquared = glm::dot(throwDirection, throwDirection);
    const eng::Vec3 direction =
        lengthSquared > 0.001f ? throwDirection / std::sqrt(lengthSquared) : transform()->forward();
    _rigidbody->addForce(direction * force, eng::ForceMode::VelocityChange);
}
