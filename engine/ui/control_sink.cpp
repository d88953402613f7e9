#include "engine/ui/control_sink.h"

#if SN_WITH_INPUT
#include "engine/input/virtual_input.h"
#endif

namespace eng::ui {

namespace {
ControlSink* g_override = nullptr;

#if SN_WITH_INPUT
class VirtualInputSink : public ControlSink {
public:
    void setAxis(std::string_view axis, float value) override {
        VirtualInput::current().setAxis(axis, value);
    }
    void releaseAxis(std::string_view axis) override { VirtualInput::current().releaseAxis(axis); }
    void pressButton(std::string_view button) override { VirtualInput::current().pressButton(button); }
    void releaseButton(std::string_view button) override { VirtualInput::current().releaseButton(button); }
    bool buttonDown(std::string_view button) const override {
        return VirtualInput::current().getButtonDown(button);
    }
    void holdKey(std::string_view key) override {
        if (auto k = keyFromName(key)) VirtualInput::current().holdKey(*k);
    }
    void releaseKey(std::string_view key) override {
        if (auto k = keyFromName(key)) VirtualInput::current().releaseKey(*k);
    }
};
#endif
} // namespace

ControlSink* ControlSink::current() {
    if (g_override) return g_override;
#if SN_WITH_INPUT
    static VirtualInputSink kit;
    if (VirtualInput::exists()) return &kit;
#endif
    return nullptr;
}

void ControlSink::setOverride(ControlSink* sink) {
    g_override = sink;
}

} // namespace eng::ui
