#pragma once

// What the shop's devices and the CCTV exit share about the first-play tutorial: whether it still
// runs (any stored value but 0 counts as done, read again at every use) and how to move it on.
bool tutorialRunning();
// Moves the tutorial to its next objective; nothing without a tutorial in the scene.
void advanceTutorial();
