/*
 * Runs short play scripts against a small engine and checks their effect on input, preferences,
 * clicks and scenes, as well as the line and message reported when one fails. A script's text is
 * parsed into commands, which the replayer carries out while it steps the engine frame by frame.
 * `Reporter` notes what was held in each update and logs events that `expect` can wait for, while
 * `Saver` changes stored state part-way through a run. Clicks go through a handler that the
 * fixture installs and later puts back.
 */
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/world.h"
#include "engine/input/click_hook.h"
#include "engine/input/input_system.h"
#include "engine/play/replayer.h"
#include "tests/support/engine_fixture.h"

namespace {

// Logs what a tiny game would: its start, jumps and held keys, frame by frame.
class Reporter : public eng::Component {
public:
    SN_COMPONENT(Reporter)
    std::vector<std::string> frames; // one entry per frame: what was held
    // Runs once the engine starts stepping, after the script's leading `pref` lines are stored, so
    // a script can expect "coins 250".
    void onStart() override { eng::Log::info("coins " + std::to_string(eng::prefs().getInt("Cash_Key"))); }
    // Letters are added in a fixed order, W J H M R T, so held keys compare as plain strings such
    // as "WJ". An idle frame adds an empty string, which keeps an entry's index equal to its frame
    // number.
    void onUpdate() override {
        auto& kit = eng::virtualInput();
        // True in the frame of the press, unlike `getButton` below, so a held button logs one
        // jump.
        if (kit.getButtonDown("Jump")) eng::Log::info("jump");
        std::string held;
        if (eng::input().getKey(eng::Key::W)) held += "W";
        if (kit.getButton("Jump")) held += "J";
        if (kit.getAxis("Horizontal") != 0) held += "H";
        if (eng::input().getAxis("Mouse X") != 0) held += "M";
        if (eng::input().getMouseButton(1)) held += "R";
        if (eng::input().touchCount() > 0) held += "T";
        frames.push_back(held);
    }
};
SN_REGISTER_COMPONENT(Reporter, eng::Component) {}

// Half a second into the game: stores a balance, a volume and a name, and shows the prize.
class Saver : public eng::Component {
public:
    SN_COMPONENT(Saver)
    eng::GameObject* prize = nullptr;
    // `prize` must be set before the first frame, as it is read without a null check once 0.5 s
    // have passed. Its active state doubles as the "done" mark: the values are stored once, in the
    // same update that shows the prize, so a script that sees the prize can expect them at once.
    void onUpdate() override {
        if (eng::time().time() < 0.5f || prize->activeSelf()) return;
        eng::prefs().setInt("Cash_Key", 300);
        eng::prefs().setFloat("BGVolume", 0.3f);
        eng::prefs().setString("Name", "Ann Lee");
        prize->setActive(true);
    }
};
SN_REGISTER_COMPONENT(Saver, eng::Component) {}

class PlayTest : public test::EngineTest {
protected:
    std::string assetsDir() const override { return std::string(SN_TEST_DIR) + "/engine/play/data"; }
    void SetUp() override {
        test::EngineTest::SetUp();
        reporter = engine->world().createObject("reporter")->addComponent<Reporter>();
        // The hook is shared beyond this fixture, so the handler found here is kept for TearDown.
        // An object named "Locked" is refused with a reason; other names are recorded and logged,
        // which lets scripts wait for "clicked ...".
        previous = eng::ClickHook::setHandler([this](eng::GameObject& o) -> eng::ClickResult {
            if (o.name == "Locked") return {false, "not interactable"};
            clicked.push_back(o.name);
            eng::Log::info("clicked " + o.name);
            return {true, {}};
        });
    }
    void TearDown() override {
        // The installed handler captures `this`, so it must not stay in the hook after the fixture
        // is gone.
        eng::ClickHook::setHandler(previous);
        test::EngineTest::TearDown();
    }
    eng::play::ReplayResult play(const std::string& body, float step = 0.1f) {
        return eng::play::runScript(*engine, "play-script 1\n" + body, step);
    }

    Reporter* reporter = nullptr;
    std::vector<std::string> clicked;
    eng::ClickHandler previous;
};

TEST_F(PlayTest, ScriptDrivesInputPreferencesAndClicks) {
    engine->world().createObject("Play Button");
    auto result = play(R"(# a short shift
pref int Cash_Key 250
pref string PlayerName "Night Cook"
expect "coins 250" within 0.5
at 0.2 hold W
wait 0.2
press button Jump
expect jump within 0.3
release W
click "Play Button"
expect "clicked Play Button" within 0
)");
    ASSERT_TRUE(result.passed) << result.describe();
    EXPECT_EQ(engine->prefs().getString("PlayerName"), "Night Cook");
    EXPECT_EQ(clicked, std::vector<std::string>{"Play Button"});
    // Frames of 0.1 s: W from 0.2 s; the tap of Jump at 0.4 s lasts one frame.
    ASSERT_GE(reporter->frames.size(), 6u);
    // W still shows beside the tap because `release W` stands after `expect jump`, which needs the
    // line logged in frame 4; frame 5 is the first without W.
    EXPECT_EQ(std::vector<std::string>(reporter->frames.begin(), reporter->frames.begin() + 6),
              (std::vector<std::string>{"", "", "W", "W", "WJ", ""}));
}

TEST_F(PlayTest, AxisHeldUntilReleasedAndTimedByAt) {
    auto result = play("at 0.1 axis Horizontal 0.5\nat 0.3 release axis Horizontal\nrun 0.2\n");
    ASSERT_TRUE(result.passed) << result.describe();
    // The axis is on in the frames at 0.1 and 0.2 s and off from the one at 0.3 s. Six frames of
    // 0.1 s make the 0.6 s checked next.
    EXPECT_EQ(reporter->frames, (std::vector<std::string>{"", "H", "H", "", "", ""}));
    EXPECT_NEAR(result.seconds, 0.6, 1e-6);
}

TEST_F(PlayTest, MouseAndTouchCommands) {
    auto result = play("mouse move 10 -5\ntouch down 3 40 50\npress mouse 1\nwait 0.2\ntouch up 3 40 50\n");
    ASSERT_TRUE(result.passed) << result.describe();
    // Mouse movement is one frame's look; the right button is tapped; the touch lasts until lifted.
    EXPECT_EQ(reporter->frames, (std::vector<std::string>{"MRT", "T", "T"}));
    EXPECT_EQ(eng::input().touches().size(), 0u);
}

TEST_F(PlayTest, SceneCommandLoadsAtTheEndOfTheFrame) {
    reporter = nullptr; // the scene change takes it away
    // The click directly after `scene` has to find an object of the new scene, so it must not run
    // before the load is done.
    auto result = play("scene stand\nclick Counter\n");
    ASSERT_TRUE(result.passed) << result.describe();
    EXPECT_EQ(engine->scenes().activeName(), "stand");
    EXPECT_EQ(clicked, std::vector<std::string>{"Counter"});
    auto missing = play("wait 0.1\nscene nowhere\n");
    EXPECT_FALSE(missing.passed);
    EXPECT_EQ(missing.line, 3);
    EXPECT_NE(missing.message.find("nowhere"), std::string::npos) << missing.message;
    // A damaged scene file (an id that is not text) fails the command; the log says where.
    auto damaged = play("scene bad_id\n");
    EXPECT_FALSE(damaged.passed);
    EXPECT_EQ(damaged.line, 2);
    EXPECT_TRUE(eng::Log::contains("\"id\" must be text")) << damaged.message;
}

TEST_F(PlayTest, ExpectationThatTimesOutFailsNamingItsLine) {
    auto result = play("wait 1\n\nexpect \"customer arrived\" within 2\npress Space\n");
    EXPECT_FALSE(result.passed);
    // The blank line counts too: header 1, `wait` 2, blank 3, `expect` 4.
    EXPECT_EQ(result.line, 4);
    EXPECT_NE(result.message.find("customer arrived"), std::string::npos) << result.message;
    // 1 s of waiting plus the 2 s limit, with room for one more frame of 0.1 s.
    EXPECT_NEAR(result.seconds, 3.0, 0.11) << "gives up when the time-out has passed";
    EXPECT_NE(result.describe().find("line 4:"), std::string::npos);
}

TEST_F(PlayTest, ExpectationSeesLinesLoggedByThePreviousCommand) {
    engine->world().createObject("Shop");
    auto result = play("wait 0.5\nclick Shop\nexpect \"clicked Shop\" within 0\n");
    EXPECT_TRUE(result.passed) << result.describe();
    // ... but not lines from before it.
    result = play("log \"door opened\"\nwait 0.2\nlog other\nexpect \"door opened\" within 0.2\n");
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.line, 5);
}

// Version 3 waits for a stored preference or an active object as `expect` waits for a log line.
TEST_F(PlayTest, PreferenceAndObjectExpectationsWaitForTheirStateAndSayWhatTheyFound) {
    eng::GameObject* prize = engine->world().createObject("Prize");
    prize->setActive(false);
    // The field is set before any frame runs, as `Saver` reads it in its update.
    engine->world().createObject("saver")->addComponent<Saver>()->prize = prize;
    auto v3 = [&](const std::string& body) { return eng::play::runScript(*engine, "play-script 3\n" + body, 0.1f); };

    auto met = v3("expect active Prize within 1\nexpect pref int Cash_Key 300 within 0\n"
                  "expect pref float BGVolume 0.3 within 0\nexpect pref string Name \"Ann Lee\" within 0\n");
    ASSERT_TRUE(met.passed) << met.describe();
    // `Saver` acts at about 0.5 s, so ending near 0.6 s shows that the 1 s limit was not waited
    // out.
    EXPECT_NEAR(met.seconds, 0.6, 0.15) << "waited for the state, no longer";

    struct Case {
        std::string body;
        std::string fragment;
    };
    // These run on the same engine after the script above, so 300, 0.3 and "Ann Lee" are still
    // stored. "Ann" fails because the whole string must match, and `Nothing` fails although 0 is
    // expected, because a key that was never stored does not pass for zero.
    const std::vector<Case> unmet = {
        {"expect pref int Cash_Key 301 within 0.3\n", "to be 301 within 0.3 s; it is 300"},
        {"expect pref float BGVolume 0.5 within 0.1\n", "it is 0.3"},
        {"expect pref string Name Ann within 0.1\n", "it is \"Ann Lee\""},
        {"expect pref int Nothing 0 within 0.1\n", "it is not stored"},
        {"expect active Nobody within 0.2\n", "an active object named \"Nobody\" within 0.2 s; there is none"},
    };
    for (const auto& c : unmet) {
        auto result = v3(c.body);
        EXPECT_FALSE(result.passed) << c.body;
        EXPECT_EQ(result.line, 2) << c.body;
        EXPECT_NE(result.message.find(c.fragment), std::string::npos) << result.message;
    }
    // In the older versions these words stay a log line's text.
    auto parsed = eng::play::parseScript("play-script 1\nexpect pref within 1\n");
    ASSERT_TRUE(std::holds_alternative<eng::play::Script>(parsed));
    const auto& command = std::get<eng::play::Script>(parsed).commands.at(0);
    EXPECT_EQ(command.op, eng::play::Op::Expect);
    EXPECT_EQ(command.text, "pref");
}

TEST_F(PlayTest, ClickFailuresNameTheLine) {
    engine->world().createObject("Locked");
    auto missing = play("click Nowhere\n");
    EXPECT_FALSE(missing.passed);
    EXPECT_EQ(missing.line, 2);
    EXPECT_NE(missing.message.find("Nowhere"), std::string::npos);
    auto refused = play("click Locked\n");
    EXPECT_FALSE(refused.passed);
    EXPECT_NE(refused.message.find("not interactable"), std::string::npos);
    // With no handler the click fails with a message of its own, though an object called "Locked"
    // exists. TearDown puts the earlier handler back, so the null does not outlast this test.
    eng::ClickHook::setHandler(nullptr);
    auto noUi = play("click Locked\n");
    EXPECT_FALSE(noUi.passed);
    EXPECT_NE(noUi.message.find("no UI module"), std::string::npos);
}

TEST_F(PlayTest, ClickAtAPointReachesThePointHandlerInVersionTwo) {
    std::vector<eng::Vec2> points;
    // Points have a handler separate from the one for named objects. This one holds `points` by
    // reference, so it must be taken out before the test returns; the checks below are EXPECTs,
    // which do not leave early and skip that.
    auto previousPoint = eng::ClickHook::setPointHandler([&](eng::Vec2 at) -> eng::ClickResult {
        points.push_back(at);
        if (at.x > 1000) return {false, "nothing on the screen takes clicks there"};
        return {true, {}};
    });
    engine->world().createObject("at");
    auto result = eng::play::runScript(*engine, "play-script 2\nclick at 640 360\nclick at\n", 0.1f);
    // Two numbers after `at` make it a point, while `at` alone is taken as an object's name, so
    // each handler is called once.
    EXPECT_TRUE(result.passed) << result.describe();
    EXPECT_EQ(points, (std::vector<eng::Vec2>{{640, 360}}));
    EXPECT_EQ(clicked, std::vector<std::string>{"at"}) << "\"click at\" alone still names an object";
    auto nothing = eng::play::runScript(*engine, "play-script 2\nclick at 1200 10\n", 0.1f);
    EXPECT_FALSE(nothing.passed);
    EXPECT_EQ(nothing.line, 2);
    EXPECT_NE(nothing.message.find("click at 1200 10: nothing"), std::string::npos) << nothing.message;
    eng::ClickHook::setPointHandler(previousPoint);
}

TEST_F(PlayTest, QuitEndsTheRunAndStopsPendingExpectations) {
    auto quit = play("wait 0.3\nquit\nwait 5\n");
    EXPECT_TRUE(quit.passed) << quit.describe();
    EXPECT_TRUE(engine->app().quitRequested());
    // `quit` comes after 0.3 s and `wait 5` adds nothing, yet the run counts as passed.
    EXPECT_NEAR(quit.seconds, 0.3, 1e-6);
}

TEST_F(PlayTest, FrameLimitFailsAnExpectationNotYetReached) {
    auto parsed = eng::play::parseScript("play-script 1\nwait 10\nexpect never within 1\n");
    ASSERT_TRUE(std::holds_alternative<eng::play::Script>(parsed));
    eng::play::ReplayOptions options;
    options.frameStep = 0.5f;
    options.maxFrames = 4;
    eng::play::Replayer replayer(*engine, std::get<eng::play::Script>(parsed), options);
    auto result = replayer.runToEnd();
    EXPECT_FALSE(result.passed);
    // Four frames of 0.5 s cover 2 s of the 10 s wait. The line is still that of `expect`, because
    // `wait` is no command of its own but a delay kept on the command that follows.
    EXPECT_EQ(result.line, 3);
    EXPECT_EQ(result.frames, 4);
}

TEST_F(PlayTest, ParseErrorsNameTheirLine) {
    // `line` counts from 1 and includes comments and blank lines; `fragment` need only be part of
    // the message.
    struct Case {
        std::string text;
        int line;
        std::string fragment;
    };
    // Besides spelling, the cases fix rules of order and version: `pref` must come before any
    // timing, `at` times may not go back (2, then 1), and newer forms of `expect` and `click` are
    // refused under an older header.
    const std::vector<Case> cases = {
        {"", 1, "play-script"},
        {"# comment\n\nhold W\n", 3, "begins with"},
        {"play-script 4\n", 1, "version 4"},
        {"play-script 2\nexpect active Door within 1\n", 2, "needs the header \"play-script 3\""},
        {"play-script 2\nexpect pref int Cash_Key 5 within 1\n", 2, "needs the header \"play-script 3\""},
        {"play-script 3\nexpect pref bool X 1 within 1\n", 2, "usage: expect pref"},
        {"play-script 3\nexpect pref int X many within 1\n", 2, "integer"},
        {"play-script 1\nclick at 10 20\n", 2, "needs the header \"play-script 2\""},
        {"play-script 1\njump\n", 2, "unknown command \"jump\""},
        {"play-script 1\nhold Hyper\n", 2, "unknown key"},
        {"play-script 1\nclick \"Play Button\n", 2, "not closed"},
        {"play-script 1\nwait 1\npref int Cash_Key 5\n", 3, "before any at"},
        {"play-script 1\nat 2 press A\nat 1 press B\n", 3, "earlier"},
        {"play-script 1\nexpect done\n", 2, "within"},
        {"play-script 1\nwait soon\n", 2, "number"},
        {"play-script 1\nwait -1\n", 2, "negative"},
        {"play-script 1\npref int Cash_Key 1.5\n", 2, "integer"},
        {"play-script 1\npref bool X 1\n", 2, "usage"},
        {"play-script 1\naxis Horizontal\n", 2, "usage: axis NAME VALUE"},
        {"play-script 1\npress mouse 5\n", 2, "mouse button"},
        // Past a float's range a number would arrive as infinity.
        {"play-script 1\naxis \"Mouse X\" 1e39\n", 2, "too large for a float"},
        {"play-script 1\npref float BGVolume -3.5e38\n", 2, "too large for a float"},
        {"play-script 1\nmouse move 0 1e300\n", 2, "too large for a float"},
        {"play-script 2\nclick at 1e40 5\n", 2, "too large for a float"},
    };
    for (const auto& c : cases) {
        auto parsed = eng::play::parseScript(c.text);
        // Null when the text parsed after all; the ASSERT then ends the test before the pointer is
        // used and shows the script.
        auto* error = std::get_if<eng::play::ParseError>(&parsed);
        ASSERT_NE(error, nullptr) << c.text;
        EXPECT_EQ(error->line, c.line) << c.text;
        EXPECT_NE(error->message.find(c.fragment), std::string::npos) << c.text << " -> " << error->message;
    }
    // runScript reports a parse error as a failure of its line, without running a frame.
    auto result = eng::play::runScript(*engine, "play-script 1\n\nfly 3\n");
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.line, 3);
    EXPECT_EQ(result.frames, 0);
}

TEST_F(PlayTest, ParsesQuotesCommentsAndTiming) {
    auto parsed = eng::play::parseScript("play-script 1 # header\nat 1.5 hold \"LeftShift\" # run\nwait "
                                         "0.25\nlog \"a \\\"quoted\\\" # text\"\n");
    auto* script = std::get_if<eng::play::Script>(&parsed);
    ASSERT_NE(script, nullptr) << std::get<eng::play::ParseError>(parsed).describe();
    // Three statements but two commands: `wait 0.25` becomes the `after` of the `log` that
    // follows.
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[0].op, eng::play::Op::KeyHold);
    EXPECT_EQ(script->commands[0].key, eng::Key::LeftShift);
    // 1.5 and, below, 0.25 are exact in binary, so comparing them without a tolerance holds.
    EXPECT_EQ(script->commands[0].at, 1.5);
    // Inside quotes a backslash keeps the quote mark, and # is text rather than the start of a
    // comment.
    EXPECT_EQ(script->commands[1].text, "a \"quoted\" # text");
    EXPECT_EQ(script->commands[1].after, 0.25);
    EXPECT_FALSE(script->commands[1].at.has_value());
}

// A float reaches about 3.4028e38, so -3.4e38 just fits, while the -3.5e38 of the error cases does
// not.
TEST_F(PlayTest, TheLargestFloatIsStillANumber) {
    auto parsed = eng::play::parseScript("play-script 1\naxis \"Mouse X\" -3.4e38\n");
    auto* script = std::get_if<eng::play::Script>(&parsed);
    ASSERT_NE(script, nullptr) << std::get<eng::play::ParseError>(parsed).describe();
    EXPECT_FLOAT_EQ(script->commands[0].value, -3.4e38f);
}

} // namespace
