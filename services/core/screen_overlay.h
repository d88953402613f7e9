#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace eng {
class Application;
}

namespace svc {

// The nine places a banner can stand, as phone ad SDKs name them.
enum class ScreenAnchor {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// Window pixels from the bottom left, like the engine's UI.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// A banner or medium rectangle as an ad network wants it drawn. Sizes are in density-independent
// units (dp) as on a phone; fullWidth stretches it across the screen.
struct BannerSpec {
    float widthDp = 320, heightDp = 50;
    bool fullWidth = false;
    ScreenAnchor anchor = ScreenAnchor::BottomCenter;
    std::string creative; // an image under the assets folder; empty shows the background only
    float background[4] = {0, 0, 0, 1};
    std::string label;    // the caption that marks it as a test advert
    bool visible = false; // loaded and asked to show
    std::function<void()> onClick;
};

// A full-screen advert: a creative, a countdown of real seconds and then a close button. A
// rewarded one may be skipped before the end, which forfeits the reward.
struct FullScreenSpec {
    std::string label;
    std::string creative;
    float seconds = 5;
    bool rewarded = false;
    std::function<void()> onWatched; // the countdown reached its end
    std::function<void()> onClicked;
    std::function<void(bool watched)> onClosed;
};

// What the services show above the game: banners, at most one full-screen advert and a short note.
// The ad SDKs fill it from any thread; the overlay view draws it on the main thread and passes the
// player's clicks back. Callbacks run on the thread that caused them, with no lock held. While a
// full-screen advert shows, the game's audio is paused and the game has lost the focus, as on a
// phone, where the advert is an activity of its own: closing it gives the focus back.
class ScreenOverlay {
public:
    explicit ScreenOverlay(eng::Application* app = nullptr) : app_(app) {}

    // Screen pixels per dp: the short side of the screen is 360 dp, as on a common phone.
    static float density(int screenWidth, int screenHeight);
    static PixelRect bannerRect(const BannerSpec& banner, int screenWidth, int screenHeight);

    int addBanner(BannerSpec spec);
    void setBanner(int id, BannerSpec spec);
    void removeBanner(int id);
    void clickBanner(int id);

    // False (and nothing shown) while another full-screen advert is showing.
    bool presentFullScreen(FullScreenSpec spec);
    bool fullScreenShowing() const;
    // Counts the advert's seconds down by the frame's real time and the note's time.
    void update(float realDelta);
    float fullScreenRemaining() const;
    bool closable() const;
    // The close button: ends the advert (a rewarded one early, without its reward). False when
    // nothing shows or an interstitial's countdown still runs.
    bool closeFullScreen();
    void clickFullScreen();

    void showNote(std::string text, float seconds = 3);

    // Changes with every change of what is drawn, apart from the countdown.
    unsigned version() const;
    struct Snapshot {
        std::vector<std::pair<int, BannerSpec>> banners; // visible ones, in the order added
        bool fullScreen = false;
        FullScreenSpec full; // without its callbacks
        std::string note;    // empty: none
    };
    void read(Snapshot& out) const;

private:
    void changed() { ++version_; }

    eng::Application* app_;
    mutable std::mutex mutex_;
    std::map<int, BannerSpec> banners_;
    int nextBanner_ = 1;
    bool fullShowing_ = false;
    FullScreenSpec full_;
    float remaining_ = 0;
    bool watched_ = false;
    bool audioWasPaused_ = false;
    bool tookFocus_ = false;
    std::string note_;
    float noteLeft_ = 0;
    unsigned version_ = 1;
};

} // namespace svc
