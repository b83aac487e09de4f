"""Number literals at and past the limits of their types, in every place a literal may stand. A
literal in range means its value exactly; one out of range is a compile error where it stands;
a literal with an exponent is either a compile error or its value."""

import math

from . import scalars
from .program import ERROR_MARK


def integer_case(step, rng, suffix):
    """A literal in range: its text and an expression of the same value made of smaller ones."""
    low, high = (scalars.INTEGER_MIN, scalars.INTEGER_MAX) if not suffix else \
        (scalars.DOUBLE_INTEGER_MIN, scalars.DOUBLE_INTEGER_MAX)
    lowest = [low] if step.allows("literal-lowest") else []
    value = rng.choice([high, high - 1, low + 1, 0, rng.randint(low + 1, high - 1), 10 ** rng.randint(1, 9)] + lowest)
    if value < 0:
        text = f"-{-value}{suffix}"
    else:
        text = rng.choice(["", "", "0", "000"]) + f"{value}{suffix}"
    half = value // 2
    reference = f"({scalars.integer_text(half, suffix)} + {scalars.integer_text(value - half, suffix)})"
    return text, reference


def real_case(step, rng, suffix):
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 60)))
    point = rng.randint(0, len(digits))
    text = (digits[:point] or "0") + "." + (digits[point:] or "0")
    if rng.random() < 0.2:
        text = rng.choice(EDGE_REALS + (NEAR_TIES if not suffix and step.allows("literal-rounding") else []))
    value = scalars.nearest_single(text) if not suffix else float(text)
    # Past the type's largest value, or nonzero but nearer to 0 than to its smallest: out of range.
    if math.isinf(value) or (value == 0 and any(digit in text for digit in "123456789")):
        return real_case(step, rng, suffix)
    return text + suffix, scalars.real_text(value, suffix)


# Reals at the edges: the largest, the smallest above zero, and one below it (only a DoubleReal).
EDGE_REALS = ["340282346638528859811704183484516925440.0", "0." + "0" * 44 + "1401298464324817", "0." + "0" * 50 + "1"]
# Decimals just past a tie between two Reals (or between the largest and infinity), which rounding
# first to a double would resolve the other way.
NEAR_TIES = ["340282356779733661637539395458142568447.0", "0.500000029802322443206463731257827021181583404541015625",
             "1.000000059604644830514045577289000000001"]

# Places a literal may stand: {literal} is its text; each gives the expression that reads it back.
PLACES = ["local", "argument", "field", "array", "interpolation", "any"]


def place_literal(step, place, kind, text, index):
    """Statements that put the literal in the place and the expression that reads its value."""
    p = step.prefix
    if place == "local":
        return [f"var literal{index} : {kind} = {text};"], f"literal{index}"
    if place == "argument":
        step.helpers += ["[Static]", f"function {p}Same{index}(value : {kind}) : {kind} {{ return value; }}", ""]
        return [], f"Program.{p}Same{index}({text})"
    if place == "field":
        step.types += [f"class {p}Holder{index}", "{", f"  var Value : {kind} = {text};", "}", ""]
        return [f"var holder{index} = new {p}Holder{index}();"], f"holder{index}.Value"
    if place == "array":
        return [f"var array{index} = new Array[{kind}]() [{text}];"], f"array{index}.Get(0)"
    if place == "any":
        return [f"var any{index} : any = {text};"], f"(any{index} as {kind})"
    return [f"var text{index} = \"`{text}`\";"], None


KINDS = {"Integer": ("", integer_case), "DoubleInteger": ("d", integer_case), "Real": ("", real_case),
         "DoubleReal": ("d", real_case)}
CHECKS = {"Integer": "CheckI", "DoubleInteger": "CheckL", "Real": "CheckR", "DoubleReal": "CheckRL"}


def generate(step):
    rng = step.rng
    step.tags.add("literal")
    for index in range(rng.randint(3, 12)):
        kind = rng.choice(sorted(KINDS))
        suffix, case = KINDS[kind]
        text, reference = case(step, rng, suffix)
        place = rng.choice(PLACES)
        lines, read = place_literal(step, place, kind, text, index)
        step.body += lines
        if read is None:
            step.body += [f"var expected{index} : {kind} = {reference};",
                          step.check_text("String", f"text{index}", f'"`expected{index}`"', f"the literal {text}")]
        else:
            step.body.append(step.check_text(kind, read, reference, f"the literal {text}"))


# Literals out of their type's range: a compile error wherever they stand.
OUT_OF_RANGE = ["2147483648", "4294967296", "4294967297", "99999999999", "18446744073709551616", "1" + "0" * 40,
                "-2147483649", "9223372036854775808d", "18446744073709551615d", "18446744073709551616d",
                "99999999999999999999999999999d", "-9223372036854775809d"]
# Literals with an exponent: a compile error, or their value (compared with the value written out).
EXPONENTS = [("1e5", "100000"), ("2e3", "2000"), ("1.5e2", "150.0"), ("1e-3", "0.001"), ("12e-1", "1.2"),
             ("1e5d", "100000d"), ("1.0e300d", "1" + "0" * 300 + ".0d"), ("2.5e1", "25.0"), ("1e0", "1"),
             ("1e9", "1000000000")]
# Reals past their type's range: a compile error, or a value that is not checked here.
TOO_LARGE_REALS = ["1" + "0" * 39 + ".0", "340282366920938463463374607431768211456.0", "1" + "0" * 309 + ".0d", "1e39", "1e99999", "1e400d", "1.0e99999"]


def generate_out_of_range(step):
    rng = step.rng
    step.tags.add("literal")
    step.compile_error = True
    choice = rng.random()
    if choice < 0.5:
        text = rng.choice(OUT_OF_RANGE)
        step.tags.add("literal-out-of-range")
        statement = f"var wrong = {text}; {ERROR_MARK}"
        extra = []
    elif choice < 0.8:
        text, reference = rng.choice(EXPONENTS)
        step.tags.add("literal-exponent")
        step.compile_error_optional = True
        statement = f"var exponent = {text}; {ERROR_MARK}"
        extra = [step.check("Boolean", f"exponent == {reference}", True, f"the literal {text}")]
    else:
        text = rng.choice(TOO_LARGE_REALS)
        step.tags.add("literal-too-large-real")
        step.compile_error_optional = True
        statement = f"var large = {text}; {ERROR_MARK}"
        extra = []
    context = rng.choice(["statement", "field", "argument", "enum"])
    integer = text.lstrip("-").rstrip("d").isdigit()
    if context == "field" and integer:
        kind = "DoubleInteger" if text.endswith("d") else "Integer"
        step.types += [f"class {step.prefix}Holder", "{", f"  var Value : {kind} = {text}; {ERROR_MARK}", "}", ""]
        step.body.append(f"var holder = new {step.prefix}Holder();")
    elif context == "argument":
        step.body += [f"Console.WriteLine({text}); {ERROR_MARK}"]
    elif context == "enum" and integer and not text.endswith("d"):
        step.types += [f"enum {step.prefix}Kind {{ First = {text} }} {ERROR_MARK}", ""]
        step.body.append(f"var kind = {step.prefix}Kind.First;")
    else:
        step.body += [statement] + extra
