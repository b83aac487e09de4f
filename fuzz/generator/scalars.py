"""The language's numbers as the generator computes them, and their source text.

Integer and DoubleInteger wrap at 32 and 64 bits, divide toward zero and raise on a zero divisor;
Real is IEEE single precision rounded after every operation, DoubleReal IEEE double precision.
"""

import math
import struct
from decimal import Decimal
from fractions import Fraction

INTEGER_MIN, INTEGER_MAX = -2**31, 2**31 - 1
DOUBLE_INTEGER_MIN, DOUBLE_INTEGER_MAX = -2**63, 2**63 - 1
REAL_MAX = 3.4028234663852886e38
DOUBLE_REAL_MAX = 1.7976931348623157e308

DIVIDE_BY_ZERO = "Attempted to divide by zero"
MODULO_BY_ZERO = "Attempted to modulo by zero"


class Raised(Exception):
    """The language raises an exception here; its message."""


def wrap(value, bits):
    value &= (1 << bits) - 1
    return value - (1 << bits) if value >> (bits - 1) else value


def single(value):
    """The value rounded to single precision; overflow gives an infinity."""
    try:
        return struct.unpack("f", struct.pack("f", value))[0]
    except OverflowError:
        return math.copysign(math.inf, value)


def nearest_single(text):
    """The Real nearest to the decimal text, rounded once (ties to even); rounding it to a double
    first may land on a tie that the decimal itself is not."""
    exact = Fraction(text)
    candidate = single(float(text))
    if math.isinf(candidate):
        below = REAL_MAX
    else:
        below = candidate if Fraction(candidate) <= exact else next_single(candidate, -1)
    above = next_single(below, 1)
    if math.isinf(above):
        # Past the largest Real by at least half a step of its exponent: an infinity.
        limit = Fraction(REAL_MAX) + Fraction(2 ** 103)
        return below if exact < limit else math.inf
    low, high = exact - Fraction(below), Fraction(above) - exact
    if low != high:
        return below if low < high else above
    return below if struct.unpack("I", struct.pack("f", below))[0] % 2 == 0 else above


def next_single(value, direction):
    bits = struct.unpack("I", struct.pack("f", value))[0]
    bits += direction if value >= 0 else -direction
    return struct.unpack("f", struct.pack("I", bits))[0]


def divide_integers(left, right, bits):
    if right == 0:
        raise Raised(DIVIDE_BY_ZERO)
    quotient = abs(left) // abs(right)
    return wrap(-quotient if (left < 0) != (right < 0) else quotient, bits)


def modulo_integers(left, right, bits):
    if right == 0:
        raise Raised(MODULO_BY_ZERO)
    remainder = abs(left) % abs(right)
    return wrap(-remainder if left < 0 else remainder, bits)


def power_integers(base, exponent, bits):
    result = 1 if exponent >= 0 else 0
    while exponent != 0 and result != 0:
        if exponent & 1:
            result = wrap(result * base, bits)
        exponent >>= 1
        base = wrap(base * base, bits)
    return result


def shift_integers(value, count, bits, left):
    if bits == 32:
        count &= 31
    else:
        count &= 0xFF
        if count >= 64:
            return 0 if left else (-1 if value < 0 else 0)
    return wrap(value << count, bits) if left else value >> count


def divide_reals(left, right, rounding):
    if right == 0.0:
        raise Raised(DIVIDE_BY_ZERO)
    return rounding(left / right)


def modulo_reals(left, right, rounding):
    if right == 0.0:
        raise Raised(MODULO_BY_ZERO)
    if math.isnan(left) or math.isnan(right) or math.isinf(left):
        return math.nan
    if math.isinf(right):
        return left
    return rounding(math.fmod(left, right))


def real_to_integer(value):
    if math.isnan(value) or math.isinf(value):
        return INTEGER_MIN
    truncated = int(value)
    return truncated if INTEGER_MIN <= truncated <= INTEGER_MAX else INTEGER_MIN


def integer_text(value, suffix=""):
    """Source text of an integer value; the lowest value is written as a difference, since its
    magnitude alone is out of range."""
    lowest = INTEGER_MIN if suffix == "" else DOUBLE_INTEGER_MIN
    if value == lowest:
        return f"(-{-lowest - 1}{suffix} - 1{suffix})"
    return f"{value}{suffix}" if value >= 0 else f"-{-value}{suffix}"


def real_text(value, suffix=""):
    """Exact source text of a real value, written without an exponent; an infinity is the largest
    value doubled, and NaN an infinity less itself."""
    if math.isnan(value):
        infinity = real_text(math.inf, suffix)
        return f"({infinity} - {infinity})"
    if math.isinf(value):
        largest = REAL_MAX if suffix == "" else DOUBLE_REAL_MAX
        return f"({'-' if value < 0 else ''}{real_text(largest, suffix)} * 2.0{suffix})"
    text = format(Decimal(abs(value)), "f")
    if "." not in text:
        text += ".0"
    text += suffix
    return "-" + text if math.copysign(1.0, value) < 0 else text
