"""Values of every value type made by each of its bound constructors, one argument failing at any
position: thrown, read through a null handle, divided by zero or out of an array's bounds, also
deep in a value made for an argument. The value is made before its arguments are computed; the
failure must end the step with the language's exception and leave nothing half made behind,
wherever the value is made: a variable's initializer, the argument of a script or a native call,
an element of a new array, a field initializer, a return value, text interpolation, an event
handler or a destructor (where the exception goes no further)."""

import itertools

from . import values

COMPONENT_FAMILIES = {"Boolean": ["Boolean", "Boolean2", "Boolean3", "Boolean4"],
                      "Integer": ["Integer", "Integer2", "Integer3", "Integer4"],
                      "Real": ["Real", "Real2", "Real3", "Real4"]}
MATRIX_KINDS = ["Real", "Integer", "Boolean"]


def compositions(count):
    """The component counts of the parameters of a vector's constructors that join components, as
    the library binds them: k parameters, from the count down to 1, of 1 to k + 1 components
    each, adding up to the count."""
    found = []
    for k in range(count, 0, -1):
        found += [parts for parts in itertools.product(range(1, k + 2), repeat=k) if sum(parts) == count]
    return [list(parts) for parts in found]


def constructors():
    """Each value type with a bound constructor and the parameter types of each of its
    constructors: the default one, the one that repeats a scalar, those that join components of
    the type's family, a Quaternion's (a Real4's but for the scalar one), a Rune's of an Integer,
    and a matrix's of all its elements."""
    table = {}
    for kind, family in COMPONENT_FAMILIES.items():
        for count, name in enumerate(family, 1):
            table[name] = [[], [kind]] + ([[family[part - 1] for part in parts] for parts in compositions(count)]
                                          if count > 1 else [])
    table["Quaternion"] = [[]] + [[COMPONENT_FAMILIES["Real"][part - 1] for part in parts] for parts in compositions(4)]
    table["Rune"] = [[], ["Integer"]]
    for kind in MATRIX_KINDS:
        for rows in range(2, 5):
            for columns in range(2, 5):
                table[f"{kind}{rows}x{columns}"] = [[], [kind] * (rows * columns)]
    return table


CONSTRUCTORS = constructors()
FAILURES = ["throw", "null-handle", "divide-by-zero", "array-bounds"]
# Where the value is made: the types, helpers and statements of the step, given the step's prefix
# {p}, the value's type {t} and its creation {made}; and whether its failure ends the step, or
# only a handler or a destructor, whose exceptions go no further.
PLACES = {
    "local": ([], [], ["var made = {made};"], True),
    "script-argument": ([], ["[Static]", "function {p}Take(value : {t}) {{ }}", ""], ["Program.{p}Take({made});"], True),
    "native-argument": ([], [], ["Console.WriteLine({made});"], True),
    "array-element": ([], [], ["var made = new Array[{t}]() [{t}(), {made}];"], True),
    "field-initializer": (["class {p}Holder", "{{", "  var Value : {t} = {made};", "}}", ""], [],
                          ["var holder = new {p}Holder();"], True),
    "return": ([], ["[Static]", "function {p}Make() : {t} {{ return {made}; }}", ""], ["var made = Program.{p}Make();"],
               True),
    "interpolation": ([], [], ['var text = "made `{made}`";'], True),
    "handler": ([], ["[Static]", "function {p}Handler(data : EventData) {{ var made = {made}; }}", ""],
                ["var sender = new EventHandler();", 'Events.Connect(sender, "Make", Program.{p}Handler);',
                 'var ran = Events.Send(sender, "Make", new EventData());'], False),
    "destructor": (["class {p}Maker", "{{", "  destructor() {{ var made = {made}; }}", "}}", ""], [],
                   ["var maker = new {p}Maker();", "maker = null;"], False),
}


def argument(rng, type_name):
    """A value of the type (a scalar or a vector) that does not fail."""
    return values.text(type_name, values.random_value(rng, type_name))


def failing(step, rng, type_name, how, depth, needed):
    """An expression of the type that fails as `how` says: a call of the step's failing function
    of the type (added to `needed`), or a value of the type made by a constructor with a failing
    argument."""
    options = [parameters for parameters in CONSTRUCTORS.get(type_name, []) if parameters]
    if depth >= 2 or not options or rng.random() < 0.4:
        needed.add(type_name)
        return f"Program.{step.prefix}Fail{type_name}({FAILURES.index(how)})"
    return creation(step, rng, type_name, rng.choice(options), how, depth + 1, needed)


def creation(step, rng, type_name, parameters, how, depth, needed):
    position = rng.randrange(len(parameters))
    arguments = [failing(step, rng, parameter, how, depth, needed) if index == position
                 else argument(rng, parameter) for index, parameter in enumerate(parameters)]
    return f"{type_name}({', '.join(arguments)})"


def failing_function(step, type_name):
    p = step.prefix
    return ["[Static]", f"function {p}Fail{type_name}(how : Integer) : {type_name}", "{",
            '  if (how == 0) { throw new Exception("the argument fails"); }',
            f"  if (how == 1) {{ var box : {p}Box = null; box.Touch(); }}",
            "  if (how == 2) { var zero = 0; var quotient = 1 / zero; }",
            "  if (how == 3) { var items = new Array[Integer](); var item = items.Get(3); }",
            f"  return {type_name}();", "}", ""]


def generate(step):
    rng = step.rng
    p = step.prefix
    type_name = rng.choice(sorted(CONSTRUCTORS))
    parameters = rng.choice([parameters for parameters in CONSTRUCTORS[type_name] if parameters])
    how = rng.choice(FAILURES)
    place = rng.choice(sorted(PLACES))
    needed = set()
    made = creation(step, rng, type_name, parameters, how, 0, needed)
    step.tags |= {"value-constructor", f"value-constructor-{place}", f"fails-by-{how}"}
    step.types += [f"class {p}Box", "{", "  function Touch() { }", "}", ""]
    for name in sorted(needed):
        step.helpers += failing_function(step, name)
    if how == "throw":
        step.message = "the argument fails"
    types, helpers, body, raises = PLACES[place]
    step.types += [line.format(p=p, t=type_name, made=made) for line in types]
    step.helpers += [line.format(p=p, t=type_name, made=made) for line in helpers]
    step.body += [line.format(p=p, t=type_name, made=made) for line in body]
    if place == "handler":
        step.body.append(step.check("Integer", "ran", 0, "handlers that ended"))
    step.completes = not raises
