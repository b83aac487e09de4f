"""The core library against models of it: formatted text (String.FormatC) computed as C's printf
does with every integer widened to 64 bits, so that a negative Integer shows 64 bits in hexadecimal,
and %c of an Integer its character; and an array changed while a range over it is in use, which
raises unless the change leaves the range usable."""

from . import scalars, values

FLAGS = ["", "", "-", "+", " ", "0", "#"]


def specifier(rng, step):
    """A conversion specifier, the arguments it takes (type, value) and the Python format that
    computes its text."""
    conversion = rng.choice("ddiuxXofeEgGcs" if step.allows("format-character") else "ddiuxXofeEgGs")
    flags = "".join(rng.sample(FLAGS, rng.randint(0, 2)))
    width = rng.choice(["", "", str(rng.randint(1, 12))])
    precision = rng.choice(["", "", "." + str(rng.randint(0, 8))])
    # Only the flags whose meaning C and Python share for the conversion.
    if conversion in "cs":
        flags = flags.replace("0", "").replace("#", "").replace("+", "").replace(" ", "")
        precision = "" if conversion == "c" else precision
    if conversion in "diuo":
        flags = flags.replace("#", "")
    if conversion in "uoxX":
        flags = flags.replace("+", "").replace(" ", "")
    if conversion in "diuxXo" and "0" in flags and precision:
        flags = flags.replace("0", "")
    spec = f"%{flags}{width}{precision}{conversion}"
    # C writes no digit for a zero with precision 0, and no prefix for a zero with '#': the
    # integers are never zero.
    if conversion in "di":
        type_name = rng.choice(["Integer", "DoubleInteger"])
        value = values.random_value(rng, type_name) or 1
        return spec, [(type_name, value)], lambda: spec % value
    if conversion in "xX":
        type_name = rng.choice(["Integer", "DoubleInteger"])
        value = values.random_value(rng, type_name) or 1
        if type_name == "Integer" and not step.allows("format-hex-of-negative-integer"):
            value = abs(value) % scalars.INTEGER_MAX or 1
        return spec, [(type_name, value)], lambda: spec % (value & ((1 << 64) - 1))
    if conversion in "uo":
        type_name = rng.choice(["Integer", "DoubleInteger"])
        value = abs(values.random_value(rng, type_name)) % scalars.INTEGER_MAX or 1
        python = spec.replace("u", "d")
        return spec, [(type_name, value)], lambda: python % value
    if conversion in "feEgG":
        type_name = rng.choice(["Real", "DoubleReal", "Integer"])
        value = values.random_value(rng, type_name)
        if type_name != "Integer" and abs(value) > 1e30:
            value = 1.5
        return spec, [(type_name, value)], lambda: spec % float(value)
    if conversion == "c":
        value = rng.randint(33, 126)
        return spec, [("Integer", value)], lambda: spec % chr(value)
    value = rng.choice(["", "text", "tab\there", "x" * 20])
    return spec, [("String", value)], lambda: spec % value


def formatted_text(step):
    rng = step.rng
    lines = []
    for _ in range(rng.randint(2, 10)):
        pieces, arguments, texts, risks = [], [], [], set()
        while len(arguments) < rng.randint(1, 10):
            spec, taken, text = specifier(rng, step)
            if len(arguments) + len(taken) > 10:
                break
            plain = rng.choice(["", "|", " and ", "[", "]"])
            pieces.append(plain + spec)
            texts.append(plain + text())
            arguments += taken
            kind, value = taken[0]
            if spec[-1] == "c":
                risks.add("character of an Integer")
            elif spec[-1] in "xX" and kind == "Integer" and value < 0:
                risks.add("hexadecimal of a negative Integer")
        if not arguments:
            continue
        format_text = "".join(pieces)
        expected = "".join(texts)
        argument_text = ", ".join(values.text(t, v) for t, v in arguments)
        step.tags |= {"format-" + risk.replace(" ", "-") for risk in risks}
        about = "formatted" + "".join(f", with the {risk}" for risk in sorted(risks))
        lines.append(step.check("String", f"String.FormatC({values.literal('String', format_text)}, {argument_text})",
                                expected, about))
    return lines


# Members of Array that change it, with a statement that calls them on the array `a` (whose
# elements are Integers and which holds at least four).
CHANGES = {
    "Add": "a.Add(5);", "Push": "a.Push(5);", "Insert": "a.Insert(1, 5);", "RemoveAt": "a.RemoveAt(0);",
    "Pop": "a.Pop();", "RemoveSwap": "a.RemoveSwap(0);", "RemoveFirst": "a.RemoveFirst(a.Get(0));",
    "RemoveAll": "a.RemoveAll(a.Get(0));", "Clear": "a.Clear();", "Set": "a.Set(0, 7);",
    "Sort": "a.Sort(Program.{p}Before);", "Resize-larger": "a.Resize(a.Count + 3);",
    "Resize-smaller": "a.Resize(1);",
}
RANGES = {"array": "a", "All": "a.All", "Range": "a.Range(0, a.Count)"}
# The changes that leave a range usable: it reads on whatever element lies at its position, and
# the array is never shorter than the range.
RANGE_STAYS_USABLE = {"Sort", "Resize-larger"}


def changed_while_walked(step):
    rng = step.rng
    p = step.prefix
    change = rng.choice([name for name in sorted(CHANGES) if step.allows(f"foreach-change-{name}")])
    walked = rng.choice(sorted(RANGES))
    at = rng.randint(1, 3)
    step.tags |= {"foreach-change", f"foreach-change-{change}", f"foreach-over-{walked}"}
    step.helpers += ["[Static]", f"function {p}Before(left : Integer, right : Integer) : Boolean {{ return left < right; }}", ""]
    step.completes = change in RANGE_STAYS_USABLE
    return ["var a = new Array[Integer]() [4, 3, 2, 1, 0];", "var seen = 0;",
            f"foreach (var x in {RANGES[walked]})", "{", "  ++seen;",
            f"  if (seen == {at}) {{ {CHANGES[change].format(p=p)} }}", "}",
            'Console.WriteLine("a range went on over a changed array");']


def generate_text(step):
    step.body += formatted_text(step)


def generate_ranges(step):
    step.body += changed_while_walked(step)
