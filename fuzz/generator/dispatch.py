"""Virtual functions across a chain of classes: each class may declare a function virtual,
override it or hide it with one of its own; calls go through handles of every class of the chain
to objects of every class below it, with `.`, `~>`, delegates and `this`. The generator computes
which function each call runs. An `[Override]` that overrides nothing must not compile."""

from .program import ERROR_MARK


class Chain:
    def __init__(self, step):
        self.step = step
        self.rng = step.rng
        self.count = self.rng.randint(2, 5)
        self.names = [step.name(f"D{level}") for level in range(self.count)]
        # For each function name: level -> "virtual", "override" or "plain".
        self.functions = {}
        for index in range(self.rng.randint(1, 4)):
            self.functions[f"F{index}"] = self.declarations()

    def declarations(self):
        rng = self.rng
        result = {}
        virtual = False
        for level in range(self.count):
            if rng.random() < 0.5:
                continue
            if virtual:
                # Below a virtual function only overrides follow, so that every call's target is
                # the language's plain rule.
                result[level] = "override"
            elif rng.random() < 0.6:
                result[level] = "virtual"
                virtual = True
            else:
                result[level] = "plain"
        return result

    def identity(self, name, level):
        return (int(name[1:]) + 1) * 100 + level

    def visible(self, name, level):
        """The level of the declaration a handle of the level's class reaches, or None."""
        for candidate in range(level, -1, -1):
            if candidate in self.functions[name]:
                return candidate
        return None

    def target(self, name, static, dynamic, virtual_call):
        declared = self.visible(name, static)
        if declared is None:
            return None
        if virtual_call and self.functions[name][declared] in ("virtual", "override"):
            return self.visible(name, dynamic)
        return declared

    def declaration(self, level):
        lines = [f"class {self.names[level]}" + (f" : {self.names[level - 1]}" if level else ""), "{",
                 "  constructor()" + (" : base()" if level else "") + " { }", ""]
        for name, levels in self.functions.items():
            kind = levels.get(level)
            if kind is None:
                continue
            attribute = {"virtual": "[Virtual]", "override": "[Override]", "plain": ""}[kind]
            if attribute:
                lines.append(f"  {attribute}")
            lines.append(f"  function {name}(x : Integer) : Integer {{ return x + {self.identity(name, level)}; }}")
        lines += ["}", ""]
        return lines

    def calls(self):
        rng, step = self.rng, self.step
        lines = []
        for _ in range(rng.randint(3, 12)):
            dynamic = rng.randrange(self.count)
            static = rng.randint(0, dynamic)
            name = rng.choice(sorted(self.functions))
            way = rng.choice(["dot", "dot", "arrow", "delegate", "arrow-delegate"])
            virtual_call = way in ("dot", "delegate")
            level = self.target(name, static, dynamic, virtual_call)
            if level is None:
                continue
            argument = rng.randint(-5, 5)
            local = f"h{len(lines)}"
            lines.append(f"var {local} : {self.names[static]} = new {self.names[dynamic]}();")
            if way == "dot":
                call = f"{local}.{name}({argument})"
            elif way == "arrow":
                call = f"{local} ~> {name}({argument})"
            else:
                operator = "." if way == "delegate" else " ~> "
                lines.append(f"var d{local} = {local}{operator}{name};")
                call = f"d{local}({argument})"
            step.tags.add(f"dispatch-{way}")
            lines.append(step.check("Integer", call, argument + self.identity(name, level),
                                    f"{name} on a {self.names[dynamic]} through a {self.names[static]} by {way}"))
        return lines


def generate(step):
    chain = Chain(step)
    for level in range(chain.count):
        step.types += chain.declaration(level)
    step.body += chain.calls()


# Ways an [Override] may override nothing.
WRONG_OVERRIDES = {
    "no-base-function": "",
    "plain-base-function": "  function F(x : Integer) : Integer { return 1; }",
    "other-parameter": "  [Virtual]\n  function F(x : Real) : Integer { return 1; }",
    "other-result": "  [Virtual]\n  function F(x : Integer) : Real { return 1.0; }",
    "other-name": "  [Virtual]\n  function G(x : Integer) : Integer { return 1; }",
    "more-parameters": "  [Virtual]\n  function F(x : Integer, y : Integer) : Integer { return 1; }",
    "static-base-function": "  [Static]\n  function F(x : Integer) : Integer { return 1; }",
}


def generate_wrong_override(step):
    rng = step.rng
    way = rng.choice(sorted(WRONG_OVERRIDES))
    step.tags |= {"override-without-virtual", f"override-of-{way}"}
    step.compile_error = True
    base, derived = step.name("Base"), step.name("Derived")
    step.types += [f"class {base}", "{", "  constructor() { }"] + WRONG_OVERRIDES[way].split("\n") + ["}", "",
                   f"class {derived} : {base}", "{", "  constructor() : base() { }", f"  [Override] {ERROR_MARK}",
                   f"  function F(x : Integer) : Integer {{ return 2; }} {ERROR_MARK}", "}", ""]
    step.body += [f"var made : {base} = new {derived}();", f"var result = (made as {derived}).F(1);"]
