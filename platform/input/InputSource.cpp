#include "platform/input/InputSource.hpp"

#include "platform/input/DeviceInputSource.hpp"

namespace Platform {
namespace {

// Null while the devices are read.
InputSource* installedSource = nullptr;

}  // namespace

InputSource& CurrentInputSource() { return installedSource != nullptr ? *installedSource : DeviceInputSource(); }

InputSource* SetInputSource(InputSource* source) {
    InputSource* previous = installedSource;
    installedSource = source;
    return previous;
}

}  // namespace Platform
