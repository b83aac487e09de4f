"""Long chains and wide trees of objects whose destructors release the rest: they unlink their
successor, delete it, skip over it, hold it in a local, or move it to the context. Every
destructor must run, however long the chain."""

from .counted import CountedClass, pick_native_base

# What the destructor of a link does with the links after it.
RELEASES = {
    "unlink": ["this.{next} = null;"],
    "delete": ["delete this.{next};"],
    "skip": ["if (this.{next} != null) {{ this.{next} = this.{next}.{next}; }}"],
    "hold": ["var held{next} = this.{next};", "this.{next} = null;"],
    "keep": [],
}
# Moving the successor into the context stores into the slot that is releasing the object.
STORING_RELEASES = {"move-to-context": ["this.Ctx.Held = this.{next};"]}


def generate(step):
    rng = step.rng
    chance = 0.4 if step.allows("native-base") else 0.0
    node = CountedClass(step, step.name("Node"), native=pick_native_base(rng, chance))
    tree = rng.random() < 0.3
    links = ["Left", "Right"] if tree else ["Next"]
    for link in links:
        node.fields.append(f"var {link} : {node.name} = null;")
    releases = {name: lines for name, lines in RELEASES.items()
                if name == "keep" or step.allows("destructor-deletes" if name == "delete" else "destructor-unlinks")}
    if step.allows("destructor-stores"):
        releases.update(STORING_RELEASES)
    release = rng.choice(sorted(releases))
    step.tags |= {"chain", f"chain-{release}"}
    if release in ("unlink", "delete", "skip", "hold"):
        step.tags.add("destructor-deletes" if release == "delete" else "destructor-unlinks")
    if release == "move-to-context":
        step.tags |= {"destructor-stores", "assign-handle"}
    step.slots.append(("Held", node.name))
    for link in links:
        node.destructor += [line.format(next=link) for line in releases[release]]
    if node.native:
        step.tags.add("native-base")
    step.types += node.declaration()

    if tree:
        depth = rng.choice([6, 10, 12])
        step.helpers += ["[Static]", f"function {step.prefix}Tree(t : Tally, c : {step.name('Context')}, depth : Integer) : {node.name}",
                         "{", f"  var node = {node.new()};",
                         f"  if (depth > 0) {{ node.Left = Program.{step.prefix}Tree(t, c, depth - 1); node.Right = Program.{step.prefix}Tree(t, c, depth - 1); }}",
                         "  return node;", "}", ""]
        build = [f"var head = Program.{step.prefix}Tree(t, c, {depth});"]
        count = 2 ** (depth + 1) - 1
    else:
        count = rng.choice([10, 100, 1000, 3000, 10000])
        build = [f"var head : {node.name} = null;", f"for (var i = 0; i < {count}; ++i)", "{",
                 f"  var link = {node.new()};", "  link.Next = head;", "  head = link;", "}"]
    # Temporaries live to the end of their scope: the chain is made and released in one of its
    # own, and counted after it.
    ending = rng.choice(["null", "delete", "context", "array", "scope"])
    step.tags.add(f"chain-released-by-{ending}")
    ending_lines = {"null": ["head = null;"], "delete": ["delete head;"], "context": ["c.Held = head;", "head = null;"],
                    "array": [f"var heads = new Array[{node.name}]();", "heads.Add(head);", "head = null;",
                              "heads.Clear();"],
                    "scope": []}[ending]
    step.body += ["scope", "{"] + ["  " + line for line in build + ending_lines] + ["}"]
    # Links passed to the context stay there until Main empties it.
    if ending != "context" and release != "move-to-context":
        step.body.append(step.check("Integer", "t.Gone", count, "objects destroyed after the release"))


# How a node holds the node before it; {o} is that node, {n} the holding node, {k} their class.
HOLDERS = {
    "field": ["{n}.Next = {o};"],
    "array": ["{n}.Items = new Array[{k}]() [{o}];"],
    "any": ["{n}.Held = {o};"],
    "map-value": ["{n}.Values = new HashMap[Integer, {k}]();", "{n}.Values.Add(1, {o});"],
    "map-key": ["{n}.Keys = new HashMap[{k}, Integer]();", "{n}.Keys.Add({o}, 1);"],
    "delegate": ["{n}.Call = {o}.Generation;"],
    "property-delegate": ["{n}.Prop = @{o}.Gen;"],
}


def generate_in_destructor(step):
    """Lists whose nodes hold the node before them in one kind of holder, released inside a
    destructor: one that a destructor builds and lets go, or one made before whose holder's
    destructor lets it go; the destructor runs from the step, many calls deep, or inside another
    destructor. Every node's destructor must run."""
    rng = step.rng
    p = step.prefix
    holder = rng.choice(sorted(HOLDERS))
    built_inside = rng.random() < 0.6
    where = rng.choice(["step", "deep", "nested"])
    count = rng.choice([10, 45, 100, 300, 1000])
    step.tags |= {"chain", "list-in-destructor", f"list-held-by-{holder}", f"list-released-{where}",
                  "list-built-in-destructor" if built_inside else "list-made-before"}
    node = CountedClass(step, step.name("Node"))
    node.fields += [f"var Next : {node.name} = null;", f"var Items : Array[{node.name}] = null;", "var Held : any = null;",
                    f"var Values : HashMap[Integer, {node.name}] = null;", f"var Keys : HashMap[{node.name}, Integer] = null;",
                    "var Call : delegate () : Integer = null;", "var Prop : Property[Integer] = null;"]
    step.types += node.declaration()
    link = [line.format(n="link", o="head", k=node.name) for line in HOLDERS[holder]]
    build = [f"var head : {node.name} = null;", f"for (var i = 0; i < {count}; ++i)", "{",
             f"  var link = new {node.name}(this.T, this.Ctx, 0);", "  if (head != null)", "  {"] + \
        ["    " + line for line in link] + ["  }", "  head = link;", "}"]
    releaser = CountedClass(step, step.name("Releaser"))
    releaser.fields.append(f"var List : {node.name} = null;")
    if built_inside:
        # The list lives in the destructor's local and goes with its frame.
        releaser.destructor += build
    else:
        releaser.destructor.append("this.List = null;")
    step.types += releaser.declaration()
    make = [f"var releaser = {releaser.new()};"]
    if not built_inside:
        step.helpers += ["[Static]", f"function {p}List(t : Tally, c : {step.name('Context')}) : {node.name}", "{"] + \
            ["  " + line.replace("this.T", "t").replace("this.Ctx", "c") for line in build] + ["  return head;", "}", ""]
        make.append(f"releaser.List = Program.{p}List(t, c);")
    make.append("releaser = null;")
    if where == "step":
        step.body += ["scope", "{"] + ["  " + line for line in make] + ["}"]
    elif where == "deep":
        depth = rng.randint(18, 30)
        step.helpers += ["[Static]", f"function {p}Deep(t : Tally, c : {step.name('Context')}, depth : Integer)", "{",
                         f"  if (depth > 0) {{ Program.{p}Deep(t, c, depth - 1); return; }}"] + \
            ["  " + line for line in make] + ["}", ""]
        step.body.append(f"Program.{p}Deep(t, c, {depth});")
    else:
        outer = CountedClass(step, step.name("Outer"))
        outer.destructor += ["var t = this.T;", "var c = this.Ctx;"] + make
        step.types += outer.declaration()
        step.body += ["scope", "{", f"  var outer = {outer.new()};", "  outer = null;", "}"]
    step.body.append(step.check("Integer", "t.Gone", count + 1 + (1 if where == "nested" else 0),
                                "objects destroyed after the release"))
