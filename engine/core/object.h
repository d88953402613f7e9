#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Object;

// A table of live engine objects. Each object owns a slot; references keep the slot and its
// generation, so a reference to a destroyed object reads as null instead of dangling.
class ObjectTable {
public:
    struct Handle {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0; // 0 is never a live generation: the null handle
    };

    static Handle add(Object* object);
    static void remove(Handle handle);
    static Object* find(Handle handle) {
        auto& slots = table().slots_;
        if (handle.slot >= slots.size()) return nullptr;
        const Slot& s = slots[handle.slot];
        return s.generation == handle.generation ? s.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static ObjectTable& table();
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// Base of everything a scene or an asset holds: objects, components, assets with identity.
class Object {
public:
    Object() : handle_(ObjectTable::add(this)) {}
    virtual ~Object() { ObjectTable::remove(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectTable::Handle handle() const { return handle_; }

private:
    ObjectTable::Handle handle_;
};

// A weak reference to an engine object. Reads as null once the object is gone.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) handle_ = static_cast<const Object*>(object)->handle();
    }

    T* get() const { return static_cast<T*>(ObjectTable::find(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    template <class U> bool operator==(const Ref<U>& other) const { return get() == other.get(); }

    ObjectTable::Handle handle() const { return handle_; }

private:
    ObjectTable::Handle handle_;
};

} // namespace eng
