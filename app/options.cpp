/*
 * Turns the words of the command line into an Options value, or into one message saying what is
 * wrong with them. The argc form passes the words on to the vector form, which walks them once
 * with a single index that an option's value also moves forward. The helpers throw Bad on a faulty
 * value, and the one handler in parseOptions turns that into the returned message. Rules that tie
 * options together are checked after the walk, so the order of the options does not matter to
 * them.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

// Not a std::exception: the handler in parseOptions catches this type alone, so a std::bad_alloc,
// say, still passes through to the caller.
struct Bad {
    std::string message;
};

// from_chars ignores the locale and skips no leading space or plus sign. For the unsigned seed it
// takes no minus either, so "-1" is refused rather than wrapped round.
template <class T> T parseNumber(std::string_view flag, std::string_view text) {
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end must be reached as well: "12abc" parses as 12 but stops at the "a", so it is
    // refused. Empty text and a number too big for T come back in ec.
    if (ec != std::errc() || end != text.data() + text.size())
        throw Bad{std::string(flag) + " needs a number, not \"" + std::string(text) + "\""};
    // from_chars accepts "inf" and "nan" for floating-point types. A NaN would also slip through
    // positive, because NaN <= 0 is false.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) throw Bad{std::string(flag) + " needs a finite number"};
    return v;
}

// Zero is refused too, so "no limit" for frames or seconds is asked for by leaving the option out,
// not by passing 0.
template <class T> T positive(std::string_view flag, std::string_view text) {
    T v = parseNumber<T>(flag, text);
    if (v <= 0) throw Bad{std::string(flag) + " must be greater than 0"};
    return v;
}

// Splits at the first "x": in "1280x720" it is at index 4, giving "1280" and "720". A missing side
// is empty text and a second "x" stays in the height, and parseNumber refuses both.
void parseSize(std::string_view text, Options& o) {
    auto x = text.find('x');
    if (x == std::string_view::npos) throw Bad{"--size needs WIDTHxHEIGHT, such as 1280x720"};
    o.width = positive<int>("--size", text.substr(0, x));
    o.height = positive<int>("--size", text.substr(x + 1));
}

} // namespace

// The defaults in this text are written by hand, so a change to the initial values in Options
// (seed, size, frame step) has to be repeated here.
std::string usage() {
    return R"(Usage: shawarma [options]
A night shift at a street shawarma stand.

  --headless                 run without a window (fixed frame step, as fast as it goes)
  --script FILE              replay a play script at the fixed frame step (see docs/play-script.md);
                             exit status 1 when an expectation fails. With a window the replay is
                             paced to real time so it can be watched; a frame slower than the step
                             delays those after it rather than being made up by running ahead
  --seed N                   seed the game's randomness (default 1)
  --data-dir DIR             where preferences (prefs.sqlite) and the log (log.txt) live;
                             default $SN_DATA_DIR, else $XDG_DATA_HOME/shawarma-night, else
                             ~/.local/share/shawarma-night
  --log FILE                 write the debug log to FILE instead of <data dir>/log.txt
  --assets DIR               the game's assets folder (default: ./assets)
  --scene NAME               start in this scene (default: the first of the build list)
  --frames N                 stop after N frames
  --seconds S                stop after S seconds
  --step S                   frame step of headless and script runs (default 0.016667)
  --offline, --online        pretend the network is unreachable / reachable (offline, every
                             remote-configuration fetch and advert load fails)
  --reachability none|carrier|lan
                             the same, with the kind of connection
  --remote-config URL        read the remote configuration from URL: http://..., https://...,
                             file:///absolute/path or file:path/under/assets (default: the
                             address in assets/data/services.json)
  --ads-profile FILE         how the two simulated ad networks answer (fills, failures, latency,
                             revenue, creatives); default assets/data/ads_profile.json
  --fullscreen               fullscreen window
  --size WxH                 window size (default 1280x720)
  --screenshot FILE          save a PNG of the screen and quit, after
  --screenshot-after-frames N  or  --screenshot-after-seconds S
  --frame-times FILE         write each frame's time in ms to FILE, one a line (the first counts
                             from the start, the first scene's load included), and at the end a
                             summary: p50, p95, p99, max, frames over 16.7 and over 33 ms
  --help                     this text

Exit status: 0 done, 1 a play-script expectation failed, 2 bad command line or script,
3 the scene could not be loaded.
)";
}

// An option given twice overwrites its field, so the last one counts: "--seed 1 --seed 2" gives 2.
std::variant<Options, std::string> parseOptions(const std::vector<std::string_view>& args) {
    Options o;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string_view a = args[i];
            std::string_view inlineValue;
            bool hasInline = false;
            // Only the first "=" separates, so "--scene=a=b" asks for the scene "a=b". Words
            // without the two dashes are never split.
            if (auto eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
                inlineValue = a.substr(eq + 1);
                a = a.substr(0, eq);
                hasInline = true;
            }
            // Takes the following word by moving i, so the loop does not read it as an option;
            // call it once per option at most. That word is taken whatever it looks like: "--scene
            // --headless" asks for a scene named "--headless".
            auto value = [&]() -> std::string_view {
                if (hasInline) return inlineValue;
                if (i + 1 >= args.size()) throw Bad{std::string(a) + " needs a value"};
                return args[++i];
            };
            // Makes "--headless=false" an error instead of quietly turning the flag on.
            auto noValue = [&] {
                if (hasInline) throw Bad{std::string(a) + " takes no value"};
            };
            if (a == "--help" || a == "-h") {
                noValue();
                // The walk goes on after this, so a mistake in a later word is reported instead of
                // the help.
                o.help = true;
            } else if (a == "--headless") {
                noValue();
                o.headless = true;
            } else if (a == "--script")
                o.script = std::filesystem::path(value());
            else if (a == "--seed")
                o.seed = parseNumber<std::uint64_t>(a, value());
            else if (a == "--data-dir")
                o.dataDir = std::filesystem::path(value());
            else if (a == "--log")
                o.logFile = std::filesystem::path(value());
            else if (a == "--assets")
                o.assetsDir = std::filesystem::path(value());
            else if (a == "--scene")
                o.scene = std::string(value());
            else if (a == "--frames")
                o.frames = positive<long>(a, value());
            else if (a == "--seconds")
                o.seconds = positive<double>(a, value());
            else if (a == "--step")
                o.frameStep = positive<float>(a, value());
            else if (a == "--offline") {
                noValue();
                // The same field serves --offline, --online and --reachability, so the last of the
                // three on the line decides.
                o.reachability = eng::Reachability::NotReachable;
            } else if (a == "--online") {
                noValue();
                o.reachability = eng::Reachability::ViaLocalArea;
            } else if (a == "--reachability") {
                auto v = value();
                o.reachability = eng::parseReachability(v);
                // An unknown name leaves the optional empty, which runGame would take as no
                // override at all.
                if (!o.reachability)
                    throw Bad{"--reachability is none, carrier or lan, not \"" + std::string(v) + "\""};
            } else if (a == "--remote-config") {
                auto v = value();
                if (v.empty()) throw Bad{"--remote-config needs an address"};
                o.remoteConfigUrl = std::string(v);
            } else if (a == "--ads-profile")
                o.adsProfile = std::filesystem::path(value());
            else if (a == "--fullscreen") {
                noValue();
                o.fullscreen = true;
            } else if (a == "--size")
                parseSize(value(), o);
            else if (a == "--screenshot")
                o.screenshot = std::filesystem::path(value());
            else if (a == "--screenshot-after-frames")
                o.screenshotAfterFrames = positive<int>(a, value());
            else if (a == "--frame-times") {
                o.frameTimes = std::filesystem::path(value());
                // An empty path stands for "not asked for" in Options, so accepting one here would
                // silently write nothing.
                if (o.frameTimes.empty()) throw Bad{"--frame-times needs a file"};
            } else if (a == "--screenshot-after-seconds")
                o.screenshotAfterSeconds = positive<float>(a, value());
            else
                throw Bad{"unknown option \"" + std::string(args[i]) + "\" (see --help)"};
        }
        // Both limits start at -1 and positive lets only values above 0 in, so a negative one
        // means it was not given. One of the two is enough.
        if (!o.screenshot.empty() && o.screenshotAfterFrames < 0 && o.screenshotAfterSeconds < 0)
            throw Bad{"--screenshot needs --screenshot-after-frames or --screenshot-after-seconds"};
        if (o.screenshot.empty() && (o.screenshotAfterFrames >= 0 || o.screenshotAfterSeconds >= 0))
            throw Bad{"--screenshot-after-... needs --screenshot FILE"};
    } catch (const Bad& bad) {
        // The partly filled options are dropped here; the caller gets the message alone.
        return bad.message;
    }
    return o;
}

std::variant<Options, std::string> parseOptions(int argc, char** argv) {
    std::vector<std::string_view> args;
    // Starts at 1 to skip the program name. The views point into argv, but Options keeps its own
    // strings and paths, so nothing in the result depends on args.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return parseOptions(args);
}

} // namespace app
