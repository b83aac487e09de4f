"""Objects that hold each other through handle, array, map, any, delegate and property fields,
whose destructors assign, unlink, allocate and throw while others are being assigned or released.

The classes of a step are ordered in levels, and a field only ever holds objects of a higher
level than its own object's: objects never hold each other in a cycle, so once the step is over
and its context's slots are emptied, every object must have been destroyed exactly once. Objects
made in destructors are one generation later than the object being destroyed; only those of a
generation below the step's limit make more, so destructors never make objects without end.
"""

from dataclasses import dataclass

from .counted import CountedClass, pick_native_base

FIELD_KINDS = ["handle", "handle", "handle", "array", "map", "any", "delegate", "property"]

# What a destructor may do: store into a slot of the context or a field of another object (among
# them the very field whose assignment is releasing the object), fill its own fields with new
# objects, empty them, delete what they hold, make an object and let it go.
DESTRUCTOR_ACTIONS = ["destructor-stores", "destructor-fills-own", "destructor-unlinks", "destructor-deletes",
                      "destructor-allocates"]


@dataclass
class Field:
    kind: str
    name: str
    level: int  # the level of the objects it holds
    owner: str  # the class that declares it


class LifetimeStep:
    def __init__(self, step):
        self.step = step
        self.rng = step.rng
        self.levels = self.rng.randint(2, 5)
        self.generations = self.rng.choice([0, 1, 1, 2, 2, 3])
        self.native_chance = self.rng.choice([0.0, 0.3, 0.7])
        self.classes = {}  # level -> [root, derived...]
        self.fields = {}  # class name -> [Field]
        self.helpers = {}  # helper name -> lines
        self.local_count = 0
        for level in range(self.levels):
            self.declare_level(level)
        self.slots = []
        for index in range(self.rng.randint(1, 4)):
            level = self.rng.randrange(self.levels)
            name = f"Slot{index}"
            self.slots.append((name, level))
            step.slots.append((name, self.root(level).name))

    def root(self, level):
        return self.classes[level][0]

    def declare_level(self, level):
        step = self.step
        chance = self.native_chance if step.allows("native-base") else 0.0
        root = CountedClass(step, step.name(f"C{level}"), native=pick_native_base(self.rng, chance))
        self.classes[level] = [root]
        self.fields[root.name] = self.make_fields(root, level, "")
        if self.rng.random() < 0.5:
            derived = CountedClass(step, step.name(f"C{level}D"), base=root)
            self.classes[level].append(derived)
            self.fields[derived.name] = self.make_fields(derived, level, "G")

    def make_fields(self, owner, level, prefix):
        fields = []
        if level == self.levels - 1:
            return fields
        for index in range(self.rng.randint(1, 4)):
            kind = self.rng.choice(FIELD_KINDS)
            target = self.rng.randrange(level + 1, self.levels)
            type_name = self.step.name(f"C{target}")
            name = f"{prefix}{kind[0].upper()}{index}"
            if kind == "property":
                handles = [field for field in fields if field.kind == "handle"]
                if not handles:
                    kind = "handle"
                else:
                    backing = self.rng.choice(handles)
                    type_name = self.step.name(f"C{backing.level}")
                    owner.members += [f"var {name} : {type_name}", "{", f"  get {{ return this.{backing.name}; }}",
                                      f"  set {{ this.{backing.name} = value; }}", "}", ""]
                    fields.append(Field(kind, name, backing.level, owner.name))
                    continue
            if kind == "handle":
                owner.fields.append(f"var {name} : {type_name} = null;")
            elif kind == "array":
                owner.fields.append(f"var {name} : Array[{type_name}] = new Array[{type_name}]();")
            elif kind == "map":
                owner.fields.append(f"var {name} : HashMap[Integer, {type_name}] = new HashMap[Integer, {type_name}]();")
            elif kind == "any":
                owner.fields.append(f"var {name} : any = null;")
            elif kind == "delegate":
                owner.fields.append(f"var {name} : delegate () : Integer = null;")
            fields.append(Field(kind, name, target, owner.name))
        return fields

    def visible_fields(self, cls):
        """The fields reachable through a handle of the class's type."""
        result = []
        while cls is not None:
            result = self.fields[cls.name] + result
            cls = cls.base
        return result

    def pick_class(self, level):
        return self.rng.choice(self.classes[level])

    # Values -----------------------------------------------------------------------------------

    def fresh(self, level, in_member):
        cls = self.pick_class(level)
        return cls.fresh() if in_member else cls.new()

    def store(self, target, field, value, tags):
        """Statements that put the value (an object of the field's level, or null) into the
        field of the object the target expression names."""
        rng = self.rng
        if field.kind == "handle":
            if rng.random() < 0.25:
                helper = self.assign_helper(field)
                tags.add("assign-in-callee")
                return [f"Program.{helper}({target}, {value});"]
            tags.add("assign-handle")
            return [f"{target}.{field.name} = {value};"]
        if field.kind == "property":
            tags.add("assign-property")
            return [f"{target}.{field.name} = {value};"]
        if field.kind == "any":
            tags.add("assign-any")
            return [f"{target}.{field.name} = {value};"]
        if field.kind == "delegate":
            tags.add("assign-delegate")
            if value == "null":
                return [f"{target}.{field.name} = null;"]
            local = self.new_local()
            return [f"var {local} = {value};", f"if ({local} != null) {{ {target}.{field.name} = {local}.Generation; }}"]
        if field.kind == "array":
            choice = rng.random()
            if value == "null" or choice < 0.2:
                tags.add("array-release")
                return [rng.choice([f"{target}.{field.name}.Clear();",
                                    f"if ({target}.{field.name}.Count > 0) {{ {target}.{field.name}.RemoveAt(0); }}",
                                    f"if ({target}.{field.name}.Count > 0) {{ {target}.{field.name}.Pop(); }}"])]
            if choice < 0.6:
                tags.add("array-set")
                return [f"if ({target}.{field.name}.Count > 0) {{ {target}.{field.name}.Set(0, {value}); }}",
                        f"else {{ {target}.{field.name}.Add({value}); }}"]
            tags.add("array-add")
            return [f"{target}.{field.name}.Add({value});"]
        if field.kind == "map":
            key = rng.randrange(4)
            if value == "null" or rng.random() < 0.2:
                tags.add("map-release")
                return [rng.choice([f"{target}.{field.name}.Clear();", f"{target}.{field.name}.RemoveOrIgnore({key});"])]
            tags.add("map-overwrite")
            return [f"{target}.{field.name}.SetOrOverwrite({key}, {value});"]
        raise ValueError(field.kind)

    def assign_helper(self, field):
        """A static function that assigns the handle field of the object it is given."""
        owner = field.owner
        name = f"{self.step.prefix}Assign{field.name}Of{owner}"
        if name not in self.helpers:
            value_type = self.step.name(f"C{field.level}")
            self.helpers[name] = ["[Static]", f"function {name}(target : {owner}, value : {value_type})", "{",
                                  "  if (target != null) { target." + field.name + " = value; }", "}", ""]
        return name

    def new_local(self):
        self.local_count += 1
        return f"x{self.local_count}"

    # Destructors ------------------------------------------------------------------------------

    def destructor_actions(self, cls):
        rng = self.rng
        step = self.step
        own = self.visible_fields(cls)
        kinds = [kind for kind in DESTRUCTOR_ACTIONS if step.allows(kind)]
        if not own:
            kinds = [kind for kind in kinds if kind not in ("destructor-fills-own", "destructor-unlinks", "destructor-deletes")]
        if not self.slots:
            kinds = [kind for kind in kinds if kind != "destructor-stores"]
        if self.generations == 0:
            kinds = [kind for kind in kinds if kind not in ("destructor-fills-own", "destructor-allocates")]
        actions = []
        for _ in range(rng.choice([0, 1, 1, 2, 3]) if kinds else 0):
            kind = rng.choice(kinds)
            step.tags.add(kind)
            allocate = kind in ("destructor-fills-own", "destructor-allocates")
            if kind == "destructor-fills-own":
                field = rng.choice(own)
                body = self.store("this", field, self.fresh(field.level, True), step.tags)
            elif kind == "destructor-unlinks":
                body = self.store("this", rng.choice(own), "null", step.tags)
            elif kind == "destructor-deletes":
                handles = [f for f in own if f.kind in ("handle", "property")]
                body = [f"delete this.{rng.choice(handles).name};"] if handles else []
            elif kind == "destructor-allocates":
                body = [f"var {self.new_local()} = {self.fresh(rng.randrange(self.levels), True)};"]
            else:
                body, allocate = self.store_elsewhere(own)
            guarded = [f"if (this.Gen < {self.generations})", "{"] + ["  " + line for line in body] + ["}"]
            actions += guarded if allocate else body
        if step.allows("destructor-throws") and rng.random() < 0.15:
            actions.append(f'throw new Exception("the destructor of {cls.name} throws");')
            step.tags.add("destructor-throws")
        return actions

    def store_elsewhere(self, own):
        """Statements of a destructor that store into a slot of the context, or into a field of
        the object a slot holds: a new object, null, or one of the dying object's own."""
        rng = self.rng
        allocate = self.generations > 0 and rng.random() < 0.6
        slot, slot_level = rng.choice(self.slots)
        slot_fields = self.visible_fields(self.root(slot_level))
        if slot_fields and rng.random() < 0.8:
            field = rng.choice(slot_fields)
            moved = [f for f in own if f.kind in ("handle", "property") and f.level == field.level]
            if moved and not allocate and rng.random() < 0.5:
                value = f"this.{rng.choice(moved).name}"
            else:
                value = self.fresh(field.level, True) if allocate else "null"
            stores = self.store(f"this.Ctx.{slot}", field, value, self.step.tags)
            return [f"if (this.Ctx.{slot} != null)", "{"] + ["  " + line for line in stores] + ["}"], allocate
        if not allocate:
            return [f"this.Ctx.{slot} = null;"], False
        return [f"this.Ctx.{slot} = {self.fresh(slot_level, True)};"], True

    # The step's body --------------------------------------------------------------------------

    def body(self):
        rng = self.rng
        tags = self.step.tags
        locals_ = []
        lines = []
        for _ in range(rng.randint(1, 3)):
            lines += self.make_local(locals_)
        for _ in range(rng.randint(5, 30)):
            lines += self.action(locals_, tags, depth=0)
        if self.step.allows("step-throws") and rng.random() < 0.1:
            self.step.tags.add("step-throws")
            lines.append('throw new Exception("the step ends with an exception");')
            self.step.completes = False
        return lines

    def make_local(self, locals_):
        level = self.rng.randrange(self.levels)
        name = self.new_local()
        locals_.append((name, level))
        return [f"var {name} : {self.root(level).name} = {self.fresh(level, False)};"]

    def value_for(self, level, locals_):
        rng = self.rng
        candidates = [name for name, local_level in locals_ if local_level == level]
        choice = rng.random()
        if candidates and choice < 0.4:
            return rng.choice(candidates)
        if choice < 0.85:
            return self.fresh(level, False)
        return "null"

    def action(self, locals_, tags, depth):
        rng = self.rng
        choice = rng.random()
        if choice < 0.1:
            return self.make_local(locals_)
        if choice < 0.25:
            slot, level = rng.choice(self.slots)
            tags.add("assign-handle")
            return [f"c.{slot} = {self.value_for(level, locals_)};"]
        if choice < 0.75:
            name, level = rng.choice(locals_)
            fields = self.visible_fields(self.root(level))
            if not fields:
                return []
            field = rng.choice(fields)
        if choice < 0.6:
            stores = self.store(name, field, self.value_for(field.level, locals_), tags)
            return [f"if ({name} != null)", "{"] + ["  " + line for line in stores] + ["}"]
        if choice < 0.75:
            count = rng.choice([2, 10, 50])
            tags.add("assign-in-loop")
            stores = self.store(name, field, self.fresh(field.level, False), tags)
            return ([f"for (var i{depth} = 0; i{depth} < {count}; ++i{depth})", "{", f"  if ({name} == null) {{ break; }}"]
                    + ["  " + line for line in stores] + ["}"])
        if choice < 0.82 and self.step.allows("delete"):
            name, _ = rng.choice(locals_)
            tags.add("delete")
            return [f"delete {name};"]
        if choice < 0.9:
            name, _ = rng.choice(locals_)
            return [f"{name} = null;"]
        if depth < 2:
            inner = list(locals_)
            lines = []
            for _ in range(rng.randint(1, 4)):
                lines += self.action(inner, tags, depth + 1)
            return ["scope", "{"] + ["  " + line for line in lines] + ["}"]
        return []


def generate(step):
    lifetime = LifetimeStep(step)
    for level in range(lifetime.levels):
        for cls in lifetime.classes[level]:
            cls.destructor += lifetime.destructor_actions(cls)
    step.body += lifetime.body()
    for level in range(lifetime.levels):
        for cls in lifetime.classes[level]:
            step.types += cls.declaration()
    for lines in lifetime.helpers.values():
        step.helpers += lines
    if any(cls.native for classes in lifetime.classes.values() for cls in classes):
        step.tags.add("native-base")
