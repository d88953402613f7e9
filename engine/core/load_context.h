#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

// A scene, template or data file that cannot be loaded. The message names the file, the object
// and the field or component at fault.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a loader is and how it resolves references. Object references are resolved after every
// object of the file exists (defer), so a field may point at an object defined later.
class LoadContext {
public:
    std::string file;
    std::string object;
    std::string component;
    std::string field;

    // Finds an object by reference text: "id" or "id/child/grandchild" (children by name).
    std::function<GameObject*(std::string_view)> findObject;

    [[noreturn]] void fail(std::string_view what) const;
    std::string where() const;

    void defer(std::function<void()> fn);
    // Runs the deferred resolutions; the first failure throws with its own location.
    void runDeferred();

private:
    struct Deferred {
        std::string object, component, field;
        std::function<void()> fn;
    };
    std::vector<Deferred> deferred_;
};

} // namespace eng
