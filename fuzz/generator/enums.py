"""Enums and flags at the limits of an Integer: an enum counts from 0, or from a value given, one
up each time, no further than 2147483647; a flags type counts from 1 and doubles, or starts again
at a value given (1 after a 0), up to bit 31, the lowest Integer. Values within the limits mean
what the count says and print their names; a value left to the count past them is a compile
error at that value."""

from . import scalars
from .program import ERROR_MARK

INTEGER_MAX = scalars.INTEGER_MAX


def to_integer(value):
    """The Integer of 32 bits that the unsigned value is."""
    return value - 2 ** 32 if value >= 2 ** 31 else value


def near_limit(rng, flags):
    """A value to give that the count passes the limit from in a few values."""
    if flags:
        return rng.choice([2 ** 30, 3 * 2 ** 29, 2 ** 29, 2 ** 28 + 1])
    return INTEGER_MAX - rng.randint(0, 3)


def values_of(rng, flags, past):
    """The values of an enum or flags type, each (name, the literal given or None, its value);
    and, when `past`, the index of the last value, which the count takes past the limit."""
    entries = []
    count = 1 if flags else 0
    beyond = False
    length = rng.randint(2, 40)
    while True:
        index = len(entries)
        name = f"V{index}"
        if beyond and past:
            entries.append((name, None, None))
            return entries, index
        if not past and index >= length:
            return entries, None
        # Past the limit only a value given goes on.
        if beyond or index == 0 or rng.random() < 0.2:
            given = near_limit(rng, flags) if past or rng.random() < 0.6 else rng.choice([0, 1, rng.randint(0, INTEGER_MAX)])
        else:
            given = None
        value = given if given is not None else count
        entries.append((name, given, value))
        if flags:
            beyond = value >= 2 ** 31
            count = 1 if value == 0 else value * 2
        else:
            beyond = value == INTEGER_MAX
            count = value + 1


def declaration(step, kind, entries, error_index):
    lines = [f"{kind} {step.name('Values')}", "{"]
    for index, (name, given, _) in enumerate(entries):
        text = f"  {name}" + (f" = {given}" if given is not None else "") + ","
        lines.append(text + (f" {ERROR_MARK}" if index == error_index else ""))
    return lines + ["}", ""]


def enum_text(entries, value):
    """How an enum value prints: the name of the first value that equals it, else its number."""
    return next((name for name, _, other in entries if other == value), str(to_integer(value)))


def flags_text(entries, bits):
    """How a flags value prints: the names of the nonzero values all of whose bits it has,
    joined by " | ", and its number in parentheses when bits of none of them remain; its number
    alone when it has no such value."""
    names = [name for name, _, flag in entries if flag != 0 and bits & flag == flag]
    remaining = bits
    for _, _, flag in entries:
        if flag != 0 and bits & flag == flag:
            remaining &= ~flag
    if not names:
        return str(to_integer(bits))
    return " | ".join(names) + (f" ({to_integer(bits)})" if remaining else "")


def generate(step):
    rng = step.rng
    flags = rng.random() < 0.5
    kind = "flags" if flags else "enum"
    step.tags |= {"enum-limits", f"{kind}-limits"}
    entries, _ = values_of(rng, flags, False)
    type_name = step.name("Values")
    step.types += declaration(step, kind, entries, None)
    for name, _, value in entries:
        step.body.append(step.check("Integer", f"{type_name}.{name} as Integer", to_integer(value), f"{kind} value {name}"))
        text = flags_text(entries, value) if flags else enum_text(entries, value)
        step.body.append(step.check("String", f'"`{type_name}.{name}`"', text, f"{kind} text of {name}"))
    if flags:
        (first, _, a), (second, _, b) = rng.choice(entries), rng.choice(entries)
        step.body.append(step.check("String", f'"`{type_name}.{first} | {type_name}.{second}`"', flags_text(entries, a | b),
                                    f"flags text of {first} | {second}"))


def generate_past_limits(step):
    rng = step.rng
    flags = rng.random() < 0.5
    kind = "flags" if flags else "enum"
    step.tags |= {"enum-limits", f"{kind}-past-limits"}
    step.compile_error = True
    entries, error_index = values_of(rng, flags, True)
    step.types += declaration(step, kind, entries, error_index)
    step.body.append(f"var value = {step.name('Values')}.{entries[-1][0]};")
