#pragma once

#include <cstddef>
#include <string>

// Script sources that check without errors against the Core library, and the same classes written
// in Lua 5.4, for the compiler benchmarks: classes like the game's own, with members, properties,
// events, a base class, constructors and functions whose statements use most statement and
// expression forms, calls with conversions and named arguments among them.

// Appends the class of the index.
inline void AppendCheckedClass(std::string& source, int index) {
    std::string number = std::to_string(index);
    source += "// Enemy number " + number + ", spawned by the level.\n";
    source += "[Serialized]\nclass Enemy" + number + " : Actor\n{\n";
    source += "  [Property] var Speed : Real = " + number + ".5;\n";
    source += "  var Health : Integer = 100;\n";
    source += "  var Points : DoubleInteger;\n";
    source += "  sends Died : Integer;\n";
    source += "  var Score : DoubleInteger { get { return this.Points * 2d; } set { this.Points = value; } }\n";
    source += "  constructor(speed : Real) : base(speed) { this.Speed = speed; }\n";
    source += "  [Virtual] function Update(delta : Real) : Boolean\n  {\n";
    source += "    var step = this.Speed * delta * 1.0e-2 + (this.Health as Real) / 3.0;\n";
    source += "    if (this.Health <= 0 && step >= 0.25) { this.Score += 1d; return false; }\n";
    source += "    else if (this.Health > 50) { this.Heal(amount: 2, delay: 0.5); }\n";
    source += "    else { this.Health -= 1; }\n";
    source += "    this.Name = \"Enemy `this.Health` of " + number + "\";\n";
    source += "    for (var i = 0; i < 10; i += 1) { this.Heal(i, 1); }\n";
    source += "    while (step > 1.0) { step = step / 2.0; }\n";
    source += "    Console.WriteLine(this.Name, step);\n";
    source += "    return step < 0.5 || !(this.Health == 0);\n";
    source += "  }\n";
    source += "  function Heal(amount : Integer, delay : Real) { this.Health += amount; }\n}\n\n";
}

// The same class in Lua: fields in a table, the property as a getter and setter, the
// constructor as a function that builds the object.
inline void AppendCheckedLuaClass(std::string& source, int index) {
    std::string number = std::to_string(index);
    std::string name = "Enemy" + number;
    source += "-- Enemy number " + number + ", spawned by the level.\n";
    source += name + " = setmetatable({}, {__index = Actor})\n";
    source += name + ".Speed = " + number + ".5\n";
    source += name + ".Health = 100\n";
    source += name + ".Points = 0\n";
    source += name + ".Died = {}\n";
    source += "function " + name + ":GetScore() return self.Points * 2 end function " + name +
              ":SetScore(value) self.Points = value end\n";
    source += "function " + name + ".new(speed) local self = Actor.new(speed) self.Speed = speed return self end\n";
    source += "function " + name + ":Update(delta)\n";
    source += "    local step = self.Speed * delta * 1.0e-2 + self.Health / 3.0\n";
    source += "    if self.Health <= 0 and step >= 0.25 then self:SetScore(self:GetScore() + 1) return false\n";
    source += "    elseif self.Health > 50 then self:Heal(2, 0.5)\n";
    source += "    else self.Health = self.Health - 1 end\n";
    source += "    self.Name = \"Enemy \" .. self.Health .. \" of " + number + "\"\n";
    source += "    for i = 0, 9 do self:Heal(i, 1) end\n";
    source += "    while step > 1.0 do step = step / 2.0 end\n";
    source += "    print(self.Name, step)\n";
    source += "    return step < 0.5 or not (self.Health == 0)\n";
    source += "end\n";
    source += "function " + name + ":Heal(amount, delay) self.Health = self.Health + amount end\n\n";
}

inline const char CheckedProgramStart[] = "class Actor { var Name : String; constructor(speed : Real) { } }\n";
inline const char CheckedLuaProgramStart[] =
    "Actor = {}\nfunction Actor.new(speed) local self = setmetatable({}, {__index = Actor}) return self end\n";

// A source of at least the given size.
inline std::string CheckedProgram(size_t size) {
    std::string source = CheckedProgramStart;
    for (int index = 0; source.size() < size; ++index) AppendCheckedClass(source, index);
    return source;
}

inline std::string CheckedLuaProgram(size_t size) {
    std::string source = CheckedLuaProgramStart;
    for (int index = 0; source.size() < size; ++index) AppendCheckedLuaClass(source, index);
    return source;
}

// A source of the given number of classes, in the language and in Lua.
inline std::string CheckedClasses(int count) {
    std::string source = CheckedProgramStart;
    for (int index = 0; index < count; ++index) AppendCheckedClass(source, index);
    return source;
}

inline std::string CheckedLuaClasses(int count) {
    std::string source = CheckedLuaProgramStart;
    for (int index = 0; index < count; ++index) AppendCheckedLuaClass(source, index);
    return source;
}
