#pragma once

#include <memory>
#include <string>

#include "engine/core/main_thread_queue.h"
#include "services/remoteconfig/game_services_core.h"

namespace svc::remoteconfig {

// The core as it runs here: it has nothing to sign in to, so it is ready once its settings have
// been read. A problem with them (given at construction) fails the initialisation with that message.
class LocalGameServices : public GameServicesCore {
public:
    LocalGameServices(eng::MainThreadQueue& mainThread, std::string settingsProblem = {});

    std::shared_ptr<const InitOperation> initializeAsync() override;
    ServicesInitState state() const override { return *state_; }

private:
    eng::MainThreadQueue& mainThread_;
    std::string settingsProblem_;
    std::shared_ptr<ServicesInitState> state_ = std::make_shared<ServicesInitState>();
    std::shared_ptr<InitOperation> operation_;
};

} // namespace svc::remoteconfig
