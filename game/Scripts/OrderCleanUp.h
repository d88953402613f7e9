#pragma once

// The end of an order, a moment after the hand-over or the soda: the task panel is hidden, the
// counter goes back to its first step and the delivery marker is hidden.
void cleanUpOrder();

// The delivery marker shows the handed-over shawarma until its order ends, however it ends: the
// clean-up, a refusal, a death.
void hideDeliveryMarker();
