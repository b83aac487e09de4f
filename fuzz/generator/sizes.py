"""Structs whose sizes reach past 31, 32 and 64 bits: each holds several of the one before, and
the largest is held by a class, in a frame, behind a `ref`, in an array, an `any` or a hash map.
A type too large may be refused with a compile error, an allocation too large may raise the
out-of-memory exception, and a frame too large ends the process with the documented fatal error;
whatever is built must hold what is written to it, at its last byte as at its first."""

from . import values

LEAVES = ["Real4", "DoubleReal", "Integer", "Boolean", "Integer3", "Boolean3"]
EXPONENTS = [22, 28, 31, 32, 33, 36, 48, 62, 63, 64, 65, 72]
USES = ["heap", "heap", "frame", "ref", "array", "any", "map", "parameter"]


def generate(step):
    rng = step.rng
    leaf = rng.choice(LEAVES)
    fanout = rng.choice([2, 2, 4, 8, 16])
    target = 2 ** rng.choice(EXPONENTS)
    size = values.SIZES[leaf]
    names = []
    step.types += [f"struct {step.name('Z0')}", "{", f"  var A0 : {leaf};", "}", ""]
    names.append(step.name("Z0"))
    while size < target:
        name = step.name(f"Z{len(names)}")
        step.types += [f"struct {name}", "{"] + [f"  var A{i} : {names[-1]};" for i in range(fanout)] + ["}", ""]
        names.append(name)
        size *= fanout
    top = names[-1]
    depth = len(names) - 1
    last = "".join(f".A{fanout - 1}" for _ in range(depth)) + ".A0"
    first = "".join(".A0" for _ in range(depth)) + ".A0"
    use = rng.choice(USES)
    step.tags |= {"huge-struct", f"huge-struct-in-{use}"}
    step.compile_error = True
    step.compile_error_optional = True
    step.fatal_allowed = True
    step.completes = None
    value = values.random_value(rng, leaf)
    other = values.random_value(rng, leaf)
    writes = [f"{{target}}{last} = {values.text(leaf, value)};", f"{{target}}{first} = {values.text(leaf, other)};"]

    def written(target):
        return [line.format(target=target) for line in writes] + \
            values.checks(step, leaf, f"{target}{last}", value) + values.checks(step, leaf, f"{target}{first}", other)

    body = step.body
    holder = step.name("Holder")
    step.types += [f"class {holder}", "{", f"  var Big : {top};", "  var After : Integer = 7;", "}", ""]
    if use == "frame":
        body += [f"var big = {top}();"] + written("big")
    elif use == "ref":
        body += [f"var big = new {top}();"] + written("big")
    elif use == "array":
        body += [f"var items = new Array[{top}](2);", step.check("Integer", "items.Count", 2)] + \
            values.checks(step, leaf, f"items.Get(1){last}", values.default(leaf))
    else:
        body += [f"var holder = new {holder}();"] + written("holder.Big") + [step.check("Integer", "holder.After", 7)]
        if use == "parameter":
            step.helpers += ["[Static]", f"function {step.prefix}Last(value : {top}) : {leaf}", "{",
                             f"  return value{last};", "}", ""]
            body += values.checks(step, leaf, f"Program.{step.prefix}Last(holder.Big)", value)
        elif use == "any":
            body += ["var held : any = holder.Big;"] + values.checks(step, leaf, f"(held as {top}){last}", value)
        elif use == "map":
            body += [f"var map = new HashMap[Integer, {top}]();", "map.Add(1, holder.Big);"] + \
                values.checks(step, leaf, f"map.GetOrError(1){last}", value)
