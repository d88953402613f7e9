/*
 * Drives delayed calls and coroutine routines through the engine's clock and checks when they run,
 * pause and end. Bell records what reached it: a delayed call raises its count, and a routine adds
 * a number to a list the test owns. Tests start work on a bell, advance time with run or frame,
 * then compare the records. Changing the time scale separates game time from real time, and hiding
 * or destroying the object shows which work ends with it.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/registration.h"
#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"

namespace {

class Bell : public eng::Component {
public:
    SN_COMPONENT(Bell)
    int rings = 0;
    std::string last;
    void Ring() { ++rings; }
    void Say(std::string text) { last = std::move(text); }

    // Adds 1, 2 and 3 after one, two and three seconds on the chosen clock. The coroutine keeps a
    // reference to steps, so the list must outlive the routine.
    eng::Routine countSteps(std::vector<int>& steps, bool realTime) {
        for (int i = 1; i <= 3; ++i) {
            if (realTime)
                co_await eng::WaitRealSeconds{1.0f};
            else
                co_await eng::WaitSeconds{1.0f};
            steps.push_back(i);
        }
    }
};
// invoke, cancelInvoke and callMethod find methods by these strings, so a method left out here
// cannot be called by name.
SN_REGISTER_COMPONENT(Bell, eng::Component) {
    r.method("Ring", &Bell::Ring);
    r.method("Say", &Bell::Say);
}

class SchedulerTest : public test::EngineTest {
protected:
    // Each call creates a separate object, so several bells never share rings or routines.
    Bell* makeBell() { return engine->world().createObject("bell")->addComponent<Bell>(); }
};

TEST_F(SchedulerTest, DelayedCallWaitsOnGameTimeAndStandsStillWhilePaused) {
    Bell* bell = makeBell();
    bell->invoke("Ring", 1.0f);
    run(0.5f);
    engine->time().setTimeScale(0);
    run(5.0f);
    EXPECT_EQ(bell->rings, 0);
    EXPECT_TRUE(bell->isInvoking("Ring"));
    engine->time().setTimeScale(1);
    // Half a second had passed before the pause, so 0.6 more makes 1.1 seconds of game time, just
    // past the delay of 1. The 5 paused seconds count for nothing.
    run(0.6f);
    EXPECT_EQ(bell->rings, 1);
    EXPECT_FALSE(bell->isInvoking("Ring"));
}

TEST_F(SchedulerTest, DelayedCallRunsOnAHiddenObjectAndCancelStopsEveryCallOfAName) {
    Bell* bell = makeBell();
    frame();
    bell->gameObject()->setActive(false);
    bell->invoke("Ring", 0.2f);
    run(0.5f);
    EXPECT_EQ(bell->rings, 1);

    bell->invoke("Ring", 0.2f);
    bell->invoke("Ring", 0.3f);
    // One cancel removes both waiting calls, so the count stays at the 1 from the earlier call.
    bell->cancelInvoke("Ring");
    run(0.5f);
    EXPECT_EQ(bell->rings, 1);
}

TEST_F(SchedulerTest, UnknownMethodIsAnErrorAndOneArgumentReachesTheMethod) {
    Bell* bell = makeBell();
    // A name that was never registered gives false and a log line holding the name, not an
    // exception.
    EXPECT_FALSE(bell->callMethod("Whistle"));
    EXPECT_TRUE(eng::Log::contains("Whistle"));
    EXPECT_TRUE(bell->callMethod("Say", eng::MethodArg{std::string("one shawarma")}));
    EXPECT_EQ(bell->last, "one shawarma");
    EXPECT_TRUE(bell->callMethod("Ring"));
    EXPECT_EQ(bell->rings, 1);
}

TEST_F(SchedulerTest, GameTimeRoutineStandsStillWhilePausedAndRealTimeRoutineRunsOn) {
    Bell* bell = makeBell();
    frame();
    std::vector<int> game, real;
    bell->startRoutine(bell->countSteps(game, false));
    bell->startRoutine(bell->countSteps(real, true));
    // With the scale at 0 no game second passes, while 3.5 real seconds cover all three waits of
    // the other routine.
    engine->time().setTimeScale(0);
    run(3.5f);
    EXPECT_TRUE(game.empty());
    EXPECT_EQ(real, (std::vector<int>{1, 2, 3}));
}

TEST_F(SchedulerTest, StoppedRoutinesTakeNoMoreSteps) {
    Bell* bell = makeBell();
    frame();
    std::vector<int> one, two;
    auto id = bell->startRoutine(bell->countSteps(one, false));
    bell->startRoutine(bell->countSteps(two, false));
    run(1.5f);
    // By now each list holds 1. Stopping by id ends the first routine alone; the second reaches
    // its next step at 2 seconds, within the 2.5 run so far.
    bell->stopRoutine(id);
    run(1.0f);
    EXPECT_EQ(one, (std::vector<int>{1}));
    EXPECT_EQ(two, (std::vector<int>{1, 2}));
    bell->stopAllRoutines();
    run(2.0f);
    EXPECT_EQ(two, (std::vector<int>{1, 2}));
}

TEST_F(SchedulerTest, HidingAnObjectStopsItsRoutines) {
    Bell* bell = makeBell();
    frame();
    std::vector<int> steps;
    bell->startRoutine(bell->countSteps(steps, false));
    run(1.2f);
    // Hidden and shown again with no frame between: the routine must end at the moment of hiding,
    // and showing the object does not revive it.
    bell->gameObject()->setActive(false);
    bell->gameObject()->setActive(true);
    run(3.0f);
    EXPECT_EQ(steps, (std::vector<int>{1}));
}

// Routines and delayed calls are kept per owner: ending one component's leaves every other
// component's running, whichever order they were started in.
TEST_F(SchedulerTest, DestroyingOrHidingAnOwnerEndsOnlyItsOwnRoutinesAndCalls) {
    Bell* doomed = makeBell();
    Bell* hidden = makeBell();
    Bell* kept = makeBell();
    frame();
    std::vector<int> doomedSteps, hiddenSteps, keptSteps;
    // Owners are interleaved on purpose, with two calls each for doomed and kept and one for
    // hidden, so that removing one owner's entries from the middle would show any damage to its
    // neighbours.
    for (Bell* b : {doomed, kept, hidden, doomed, kept})
        b->invoke("Ring", 0.5f);
    doomed->startRoutine(doomed->countSteps(doomedSteps, false));
    kept->startRoutine(kept->countSteps(keptSteps, false));
    hidden->startRoutine(hidden->countSteps(hiddenSteps, false));
    doomed->startRoutine(doomed->countSteps(doomedSteps, true));

    engine->world().destroy(doomed->gameObject());
    hidden->gameObject()->setActive(false);
    run(3.5f);
    EXPECT_TRUE(doomedSteps.empty());
    EXPECT_TRUE(hiddenSteps.empty());
    EXPECT_EQ(keptSteps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(kept->rings, 2);
    EXPECT_EQ(hidden->rings, 1) << "a delayed call runs on a hidden object";
    // The kept routine ended by itself after its third step at 3 seconds, and the others ended
    // with their owners, so nothing may remain.
    EXPECT_EQ(engine->scheduler().routineCount(), 0u);
}

} // namespace

namespace {

eng::Routine twoFrames(int& steps) {
    ++steps;
    co_await eng::NextFrame{};
    ++steps;
}

TEST_F(SchedulerTest, ARoutineStartedAfterAnotherEndedTakesItsPlaceNotNewMemory) {
    // Routines start mid-shift (a trigger entered): once one of a size has run, the next one of
    // that size reuses its frame instead of allocating. The heap in between is asked for blocks of
    // every size a frame could have, which would take a frame given back to it.
    int steps = 0;
    // release() hands over the bare coroutine handle, so the test has to destroy it itself. This
    // routine and the second are never resumed, so the 2 steps expected at the end come from the
    // third alone.
    auto first = twoFrames(steps).release();
    void* const frame = first.address();
    first.destroy();
    // The blocks are held until the test ends; if they were freed at once, the heap could offer
    // the old address again and the comparison would prove nothing.
    std::vector<std::unique_ptr<char[]>> others;
    for (std::size_t size = 16; size <= 4096; size += 16)
        others.push_back(std::make_unique<char[]>(size));
    auto second = twoFrames(steps).release();
    EXPECT_EQ(second.address(), frame);
    second.destroy();

    makeBell()->startRoutine(twoFrames(steps));
    run(0.1f);
    EXPECT_EQ(steps, 2) << "a routine in a reused frame still runs its steps";
}

} // namespace
