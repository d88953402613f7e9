/*
 * Builds the one running engine, steps its frames and takes it down again. The constructor reads
 * the project settings, then makes the scheduler, the world and the scene manager, each from the
 * ones before, and last the registered systems. step() hands each frame to these parts in a fixed
 * order, and run() repeats it for a stretch of time. The destructor takes the objects down before
 * the systems and the scheduler they may still use.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/assert.h"
#include "engine/core/asset_prefetch.h"
#include "engine/core/assets.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/prefabs.h"

namespace eng {

namespace {
Engine* g_current = nullptr;

// A static inside the function is built on first use, so a module can register during static
// initialisation, whatever order the source files are initialised in.
std::vector<SystemRegistry::Entry>& registry() {
    static std::vector<SystemRegistry::Entry> entries;
    return entries;
}
} // namespace

// Gives an empty name for Count and for values outside the enumeration.
std::string_view systemName(SystemOrder order) {
    switch (order) {
    case SystemOrder::Window:
        return "Window";
    case SystemOrder::Input:
        return "Input";
    case SystemOrder::Physics:
        return "Physics";
    case SystemOrder::Tweens:
        return "Tweens";
    case SystemOrder::Navigation:
        return "Navigation";
    case SystemOrder::Animators:
        return "Animators";
    case SystemOrder::Particles:
        return "Particles";
    case SystemOrder::Audio:
        return "Audio";
    case SystemOrder::Ui:
        return "Ui";
    case SystemOrder::Count:
        break;
    }
    return {};
}

bool SystemRegistry::add(SystemOrder order, SystemFactory factory) {
    if (order >= SystemOrder::Count)
        throw std::logic_error("a system registered at place " + std::to_string(int(order)) +
                               ", which SystemOrder does not name");
    auto& r = registry();
    // Keeps the entries sorted whatever the order of registration: with Window and Physics
    // present, Input goes in between. A taken place is found at this same position, so one
    // comparison detects it.
    auto at = std::lower_bound(r.begin(), r.end(), order,
                               [](const Entry& e, SystemOrder o) { return e.order < o; });
    if (at != r.end() && at->order == order)
        throw std::logic_error("a second system registered at the place of " +
                               std::string(systemName(order)));
    r.insert(at, {order, std::move(factory)});
    return true;
}

const std::vector<SystemRegistry::Entry>& SystemRegistry::entries() {
    return registry();
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    if (g_current) throw std::logic_error("only one engine may run at a time");
    g_current = this;
    setMainThread();
    Assets::setRoot(config_.assetsDir);
    Layers::reset();
    // The scene manager does not exist yet, so the scene list waits in buildList_ until
    // setupProjectScenes() passes it on.
    loadProjectSettings();
    prefs_ = std::make_unique<Prefs>(config_.prefsFile.empty() ? std::filesystem::path(":memory:")
                                                               : config_.prefsFile);
    scheduler_ = std::make_unique<Scheduler>(time_);
    world_ = std::make_unique<World>(*scheduler_);
    scenes_ = std::make_unique<SceneManager>(*world_, mainThread_);
    setupProjectScenes();
    // A factory may return null, and that system is left out. systems_ keeps the registry's order,
    // which the loops in step() rely on.
    for (auto& entry : SystemRegistry::entries())
        if (auto s = entry.factory(*this)) systems_.push_back(std::move(s));
    scenes_->setLoadedListener([this] {
        for (auto& s : systems_)
            s->sceneLoaded();
    });
    focusListener_ = app_.addFocusListener([this](bool focused) {
        if (focused) prefs_->refresh(); // another process may have changed them meanwhile
        world_->broadcastFocus(focused);
    });
}

Engine::~Engine() {
    // The listener uses prefs_ and world_, so it is removed before either is destroyed.
    app_.removeFocusListener(focusListener_);
    AssetPrefetch::wait();
    world_.reset(); // objects first: their hooks may still reach the systems
    systems_.clear();
    scenes_.reset();
    scheduler_.reset();
    Prefabs::clear();
    Assets::clearCache();
    clearMainThread();
    g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::exists() {
    return g_current != nullptr;
}

// A missing file leaves the defaults. On an error, what was read before it stays in force: a
// malformed "scenes" keeps the layer names but skips "fixedDeltaTime".
void Engine::loadProjectSettings() {
    std::ifstream in(config_.assetsDir / "project.json");
    if (!in) return;
    try {
        auto doc = nlohmann::json::parse(in);
        if (doc.contains("layers"))
            for (auto& [number, name] : doc["layers"].items())
                Layers::setName(std::stoi(number), name.get<std::string>());
        if (doc.contains("scenes")) buildList_ = doc["scenes"].get<std::vector<std::string>>();
        if (doc.contains("fixedDeltaTime")) time_.setFixedDeltaTime(doc["fixedDeltaTime"].get<float>());
    } catch (const std::exception& e) {
        Log::error(std::string("assets/project.json cannot be read: ") + Assets::describeJsonError(e));
    }
}

void Engine::setupProjectScenes() {
    scenes_->setBuildList(buildList_);
}

void Engine::step(float realDelta) {
    mainThread_.drain();
    app_.pollOpeners();
    scenes_->runReadAheadSteps();
    time_.beginFrame(realDelta);
    // Unscaled time keeps this check going while the game's time scale is 0.
    prefs_->poll(time_.unscaledTimePrecise());
    for (auto& s : systems_)
        s->beginFrame();
    world_->runStarts();

    // Game time is collected here and spent in whole fixed steps. With a fixed delta of 0.02, a
    // frame of 0.05 runs two steps and carries 0.01 over; another 0.05 makes 0.06 and runs three.
    // The delta is read once, so a change made by a hook counts from the next frame.
    fixedAccumulator_ += time_.deltaTime();
    const float fixed = time_.fixedDeltaTime();
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the sum just under the fixed delta;
    // the remainder may then dip slightly below zero.
    while (fixedAccumulator_ + 1e-7 >= fixed && steps < 8) {
        fixedAccumulator_ -= fixed;
        ++steps;
        time_.setInFixedStep(true);
        world_->runFixedUpdate();
        for (auto& s : systems_)
            s->fixedStep(fixed);
        time_.setInFixedStep(false);
    }
    // At a fixed delta of 0.02, a game delta of 1 second simulates 0.16 and discards the rest.
    if (steps == 8) fixedAccumulator_ = 0; // far behind: drop the backlog rather than spiral

    world_->runUpdate();
    scheduler_->run();
    for (auto& s : systems_)
        s->update();
    world_->runLateUpdate();
    for (auto& s : systems_)
        s->lateUpdate();
    for (auto& s : systems_)
        s->render();
    world_->flushDestroyed();
    scenes_->applyPending();
    for (auto& s : systems_)
        s->endFrame();
}

void Engine::run(float seconds, float frameDelta) {
    // Time would not move forward with such a delta, and the loop below would not end.
    if (frameDelta <= 0) return;
    double target = time_.unscaledTimePrecise() + seconds;
    // The margin keeps rounding in the summed time from adding an extra frame.
    while (time_.unscaledTimePrecise() + 1e-9 < target)
        step(frameDelta);
}

} // namespace eng
