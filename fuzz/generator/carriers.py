"""An object whose native part is not built yet (its `this` handed to script code in an argument of
a base initializer, before the native base is built; or kept by that code after its construction
stopped) carried into a native function by whatever holds it: a delegate whose receiver it is (an
event's callback, a sort's comparer), the sender of an event, an any (printed, written, formatted,
added to an array or a map of any), a delegate of it in an any, a property delegate of it, an
element of an array or a map of its class handed on. Each such use must raise the language's
exception, which ends the construction there; script code that only holds the object (a field,
an array of its class, text interpolation) goes on. The object is destroyed once, without the
destructors of the parts that were never built."""

from .counted import NATIVE_BASES, CountedClass
from .program import ERROR_MARK

# What carries the object {o} of class {k} into a native function; {p} is the step's prefix.
CARRIERS = {
    "connect-receiver": ['Events.Connect(new EventHandler(), "Ping", {o}.Heard);'],
    "sort-comparer": ["var numbers = new Array[Integer]() [2, 1];", "numbers.Sort({o}.Order);"],
    "send-sender": ['Events.Send({o}, "Ping", new EventData());'],
    "connect-sender": ['Events.Connect({o}, "Ping", Program.{p}Heard);'],
    "print": ["Console.WriteLine({o});"],
    "print-among-others": ['Console.Write(1, "two", {o});'],
    "dump": ["Console.DumpValue({o}, 2);"],
    "builder-line": ["var text = new StringBuilder();", "text.WriteLine({o});"],
    "print-held-any": ["var held : any = {o};", "Console.WriteLine(held);"],
    "format": ['var formatted = String.FormatC("%s", {o});'],
    "builder": ["var text = new StringBuilder();", "text.Write({o});"],
    "array-of-any": ["var items = new Array[any]();", "items.Add({o});"],
    "map-of-any": ["var items = new HashMap[Integer, any]();", "items.Add(1, {o});"],
    "delegate-in-any": ["var call : any = {o}.Heard;", "Console.WriteLine(call);"],
    "property-delegate": ["Console.WriteLine(@{o}.Label);"],
    "array-element": ["var items = new Array[{k}]() [{o}];", 'Events.Send(items.Get(0), "Ping", new EventData());'],
    "map-element": ["var items = new HashMap[Integer, {k}]();", "items.Add(1, {o});",
                    'Events.Connect(items.GetOrError(1), "Ping", Program.{p}Heard);'],
}
# What script code may do with such an object: it only holds it.
HOLDS = ["var kept = {o};", 'var keptText = "`{o}`";', "var keptItems = new Array[{k}]() [{o}];",
         "var keptLabel = {o}.Label;", "var keptAny : any = {o};"]


def generate(step):
    rng = step.rng
    p = step.prefix
    native = rng.choice(sorted(NATIVE_BASES))
    carrier = rng.choice(sorted(CARRIERS))
    fails = rng.random() < 0.4
    root = CountedClass(step, step.name("K0"), native=native)
    root.fields.append('var Label : String = "label";')
    root.members += ["function Heard(data : EventData) { }", "",
                     "function Order(left : Integer, right : Integer) : Integer { return left - right; }", ""]
    middle = CountedClass(step, step.name("K1"), base=root)
    middle.base_arguments = f"t, c, Program.{p}Escape(c, this, gen)"
    step.slots.append(("Escaped", root.name))
    step.tags |= {"escaped-this", "carried-unbuilt", f"carried-by-{carrier}", "native-base",
                  f"escaped-this-{native}", "escaped-this-fails" if fails else "escaped-this-carried"}
    # As for escaped-this, the language may come to refuse `this` there with a compile error.
    step.compile_error = True
    step.compile_error_optional = True
    step.completes = False
    step.message = "before the constructor of its native base"
    holds = [line.format(o="early", k=root.name) for line in rng.sample(HOLDS, rng.randint(0, 2))]
    use = [line.format(o="early", k=root.name, p=p) for line in CARRIERS[carrier]]
    step.helpers += ["[Static]", f"function {p}Heard(data : EventData) {{ }}", "",
                     "[Static]", f"function {p}Escape(c : {step.name('Context')}, early : {middle.name}, gen : Integer) : Integer",
                     "{", "  c.Escaped = early;"] + ["  " + line for line in holds] + \
        (['  throw new Exception("the base initializer fails");'] if fails else ["  " + line for line in use] + ["  return gen;"]) + \
        ["}", ""]
    step.types += root.declaration() + [line + (f" {ERROR_MARK}" if "Escape(" in line else "")
                                        for line in middle.declaration()]
    frame = rng.random() < 0.3
    made = f"{middle.name}(t, c, 0)" if frame else middle.new()
    step.tags.add("frame-object" if frame else "heap-object")
    if not fails:
        step.body.append(f"var made = {made};")
        return
    # The construction stops in a destructor, whose exception goes no further; the object that
    # the context kept is used after it.
    step.types += [f"class {p}Maker", "{", f"  var C : {step.name('Context')} = null;",
                   "  destructor() { var t = this.C.T; var c = this.C; " + f"var made = {made};" + " }", "}", ""]
    step.body += ["scope", "{", f"  var maker = new {p}Maker();", "  maker.C = c;", "}",
                  f"var early = c.Escaped;"] + [line.format(o="early", k=root.name, p=p) for line in CARRIERS[carrier]]
