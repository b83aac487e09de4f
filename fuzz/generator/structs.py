"""Structs nested to any depth, used as values: in locals, copies, parameters, results, `ref`
parameters, class fields, arrays, hash maps, `any` and template classes. Each write goes to one
field of one copy; the generator keeps every copy's fields and checks them after the writes."""

import copy

from . import values


class StructType:
    def __init__(self, name):
        self.name = name
        self.fields = []  # (name, type): a value type's name or a StructType
        self.initial = {}  # field name -> the value its initializer gives
        # Struct fields with an initializer; the others start as zeros, whatever their own
        # type's initializers say.
        self.constructed = set()

    def size(self):
        return sum(values.SIZES[t] if isinstance(t, str) else t.size() for _, t in self.fields)

    def default_value(self):
        result = {}
        for name, type_ in self.fields:
            if isinstance(type_, StructType):
                result[name] = type_.default_value() if name in self.constructed else type_.zero_value()
            else:
                result[name] = self.initial.get(name, values.default(type_))
        return result

    def zero_value(self):
        return {name: type_.zero_value() if isinstance(type_, StructType) else values.default(type_)
                for name, type_ in self.fields}

    def leaves(self, prefix=""):
        """(path, type name) of every value-type field below the struct."""
        for name, type_ in self.fields:
            if isinstance(type_, StructType):
                yield from type_.leaves(f"{prefix}.{name}")
            else:
                yield f"{prefix}.{name}", type_

    def declaration(self):
        lines = [f"struct {self.name}", "{"]
        for name, type_ in self.fields:
            if isinstance(type_, StructType):
                initializer = f" = {type_.name}()" if name in self.constructed else ""
                lines.append(f"  var {name} : {type_.name}{initializer};")
            elif name in self.initial:
                lines.append(f"  var {name} : {type_} = {values.text(type_, self.initial[name])};")
            else:
                lines.append(f"  var {name} : {type_};")
        return lines + ["}", ""]


def get(value, path):
    for part in path.strip(".").split("."):
        value = value[part]
    return value


def put(value, path, leaf):
    parts = path.strip(".").split(".")
    for part in parts[:-1]:
        value = value[part]
    value[parts[-1]] = leaf


def make_types(step, count, depth):
    """Struct types, each holding value-type fields and some of the types made before it."""
    rng = step.rng
    made = []
    for index in range(count):
        struct = StructType(step.name(f"V{index}"))
        for field_index in range(rng.randint(1, 5)):
            name = f"F{field_index}"
            if made and rng.random() < 0.4 and depth > 0:
                struct.fields.append((name, rng.choice(made[-depth:])))
                if rng.random() < 0.5:
                    struct.constructed.add(name)
            else:
                type_name = rng.choice(values.VALUE_TYPES)
                struct.fields.append((name, type_name))
                if rng.random() < 0.5:
                    struct.initial[name] = values.random_value(rng, type_name)
        made.append(struct)
    return made


class StructStep:
    def __init__(self, step):
        self.step = step
        self.rng = step.rng
        self.types = make_types(step, self.rng.randint(1, 6), self.rng.randint(1, 3))
        self.struct = self.types[-1]
        self.leaves = list(self.struct.leaves())
        self.copies = {}  # local name -> the struct value it holds
        self.count = 0

    def new_name(self):
        self.count += 1
        return f"v{self.count}"

    def pick_write(self):
        path, type_name = self.rng.choice(self.leaves)
        return path, type_name, values.random_value(self.rng, type_name)

    def write(self, target, model, lines):
        path, type_name, value = self.pick_write()
        lines.append(f"{target}{path} = {values.text(type_name, value)};")
        put(model, path, value)

    def check_all(self, expression, model, lines):
        chosen = self.leaves if len(self.leaves) <= 8 else self.rng.sample(self.leaves, 8)
        for path, type_name in chosen:
            lines += values.checks(self.step, type_name, f"{expression}{path}", get(model, path))

    def helper(self, kind, parameter, result, writes, returns):
        name = f"{self.step.prefix}{kind}{self.count}"
        self.step.helpers += ["[Static]", f"function {name}(value : {parameter}){result}", "{"] + \
            ["  " + line for line in writes] + (["  return value;"] if returns else []) + ["}", ""]
        return name

    def body(self):
        rng, step, struct = self.rng, self.step, self.struct
        lines = []
        first = self.new_name()
        lines.append(f"var {first} = {struct.name}();")
        self.copies[first] = struct.default_value()
        self.check_all(first, self.copies[first], lines)
        for _ in range(rng.randint(3, 12)):
            source = rng.choice(sorted(self.copies))
            model = self.copies[source]
            use = rng.choice(USES)
            step.tags.add(f"struct-in-{use}")
            name = self.new_name()
            inner = copy.deepcopy(model)
            if use == "write":
                self.write(source, model, lines)
            elif use == "copy":
                lines.append(f"var {name} = {source};")
                self.copies[name] = inner
                self.write(name, inner, lines)
            elif use == "parameter":
                writes = []
                self.write("value", inner, writes)
                helper = self.helper("Pass", struct.name, f" : {struct.name}", writes, True)
                lines.append(f"var {name} = Program.{helper}({source});")
                self.copies[name] = inner
                path, type_name = rng.choice(self.leaves)
                lines += values.checks(step, type_name, f"Program.{helper}({source}){path}", get(inner, path))
            elif use == "ref":
                writes = []
                fresh = struct.default_value()
                self.write("value", fresh, writes)
                helper = self.helper("Change", f"ref {struct.name}", "", writes, False)
                lines += [f"var {name} = new {struct.name}();", f"Program.{helper}({name});"]
                self.check_all(name, fresh, lines)
            elif use == "field":
                lines += [f"var {name} = new {step.name('Holder')}();", f"{name}.Value = {source};"]
                self.write(f"{name}.Value", inner, lines)
                self.check_all(f"{name}.Value", inner, lines)
            elif use == "array":
                element = self.new_name()
                lines += [f"var {name} = new Array[{struct.name}]();", f"{name}.Add({source});",
                          f"{name}.Add({source});", f"var {element} = {name}.Get(1);"]
                self.write(element, inner, lines)
                lines.append(f"{name}.Set(0, {element});")
                self.check_all(f"{name}.Get(0)", inner, lines)
                self.check_all(f"{name}.Get(1)", model, lines)
            elif use == "map":
                key = rng.randint(-5, 5)
                lines += [f"var {name} = new HashMap[Integer, {struct.name}]();", f"{name}.SetOrOverwrite({key}, {source});"]
                self.check_all(f"{name}.GetOrError({key})", model, lines)
            elif use == "any":
                lines.append(f"var {name} : any = {source};")
                self.check_all(f"({name} as {struct.name})", model, lines)
            elif use == "template":
                lines += [f"var {name} = new {step.name('Box')}[{struct.name}]();", f"{name}.Value = {source};"]
                self.write(f"{name}.Value", inner, lines)
                self.check_all(f"{name}.Value", inner, lines)
        for name in sorted(self.copies):
            self.check_all(name, self.copies[name], lines)
        return lines


USES = ["write", "copy", "parameter", "ref", "field", "array", "map", "any", "template"]


def generate(step):
    structs = StructStep(step)
    for struct in structs.types:
        step.types += struct.declaration()
    step.types += [f"class {step.name('Holder')}", "{", f"  var Value : {structs.struct.name};", "}", "",
                   f"class {step.name('Box')}[T]", "{", "  var Value : T;", "}", ""]
    step.body += structs.body()
