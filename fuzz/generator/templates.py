"""Template classes: instantiated with value types, strings, structs, classes, arrays, maps and
other instances, nested deeply, derived from each other; and templates whose instances need
ever larger instances of themselves, which the compiler must refuse in time with a located error.
"""

from . import values
from .program import ERROR_MARK, literal

# Template classes of a step; {p} is the step's prefix.
DECLARATIONS = """\
class {p}Box[T]
{{
  var Value : T;
  function Get() : T {{ return this.Value; }}
  function Set(value : T) {{ this.Value = value; }}
  function Copy() : {p}Box[T]
  {{
    var copy = new {p}Box[T]();
    copy.Value = this.Value;
    return copy;
  }}
}}

class {p}Pair[A, B]
{{
  var First : A;
  var Second : B;
  function Swapped() : {p}Pair[B, A]
  {{
    var swapped = new {p}Pair[B, A]();
    swapped.First = this.Second;
    swapped.Second = this.First;
    return swapped;
  }}
}}

class {p}Stack[T] : {p}Box[T]
{{
  var Items : Array[T] = new Array[T]();
  var ByIndex : HashMap[Integer, T] = new HashMap[Integer, T]();
  function Push(value : T)
  {{
    this.Items.Add(value);
    this.ByIndex.SetOrOverwrite(this.Items.Count - 1, value);
    this.Value = value;
  }}
}}

struct {p}Point
{{
  var X : Integer;
  var Y : Real;
}}

class {p}Thing
{{
  var Name : String = "thing";
}}
"""

class TemplateStep:
    """The instantiations of one step, and the helpers that make their values."""

    def __init__(self, step):
        self.step = step
        self.rng = step.rng
        self.makers = {}  # (wrapper, inner type) -> helper name

    def maker(self, wrapper, inner):
        """A helper that wraps a value of the inner type in a new instance of the wrapper."""
        key = (wrapper, inner)
        if key in self.makers:
            return self.makers[key]
        p = self.step.prefix
        name = f"{p}{wrapper}Of{len(self.makers)}"
        self.makers[key] = name
        if wrapper == "Pair":
            made = f"{p}Pair[{inner}, {inner}]"
            filling = ["  made.First = value;", "  made.Second = value;"]
        else:
            made = f"{p}{wrapper}[{inner}]"
            filling = ["  made.Push(value);" if wrapper == "Stack" else "  made.Set(value);"]
        self.step.helpers += ["[Static]", f"function {name}(value : {inner}) : {made}", "{",
                              f"  var made = new {made}();"] + filling + ["  return made;", "}", ""]
        return name

    def argument(self, depth):
        """A type, the text of a value of it, a function that reads a comparable value out of an
        expression of that type, and the comparable value's type and value."""
        rng, p = self.rng, self.step.prefix
        choice = rng.random()
        if depth > 0 and choice < 0.35:
            inner, make, read, kind, value = self.argument(depth - 1)
            wrapper = rng.choice(["Box", "Stack", "Array", "Pair"])
            if wrapper == "Array":
                return f"Array[{inner}]", f"(new Array[{inner}]() [{make}])", lambda e: read(f"{e}.Get(0)"), kind, value
            helper = self.maker(wrapper, inner)
            if wrapper == "Pair":
                return (f"{p}Pair[{inner}, {inner}]", f"Program.{helper}({make})",
                        lambda e: read(f"{e}.Swapped().First"), kind, value)
            return f"{p}{wrapper}[{inner}]", f"Program.{helper}({make})", lambda e: read(f"{e}.Get()"), kind, value
        if choice < 0.55:
            type_name = rng.choice(values.SCALARS)
            value = values.random_value(rng, type_name)
            return type_name, values.text(type_name, value), lambda e: e, type_name, value
        if choice < 0.7:
            value = rng.choice(["", "text", "a ` b", "x" * 40])
            return "String", literal("String", value), lambda e: e, "String", value
        if choice < 0.85:
            value = rng.randint(-1000, 1000)
            return f"{p}Point", f"Program.{p}PointAt({value})", lambda e: f"{e}.X", "Integer", value
        return f"{p}Thing", f"new {p}Thing()", lambda e: f"{e}.Name", "String", "thing"

    def body(self):
        rng, step, p = self.rng, self.step, self.step.prefix
        lines = []
        for index in range(rng.randint(2, 8)):
            depth = rng.choice([0, 1, 2, 3, 6, 12])
            type_text, make, read, kind, value = self.argument(depth)
            step.tags.add("template-nesting" if depth > 2 else "template")
            name, box = f"value{index}", f"box{index}"
            lines.append(f"var {name} : {type_text} = {make};")
            lines += values.checks(step, kind, read(name), value)
            lines += [f"var {box} = new {p}Box[{type_text}]();", f"{box}.Set({name});"]
            lines += values.checks(step, kind, read(f"{box}.Get()"), value)
            lines.append(step.check("String", f"typeid({box}).Name", f"{p}Box[{type_text}]"))
            if rng.random() < 0.3:
                lines += values.checks(step, kind, read(f"{box}.Copy().Get()"), value)
        return lines


def generate(step):
    p = step.prefix
    step.types += DECLARATIONS.format(p=p).split("\n")
    step.helpers += ["[Static]", f"function {p}PointAt(x : Integer) : {p}Point", "{", f"  var point = {p}Point();",
                     "  point.X = x;", "  return point;", "}", ""]
    step.body += TemplateStep(step).body()


# Ways a template's instance may need a larger instance of itself, and where the need is written.
GROWTH = ["Array[{t}]", "HashMap[{t}, {t}]", "HashMap[Integer, {t}]", "{p}Pair[{t}, {t}]", "{p}Pair[Integer, {t}]",
          "HashMap[{t}, Array[{t}]]"]
PLACES = ["field", "result", "parameter", "local", "creation", "base", "mutual"]


def generate_growth(step):
    rng = step.rng
    p = step.prefix
    grown = rng.choice(GROWTH).format(t="T", p=p)
    place = rng.choice(PLACES)
    step.tags |= {"template-growth", f"template-growth-in-{place}"}
    if grown.count("T") > 1:
        step.tags.add("template-growth-doubling")
    step.compile_error = True
    inner = f"{p}Grow[{grown}]"
    step.types += [f"class {p}Pair[A, B] {{ var First : A; var Second : B; }}", ""]
    step.body.append(f"var made = new {p}Grow[Integer](); {ERROR_MARK}")
    if place == "base":
        step.types += [f"class {p}Base[T] {{ var Value : T; }}", "",
                       f"class {p}Grow[T] : {p}Base[{inner}] {ERROR_MARK}", "{", "}", ""]
        return
    if place == "field":
        body = [f"  var Next : {inner} = null; {ERROR_MARK}"]
    elif place == "result":
        body = [f"  function Next() : {inner} {{ return null; }} {ERROR_MARK}"]
    elif place == "parameter":
        body = [f"  function Take(next : {inner}) {{ }} {ERROR_MARK}"]
    elif place == "local":
        body = [f"  function Make() : Integer {{ var next : {inner} = null; return 1; }} {ERROR_MARK}"]
    elif place == "creation":
        body = [f"  function Make() : Integer {{ var next = new {inner}(); return 1; }} {ERROR_MARK}"]
    else:
        step.types += [f"class {p}Other[T] {{ var Back : {p}Grow[{grown}] = null; }} {ERROR_MARK}", ""]
        body = [f"  var Next : {p}Other[T] = null; {ERROR_MARK}"]
    step.types += [f"class {p}Grow[T] {ERROR_MARK}", "{", "  var Value : T;"] + body + ["}", ""]
