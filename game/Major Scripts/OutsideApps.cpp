/*
 * Opens a web page or starts an Android activity, and puts a four-second note on screen when that
 * fails.
 */
#include "game/Major Scripts/OutsideApps.h"

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "services/runtime/services.h"

namespace {

constexpr float kNoteSeconds = 4;

// Without running services the note is dropped silently.
void say(std::string text) {
    if (svc::Services* services = svc::Services::current()) services->overlay().showNote(std::move(text), kNoteSeconds);
}

} // namespace

bool openPageOrSay(const std::string& url, std::string_view what) {
    // Built before the attempt and captured by value, because the callback can run after this
    // function has returned.
    const std::string noBrowser = std::string(what) + " could not be opened: no web browser was found to open it in.";
    // The desktop's opener may start and only then find no browser: the same note, a moment later.
    if (eng::app().openUrl(url, [noBrowser] { say(noBrowser); })) return true;
    // An address that can't be opened gets its own wording, so a missing link isn't blamed on the
    // browser.
    say(eng::Application::isOpenableUrl(url) ? noBrowser
                                             : std::string(what) + " could not be opened: its address is not known yet.");
    return false;
}

bool startActivityOrSay(const svc::android::Intent& intent, std::string_view whyNot) {
    svc::Services* services = svc::Services::current();
    if (!services) return false;
    if (services->android().startActivity(intent)) return true;
    say(std::string(whyNot));
    return false;
}
