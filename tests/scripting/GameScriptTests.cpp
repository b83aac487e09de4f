#include "ScriptGame.hpp"

#include "engine/app/Engine.hpp"
#include "engine/app/GameState.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/HeadController.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "platform/input/ScriptedInputSource.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/HeapManager.hpp"
#include "scripting/ScriptSystem.hpp"

#include "common/ScratchFolder.hpp"

#include <gtest/gtest.h>

namespace {

using ScriptTest::GameFolder;
using ScriptTest::RunGame;

TEST(GameScriptTest, ALevelObjectsScriptMovesItEveryFrameWithItsSerialisedSpeedMakesAChildAndFindsAnObject) {
    const GameFolder folder;
    std::vector<float> walkerX;
    bool hasChild = false;
    const ScriptTest::Output output = RunGame(folder, 4, [&](Engine& engine, int) {
        IEntity* walker = engine.factory->FindObjectByName("Walker");
        ASSERT_NE(walker, nullptr);
        walkerX.push_back(walker->GetTransform()->Translation.x);
        hasChild = walker->FindChildByName("MoverChild") != nullptr;
    });

    EXPECT_TRUE(output.messages.empty()) << output.messages.front();
    EXPECT_EQ(output.err, "");
    // Placed at x 128 pixels, 0.5 world units; 0.5 further each frame.
    EXPECT_EQ(walkerX, (std::vector<float>{1.0f, 1.5f, 2.0f, 2.5f}));
    EXPECT_TRUE(hasChild);
    EXPECT_NE(output.out.find("Loading Scripts \nLoading : Mover.mv\nLoading : Probes.mv\nCompiling scripts \nMivra Initialized\n"),
              std::string::npos)
        << output.out;
    EXPECT_NE(output.out.find("found Beacon\n"), std::string::npos) << output.out;
}

// The lines of the text that start with the prefix, in order.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : ScriptTest::Lines(text)) {
        if (line.rfind(prefix, 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

float WalkerX(Engine& engine) { return engine.factory->FindObjectByName("Walker")->GetTransform()->Translation.x; }

TEST(GameScriptTest, AnExceptionInUpdateIsPrintedOnceAndLaterUpdatesAndNewComponentsRunNormally) {
    const GameFolder folder;
    folder.WriteProbe(R"(class Probe : MivraComponent
{
  var Frames : Integer = 0;

  function Update(dt : Real)
  {
    this.Frames += 1;
    Console.WriteLine("probe `this.Frames`");
    if (this.Frames == 2) { throw new Exception("broken on frame 2"); }
    if (this.Frames == 3) { this.Owner.AddMivraComponent("Helper"); }
  }
}

class Helper : MivraComponent
{
  function Initialize() { Console.WriteLine("probe helper ready"); }
}
)");
    const ScriptTest::Output output = RunGame(folder, 4);

    EXPECT_EQ(LinesStartingWith(output.out, "probe"),
              (std::vector<std::string>{"probe 1", "probe 2", "probe 3", "probe helper ready", "probe 4"}));
    EXPECT_EQ(output.err,
              "********************** Mivra Exception **********************\n"
              "  In Assets/Scripts/Probes.mv at line 9, character 29 (within function Update)\n"
              "broken on frame 2\n"
              "*************************************************************\n");
}

TEST(GameScriptTest, ScriptsThatDoNotCompileAreReportedAndTheGameRunsWithoutScriptClasses) {
    const GameFolder folder;
    folder.WriteProbe("class Probe : MivraComponent\n{\n  function Update(dt : Real) { var x = ; }\n}\n");
    std::vector<float> walkerX;
    const ScriptTest::Output output = RunGame(folder, 2, [&](Engine& engine, int) { walkerX.push_back(WalkerX(engine)); });

    EXPECT_NE(output.err.find("Probes.mv"), std::string::npos) << output.err;
    EXPECT_NE(output.out.find("Compiling scripts \nMivra Initialized\nSystem Initialized"), std::string::npos) << output.out;
    EXPECT_EQ(walkerX, (std::vector<float>{0.5f, 0.5f}));
}

// Windows editors start the files they save with a UTF-8 byte-order mark.
TEST(GameScriptTest, AScriptAndTheScriptListThatStartWithAByteOrderMarkAreReadAsWithout) {
    const GameFolder folder;
    const std::string mark = "\xEF\xBB\xBF";
    for (const char* file : {"Assets/Scripts/ScriptFiles.txt", "Assets/Scripts/Mover.mv"}) {
        folder.Write(file, mark + TestSupport::ReadFile(folder.Path() / file));
    }
    std::vector<float> walkerX;
    const ScriptTest::Output output = RunGame(folder, 2, [&](Engine& engine, int) { walkerX.push_back(WalkerX(engine)); });

    EXPECT_EQ(output.err, "");
    EXPECT_TRUE(output.messages.empty()) << output.messages.front();
    EXPECT_EQ(walkerX, (std::vector<float>{1.0f, 1.5f})) << "the Mover moves the walker";
}

TEST(GameScriptTest, WithoutAScriptListTheGameStartsWithNoScripts) {
    const GameFolder folder;
    folder.Remove("Assets/Scripts/ScriptFiles.txt");
    std::vector<float> walkerX;
    const ScriptTest::Output output = RunGame(folder, 2, [&](Engine& engine, int) { walkerX.push_back(WalkerX(engine)); });

    EXPECT_NE(output.out.find("========= Initializing Mivra ==========\nLoading Scripts \nCompiling scripts \nMivra Initialized\n"),
              std::string::npos)
        << output.out;
    EXPECT_NE(output.err.find("\nAssets/Scripts/ScriptFiles.txt cannot be read: the game runs without scripts.\n"), std::string::npos)
        << output.err;
    EXPECT_NE(output.err.find("\"Mover\" of \"Scripted.data\" is neither a component nor a script class; skipped."), std::string::npos)
        << output.err;
    EXPECT_EQ(walkerX, (std::vector<float>{0.5f, 0.5f}));
}

// A modder's mistakes in the script list and in a level's data file are noted on standard error
// with their file, line and object, in the first level and in every level loaded after it, and
// the game plays on with what it could use.
TEST(GameScriptTest, MistakesOfTheScriptListAndTheDataFileAreNotedWhereTheyStandInEveryLevel) {
    const GameFolder folder;
    folder.Write("Assets/Scripts/ScriptFiles.txt", "Mover.mv\nFireFlys.mv\nProbes.mv \n");
    folder.Write("Assets/DataFiles/Scripted.data", R"(Scripted
{
Walker 
{
Info 
{
string name = "Walker",
},
Mover 
{
int Speed = 2,
string Target = "Beacon",
},
},
Prober 
{
Info 
{
string name = "Prober",
},
Probe 
{
},
},
},
)");
    int framesPlayed = 0;
    const ScriptTest::Output output = RunGame(folder, 3, [&](Engine&, int frame) {
        ++framesPlayed;
        if (frame == 1) {
            RequestLevel("Scripted");
        }
    });

    const std::string startUp =
        "\nAssets/Scripts/ScriptFiles.txt, line 2: the script \"Assets/Scripts/FireFlys.mv\" cannot be read; it is left out.\n\n"
        "\nAssets/Scripts/ScriptFiles.txt, line 3: the script \"Assets/Scripts/Probes.mv \" cannot be read; it is left out. "
        "The line has blanks around the name, and they are part of it.\n\n";
    const std::string eachLevel =
        "\nAssets/DataFiles/Scripted.data, line 11: object \"Walker\", component \"Mover\": the value \"int Speed\" does not fit "
        "the field Speed : Real, which keeps its value.\n\n"
        "\nLevel object \"Prober\": \"Probe\" of \"Scripted.data\" is neither a component nor a script class; skipped.\n\n";
    EXPECT_EQ(output.err, startUp + eachLevel + eachLevel);
    EXPECT_EQ(LinesStartingWith(output.out, "UNRECOGNIZED"),
              (std::vector<std::string>{"UNRECOGNIZED TYPE int FOR VARIABLE Speed", "UNRECOGNIZED TYPE int FOR VARIABLE Speed"}));
    EXPECT_EQ(framesPlayed, 3) << "the game played every frame";
    EXPECT_TRUE(output.messages.empty());
}

TEST(GameScriptTest, WhileTheKeyBIsHeldNoScriptComponentIsUpdated) {
    const GameFolder folder;
    Platform::ScriptedInputSource keys;
    std::vector<float> walkerX;
    RunGame(folder, 4, [&](Engine& engine, int frame) {
        walkerX.push_back(WalkerX(engine));
        keys.SetKeyDown('B', frame == 1 || frame == 2);
    });

    EXPECT_EQ(walkerX, (std::vector<float>{1.0f, 1.0f, 1.0f, 1.5f}));
}

// A ".data" component that cannot be attached is noted with the reason: its name may name no
// class, a script class that is not a component, or a component whose constructor raised, which
// is reported as every script exception is. The level plays on with the rest.
TEST(GameScriptTest, ADataFileComponentThatCannotBeAttachedIsNotedWithItsReason) {
    const GameFolder folder;
    folder.WriteProbe(R"(class Refuser : MivraComponent
{
  constructor() : base() { throw new Exception("Refuser cannot be made"); }
}

class Helper
{
  var Count : Integer = 0;
}
)");
    folder.Write("Assets/DataFiles/Scripted.data", R"(Scripted
{
Walker 
{
Info 
{
string name = "Walker",
},
Refuser 
{
},
Helper 
{
},
Nowhere 
{
},
Mover 
{
float Speed = 0.5,
string Target = "Walker",
},
},
},
)");
    std::vector<float> walkerX;
    const ScriptTest::Output output = RunGame(folder, 2, [&](Engine& engine, int) { walkerX.push_back(WalkerX(engine)); });

    const std::string notes =
        "\nLevel object \"Walker\": \"Refuser\" of \"Scripted.data\" is a script component that could not be made; skipped.\n\n"
        "\nLevel object \"Walker\": \"Helper\" of \"Scripted.data\" is a script class that does not derive from "
        "MivraComponent; skipped.\n\n"
        "\nLevel object \"Walker\": \"Nowhere\" of \"Scripted.data\" is neither a component nor a script class; skipped.\n\n";
    EXPECT_NE(output.err.find("Refuser cannot be made"), std::string::npos) << output.err;
    EXPECT_NE(output.err.find(notes), std::string::npos) << output.err;
    EXPECT_EQ(walkerX, (std::vector<float>{1.0f, 1.5f})) << "the Mover after them is attached and moves";
}

// The probe holds the object named Beacon, in a field and in the process-wide players list,
// which keeps its entries across levels. The level's unload destroys Beacon before the probe,
// whose destructor then finds its handle null; the next level's Beacon, which may well take
// the old one's memory, is not what the players list gives.
TEST(GameScriptTest, AHandleToAnObjectThatTheLevelUnloadDestroyedReadsAsNullAndRefusesMemberCalls) {
    const GameFolder folder;
    folder.WriteProbe(R"(class Probe : MivraComponent
{
  var Held : IEntity = null;
  var Holding : Boolean = false;

  function Initialize()
  {
    if (MInterface.Players.Length == 0)
    {
      this.Holding = true;
      this.Held = MInterface.FindObjectByName("Beacon");
      MInterface.Players.Add(this.Held);
      return;
    }
    Console.WriteLine("probe players `MInterface.Players.Get(0) == null` `MInterface.Players.Length`");
    Console.WriteLine("probe beacon `MInterface.FindObjectByName("Beacon").GetName()`");
  }

  destructor()
  {
    if (!this.Holding) { return; }
    Console.WriteLine("probe held `this.Held == null`");
    this.Held.GetName();
    Console.WriteLine("probe not reached");
  }
}
)");
    const ScriptTest::Output output = RunGame(folder, 2, [&](Engine&, int frame) {
        if (frame == 1) {
            FactoryAccess::Instance->ReloadLevel();
        }
    });

    EXPECT_EQ(LinesStartingWith(output.out, "probe"),
              (std::vector<std::string>{"probe held true", "probe players true 1", "probe beacon Beacon"}));
    EXPECT_NE(output.err.find("Attempted to call a member function on a null object"), std::string::npos) << output.err;
}

// Every script component class gives every object a property of its name: the object's
// component of that class, by its own counted handle, so a script sees the component's own
// class, and the handle reads as null once the component is gone with its object. Destroying
// the object twice destroys it, and its child, once.
TEST(GameScriptTest, AScriptComponentPropertyGivesTheComponentAsItsOwnClassAndNullOnceItIsGone) {
    const GameFolder folder;
    folder.WriteProbe(R"(class Probe : MivraComponent
{
  var Kept : Mover = null;
  var Frames : Integer = 0;

  function Update(dt : Real)
  {
    this.Frames += 1;
    if (this.Frames == 1)
    {
      var walker = MInterface.FindObjectByName("Walker");
      this.Kept = walker.Mover;
      Console.WriteLine("probe `this.Kept` `this.Kept.Speed` `this.Owner.Mover == null`");
      walker.Destroy();
      walker.Destroy();
    }
    else if (this.Frames == 2)
    {
      Console.WriteLine("probe `this.Kept == null` `MInterface.FindObjectByName("MoverChild") == null`");
    }
  }
}
)");
    const ScriptTest::Output output = RunGame(folder, 2);

    EXPECT_EQ(LinesStartingWith(output.out, "probe"), (std::vector<std::string>{"probe Mover 0.5 true", "probe true true"}));
    EXPECT_EQ(output.err, "");
}

// A destroyed object's children that are not destroyed with it leave it; destroying an object
// twice destroys it once.
TEST(GameScriptTest, DestroyingAnObjectTwiceOrBelowItsParentLeavesNoHandleOrLinkToIt) {
    const GameFolder folder;
    folder.WriteProbe(R"(class Probe : MivraComponent
{
  var Parent : IEntity = null;
  var Child : IEntity = null;
  var Grandchild : IEntity = null;
  var Frames : Integer = 0;

  function Make(name : String) : IEntity
  {
    return MInterface.Factory.CreateGameObject(name, "Unit_Square.png", Real3(0, 0, 0), Real4(255, 255, 255, 1), false);
  }

  function Update(dt : Real)
  {
    this.Frames += 1;
    if (this.Frames == 1)
    {
      this.Parent = this.Make("Parent");
      this.Child = this.Make("Child");
      this.Grandchild = this.Make("Grandchild");
      this.Parent.AddChild(this.Child);
      this.Child.AddChild(this.Grandchild);
      this.Parent.Destroy();
      this.Parent.Destroy();
    }
    else if (this.Frames == 2)
    {
      Console.WriteLine("probe `this.Parent == null` `this.Child == null` `this.Grandchild.Parent == null`");
    }
  }
}
)");
    const ScriptTest::Output output = RunGame(folder, 2);

    EXPECT_EQ(LinesStartingWith(output.out, "probe"), (std::vector<std::string>{"probe true true true"}));
    EXPECT_EQ(output.err, "");
}

// Components that live on the script heap never enter a component table, nor does anything
// with a type id outside the table or other than its slot's.
TEST(GameScriptTest, ComponentTablesRefuseScriptHeapComponentsAndSlotsOutsideTheTable) {
    const GameFolder folder;
    folder.WriteProbe(R"(class Probe : MivraComponent
{
  var Plain : IComponent = null;

  function Initialize()
  {
    this.Plain = new IComponent();
    this.Owner.AddComponent(5, this.Plain);
    this.Owner.AddComponent(50, this);
    this.Owner.AddComponent(99, this.Plain);
    this.Owner.AddComponent(-1, this.Plain);
    this.Owner.AddComponent(0, this.Owner.Transform);
  }
}
)");
    std::vector<bool> slotsEmpty;
    const ScriptTest::Output output = RunGame(folder, 2, [&](Engine& engine, int) {
        IEntity* prober = engine.factory->FindObjectByName("Prober");
        slotsEmpty.push_back(prober->GetComponent(5) == nullptr && prober->GetComponent(50) == nullptr);
    });

    EXPECT_EQ(slotsEmpty, (std::vector<bool>{true, true}));
    // The Transform's own slot is taken: the one message of the engine's own check. The refusals
    // of the script's own components say why on the debug output.
    EXPECT_EQ(output.messages, (std::vector<std::string>{"ERROR: COMPONENT Transform ALREADY ADDED TO Prober"}));
    std::string refusals;
    for (int i = 0; i < 4; ++i) {
        refusals += "\nGame object \"Prober\": AddComponent refused: a script made the component, and only the script's handles free it.\n\n";
    }
    EXPECT_EQ(output.err, refusals);
}

TEST(GameScriptTest, GameWideListsAndScoresIgnoreIndicesOutsideThemAndCopyWhatTheyAreGiven) {
    const GameFolder folder;
    folder.WriteProbe(R"(class Probe : MivraComponent
{
  function Initialize()
  {
    var list = new MArray();
    list.Add(this.Owner);
    list.Add(null);
    list.Set(5, this.Owner);
    list.Set(-1, this.Owner);
    Console.WriteLine("probe `list.Length` `list.Get(0).Name` `list.Get(1) == null` `list.Get(2) == null` `list.Get(-1) == null`");
    MInterface.Players = list;
    list.Clear();
    MInterface.Players = MInterface.Players;
    MInterface.Players = null;
    Console.WriteLine("probe `MInterface.Players.Length` `MInterface.Players.Get(0).Name` `list.Length`");
    MInterface.SetPlayerScore(2, 150);
    MInterface.SetPlayerScore(4, 7);
    MInterface.SetPlayerScore(-1, 7);
    Console.WriteLine("probe `MInterface.PlayerScore`");
  }
}
)");
    const ScriptTest::Output output = RunGame(folder, 1);

    EXPECT_EQ(LinesStartingWith(output.out, "probe"),
              (std::vector<std::string>{"probe 2 Prober true true true", "probe 2 Prober 0", "probe (0, 0, 150, 0)"}));
    EXPECT_EQ(output.err, "");
}

TEST(GameScriptTest, QuitGameEndsTheGameOnceTheRunningFrameIsOver) {
    const GameFolder folder;
    folder.WriteProbe(R"(class Probe : MivraComponent
{
  function Update(dt : Real)
  {
    MInterface.QuitGame();
    Console.WriteLine("probe still running");
  }
}
)");
    int lastFrame = 0;
    const ScriptTest::Output output = RunGame(folder, 10, [&](Engine&, int frame) { lastFrame = frame; });

    EXPECT_EQ(lastFrame, 1);
    EXPECT_EQ(LinesStartingWith(output.out, "probe"), (std::vector<std::string>{"probe still running"}));
}

// The message names the level and the script line that asked for it; the game goes on in the
// gameplay level that has no file, with its pause menu.
TEST(GameScriptTest, ALevelThatAScriptAsksForAndTheMasterListLacksIsNamedWithTheScriptLine) {
    const GameFolder folder;
    folder.WriteProbe(R"(class Probe : MivraComponent
{
  function Update(dt : Real)
  {
    MInterface.LoadLevel("Level_9");
  }
}
)");
    int lastFrame = 0;
    const ScriptTest::Output output = RunGame(folder, 3, [&](Engine&, int frame) { lastFrame = frame; });

    EXPECT_EQ(lastFrame, 3);
    EXPECT_EQ(output.messages, std::vector<std::string>{
                                   "Factory given incorrect level name: \"Level_9\", asked for by the script Assets/Scripts/Probes.mv, "
                                   "line 5. The \"levels\" of the master list \"Assets/master.json\" do not name it."});
}

// Once a script has asked to quit, the game ends after the frame whatever asks for a level after
// it: a LoadLevel or ReloadLevel later in the frame, or a destructor of the frame's destroy step.
// A LoadLevel before the QuitGame gives way to it as well.
TEST(GameScriptTest, AQuitStandsAgainstTheLevelsAskedForAfterIt) {
    const char* const askings[] = {
        R"(MInterface.QuitGame(); MInterface.LoadLevel("Scripted");)",
        R"(MInterface.LoadLevel("Scripted"); MInterface.QuitGame();)",
        R"(MInterface.QuitGame(); MInterface.Factory.ReloadLevel();)",
        R"(var e = MInterface.Factory.CreateGameObject("D", "Unit_Square.png", Real3(0, 0, 0), Real4(255, 255, 255, 1), false);
    e.AddMivraComponent("Dier");
    e.Destroy();
    MInterface.QuitGame();)",
    };
    for (const char* asking : askings) {
        const GameFolder folder;
        folder.WriteProbe(std::string(R"(class Dier : MivraComponent
{
  destructor() { Console.WriteLine("probe dier asks for a level"); MInterface.LoadLevel("Scripted"); }
}

class Probe : MivraComponent
{
  var Frame : Integer = 0;

  function Initialize() { Console.WriteLine("probe level started"); }

  function Update(dt : Real)
  {
    this.Frame += 1;
    Console.WriteLine("probe frame `this.Frame`");
    if (this.Frame != 2) { return; }
    )") + asking + R"(
  }
}
)");
        int lastFrame = 0;
        const ScriptTest::Output output = RunGame(folder, 6, [&](Engine&, int frame) { lastFrame = frame; });

        EXPECT_EQ(lastFrame, 2) << asking;
        std::vector<std::string> expected = {"probe level started", "probe frame 1", "probe frame 2"};
        if (std::string(asking).find("Dier") != std::string::npos) {
            expected.push_back("probe dier asks for a level");
        }
        EXPECT_EQ(LinesStartingWith(output.out, "probe"), expected) << asking;
        EXPECT_EQ(output.err, "") << asking;
    }
}

// The script code that an engine call runs for a loop inside a timeout block (the Create of each
// component the loop adds, which spins in a block of its own) counts for the loop's block too: the
// loop ends, and the game goes on.
TEST(GameScriptTest, ScriptCodeOfAnEngineCallInsideATimeoutBlockCountsForTheBlock) {
    const GameFolder folder;
    folder.WriteProbe(R"(class Slow : MivraComponent
{
  function Create(o : IEntity) { this.Owner = o; var n = 0; timeout (1) { while (true) { n += 1; } } }
}

class Probe : MivraComponent
{
  var Frame : Integer = 0;
  var Rounds : Integer = 0;

  function Update(dt : Real)
  {
    this.Frame += 1;
    Console.WriteLine("probe frame `this.Frame` rounds `this.Rounds`");
    if (this.Frame == 2) { timeout (1) { while (true) { this.Rounds += 1; this.Owner.AddMivraComponent("Slow"); } } }
  }
}
)");
    const ScriptTest::Output output = RunGame(folder, 4);

    EXPECT_EQ(LinesStartingWith(output.out, "probe"),
              (std::vector<std::string>{"probe frame 1 rounds 0", "probe frame 2 rounds 0", "probe frame 3 rounds 1",
                                        "probe frame 4 rounds 1"}));
    const std::string exceeded =
        "Exceeded the allowed execution time of 1 second(s). Use the timeout statement to increase allowed time\n";
    const std::string rule = "*************************************************************\n";
    const std::string report = "********************** Mivra Exception **********************\n";
    EXPECT_EQ(output.err, report + "  In Assets/Scripts/Probes.mv at line 15, character 103 (within function Update)\n"
                                   "  In ThistleMivra at line 1, character 1 (within function AddMivraComponent)\n"
                                   "  In Assets/Scripts/Probes.mv at line 3, character 75 (within function Create)\n" +
                              exceeded + rule + report +
                              "  In Assets/Scripts/Probes.mv at line 15, character 42 (within function Update)\n" + exceeded +
                              rule);
}

uint32_t ScriptHeapObjects() {
    return static_cast<Mivra::HeapManager*>(ScriptSystem::Instance->GetState()->HeapObjects)->GetLiveCount();
}

// Each list that GetAllChildren makes goes when the script lets it go.
TEST(GameScriptTest, GetAllChildrenGivesTheChildrenWithEmptyEntriesAndItsListsDoNotPileUp) {
    const GameFolder folder;
    folder.WriteProbe(R"(class Probe : MivraComponent
{
  function Make(name : String) : IEntity
  {
    return MInterface.Factory.CreateGameObject(name, "Unit_Square.png", Real3(0, 0, 0), Real4(255, 255, 255, 1), false);
  }

  function Initialize()
  {
    var first = this.Make("First");
    this.Owner.AddChild(first);
    this.Owner.AddChild(this.Make("Second"));
    this.Owner.RemoveChild(first);
    var children = this.Owner.GetAllChildren();
    Console.WriteLine("probe `children.Length` `children.Get(0) == null` `children.Get(1).Name`");
  }

  function Update(dt : Real)
  {
    var children = this.Owner.GetAllChildren();
  }
}
)");
    std::vector<uint32_t> heapObjects;
    const ScriptTest::Output output = RunGame(folder, 40, [&](Engine&, int frame) {
        if (frame == 2 || frame == 40) {
            heapObjects.push_back(ScriptHeapObjects());
        }
    });

    EXPECT_EQ(LinesStartingWith(output.out, "probe"), (std::vector<std::string>{"probe 2 true Second"}));
    ASSERT_EQ(heapObjects.size(), 2u);
    EXPECT_EQ(heapObjects[0], heapObjects[1]);
}

// "Extra" holds an object with script components and a component that no class answers to, an
// entry whose name is no text, and an object without components.
TEST(GameScriptTest, LoadLevelAdditiveAddsTheNamedObjectsOfADataFileInitialisedAndSkipsWhatItCannotUse) {
    const GameFolder folder;
    folder.Write("Assets/DataFiles/Extra.data", R"(Extra
{
One 
{
Info 
{
string name = "One",
},
Mover 
{
float Speed = 2.0,
string Target = "Two",
},
NoSuchThing 
{
int value = 1,
},
Probe 
{
},
},
Nameless 
{
Info 
{
int name = 3,
},
Mover 
{
},
},
Two 
{
Info 
{
string name = "Two",
},
},
},
)");
    folder.WriteProbe(R"(class Probe : MivraComponent
{
  function Initialize()
  {
    Console.WriteLine("probe initialised on `this.Owner.Name`");
    if (this.Owner.Name != "Prober") { return; }
    var objects = MInterface.LoadLevelAdditive("Extra");
    Console.WriteLine("probe `objects.Length` `objects.Get(0).Name` `objects.Get(0).Mover.Speed` `objects.Get(1).Name`");
    Console.WriteLine("probe `MInterface.LoadLevelAdditive("Missing").Length` `MInterface.LoadLevelAdditive("../DataFiles/Extra").Length`");
  }
}
)");
    const ScriptTest::Output output = RunGame(folder, 1);

    EXPECT_EQ(LinesStartingWith(output.out, "probe"),
              (std::vector<std::string>{"probe initialised on Prober", "probe initialised on One", "probe 2 One 2 Two", "probe 0 0"}));
    EXPECT_EQ(output.err, "");
}

// A script component's own fields take the values of the nodes of their names, when the node's
// kind is that of the field; a field of a script base class is not set.
TEST(GameScriptTest, SerializeSetsTheClassesOwnFieldsFromNodesOfTheirKindAndReportsEveryOtherNode) {
    const GameFolder folder;
    folder.Write("Assets/DataFiles/Scripted.data", R"(Scripted
{
Prober 
{
Info 
{
string name = "Prober",
},
Probe 
{
int Count = -7,
uint Mask = 4294967295,
float Ratio = 2.5,
bool Ready = true,
string Label = "hello",
Vec2 Size = [1, 2],
Vec3 Place = [1, 2, 3],
Vec4 Tint = [1, 2, 3, 4],
double Precise = 1.5,
long Big = 9,
int Mismatch = 3,
float Inherited = 9.0,
int NoSuchField = 1,
},
},
},
)");
    folder.WriteProbe(R"(class Base : MivraComponent
{
  var Inherited : Real = 1.0;
}

class Probe : Base
{
  var Count : Integer = 0;
  var Mask : Integer = 0;
  var Ratio : Real = 0.0;
  var Ready : Boolean = false;
  var Label : String = "";
  var Size : Real2 = Real2(0, 0);
  var Place : Real3 = Real3(0, 0, 0);
  var Tint : Real4 = Real4(0, 0, 0, 0);
  var Precise : Real = 0.25;
  var Big : Integer = 5;
  var Mismatch : Real = 0.5;
  var Untouched : Integer = 11;

  function Initialize()
  {
    Console.WriteLine("probe `this.Count` `this.Mask` `this.Ratio` `this.Ready` `this.Label`");
    Console.WriteLine("probe `this.Size` `this.Place` `this.Tint`");
    Console.WriteLine("probe `this.Precise` `this.Big` `this.Mismatch` `this.Untouched` `this.Inherited`");
    var loose = new Probe();
    loose.Serialize(null, null);
    Console.WriteLine("probe `loose.Count`");
  }
}
)");
    const ScriptTest::Output output = RunGame(folder, 1);

    EXPECT_EQ(LinesStartingWith(output.out, "UNRECOGNIZED"),
              (std::vector<std::string>{"UNRECOGNIZED TYPE double FOR VARIABLE Precise", "UNRECOGNIZED TYPE long FOR VARIABLE Big",
                                        "UNRECOGNIZED TYPE int FOR VARIABLE Mismatch"}));
    EXPECT_EQ(LinesStartingWith(output.out, "probe"),
              (std::vector<std::string>{"probe -7 -1 2.5 true hello", "probe (1, 2) (1, 2, 3) (1, 2, 3, 4)", "probe 0.25 5 0.5 11 1",
                                        "probe 0"}));
    // Standard error says where each value that did not fit stands.
    const std::string where = "\nAssets/DataFiles/Scripted.data, line ";
    EXPECT_EQ(output.err, where + "19: object \"Prober\", component \"Probe\": the value \"double Precise\" does not fit the field Precise : Real, "
                                  "which keeps its value.\n\n" +
                              where + "20: object \"Prober\", component \"Probe\": the value \"long Big\" does not fit the field Big : Integer, "
                                      "which keeps its value.\n\n" +
                              where + "21: object \"Prober\", component \"Probe\": the value \"int Mismatch\" does not fit the field Mismatch : "
                                      "Real, which keeps its value.\n\n");
}

// The file is only read, so one without write permission reads as well.
TEST(GameScriptTest, OpenFileReadsTheLinesOfATextFileAndAnIndexThatIsNoLineGivesOneNulByte) {
    const GameFolder folder;
    const std::string notes = folder.Path() / "notes.txt";
    folder.Write("notes.txt", "a\r\n\nb");
    std::filesystem::permissions(notes, std::filesystem::perms::owner_read);
    folder.Write("ended.txt", "x\n");
    folder.WriteProbe(R"(class Probe : MivraComponent
{
  function Initialize()
  {
    var notes = MInterface.OpenFile("notes.txt");
    Console.WriteLine("probe [`notes.ReadLine(0)`] [`notes.ReadLine(1)`] [`notes.ReadLine(2)`] `notes.ReadLine(3).ByteCount` `notes.ReadLine(-1).ByteCount`");
    Console.WriteLine("probe `MInterface.OpenFile("ended.txt").ReadLine(1).ByteCount` `MInterface.OpenFile("missing.txt").ReadLine(0).ByteCount`");
  }
}
)");
    const ScriptTest::Output output = RunGame(folder, 1);

    EXPECT_EQ(LinesStartingWith(output.out, "probe"), (std::vector<std::string>{"probe [a] [] [b] 1 1", "probe 1 1"}));
}

// A tween of a script property reads its start through the property's getter and writes each
// value through its setter; a Call step runs the script's delegate.
TEST(GameScriptTest, ActionsTweenScriptPropertiesAndCallScriptDelegates) {
    const GameFolder folder;
    folder.WriteProbe(R"(class Probe : MivraComponent
{
  var Glow : Real = 4.0;

  function Initialize()
  {
    var sequence = Action.Sequence(this.Owner);
    Action.Property(sequence, @this.Glow, 10.0, 0.03, 0);
    Action.Call(sequence, this.Done);
  }

  function Done() { Console.WriteLine("probe done `this.Glow`"); }

  function Update(dt : Real) { Console.WriteLine("probe glow `this.Glow`"); }
}
)");
    const ScriptTest::Output output = RunGame(folder, 4);

    // The first frame of a run lasts no time.
    EXPECT_EQ(LinesStartingWith(output.out, "probe"),
              (std::vector<std::string>{"probe glow 4", "probe glow 4", "probe glow 10", "probe done 10", "probe glow 10"}));
    EXPECT_EQ(output.err, "");
}

// The level of the camera fixture, high above the fall-out line: "Camera" with a CameraScript, the runner "Runner" and the
// head "Hopper" of pad 1, the object "Pipe" with a TubeEndScript and "Prober" with a rigid
// body and a Collider; the probe script defines the three classes.
void UseCameraLevel(const GameFolder& folder, const std::string& probe) {
    folder.Write("Assets/Levels/Scripted.json", TestSupport::ReadFile("tests/scripting/fixtures/CameraLevel/Scripted.json"));
    folder.Write("Assets/DataFiles/Scripted.data", TestSupport::ReadFile("tests/scripting/fixtures/CameraLevel/Scripted.data"));
    folder.WriteProbe(probe + R"(
class TubeEndScript : MivraComponent
{
}

class Collider : MivraComponent
{
  function CollisionReaction(other : IEntity) { Console.WriteLine("probe reaction `this.Owner.Name` `other.Name`"); }
}
)");
}

PlayerController& Runner(Engine& engine) {
    return *static_cast<PlayerController*>(engine.factory->FindObjectByName("Runner")->GetComponent(ComponentType::PlayerController));
}

// The camera script answers the factory's requests, lets the lasers fire once it has sent
// "CanShoot" from its object, and hears of every shot, with the shooter's pad.
TEST(GameScriptTest, TheCameraScriptAnswersTheCameraRequestsEnablesTheLaserAndHearsOfEachShot) {
    const GameFolder folder;
    UseCameraLevel(folder, R"(class CameraScript : MivraComponent
{
  var Told : Boolean = false;

  function AddTarget(target : IEntity) { Console.WriteLine("probe add `target.Name`"); }
  function RemoveTarget(target : IEntity) { Console.WriteLine("probe remove `target.Name`"); }
  function DropOutHead(controller : Integer) { Console.WriteLine("probe drop `controller`"); }
  function ChangePlayerBar(controller : Integer, full : Boolean) { Console.WriteLine("probe bar `controller` `full`"); }

  function Update(dt : Real)
  {
    if (this.Told) { return; }
    this.Told = true;
    Events.Send(this.Owner, "CanShoot", new EventData());
  }
}
)");
    std::vector<bool> canShoot;
    const ScriptTest::Output output = RunGame(folder, 40, [&](Engine& engine, int frame) {
        PlayerController& runner = Runner(engine);
        if (frame == 1) {
            IEntity* beacon = engine.factory->FindObjectByName("Beacon");
            engine.factory->CameraAddTarget(beacon);
            engine.factory->CameraRemoveTarget(beacon);
            engine.factory->CameraDropOutHead(3);
            canShoot.push_back(runner.canShoot);
            // A body in control counts down the laser's cooldown.
            runner.hasControl = true;
        } else if (frame == 2) {
            canShoot.push_back(runner.canShoot);
            runner.FireLaserStraight(true);
        } else if (frame == 40) {
            runner.FireLaser(0.5f);
        }
    });

    EXPECT_EQ(canShoot, (std::vector<bool>{true, true}));
    EXPECT_EQ(LinesStartingWith(output.out, "probe"),
              (std::vector<std::string>{"probe add Beacon", "probe remove Beacon", "probe drop 3", "probe bar 1 false", "probe bar 1 false"}));
    EXPECT_EQ(output.err, "");
}

// A camera script without the requested functions, or of the wrong signature, is not called.
TEST(GameScriptTest, CameraRequestsThatTheCameraScriptDoesNotAnswerDoNothing) {
    const GameFolder folder;
    UseCameraLevel(folder, R"(class CameraScript : MivraComponent
{
  function AddTarget(target : IEntity, again : Boolean) { Console.WriteLine("probe add"); }
  function DropOutHead(controller : Real) { Console.WriteLine("probe drop"); }
  function Update(dt : Real) { Events.Send(this.Owner, "CanShoot", new EventData()); }
}
)");
    const ScriptTest::Output output = RunGame(folder, 2, [&](Engine& engine, int frame) {
        if (frame == 2) {
            engine.factory->CameraAddTarget(engine.factory->FindObjectByName("Beacon"));
            engine.factory->CameraRemoveTarget(nullptr);
            engine.factory->CameraDropOutHead(1);
            Runner(engine).FireLaserStraight(false);
        }
    });

    EXPECT_EQ(LinesStartingWith(output.out, "probe"), std::vector<std::string>{});
    EXPECT_EQ(output.err, "");
}

// The game's own camera script moves its object, and the view's height, to where its target is in
// the world (a target that hangs below another object is followed at its world place, not at its
// offset), as near as the level's edges and lowest view height, given in the level's data file,
// allow: the view, 1920 units of the picture shrunk by the zoom, shows nothing beyond the edges,
// and a level narrower than the view is centred.
TEST(GameScriptTest, TheGamesCameraScriptFollowsATargetToItsWorldPlaceWithinTheLevel) {
    struct Case {
        const char* name;
        const char* properties;  // of the CameraScript in the data file
        // Where the camera goes, from the target's place and half the view's width.
        float (*expectedX)(float targetX, float halfWidth);
        float (*expectedY)(float targetY);
    };
    const auto followX = [](float targetX, float) { return targetX; };
    const auto followY = [](float targetY) { return targetY; };
    const Case cases[] = {
        {"inside", "float LeftEdge = -1000.0,\nfloat RightEdge = 1000.0,\nfloat LowestViewY = -1000.0,\n", followX, followY},
        {"at the left edge", "float LeftEdge = 0.0,\nfloat RightEdge = 1000.0,\nfloat LowestViewY = -1000.0,\n",
         [](float, float halfWidth) { return halfWidth; }, followY},
        {"at the right edge", "float LeftEdge = -1000.0,\nfloat RightEdge = 0.0,\nfloat LowestViewY = -1000.0,\n",
         [](float, float halfWidth) { return -halfWidth; }, followY},
        {"narrower than the view", "float LeftEdge = -8.0,\nfloat RightEdge = 12.0,\nfloat LowestViewY = -1000.0,\n",
         [](float, float) { return 2.0f; }, followY},
        {"above the ground", "float LeftEdge = -1000.0,\nfloat RightEdge = 1000.0,\nfloat LowestViewY = 1000.0,\n", followX,
         [](float) { return 1000.0f; }},
    };
    const std::string script = TestSupport::ReadFile("Assets/Scripts/CameraScript.mv");
    const std::string data = TestSupport::ReadFile("tests/scripting/fixtures/CameraLevel/Scripted.data");
    const std::string emptyCameraScript = "CameraScript \n{\n},";
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const GameFolder folder;
        UseCameraLevel(folder, script);
        std::string withEdges = data;
        withEdges.replace(withEdges.find(emptyCameraScript), emptyCameraScript.size(), "CameraScript \n{\n" + std::string(test.properties) + "},");
        folder.Write("Assets/DataFiles/Scripted.data", withEdges);
        Vec3 target;
        Vec3 camera;
        Vec3 view;
        float halfWidth = 0.0f;
        const ScriptTest::Output output = RunGame(folder, 240, [&](Engine& engine, int frame) {
            IEntity* beacon = engine.factory->FindObjectByName("Beacon");
            if (frame == 1) {
                beacon->AttachTo(engine.factory->FindObjectByName("Pipe"));
                engine.factory->CameraAddTarget(beacon);
            }
            target = beacon->GetTransform()->WorldTranslation;
            camera = engine.factory->FindObjectByName("Camera")->GetTransform()->Translation;
            view = engine.graphics->GetMainCamera()->GetPosition();
            halfWidth = 960.0f / engine.graphics->GetMainCamera()->GetZoom();
        });

        EXPECT_NEAR(camera.x, test.expectedX(target.x, halfWidth), 0.01f);
        EXPECT_NEAR(camera.y, test.expectedY(target.y), 0.01f);
        EXPECT_NEAR(view.y, camera.y, 0.05f);
        EXPECT_EQ(output.err, "");
    }
}

// Once the last target of the game's camera script is gone, nothing is left for a player to steer:
// two seconds later the script starts the level again, as the pause menu's Restart does (the
// level ends after that frame). A level whose view has had no target yet, or that gets a new one
// within the wait, goes on.
TEST(GameScriptTest, TheGamesCameraScriptRestartsTheLevelTwoSecondsAfterItsLastTargetIsGone) {
    struct Case {
        const char* name;
        int addFrame;     // the frame whose end adds the beacon as the target; 0 for none
        int removeFrame;  // the frame whose end removes it; 0 for never
        int readdFrame;   // the frame whose end adds it again; 0 for never
        int restartFrame;  // the first frame that ends in a level change; 0 for none
    };
    const Case cases[] = {
        // 120 frames of 1/60 s add up to a little less than 2 s in single precision.
        {"the target is lost", 1, 10, 0, 131},
        {"the target is lost and found again", 1, 10, 130, 0},
        {"no target yet", 0, 0, 0, 0},
    };
    constexpr int Frames = 200;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const GameFolder folder;
        UseCameraLevel(folder, TestSupport::ReadFile("Assets/Scripts/CameraScript.mv"));
        int restartFrame = 0;
        const ScriptTest::Output output = RunGame(folder, Frames, [&](Engine& engine, int frame) {
            IEntity* beacon = engine.factory->FindObjectByName("Beacon");
            if (frame == test.addFrame || frame == test.readdFrame) {
                engine.factory->CameraAddTarget(beacon);
            } else if (frame == test.removeFrame) {
                engine.factory->CameraRemoveTarget(beacon);
            }
            if (GameState == LevelChangeState && restartFrame == 0) {
                restartFrame = frame;
            }
        });

        EXPECT_EQ(restartFrame, test.restartFrame);
        EXPECT_EQ(output.err, "");
    }
}

// A body's contacts reach its object's Collider; a tube end swallows the runner and the head.
TEST(GameScriptTest, ContactsReachTheColliderScriptAndATubeEndSwallowsRunnerAndHead) {
    const GameFolder folder;
    UseCameraLevel(folder, "class CameraScript : MivraComponent\n{\n}\n");
    bool runnerSwallowed = false;
    bool headSwallowed = false;
    const ScriptTest::Output output = RunGame(folder, 1, [&](Engine& engine, int) {
        IEntity* pipe = engine.factory->FindObjectByName("Pipe");
        IEntity* prober = engine.factory->FindObjectByName("Prober");
        static_cast<RigidBody*>(prober->GetComponent(ComponentType::RigidBody))->OnCollision(pipe);

        PlayerController& runner = Runner(engine);
        runner.hasControl = true;
        runner.OnCollision(pipe);
        auto* runnerBody = static_cast<RigidBody*>(runner.GetOwner()->GetComponent(ComponentType::RigidBody));
        runnerSwallowed = !runner.hasControl && !runnerBody->enabled;

        IEntity* hopper = engine.factory->FindObjectByName("Hopper");
        auto* head = static_cast<HeadController*>(hopper->GetComponent(ComponentType::HeadController));
        head->OnCollision(pipe);
        auto* headBody = static_cast<RigidBody*>(hopper->GetComponent(ComponentType::RigidBody));
        headSwallowed = head->GetState() == HeadController::InTube && !headBody->enabled;
    });

    EXPECT_EQ(LinesStartingWith(output.out, "probe"), (std::vector<std::string>{"probe reaction Prober Pipe"}));
    EXPECT_TRUE(runnerSwallowed);
    EXPECT_TRUE(headSwallowed);
    EXPECT_EQ(output.err, "");
}

}  // namespace
