/*
 * Turns a type into readable text and logs the error when a singleton lookup finds nothing.
 */
#include "game/core/component_singleton.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/log.hpp"

namespace game::detail {

std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it. On failure the raw
    // name is returned, such as N4game14DebugUIConsoleE instead of game::DebugUIConsole.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

void ReportMissingSingleton(const std::string& typeName) {
    engine::LogError("{}: one active instance of the component is needed in the scene", typeName);
}

}  // namespace game::detail
