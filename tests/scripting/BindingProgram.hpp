#pragma once

#include <functional>
#include <string>

class Engine;

namespace ScriptTest {

// Plays "<name>.mv" of tests/scripting/bindings/ (a class Probe : MivraComponent) headless for the
// number of frames. The standard output is what was printed after the engine's start-up line,
// beginning with the fixture Mover's "found Beacon"; the expected texts are "<name>.out" and
// "<name>.err" (empty when the file is absent). onFrameEnd sees the game at the end of each frame,
// numbered from 1, for example to press the keys that the next frame reads.
void PlayBindingProgram(const std::string& name, int frames,
                        const std::function<void(Engine& engine, int frame)>& onFrameEnd = {});

}  // namespace ScriptTest
