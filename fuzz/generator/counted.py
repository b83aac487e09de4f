"""Classes whose objects count themselves: the constructor of a hierarchy's root class adds one to
the tally's Made, its destructor one to Gone, so a program can tell whether every object whose
construction began was destroyed exactly once. Roots may derive from a native class."""

# Each native class a script class may derive from: the base initializer's arguments, and a
# statement that makes its native part hold something (so that a native part never destroyed
# leaks, and one destroyed without being built frees garbage).
NATIVE_BASES = {
    "EventData": ("", ""),
    "EventHandler": ("", ""),
    "Exception": ('"made by a script class"', ""),
    "Random": ("17", "this.DieRoll(6);"),
    "StringBuilder": ("", 'this.Write("native part");'),
    "HashMap[Integer, String]": ("", 'this.Add(1, "native part");'),
    "HashMap[String, Integer]": ("", 'this.Add("native part", 1);'),
    "Array[Integer]": ("", "this.Add(1);"),
    "Array[String]": ("", 'this.Add("native part");'),
    "Array[any]": ("", 'this.Add("native part");'),
    "Rune": ("", ""),
    "StringRange": ("", ""),
    "RuneIterator": ("", ""),
    "Property[Integer]": ("", ""),
    "Property[String]": ("", ""),
}

# The parameters every counted constructor takes, and the arguments that pass them on.
PARAMETERS = "t : Tally, c : {context}, gen : Integer"
FORWARD = "t, c, gen"


def pick_native_base(rng, chance):
    return rng.choice(sorted(NATIVE_BASES)) if rng.random() < chance else None


class CountedClass:
    """A class of a step whose root counts its objects. `base` is its script base class, `native`
    the native class its root derives from. `fields` holds the declarations of its own fields,
    `destructor` the statements its destructor runs after counting, `constructor` those its
    constructor runs after counting."""

    def __init__(self, step, name, base=None, native=None):
        self.step = step
        self.name = name
        self.base = base
        self.native = native if base is None else None
        self.fields = []
        self.members = []
        # Statements of the constructor before the root counts the object, and after.
        self.prologue = []
        self.constructor = []
        self.destructor = []
        # The arguments of the base initializer, when not the usual ones.
        self.base_arguments = None
        self.derived = []
        if base is not None:
            base.derived.append(self)

    @property
    def root(self):
        return self if self.base is None else self.base.root

    def new(self, tally="t", context="c", gen="0"):
        return f"new {self.name}({tally}, {context}, {gen})"

    def fresh(self):
        """A new object made in a member of another counted object, one generation later."""
        return f"new {self.name}(this.T, this.Ctx, this.Gen + 1)"

    def declaration(self):
        context = self.step.name("Context")
        parameters = PARAMETERS.format(context=context)
        lines = []
        if self.base is not None:
            lines += [f"class {self.name} : {self.base.name}", "{"]
            initializer = f" : base({self.base_arguments or FORWARD})"
        elif self.native is not None:
            arguments = self.base_arguments or NATIVE_BASES[self.native][0]
            lines += [f"class {self.name} : {self.native}", "{"]
            initializer = f" : base({arguments})"
        else:
            lines += [f"class {self.name}", "{"]
            initializer = ""
        if self.base is None:
            lines += ["  var T : Tally = null;", f"  var Ctx : {context} = null;", "  var Gen : Integer = 0;",
                      "  var Counted : Boolean = false;"]
        lines += ["  " + field for field in self.fields]
        lines += ["", f"  constructor({parameters}){initializer}", "  {"]
        lines += ["    " + line for line in self.prologue]
        if self.base is None:
            lines += ["    this.T = t;", "    this.Ctx = c;", "    this.Gen = gen;", "    this.Counted = true;",
                      "    t.Made += 1;"]
            if self.native is not None and NATIVE_BASES[self.native][1]:
                lines.append("    " + NATIVE_BASES[self.native][1])
        lines += ["    " + line for line in self.constructor]
        lines += ["  }", ""]
        if self.base is None:
            lines += ["  function Generation() : Integer { return this.Gen; }", ""]
        lines += ["  " + line for line in self.members]
        lines += ["  destructor()", "  {"]
        if self.base is None:
            lines.append("    if (this.Counted) { this.T.Gone += 1; }")
        lines += ["    " + line for line in self.destructor]
        lines += ["  }", "}", ""]
        return lines
