#include "game/AdsScripts/RemoteConfigurationSetting.h"

#include "engine/core/registration.h"

// Stands in until the remote configuration's own start-up is written: the fields keep the values
// they have before the first fetch.
SN_REGISTER_COMPONENT(RemoteConfigurationSetting, eng::Component) {}

void RemoteConfigurationSetting::onStart() {
    instance = this;
}

void RemoteConfigurationSetting::onDestroy() {}

void RemoteConfigurationSetting::OnRemoteConfigFetched(const svc::remoteconfig::ConfigResponse&) {}

eng::Routine RemoteConfigurationSetting::startUp() {
    co_return;
}
