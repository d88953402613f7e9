#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"
#include "engine/math/types.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/Scripts/IPickable.h"
#include "game/Scripts/InteractableBase.h"

// The shop's gun: lies on its shelf until picked into the hand, fires a hit-scan shot through the
// middle of the view (with a cooldown of game time, a muzzle flash and a kick), pushes what it hits
// and kills a customer with one shot: a horror one earns coins, an ordinary one costs them.
class GunShooting : public InteractableBase, public IPickable {
public:
    SN_COMPONENT(GunShooting)

    static constexpr float kDamage = 100;
    static constexpr int kCoins = 150;
    static constexpr float kRange = 100;

    bool startStopUse = false;
    eng::Ref<eng::Rigidbody> _rigidbody;
    eng::Ref<eng::Transform> _shotOrigin;
    eng::Ref<eng::Camera> cam;
    float _recoilImpulse = 1;
    float _hitImpulse = 5;
    eng::LayerMask _hitLayerMask;
    float _shotCooldown = 0.3f;
    eng::Ref<eng::ParticleSystem> _shotEffect;
    eng::Ref<eng::AudioSource> bulletSound;
    std::shared_ptr<eng::AudioClip> bulletClip;
    std::vector<eng::Ref<eng::Collider>> _playerColliders;
    eng::Vec3 gunPosition{0, 0, 0};
    eng::Vec3 gunRotationEuler{0, 0, 0};
    float pickAnimationDuration = 0.5f;
    eng::Ease pickEase = eng::Ease::OutQuad;
    float _automaticTimer = 0;
    float _lastShotTime = 0;
    eng::Tween _handTween;

    void onCreate() override;
    void GetInteractionPrompt() override;
    void UseBtn() override;
    void Pick(eng::Transform* handPoint) override;
    void Throw(eng::Vec3 throwDirection, float force) override;

    void Shoot();
    bool IsPlayerCollider(const eng::Collider* col) const;
    bool isStartStop() const { return startStopUse; }

private:
    void payForHit(const class ShopAI& customer) const;
    // Reused by every shot, so firing does not allocate.
    std::vector<eng::RaycastHit> hits_;
};
