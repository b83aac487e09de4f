"""Integer, DoubleInteger, Real, DoubleReal and Boolean expressions over locals, fields of objects
and structs, parameters and calls, with every operator and compound assignment, in straight code,
branches and loops. The generator computes each value as the language defines it and checks the
variables against it; an expression that raises (a division by zero) ends the step, as expected.
Operators are written with as few parentheses as their precedence allows."""

import math
from dataclasses import dataclass

from . import scalars, values

INTEGERS = {"Integer": 32, "DoubleInteger": 64}
REALS = {"Real": scalars.single, "DoubleReal": float}
NUMBERS = ["Integer", "DoubleInteger", "Real", "DoubleReal"]
# The vector types, by their component type.
VECTORS = {name: kind for name, (kind, _) in values.VECTORS.items() if kind != "Boolean"}
VECTOR_OPERATORS = {"Integer": ["+", "-", "*", "/", "%", "&", "|", "$", "<<", ">>"], "Real": ["+", "-", "*", "/", "%"]}

# Precedence levels, from the loosest: an operand must be at least as tight as its operator's level
# (the right operand of a left-associative operator one tighter).
LEVEL = {"||": 2, "&&": 3, "|": 4, "$": 5, "&": 6, "==": 7, "!=": 7, "<": 8, "<=": 8, ">": 8, ">=": 8,
         "<<": 9, ">>": 9, "+": 10, "-": 10, "*": 11, "/": 11, "%": 11, "^": 12}
UNARY, CAST, ATOM = 13, 14, 16
INTEGER_OPERATORS = ["+", "-", "*", "/", "%", "^", "<<", ">>", "&", "|", "$"]
REAL_OPERATORS = ["+", "-", "*", "/", "%"]
COMPARISONS = ["==", "!=", "<", "<=", ">", ">="]


@dataclass
class Node:
    kind: str  # "literal", "variable", "unary", "binary", "cast", "call"
    type: str
    value: object = None  # a literal's value
    name: str = ""  # a variable's or helper's name, an operator
    operands: tuple = ()

    @property
    def level(self):
        if self.kind == "binary":
            return LEVEL[self.name]
        if self.kind == "unary":
            return UNARY
        if self.kind == "cast":
            return CAST
        if self.kind == "literal" and isinstance(self.value, (int, float)) and not isinstance(self.value, bool) \
                and (self.value < 0 or (isinstance(self.value, float) and math.copysign(1, self.value) < 0)):
            return UNARY
        return ATOM


def text(node):
    if node.kind == "literal":
        return values.text(node.type, node.value)
    if node.kind == "variable":
        return node.name
    if node.kind == "call":
        return f"Program.{node.name}({', '.join(text(operand) for operand in node.operands)})"
    if node.kind == "construct":
        return f"{node.type}({', '.join(text(operand) for operand in node.operands)})"
    if node.kind == "component":
        return f"{wrapped(node.operands[0], ATOM)}.{node.name}"
    if node.kind == "unary":
        # A unary operator takes one operator-free operand: "-~x" must be "-(~x)".
        return f"{node.name}{wrapped(node.operands[0], CAST)}"
    if node.kind == "cast":
        return f"{wrapped(node.operands[0], CAST)} as {node.type}"
    level = LEVEL[node.name]
    left, right = node.operands
    return f"{wrapped(left, level)} {node.name} {wrapped(right, level + 1)}"


def wrapped(node, level):
    inner = text(node)
    return inner if node.level >= level else f"({inner})"


def promote(value, source, target):
    if source == target:
        return value
    if source == "Integer" and target == "Real":
        return scalars.single(float(value))
    raise ValueError((source, target))


def evaluate(node, env, helpers):
    if node.kind == "literal":
        return node.value
    if node.kind == "variable":
        return env[node.name]
    if node.kind == "call":
        parameters, body = helpers[node.name]
        arguments = {name: evaluate(operand, env, helpers) for name, operand in zip(parameters, node.operands)}
        return evaluate(body, arguments, helpers)
    if node.kind == "cast":
        (operand,) = node.operands
        value = evaluate(operand, env, helpers)
        return convert(value, operand.type, node.type)
    if node.kind == "construct":
        return tuple(evaluate(operand, env, helpers) for operand in node.operands)
    if node.kind == "component":
        return evaluate(node.operands[0], env, helpers)["XYZW".index(node.name)]
    if node.kind == "unary":
        (operand,) = node.operands
        value = evaluate(operand, env, helpers)
        if node.name == "!":
            return not value
        if operand.type in VECTORS:
            return tuple(negate(component, VECTORS[operand.type], node.name) for component in value)
        return negate(value, operand.type, node.name)
    left, right = node.operands
    a, b = evaluate(left, env, helpers), evaluate(right, env, helpers)
    if node.name in ("&&", "||"):
        return (a and b) if node.name == "&&" else (a or b)
    if left.type in VECTORS or right.type in VECTORS:
        if node.name in ("==", "!="):
            return (a == b) == (node.name == "==")
        return operate_vectors(node.name, left.type, right.type, a, b)
    kind = wider(left.type, right.type)
    a, b = promote(a, left.type, kind), promote(b, right.type, kind)
    if node.name in COMPARISONS:
        return {"==": a == b, "!=": a != b, "<": a < b, "<=": a <= b, ">": a > b, ">=": a >= b}[node.name]
    return operate(node.name, kind, a, b)


def operate(operator, kind, a, b):
    if kind in INTEGERS:
        bits = INTEGERS[kind]
        if operator == "/":
            return scalars.divide_integers(a, b, bits)
        if operator == "%":
            return scalars.modulo_integers(a, b, bits)
        if operator == "^":
            return scalars.power_integers(a, b, bits)
        if operator in ("<<", ">>"):
            return scalars.shift_integers(a, b, bits, operator == "<<")
        return scalars.wrap({"+": a + b, "-": a - b, "*": a * b, "&": a & b, "|": a | b, "$": a ^ b}[operator], bits)
    rounding = REALS[kind]
    if operator == "/":
        return scalars.divide_reals(a, b, rounding)
    if operator == "%":
        return scalars.modulo_reals(a, b, rounding)
    return rounding({"+": a + b, "-": a - b, "*": a * b}[operator])


def negate(value, kind, operator):
    if operator == "~":
        return ~value
    return scalars.wrap(-value, INTEGERS[kind]) if kind in INTEGERS else -value


def operate_vectors(operator, left_type, right_type, a, b):
    """A vector operator: componentwise with a vector; with a scalar (on either side of "*"), the
    scalar for every component. A zero divisor raises, except a Real vector's scalar one: that
    one multiplies by its reciprocal, or gives the floating remainder, as IEEE says."""
    if left_type not in VECTORS:
        a, b, left_type, right_type = b, a, right_type, left_type
    kind = VECTORS[left_type]
    if right_type in VECTORS:
        if operator in ("/", "%") and any(component == 0 for component in b):
            raise scalars.Raised(scalars.DIVIDE_BY_ZERO if operator == "/" else scalars.MODULO_BY_ZERO)
        return tuple(operate(operator, kind, x, y) for x, y in zip(a, b))
    if kind == "Real" and operator == "/":
        reciprocal = scalars.single(1.0 / b) if b != 0 else (math.nan if math.isnan(b) else math.copysign(math.inf, b))
        return tuple(scalars.single(x * reciprocal) for x in a)
    if kind == "Real" and operator == "%":
        return tuple(math.nan if b == 0 else scalars.modulo_reals(x, b, scalars.single) for x in a)
    return tuple(operate(operator, kind, x, b) for x in a)


def convert(value, source, target):
    if source == target:
        return value
    if target == "Boolean":
        return value != 0
    if source == "Boolean":
        return scalars.single(float(value)) if target == "Real" else int(value)
    if target == "Integer":
        return scalars.real_to_integer(value)
    return scalars.single(float(value))


def wider(left, right):
    return "Real" if {left, right} == {"Integer", "Real"} else left


class ArithmeticStep:
    def __init__(self, step):
        self.step = step
        self.rng = step.rng
        self.variables = {}  # name -> type
        self.env = {}  # name -> value
        self.helpers = {}  # name -> ([parameter names], body node)
        self.helper_types = {}  # name -> ([parameter types], result type)
        self.count = 0

    # Expressions --------------------------------------------------------------------------------

    def leaf(self, type_name):
        rng = self.rng
        names = [name for name, t in self.variables.items() if t == type_name]
        if names and rng.random() < 0.6:
            return Node("variable", type_name, name=rng.choice(names))
        if type_name == "Boolean":
            return Node("literal", "Boolean", rng.random() < 0.5)
        if type_name in VECTORS:
            if rng.random() < 0.5:
                return Node("literal", type_name, values.random_value(rng, type_name))
            small = [rng.randint(-9, 9) for _ in range(values.VECTORS[type_name][1])]
            return Node("literal", type_name, tuple(float(x) if VECTORS[type_name] == "Real" else x for x in small))
        value = values.random_value(rng, type_name)
        if type_name in REALS and (math.isinf(value) or abs(value) > 1e30):
            value = 2.5
        if rng.random() < 0.5 and type_name in INTEGERS:
            value = rng.randint(-20, 20)
        return Node("literal", type_name, value)

    def vector_expression(self, type_name, depth):
        rng = self.rng
        kind = VECTORS[type_name]
        count = values.VECTORS[type_name][1]
        choice = rng.random()
        if depth <= 0 or choice < 0.2:
            return self.leaf(type_name)
        if choice < 0.35:
            return Node("construct", type_name, operands=tuple(self.expression(kind, depth - 1) for _ in range(count)))
        if choice < 0.45:
            operator = "~" if kind == "Integer" and rng.random() < 0.4 else "-"
            return Node("unary", type_name, name=operator, operands=(self.vector_expression(type_name, depth - 1),))
        if choice < 0.65:
            operator = rng.choice(["*", "/", "%"])
            scalar = self.expression(kind, depth - 1)
            vector = self.vector_expression(type_name, depth - 1)
            operands = (scalar, vector) if operator == "*" and rng.random() < 0.5 else (vector, scalar)
            return Node("binary", type_name, name=operator, operands=operands)
        operator = rng.choice(VECTOR_OPERATORS[kind])
        return Node("binary", type_name, name=operator, operands=(self.vector_expression(type_name, depth - 1),
                                                                  self.vector_expression(type_name, depth - 1)))

    def expression(self, type_name, depth):
        rng = self.rng
        if type_name in VECTORS:
            return self.vector_expression(type_name, depth)
        if type_name in ("Integer", "Real") and depth > 0 and rng.random() < 0.1:
            vector = rng.choice([name for name, kind in VECTORS.items() if kind == type_name])
            component = rng.choice("XYZW"[:values.VECTORS[vector][1]])
            return Node("component", type_name, name=component, operands=(self.vector_expression(vector, depth - 1),))
        if type_name == "Boolean" and depth > 0 and rng.random() < 0.1:
            vector = rng.choice([name for name, kind in VECTORS.items() if kind == "Integer"])
            return Node("binary", "Boolean", name=rng.choice(["==", "!="]),
                        operands=(self.vector_expression(vector, depth - 1), self.vector_expression(vector, depth - 1)))
        if depth <= 0 or rng.random() < 0.25:
            return self.leaf(type_name)
        choice = rng.random()
        if type_name == "Boolean":
            if choice < 0.5:
                kind = rng.choice(NUMBERS)
                return Node("binary", "Boolean", name=rng.choice(COMPARISONS),
                            operands=(self.expression(kind, depth - 1), self.expression(kind, depth - 1)))
            if choice < 0.8:
                return Node("binary", "Boolean", name=rng.choice(["&&", "||"]),
                            operands=(self.expression("Boolean", depth - 1), self.expression("Boolean", depth - 1)))
            return Node("unary", "Boolean", name="!", operands=(self.expression("Boolean", depth - 1),))
        if choice < 0.1:
            operator = "~" if type_name in INTEGERS and rng.random() < 0.5 else "-"
            return Node("unary", type_name, name=operator, operands=(self.expression(type_name, depth - 1),))
        if choice < 0.18 and type_name in ("Integer", "Real"):
            source = rng.choice(["Integer", "Real", "Boolean"])
            return Node("cast", type_name, operands=(self.expression(source, depth - 1),))
        if choice < 0.25 and self.helper_types:
            fitting = [name for name, (_, result) in self.helper_types.items() if result == type_name]
            if fitting:
                name = rng.choice(fitting)
                parameters, _ = self.helper_types[name]
                return Node("call", type_name, name=name,
                            operands=tuple(self.expression(t, depth - 1) for t in parameters))
        operators = INTEGER_OPERATORS if type_name in INTEGERS else REAL_OPERATORS
        operator = rng.choice(operators)
        left_type = right_type = type_name
        if type_name == "Real" and rng.random() < 0.2:
            left_type, right_type = rng.choice([("Integer", "Real"), ("Real", "Integer")])
        left = self.expression(left_type, depth - 1)
        right = self.expression(right_type, depth - 1)
        if operator == "^" and rng.random() < 0.7:
            right = Node("literal", type_name, rng.randint(-2, 40))
        return Node("binary", type_name, name=operator, operands=(left, right))

    def value_of(self, node, env=None):
        return evaluate(node, self.env if env is None else env, self.helpers)

    def safe_expression(self, type_name, depth):
        """An expression whose evaluation does not raise, and its value; usually."""
        for _ in range(20):
            node = self.expression(type_name, depth)
            try:
                return node, self.value_of(node)
            except scalars.Raised:
                continue
        return node, None

    # Helpers and statements -----------------------------------------------------------------------

    def make_helper(self):
        rng = self.rng
        result = rng.choice(NUMBERS + ["Boolean"])
        parameters = [rng.choice(NUMBERS) for _ in range(rng.randint(0, 3))]
        names = [f"p{index}" for index in range(len(parameters))]
        outer = self.variables
        self.variables = dict(zip(names, parameters))
        body = self.expression(result, 3)
        self.variables = outer
        name = f"{self.step.prefix}Calc{len(self.helpers)}"
        self.helpers[name] = (names, body)
        self.helper_types[name] = (parameters, result)
        declared = ", ".join(f"{n} : {t}" for n, t in zip(names, parameters))
        self.step.helpers += ["[Static]", f"function {name}({declared}) : {result}", "{",
                              f"  return {text(body)};", "}", ""]

    def new_variable(self, type_name):
        self.count += 1
        name = f"n{self.count}"
        self.variables[name] = type_name
        return name

    def statement(self, lines):
        """Appends one statement and runs it on the model; False when it raises."""
        rng = self.rng
        choice = rng.random()
        numeric = [name for name, t in self.variables.items() if t != "Boolean"]
        if choice < 0.3 or not numeric:
            type_name = rng.choice(NUMBERS + ["Boolean"] + (sorted(VECTORS) if rng.random() < 0.4 else []))
            node, value = self.safe_expression(type_name, rng.randint(1, 4))
            if value is None:
                return self.raising(lines, f"var raised = {text(node)};")
            name = self.new_variable(type_name)
            lines.append(f"var {name} : {type_name} = {text(node)};")
            self.env[name] = value
            return True
        name = rng.choice(numeric)
        type_name = self.variables[name]
        if choice < 0.4:
            operator = rng.choice(["++", "--"])
            lines.append(f"{operator}{name};")
            kind = VECTORS.get(type_name, type_name)
            one = 1 if kind in INTEGERS else 1.0
            if type_name in VECTORS:
                self.env[name] = operate_vectors("+" if operator == "++" else "-", type_name, kind, self.env[name], one)
            else:
                self.env[name] = operate("+" if operator == "++" else "-", type_name, self.env[name], one)
            return True
        if choice < 0.75:
            operand_type = type_name
            if type_name in VECTORS:
                operators = VECTOR_OPERATORS[VECTORS[type_name]]
                operator = rng.choice(operators)
                if operator in ("*", "/", "%") and rng.random() < 0.5:
                    operand_type = VECTORS[type_name]
            else:
                operator = rng.choice(INTEGER_OPERATORS if type_name in INTEGERS else REAL_OPERATORS)
            node, value = self.safe_expression(operand_type, rng.randint(0, 3))
            if value is None:
                return self.raising(lines, f"{name} += {text(node)};")
            try:
                if type_name in VECTORS:
                    result = operate_vectors(operator, type_name, operand_type, self.env[name], value)
                else:
                    result = operate(operator, type_name, self.env[name], value)
            except scalars.Raised:
                return self.raising(lines, f"{name} {operator}= {text(node)};")
            lines.append(f"{name} {operator}= {text(node)};")
            self.env[name] = result
            return True
        if choice < 0.87:
            condition, truth = self.safe_expression("Boolean", 3)
            if truth is None:
                return True
            inner_then, inner_else = [], []
            saved = dict(self.env)
            self.assign(name, inner_then)
            then_env = dict(self.env)
            self.env = dict(saved)
            self.assign(name, inner_else)
            else_env = dict(self.env)
            self.env = then_env if truth else else_env
            lines += [f"if ({text(condition)})", "{"] + ["  " + l for l in inner_then] + ["}", "else", "{"] + \
                ["  " + l for l in inner_else] + ["}"]
            return True
        return self.loop(name, lines)

    def assign(self, name, lines):
        node, value = self.safe_expression(self.variables[name], 3)
        if value is None:
            node, value = Node("literal", self.variables[name], values.default(self.variables[name])), values.default(self.variables[name])
        lines.append(f"{name} = {text(node)};")
        self.env[name] = value

    def loop(self, name, lines):
        rng = self.rng
        type_name = self.variables[name]
        count = rng.choice([0, 1, 3, 10, 100])
        counter = f"k{self.count}"
        self.variables[counter] = "Integer"
        operator = rng.choice(["+", "-", "*", "$", "|"] if type_name in INTEGERS else ["+", "-", "*"])
        node = self.expression(type_name, 2)
        del self.variables[counter]
        env = dict(self.env)
        combine = (lambda a, b: operate_vectors(operator, type_name, type_name, a, b)) if type_name in VECTORS \
            else (lambda a, b: operate(operator, type_name, a, b))
        try:
            for index in range(count):
                env[counter] = index
                env[name] = combine(env[name], evaluate(node, env, self.helpers))
        except scalars.Raised:
            return True
        env.pop(counter, None)
        self.env = env
        step_text = rng.choice([f"++{counter}", f"{counter} += 1"])
        lines += [f"for (var {counter} = 0; {counter} < {count}; {step_text})", "{",
                  f"  {name} {operator}= {text(node)};", "}"]
        return True

    def raising(self, lines, statement):
        """The statement raises: the step ends there."""
        lines.append(statement)
        self.step.completes = False
        self.step.tags.add("arithmetic-raises")
        return False

    def checks(self, lines):
        for name, type_name in self.variables.items():
            lines += values.checks(self.step, type_name, name, self.env[name])


def fields(step, arithmetic):
    """An object and a struct whose fields are operands like the locals: they start at zero."""
    rng = step.rng
    lines = []
    for holder, keyword, local, creation in (("Numbers", "class", "o", "new {name}()"),
                                             ("Values", "struct", "s", "{name}()")):
        name = step.name(holder)
        types = [rng.choice(NUMBERS + sorted(VECTORS)) for _ in range(rng.randint(1, 6))]
        step.types += [f"{keyword} {name}", "{"] + [f"  var F{i} : {t};" for i, t in enumerate(types)] + ["}", ""]
        lines.append(f"var {local} = {creation.format(name=name)};")
        for index, type_name in enumerate(types):
            arithmetic.variables[f"{local}.F{index}"] = type_name
            arithmetic.env[f"{local}.F{index}"] = values.default(type_name)
    return lines


def generate(step):
    arithmetic = ArithmeticStep(step)
    step.tags.add("arithmetic")
    for _ in range(step.rng.randint(0, 4)):
        arithmetic.make_helper()
    lines = fields(step, arithmetic) if step.rng.random() < 0.6 else []
    for _ in range(step.rng.randint(3, 25)):
        if not arithmetic.statement(lines):
            step.body += lines
            return
        if step.rng.random() < 0.3:
            arithmetic.checks(lines)
    arithmetic.checks(lines)
    step.body += lines
