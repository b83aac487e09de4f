#pragma once

#include <cstdint>

namespace Platform {

// What an operation of the audio layer reports. Ok is the only success.
enum class AudioResult : int32_t {
    Ok = 0,
    HeaderMismatch,        // the caller was built for a newer version of the layer
    NotInitialized,        // the system has not been initialised, or was initialised twice
    InvalidHandle,         // a null handle, or an instance already freed
    InvalidParameter,      // a value out of range: a negative or non-finite pitch, a non-finite volume
    FileNotFound,          // a bank or sound file that cannot be opened
    FileBad,               // a bank or sound file that cannot be read as one
    EventNotFound,         // no loaded bank has an event of that path
    EventAlreadyLoaded,    // the bank, or one of its events, is loaded already
    ParameterNotFound,     // the event has no parameter of that name
};

// A short text naming the result, for notes.
const char* AudioResultText(AudioResult result);

}  // namespace Platform
