#include "platform/audio/AudioResult.hpp"

namespace Platform {

const char* AudioResultText(AudioResult result) {
    switch (result) {
    case AudioResult::Ok:
        return "ok";
    case AudioResult::HeaderMismatch:
        return "the audio layer is older than its caller";
    case AudioResult::NotInitialized:
        return "the audio system is not initialised";
    case AudioResult::InvalidHandle:
        return "invalid handle";
    case AudioResult::InvalidParameter:
        return "invalid parameter";
    case AudioResult::FileNotFound:
        return "file not found";
    case AudioResult::FileBad:
        return "file cannot be read";
    case AudioResult::EventNotFound:
        return "event not found";
    case AudioResult::EventAlreadyLoaded:
        return "already loaded";
    case AudioResult::ParameterNotFound:
        return "parameter not found";
    }
    return "unknown result";
}

}  // namespace Platform
