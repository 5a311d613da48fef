#pragma once
// Base of the managers of which one instance is reachable through T::Instance(). The first
// instance wins: a later one deactivates and destroys its own scene object at creation. With
// `_keepAcrossScenes` set (scene data) the instance is detached to the scene root and survives
// scene loads.
//
//   class GoldManager : public Singleton<GoldManager> {
//       void Awake() override {
//           if (!AwakeSingleton()) return;  // this copy gave way
//           ...
//       }
//   };
//   RAILSHOT_COMPONENT(GoldManager) { t.Base<SingletonBase>(); ... }
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// The part shared by every Singleton<T>: the scene-set flag. Registered as "SingletonBase" so
// that the types built on it inherit the field with t.Base<SingletonBase>().
class SingletonBase : public platform::Component {
public:
    bool _keepAcrossScenes = false;

protected:
    SingletonBase() = default;
    // Steps 2 and 3 of the registration, shared by every T: gives way when `registered` is
    // another object's; otherwise keeps the object across scenes when asked. False when this
    // copy gave way.
    bool ClaimOrGiveWay(platform::Component* registered);
};

template <class T>
class Singleton : public SingletonBase {
public:
    // The one live instance, or nullptr.
    static T* Instance() { return _instance.Get(); }

protected:
    Singleton() = default;
    void Awake() override { AwakeSingleton(); }
    // Registers this instance (derived classes that override Awake call it first). False when
    // another instance was registered first and this object is being destroyed.
    bool AwakeSingleton() {
        if (!_instance) _instance = static_cast<T*>(this);
        return ClaimOrGiveWay(_instance.Get());
    }

    static inline platform::Ref<T> _instance;
};
