/*
 * Fills a registry with object copies once at scene start, then lends them out by index in a ring.
 * Spawning and recycling look the index up through the same checked accessor, but only spawning
 * moves the ring on. A recycled copy therefore gets no priority and waits until the ring comes
 * round to its slot. A bad index gives null and a warning, written once per distinct text.
 */
#include "combat/YoltObjectPool.h"

#include "combat/CameraControl.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

engine::ClassWide<engine::Ref<YoltObjectPool>> YoltObjectPool::instance;

void YoltObjectPool::start() {
    if (CameraControl* cc = CameraControl::ofMainCamera(engine()); cc && cc->playerObj)
        FPSWalkerCapsule = cc->playerObj->getComponent<engine::CapsuleCollider>();
    myTransform = &gameObject();
    for (MultiDimensionalPool& e : objRegistry)
        makeCopies(e);
}

void YoltObjectPool::makeCopies(MultiDimensionalPool& e) {
    e.pooledObjs.clear();
    e.nextActive = 0;
    // An entry without a template, or with a size of 0, ends with an empty list, which
    // SpawnPooledObj reports when asked.
    if (!e.templateObj) return;
    const engine::Transform& me = transform();
    for (int i = 0; i < e.poolSize; ++i) {
        engine::GameObject& copy =
            engine().instantiate(*e.templateObj, me.position(), me.rotation(), &gameObject());
        copy.setActive(false);
        e.pooledObjs.emplace_back(&copy);
    }
}

void YoltObjectPool::ignorePlayer(engine::GameObject& obj) {
    engine::PhysicsWorld* physics = engine().system<engine::PhysicsWorld>();
    engine::Collider* capsule = FPSWalkerCapsule.get();
    if (!physics || !capsule || !capsule->isActiveAndEnabled()) return;
    for (engine::Collider* c : obj.getComponentsInChildren<engine::Collider>())
        if (c->isActiveAndEnabled()) physics->ignoreCollision(*c, *capsule);
}

void YoltObjectPool::warnOnce(std::string text) {
    // insert() reports true only for a text not yet in the set. The index is part of each text, so
    // two bad indices give two warnings.
    if (warned_.insert(text).second) log().warning(text);
}

MultiDimensionalPool* YoltObjectPool::entry(int objRegIndex) {
    if (objRegIndex >= 0 && size_t(objRegIndex) < objRegistry.size())
        return &objRegistry[size_t(objRegIndex)];
    warnOnce(engine::format("YoltObjectPool: no registry entry {0} (the registry holds {1})",
                            objRegIndex, int(objRegistry.size())));
    return nullptr;
}

engine::GameObject* YoltObjectPool::SpawnPooledObj(int objRegIndex,
                                                   const engine::Vec3& spawnPosition,
                                                   const engine::Quat& spawnRotation) {
    MultiDimensionalPool* e = entry(objRegIndex);
    if (!e) return nullptr;
    if (e->pooledObjs.empty()) {
        warnOnce(engine::format("YoltObjectPool: registry entry {0} has no copies", objRegIndex));
        return nullptr;
    }
    if (e->nextActive < 0 || size_t(e->nextActive) >= e->pooledObjs.size()) e->nextActive = 0;
    engine::GameObject* obj = e->pooledObjs[size_t(e->nextActive)].get();
    // The ring moves on before the copy is checked, so a destroyed copy costs one request per
    // round and does not block the entry. With three copies the slots go 0, 1, 2, 0.
    e->nextActive = (e->nextActive + 1) % int(e->pooledObjs.size());
    if (!obj) {  // destroyed by someone else: the slot stays empty
        warnOnce(engine::format("YoltObjectPool: a copy of registry entry {0} was destroyed",
                                objRegIndex));
        return nullptr;
    }
    // Activated first, so that its activation runs where it was; then placed.
    obj->setActive(true);
    // Must follow the activation: ignorePlayer skips colliders that are not active and enabled, so
    // an idle copy would get no ignored pair.
    if (e->ignorePlayerCollision) ignorePlayer(*obj);
    obj->transform().setPosition(spawnPosition);
    obj->transform().setRotation(spawnRotation);
    return obj;
}

engine::GameObject* YoltObjectPool::RecyclePooledObj(int objRegIndex, engine::GameObject* obj) {
    MultiDimensionalPool* e = entry(objRegIndex);
    if (!e || !obj) return nullptr;
    for (const engine::Ref<engine::GameObject>& copy : e->pooledObjs)
        if (copy.get() == obj) {
            // A borrower may have hung the copy under another object, so the parent is set again
            // before it goes idle.
            obj->setParent(&gameObject());
            obj->setActive(false);
            return obj;
        }
    return nullptr;
}

}  // namespace game
