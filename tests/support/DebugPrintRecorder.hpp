#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/DebugPrint.hpp"

namespace Vorn {

// Registers itself as a debug printer for its lifetime and keeps every text it receives.
class DebugPrintRecorder : public DebugPrinter {
public:
    struct Line {
        uint32_t channel;
        std::string text;
    };

    DebugPrintRecorder() { GetDebugPrinterList().PushBack(this); }
    ~DebugPrintRecorder() {
        DebugPrinter* self = this;
        GetDebugPrinterList().Erase(static_cast<uint32_t>(GetDebugPrinterList().FindIndex(self)));
    }

    void Print(uint32_t channel, const char* text) override { lines.push_back({channel, text}); }

    std::vector<Line> lines;
};

}  // namespace Vorn
