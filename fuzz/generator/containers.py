"""Hash maps and arrays with many entries, checked against what the generator computes: keys of
every type the language hashes, in order, strided, pseudo-random (with repeats) or all alike in
their low bits; arrays grown, sorted and emptied from the front. And a script heap filled to its
last object, which must raise an exception that says the heap is full."""

from . import scalars
from .counted import CountedClass

SIZES = [100, 1000, 1000, 10000, 10000, 50000, 100000]
# Key types: the declared type, and the key of the i-th entry as an expression of the Integer i.
KEYS = {
    "Integer": ("Integer", "i"),
    "Integer-strided": ("Integer", "i * 7919"),
    "Integer-high-bits": ("Integer", "i << 16"),
    "Integer-random": ("Integer", "key"),
    "DoubleInteger": ("DoubleInteger", "index * 4294967296d + index"),
    "Real": ("Real", "i as Real * 0.5"),
    "String": ("String", "\"key`i`\""),
    "handle": ("{p}Key", "keys.Get(i)"),
    "struct": ("{p}Spot", "Program.{p}Spot(i)"),
}


def random_keys(count):
    """The keys of the in-script generator `key = key * 1103515245 + 12345` from 1."""
    keys, key = [], 1
    for _ in range(count):
        key = scalars.wrap(key * 1103515245 + 12345, 32)
        keys.append(key)
    return keys


def model_keys(kind, count):
    """The key of each entry, as the generator tells keys apart."""
    if kind == "Integer-random":
        return random_keys(count)
    return [{"Integer": lambda i: i, "Integer-strided": lambda i: scalars.wrap(i * 7919, 32),
             "Integer-high-bits": lambda i: scalars.wrap(i << 16, 32),
             "DoubleInteger": lambda i: scalars.wrap((i + 1) * 4294967296 + i + 1, 64),
             "Real": lambda i: i * 0.5, "String": lambda i: f"key{i}", "handle": lambda i: i,
             "struct": lambda i: (i, -i)}[kind](i) for i in range(count)]


def generate_map(step):
    rng = step.rng
    p = step.prefix
    kind = rng.choice(sorted(KEYS))
    count = rng.choice(SIZES if kind != "handle" else [100, 1000, 10000])
    if kind.startswith("Integer") and step.allows("many-keys-large") and rng.random() < 0.2:
        count = rng.choice([200000, 400000])
        step.tags.add("many-keys-large")
    key_type, key_of = (text.format(p=p) for text in KEYS[kind])
    step.tags |= {"many-keys", f"many-keys-{kind}"}
    step.types += [f"class {p}Key", "{", "  var Index : Integer = 0;", "}", "",
                   f"struct {p}Spot", "{", "  var X : Integer;", "  var Y : Integer;", "}", ""]
    step.helpers += ["[Static]", f"function {p}Spot(i : Integer) : {p}Spot", "{", f"  var spot = {p}Spot();",
                     "  spot.X = i;", "  spot.Y = -i;", "  return spot;", "}", ""]
    keys = model_keys(kind, count)
    entries = {}
    for index, key in enumerate(keys):
        entries[key] = index
    looked_up = scalars.wrap(sum(entries[key] for key in keys), 32)
    added = len(entries)
    for index in range(0, count, 2):
        entries.pop(keys[index], None)

    def loop(statements):
        return ["key = 1;", "index = 0d;", "i = 0;", f"while (i < {count})", "{",
                "  key = key * 1103515245 + 12345;", "  index += 1d;"] + \
            ["  " + line for line in statements] + ["  ++i;", "}"]

    body = [f"var map = new HashMap[{key_type}, Integer]();", "var key = 1;", "var index = 0d;", "var i = 0;",
            "var total = 0;", f"var keys = new Array[{p}Key]();"]
    if kind == "handle":
        body += [f"for (var j = 0; j < {count}; ++j) {{ var made = new {p}Key(); made.Index = j; keys.Add(made); }}"]
    body += loop([f"map.SetOrOverwrite({key_of}, i);"])
    body.append(step.check("Integer", "map.Count", added, "entries after adding"))
    body += loop([f"if (map.Contains({key_of})) {{ total += map.GetOrError({key_of}); }}"])
    body.append(step.check("Integer", "total", looked_up, "sum of the looked-up values"))
    body += loop([f"if (i % 2 == 0) {{ map.RemoveOrIgnore({key_of}); }}"])
    body.append(step.check("Integer", "map.Count", len(entries), "entries after removing half"))
    step.body += body


def generate_array(step):
    rng = step.rng
    p = step.prefix
    count = rng.choice([100, 1000, 5000, 20000])
    operation = rng.choice(["sort", "remove-front", "insert-front", "grow"])
    step.tags |= {"many-elements", f"many-elements-{operation}"}
    keys = random_keys(count)
    if operation in ("remove-front", "insert-front"):
        count = min(count, 2000)
        keys = keys[:count]
    step.helpers += ["[Static]", f"function {p}Before(left : Integer, right : Integer) : Boolean {{ return left < right; }}", ""]
    body = ["var items = new Array[Integer]();", "var key = 1;", f"for (var i = 0; i < {count}; ++i)", "{",
            "  key = key * 1103515245 + 12345;",
            "  items.Insert(0, key);" if operation == "insert-front" else "  items.Add(key);", "}"]
    order = list(reversed(keys)) if operation == "insert-front" else list(keys)
    if operation == "sort":
        body.append(f"items.Sort(Program.{p}Before);")
        order.sort()
    if operation == "remove-front":
        removed = count // 2
        body.append(f"for (var i = 0; i < {removed}; ++i) {{ items.RemoveAt(0); }}")
        order = order[removed:]
    if operation == "grow":
        body += [f"items.Resize({count * 2});", f"items.Reserve({count * 4});"]
        order = order + [0] * count
    weighted = scalars.wrap(sum((index + 1) * value for index, value in enumerate(order)), 32)
    body += ["var weighted = 0;", "var position = 0;", "foreach (var item in items)", "{", "  ++position;",
             "  weighted += position * item;", "}",
             step.check("Integer", "items.Count", len(order), "elements"),
             step.check("Integer", "weighted", weighted, "elements weighted by their position")]
    step.body += body


def generate_heap_full(step):
    rng = step.rng
    p = step.prefix
    made = CountedClass(step, step.name("Filler"))
    holder = rng.choice(["array", "chain", "map"])
    if holder == "chain":
        made.fields.append(f"var Next : {made.name} = null;")
    step.types += made.declaration()
    step.tags |= {"heap-full", f"heap-full-in-{holder}"}
    step.completes = False
    step.message = "heap"
    loop = ["for (var i = 0; i < 200000; ++i)", "{"]
    if holder == "array":
        step.body += [f"var kept = new Array[{made.name}]();"] + loop + [f"  kept.Add({made.new()});", "}"]
    elif holder == "map":
        step.body += [f"var kept = new HashMap[Integer, {made.name}]();"] + loop + [f"  kept.Add(i, {made.new()});", "}"]
    else:
        step.body += [f"var head : {made.name} = null;"] + loop + \
            [f"  var link = {made.new()};", "  link.Next = head;", "  head = link;", "}"]
