"""Forms the language refuses: a Void value stored in an `any`, indexers, `this(...)`
initializers, members of an `any`, static fields, and a function with several overloads taken as
a value. Each must be a compile error at the line of the form, in words that say what is not
supported."""

from .program import ERROR_MARK

# A Void value where an `any` is expected; {p} is the step's prefix.
VOID_IN_ANY = {
    "increment-in-local": ["var counter = 1;", "var held : any = ++counter; {mark}"],
    "decrement-in-field": ["var counter = 1;", "var holder = new {p}Holder();", "holder.Value = --counter; {mark}"],
    "call-in-local": ["var held : any = Program.{p}Nothing(); {mark}"],
    "call-in-argument": ["Console.WriteLine(Program.{p}Nothing()); {mark}"],
    "increment-in-argument": ["var counter = 1;", "Program.{p}Take(++counter); {mark}"],
    "assignment-in-local": ["var counter = 1;", "var held : any = counter += 1; {mark}"],
    "increment-in-array": ["var counter = 1;", "var items = new Array[any]();", "items.Add(++counter); {mark}"],
    "increment-in-return": ["var held = Program.{p}Give();"],
}

REFUSED = {
    "indexer-read": ["var items = new Array[Integer]() [1, 2];", "var first = items[0]; {mark}"],
    "indexer-write": ["var items = new Array[Integer]() [1, 2];", "items[0] = 5; {mark}"],
    "indexer-map": ["var map = new HashMap[String, Integer]();", "var value = map[\"key\"]; {mark}"],
    "indexer-string": ["var text = \"abc\";", "var first = text[0]; {mark}"],
    "any-member": ["var held : any = new {p}Holder();", "var value = held.Value; {mark}"],
    "any-function": ["var held : any = new {p}Holder();", "held.Touch(); {mark}"],
    "static-field": [],
    "this-initializer": ["var door = new {p}Door();"],
    "overload-as-local": ["var chosen = Program.{p}Over; {mark}", "chosen(1);"],
    "overload-as-argument": ["Program.{p}Apply(Program.{p}Over); {mark}"],
    "overload-as-handler": ["var sender = new EventHandler();",
                            "Events.Connect(sender, \"Ping\", Program.{p}Over); {mark}"],
}

TYPES = """\
class {p}Holder
{{
  var Value : any = null;
  function Touch() {{ }}
}}

class {p}Base
{{
  constructor() {{ }}
}}
"""

HELPERS = """\
[Static]
function {p}Nothing() {{ }}

[Static]
function {p}Take(value : any) {{ }}

[Static]
function {p}Over(value : Integer) : Integer {{ return value; }}

[Static]
function {p}Over(value : Real) : Integer {{ return 1; }}

[Static]
function {p}Apply(action : delegate (value : Integer) : Integer) : Integer {{ return action(1); }}
"""


def generate(step, table, tag):
    rng = step.rng
    p = step.prefix
    form = rng.choice(sorted(table))
    step.tags |= {tag, f"{tag}-{form}"}
    step.compile_error = True
    step.types += TYPES.format(p=p).split("\n")
    step.helpers += HELPERS.format(p=p).split("\n")
    if form == "increment-in-return":
        step.helpers += ["[Static]", f"function {p}Give() : any", "{", "  var counter = 1;",
                         f"  return ++counter; {ERROR_MARK}", "}", ""]
    if form == "static-field":
        step.types += [f"class {p}Counter", "{", f"  [Static] var Total : Integer = 0; {ERROR_MARK}", "}", ""]
    elif form == "this-initializer":
        step.types += [f"class {p}Door : {p}Base", "{", "  var Name : String = \"\";",
                       f"  constructor() : base(), this(\"door\") {{ }} {ERROR_MARK}",
                       f"  constructor(name : String) : base() {{ this.Name = name; }}", "}", ""]
    step.body += [line.format(p=p, mark=ERROR_MARK) for line in table[form]]


def generate_void_in_any(step):
    generate(step, VOID_IN_ANY, "void-in-any")


def generate_refused(step):
    generate(step, REFUSED, "refusal-message")
