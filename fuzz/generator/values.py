"""Random values of the language's value types, with their text and the checks that compare a
stored value with the one the generator put there."""

from . import scalars
from .program import literal

SCALARS = ["Integer", "Real", "Boolean", "DoubleInteger", "DoubleReal"]
VECTORS = {f"{kind}{count}": (kind, count) for kind in ("Integer", "Real", "Boolean") for count in (2, 3, 4)}
COMPONENTS = "XYZW"
# Byte sizes, as the language lays values out.
SIZES = {"Integer": 4, "Real": 4, "Boolean": 1, "DoubleInteger": 8, "DoubleReal": 8}
SIZES.update({name: SIZES[kind] * count for name, (kind, count) in VECTORS.items()})
VALUE_TYPES = SCALARS + sorted(VECTORS)

EDGE_INTEGERS = [0, 1, -1, scalars.INTEGER_MAX, scalars.INTEGER_MIN, 255, 65536]
EDGE_LONGS = [0, 1, -1, scalars.DOUBLE_INTEGER_MAX, scalars.DOUBLE_INTEGER_MIN, 2**32, -2**32 - 1]
EDGE_REALS = [0.0, -0.0, 1.0, -1.0, 0.5, scalars.REAL_MAX, -scalars.REAL_MAX, 1.401298464324817e-45, 1e-30]


def random_value(rng, type_name):
    if type_name in VECTORS:
        kind, count = VECTORS[type_name]
        return tuple(random_value(rng, kind) for _ in range(count))
    if type_name == "Integer":
        return rng.choice(EDGE_INTEGERS) if rng.random() < 0.3 else rng.randint(-100000, 100000)
    if type_name == "DoubleInteger":
        return rng.choice(EDGE_LONGS) if rng.random() < 0.3 else rng.randint(-10**12, 10**12)
    if type_name == "Real":
        value = rng.choice(EDGE_REALS) if rng.random() < 0.3 else rng.randint(-4000, 4000) / rng.choice([1, 4, 64, 1024])
        return scalars.single(value)
    if type_name == "DoubleReal":
        return rng.choice(EDGE_REALS) if rng.random() < 0.3 else rng.randint(-10**9, 10**9) / rng.choice([1, 8, 1024])
    if type_name == "Boolean":
        return rng.random() < 0.5
    raise ValueError(type_name)


def text(type_name, value):
    """Source text of the value."""
    if type_name in VECTORS:
        kind, _ = VECTORS[type_name]
        return f"{type_name}({', '.join(text(kind, component) for component in value)})"
    return literal(type_name, value)


def default(type_name):
    if type_name in VECTORS:
        kind, count = VECTORS[type_name]
        return tuple(default(kind) for _ in range(count))
    return {"Integer": 0, "DoubleInteger": 0, "Real": 0.0, "DoubleReal": 0.0, "Boolean": False}[type_name]


def checks(step, type_name, expression, value, about=""):
    """Statements that compare the value of the expression with the value, component by component
    for vectors (the language compares real vectors only approximately)."""
    if type_name in VECTORS:
        kind, _ = VECTORS[type_name]
        return [step.check(kind, f"{expression}.{COMPONENTS[index]}", component, about)
                for index, component in enumerate(value)]
    return [step.check(type_name, expression, value, about)]
