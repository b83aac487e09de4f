"""Assembles the steps of one program and says how it is expected to end."""

import random
from dataclasses import dataclass, field

from . import scalars

# Every program starts with these: the tally that the steps' objects count themselves in, and
# the checks that write a MISMATCH line when a value differs from the expected one.
PRELUDE = """\
class Tally
{
  var Made : Integer = 0;
  var Gone : Integer = 0;
}

class Program
{
  // Main starts by raising this in a handler: standard error, which nothing buffers, then shows
  // that the program compiled and began to run, even when its end never comes.
  [Static]
  function Begin(data : EventData) { throw new Exception("BEGIN"); }

  [Static]
  function Mismatch(what : String, got : String, want : String)
  {
    Console.WriteLine("MISMATCH `what`: got `got`, want `want`");
  }

  [Static]
  function CheckI(got : Integer, want : Integer, what : String)
  {
    if (got != want) { Program.Mismatch(what, "`got`", "`want`"); }
  }

  [Static]
  function CheckL(got : DoubleInteger, want : DoubleInteger, what : String)
  {
    if (got != want) { Program.Mismatch(what, "`got`", "`want`"); }
  }

  [Static]
  function CheckR(got : Real, want : Real, what : String)
  {
    if (got != want && (got == got || want == want)) { Program.Mismatch(what, "`got`", "`want`"); }
  }

  [Static]
  function CheckRL(got : DoubleReal, want : DoubleReal, what : String)
  {
    if (got != want && (got == got || want == want)) { Program.Mismatch(what, "`got`", "`want`"); }
  }

  [Static]
  function CheckB(got : Boolean, want : Boolean, what : String)
  {
    if (got != want) { Program.Mismatch(what, "`got`", "`want`"); }
  }

  [Static]
  function CheckS(got : String, want : String, what : String)
  {
    if (got != want) { Program.Mismatch(what, got, want); }
  }

  [Static]
  function CheckTally(tally : Tally, what : String)
  {
    if (tally.Made != tally.Gone)
    {
      Program.Mismatch("`what` objects destroyed", "`tally.Gone`", "`tally.Made`");
    }
  }
"""

# The check function of each type whose values the steps compare.
CHECKS = {
    "Integer": "CheckI", "DoubleInteger": "CheckL", "Real": "CheckR", "DoubleReal": "CheckRL",
    "Boolean": "CheckB", "String": "CheckS",
}


def literal(type_name, value):
    """Source text of a value of a primitive type."""
    if type_name == "Integer":
        return scalars.integer_text(value)
    if type_name == "DoubleInteger":
        return scalars.integer_text(value, "d")
    if type_name == "Real":
        return scalars.real_text(value)
    if type_name == "DoubleReal":
        return scalars.real_text(value, "d")
    if type_name == "Boolean":
        return "true" if value else "false"
    if type_name == "String":
        return '"' + value.replace("\\", "\\\\").replace('"', '\\"').replace("`", "\\`") + '"'
    raise ValueError(type_name)


@dataclass
class Step:
    """One step of a program: its declarations, its body and what it is expected to do."""

    index: int
    rng: random.Random
    family: str
    # Behaviours the step must not use (see --avoid of program-fuzz).
    avoid: frozenset = frozenset()
    # Names of the behaviours the step exercises; they say which known fault a finding belongs to.
    tags: set = field(default_factory=set)
    types: list = field(default_factory=list)
    helpers: list = field(default_factory=list)
    body: list = field(default_factory=list)
    # Slots of the step's context object: (name, type). Main empties them after the step, so
    # that objects a step leaves there are destroyed before its objects are counted.
    slots: list = field(default_factory=list)
    # True: the step runs to its end; False: it raises; None: either.
    completes: bool = True
    # Set when the program must not compile: the line of the step that the error must name is
    # the one holding ERROR_MARK, or any line when the mark is absent.
    compile_error: bool = False
    # Whether the program may also compile and run (a form the language may come to accept).
    compile_error_optional: bool = False
    # Whether the process may end with the documented fatal error of a frame too large.
    fatal_allowed: bool = False
    # Words that an exception raised in the step must say (case aside), when not empty.
    message: str = ""
    checks: int = 0

    def allows(self, behaviour):
        return behaviour not in self.avoid

    @property
    def prefix(self):
        return f"S{self.index}"

    def name(self, suffix):
        return f"S{self.index}{suffix}"

    def check(self, type_name, expression, value, about=""):
        """A statement that compares the expression with the value; `about` says what it is."""
        return self.check_text(type_name, expression, literal(type_name, value), about)

    def check_text(self, type_name, expression, expected_text, about=""):
        self.checks += 1
        what = f"{self.prefix}.{self.checks}" + (f" {about}" if about else "")
        return f"Program.{CHECKS[type_name]}({expression}, {expected_text}, \"{what}\");"


ERROR_MARK = "// the compile error is here"


@dataclass
class Program:
    text: str
    steps: list

    @property
    def compile_error(self):
        return any(step.compile_error for step in self.steps)

    @property
    def compile_error_optional(self):
        return all(step.compile_error_optional for step in self.steps if step.compile_error)

    @property
    def fatal_allowed(self):
        return any(step.fatal_allowed for step in self.steps)

    def error_lines(self):
        """Lines (from 1) that a compile error may name; empty when any line may be named."""
        return [number for number, line in enumerate(self.text.split("\n"), 1) if ERROR_MARK in line]


def indent(lines, depth=1):
    return ["  " * depth + line if line else line for line in lines]


def context_class(step):
    lines = [f"class {step.name('Context')}", "{", f"  var T : Tally = null;"]
    lines += [f"  var {name} : {type_name} = null;" for name, type_name in step.slots]
    lines += ["", f"  constructor(t : Tally) {{ this.T = t; }}", ""]
    # Destructors may fill a slot again while it or another is emptied (a chain may pass itself
    # through a slot one link at a time); the rounds go on until all stay empty.
    lines += ["  function Empty()", "  {", "    loop", "    {", "      var left = 0;"]
    for name, _ in step.slots:
        lines.append(f"      if (this.{name} != null) {{ this.{name} = null; ++left; }}")
    lines += ["      if (left == 0) { return; }", "    }", "  }", "}", ""]
    lines += [f"class {step.name('Data')} : EventData", "{", f"  var C : {step.name('Context')} = null;",
              f"  constructor(c : {step.name('Context')}) : base() {{ this.C = c; }}", "}", ""]
    return lines


def assemble(steps, header=()):
    """The text of the program that runs the steps in order."""
    lines = [f"// {line}" for line in header]
    lines += PRELUDE.split("\n")
    prelude_end = len(lines) - 1  # the line after CheckTally's closing brace, inside Program
    del lines[prelude_end:]
    for step in steps:
        lines += ["", f"  // Step {step.index}: {step.family} ({', '.join(sorted(step.tags))})"]
        lines += indent(step.helpers)
        lines += ["", "  [Static]", f"  function {step.prefix}(data : {step.name('Data')})", "  {",
                  "    var t = data.C.T;", "    var c = data.C;"]
        lines += indent(step.body, 2)
        lines += ["  }"]
    lines += ["", "  [Static]", "  function Main()", "  {", "    var runner = new EventHandler();",
              '    Events.Connect(runner, "Begin", Program.Begin);', '    Events.Send(runner, "Begin", new EventData());']
    for step in steps:
        lines.append(f'    Events.Connect(runner, "{step.prefix}", Program.{step.prefix});')
    for step in steps:
        context = step.name("Context")
        lines += ["    scope", "    {", "      var t = new Tally();", f"      var c = new {context}(t);",
                  f'      var ran = Events.Send(runner, "{step.prefix}", new {step.name("Data")}(c));']
        if step.completes is not None:
            lines.append(f'      Program.CheckI(ran, {1 if step.completes else 0}, "{step.prefix} ran to its end");')
        lines += ["      c.Empty();", f'      Program.CheckTally(t, "{step.prefix}");', "    }"]
    lines += ['    Console.WriteLine("END");', "  }", "}", ""]
    for step in steps:
        lines += [f"// Types of step {step.index}"]
        lines += context_class(step)
        lines += step.types
    return Program("\n".join(lines), steps)
