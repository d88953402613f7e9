#pragma once

#include <string>
#include <string_view>

#include "services/android/android_bridge.h"

// Pages and screens the game opens outside itself: a web page in the browser, the mail program,
// the network settings. When nothing opens (no browser, mail program or settings screen on this
// device, or no address known yet), a note on the screen says what could not be opened, so that
// the button the player pressed does not seem to do nothing.

// Opens the page; `what` names it in the note ("The privacy policy").
bool openPageOrSay(const std::string& url, std::string_view what);
// Starts the activity on the game's activity; `whyNot` is the note when none takes it.
bool startActivityOrSay(const svc::android::Intent& intent, std::string_view whyNot);
