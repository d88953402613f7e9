#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace svc::analytics {

// One parameter of an event: a text or a number.
struct Parameter {
    std::string name;
    std::variant<std::string, double, long long> value;

    Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, long long v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, int v) : name(std::move(n)), value(static_cast<long long>(v)) {}
};

// The analytics service: named events, with or without parameters, kept in their order.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void logEvent(const std::string& name) { logEvent(name, {}); }
    virtual void logEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
};

} // namespace svc::analytics
