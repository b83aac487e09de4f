"""Construction that stops at every step: in a field initializer of any class of the hierarchy, an
argument of a base initializer, the argument of a native base's constructor, a constructor's body
before or after it counts, a time-out or the recursion limit in the middle of it; with heap and
frame objects, made in a step, a field initializer, a destructor or an event handler. The object
must be destroyed exactly as far as it was built: its destructors run, its native part is
destroyed only when it was constructed."""

from .counted import CountedClass, pick_native_base
from .program import ERROR_MARK

# How a failing expression of each type fails, given the step's prefix.
FAILURES = {
    "throw": "Program.{p}Throw()",
    "null-handle": "Program.{p}Nothing().Gen",
    "divide-by-zero": "1 / Program.{p}Zero()",
    "array-bounds": "new Array[Integer]().Get(Program.{p}Zero() + 3)",
    "any-cast": "(Program.{p}Text() as Integer)",
    "missing-key": "new HashMap[Integer, Integer]().GetOrError(Program.{p}Zero())",
}
NATIVE_TEXT_ARGUMENT = {"Exception"}
NATIVE_INTEGER_ARGUMENT = {"Random"}


def helpers(step, root):
    p = step.prefix
    return ["[Static]", f"function {p}Throw() : Integer {{ throw new Exception(\"construction fails\"); }}", "",
            "[Static]", f"function {p}Zero() : Integer {{ return 0; }}", "",
            "[Static]", f"function {p}Text() : any {{ return \"text\"; }}", "",
            "[Static]", f"function {p}Nothing() : {root.name} {{ return null; }}", "",
            "[Static]", f"function {p}Spin() : Integer {{ var n = 0; while (true) {{ ++n; }} return n; }}", "",
            "[Static]", f"function {p}Pass(value : Integer) : Integer {{ return value; }}", ""]


def failing(step, how, hops):
    """A failing Integer expression, reached through `hops` calls."""
    expression = FAILURES[how].format(p=step.prefix)
    for _ in range(hops):
        expression = f"Program.{step.prefix}Pass({expression})"
    return expression


def generate(step):
    rng = step.rng
    chance = 0.8 if step.allows("native-base") else 0.0
    root = CountedClass(step, step.name("K0"), native=pick_native_base(rng, chance))
    classes = [root]
    for level in range(1, rng.randint(1, 3)):
        classes.append(CountedClass(step, step.name(f"K{level}"), base=classes[-1]))
    for cls in classes:
        for index in range(rng.randint(0, 2)):
            cls.fields.append(f"var V{index} : Integer = Program.{step.prefix}Pass({rng.randrange(100)});")
        cls.fields.append(f"var Text : String = \"{cls.name}\";")
    leaf = classes[-1]

    places = ["initializer", "body-before", "body-after", "timeout", "recursion"]
    if len(classes) > 1:
        places.append("base-argument")
    if root.native in NATIVE_TEXT_ARGUMENT | NATIVE_INTEGER_ARGUMENT:
        places.append("native-argument")
    place = rng.choice(places)
    how = rng.choice(sorted(FAILURES))
    hops = rng.randint(0, 3)
    level = rng.randrange(len(classes))
    target = classes[level]
    step.tags |= {f"fails-in-{place}", f"fails-by-{how}"}
    if root.native:
        step.tags.add("native-base")

    if place == "initializer":
        target.fields.insert(rng.randint(0, len(target.fields)), f"var Fails : Integer = {failing(step, how, hops)};")
    elif place == "timeout":
        target.fields.insert(rng.randint(0, len(target.fields)), f"var Fails : Integer = Program.{step.prefix}Spin();")
    elif place == "body-before":
        target.prologue.append(f"var fails = {failing(step, how, hops)};")
    elif place == "body-after":
        target.constructor.append(f"var fails = {failing(step, how, hops)};")
    elif place == "base-argument":
        target = classes[rng.randrange(1, len(classes))]
        target.base_arguments = f"t, c, {failing(step, how, hops)}"
    elif place == "native-argument":
        argument = failing(step, how, hops)
        root.base_arguments = f'"`{argument}`"' if root.native in NATIVE_TEXT_ARGUMENT else argument

    for cls in classes:
        step.types += cls.declaration()
    step.helpers += helpers(step, root)

    frame = rng.random() < 0.4
    creation = f"{leaf.name}(t, c, 0)" if frame else leaf.new()
    step.tags.add("frame-object" if frame else "heap-object")
    where = rng.choice(["step", "handler", "destructor", "field-initializer"])
    if place == "recursion":
        where = rng.choice(["step", "destructor"])
        step.helpers += ["[Static]", f"function {step.prefix}Deep(t : Tally, c : {step.name('Context')}, depth : Integer)", "{",
                         f"  var made = {creation};", f"  Program.{step.prefix}Deep(t, c, depth + 1);", "}", ""]
        make = [f"Program.{step.prefix}Deep(t, c, 0);"]
    elif place == "timeout":
        make = ["timeout (1)", "{", f"  var made = {creation};", "}"]
    else:
        make = [f"var made = {creation};"]
    step.tags.add(f"made-in-{where}")
    if where == "step":
        step.body += make
        step.completes = False
    elif where == "handler":
        # An event handler's exception goes no further than the send.
        step.helpers += ["[Static]", f"function {step.prefix}Handler(data : {step.name('Data')})", "{",
                         "  var t = data.C.T;", "  var c = data.C;"] + ["  " + line for line in make] + ["}", ""]
        step.body += ["var sender = new EventHandler();",
                      f'Events.Connect(sender, "Make", Program.{step.prefix}Handler);',
                      step.check("Integer", f'Events.Send(sender, "Make", data)', 0)]
    elif where == "destructor":
        # A destructor's exception goes no further either.
        maker = CountedClass(step, step.name("Maker"))
        maker.destructor += ["var t = this.T;", "var c = this.Ctx;"] + make
        step.types += maker.declaration()
        step.body += [f"var maker = {maker.new()};", "maker = null;"]
    else:
        holder = CountedClass(step, step.name("Holder"))
        # A field initializer reaches no tally of the step: what it makes counts in one of its own.
        holder.fields.append(f"var Made : {leaf.name} = Program.{step.prefix}Make(new Tally(), null);")
        step.helpers += ["[Static]", f"function {step.prefix}Make(t : Tally, c : {step.name('Context')}) : {leaf.name}",
                         "{"] + ["  " + line for line in make] + ["  return made;" if place not in ("recursion", "timeout") else "  return null;", "}", ""]
        step.types += holder.declaration()
        step.body += [f"var holder = {holder.new()};"]
        step.completes = False


# What script code does with the native part of an object whose `this` it was given: the
# statements, given the object's expression {o} and the step's prefix {p}.
NATIVE_USES = {
    "EventData": ['Events.Send(new EventHandler(), "Ping", {o});'],
    "EventHandler": ['Events.Connect({o}, "Ping", Program.{p}Heard);', 'Events.Send({o}, "Ping", new EventData());'],
    "Exception": ["var message = {o}.Message;"],
    "Random": ["var roll = {o}.DieRoll(6);"],
    "StringBuilder": ['{o}.Write("early");', "var built = {o}.ToString();"],
    "HashMap[Integer, String]": ['{o}.SetOrOverwrite(1, "early");', "var count = {o}.Count;"],
    "HashMap[String, Integer]": ['{o}.SetOrOverwrite("early", 1);', "var count = {o}.Count;"],
    "Array[Integer]": ["{o}.Add(1);", "var count = {o}.Count;"],
    "Array[String]": ['{o}.Add("early");', "var count = {o}.Count;"],
    "Array[any]": ['{o}.Add("early");', "var count = {o}.Count;"],
}


def generate_escaped_this(step):
    """`this` handed to script code in a base initializer's argument, before the native base is
    built: the code uses the native part, keeps the object, and may make the construction fail,
    after which the step uses the kept object. The language may refuse `this` there with a
    compile error; otherwise a use of the native part before it is built raises, so the
    construction fails."""
    rng = step.rng
    p = step.prefix
    native = rng.choice(sorted(NATIVE_USES))
    fails = rng.random() < 0.5
    uses = rng.random() < 0.7
    root = CountedClass(step, step.name("K0"), native=native)
    middle = CountedClass(step, step.name("K1"), base=root)
    middle.base_arguments = f"t, c, Program.{p}Escape(c, this, gen)"
    middle.fields.append("var Late : Integer = 5;")
    step.slots.append(("Escaped", root.name))
    step.tags |= {"escaped-this", f"escaped-this-{native}", "native-base"}
    step.tags.add("escaped-this-fails" if fails else "escaped-this-completes")
    step.compile_error = True
    step.compile_error_optional = True
    step.completes = not fails and not uses
    use = [line.format(o="early", p=p) for line in NATIVE_USES[native]] if uses else []
    step.helpers += ["[Static]", f"function {p}Heard(data : EventData) {{ }}", "",
                     "[Static]", f"function {p}Escape(c : {step.name('Context')}, early : {middle.name}, gen : Integer) : Integer",
                     "{", "  c.Escaped = early;"] + ["  " + line for line in use] + \
        ['  throw new Exception("the base initializer fails");' if fails else "  return gen;", "}", ""]
    step.types += root.declaration() + [line + (f" {ERROR_MARK}" if "Escape(" in line else "")
                                        for line in middle.declaration()]
    step.body.append(f"var made = {middle.new()};")
    if not fails:
        step.body += [line.format(o="c.Escaped", p=p) for line in NATIVE_USES[native]]
