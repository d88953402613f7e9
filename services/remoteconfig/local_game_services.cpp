#include "services/remoteconfig/local_game_services.h"

namespace svc::remoteconfig {

LocalGameServices::LocalGameServices(eng::MainThreadQueue& mainThread, std::string settingsProblem)
    : mainThread_(mainThread), settingsProblem_(std::move(settingsProblem)) {
    *state_ = ServicesInitState::Uninitialized;
}

std::shared_ptr<const InitOperation> LocalGameServices::initializeAsync() {
    if (operation_) return operation_; // one initialisation per run; later calls share it
    operation_ = std::make_shared<InitOperation>();
    *state_ = ServicesInitState::Initializing;
    mainThread_.post([state = state_, operation = operation_, problem = settingsProblem_] {
        operation->complete(problem);
        *state = problem.empty() ? ServicesInitState::Initialized : ServicesInitState::Failed;
    });
    return operation_;
}

} // namespace svc::remoteconfig
