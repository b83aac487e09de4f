"""The fault families found before this generator existed, and how a finding is told to belong to
one of them. A finding that fits none is new."""

# The tags that make a step a way into each family.
ASSIGNMENTS = {"assign-handle", "assign-property", "assign-any", "assign-delegate", "assign-in-callee",
               "array-set", "map-overwrite", "destructor-stores-slot", "destructor-stores-through-slot"}
RELEASES_IN_DESTRUCTORS = {"destructor-unlinks", "destructor-deletes", "chain"}


def _tags(program, finding):
    steps = [step for step in program.steps if step.prefix == finding.step] or program.steps
    return set().union(*(step.tags | {step.family} for step in steps))


def native_base_unbuilt(finding, tags, run):
    # An escaped `this` reaches the native part before it is built: another way, not this family.
    return finding.kind in ("undefined-behaviour", "address-error", "signal") and "native-base" in tags \
        and "escaped-this" not in tags and (
        "does not point to an object of type" in finding.detail or "RunPreConstructors" in finding.detail
        or "DestroyOwnedSlots" in finding.detail or "DestructorThunk" in finding.detail)


def sizes_past_32_bits(finding, tags, run):
    return "huge-struct" in tags and finding.kind in ("address-error", "signal", "undefined-behaviour", "hang",
                                                      "mismatch", "main-raised", "compiles")


def template_instances_unbounded(finding, tags, run):
    return "template-growth" in tags and finding.kind in ("hang", "address-error") and (
        "compiling" in finding.detail or "allocation" in finding.detail or "rss" in finding.detail.lower())


def assignment_releases_first(finding, tags, run):
    return finding.kind == "mismatch" and "objects destroyed" in finding.detail and bool(tags & ASSIGNMENTS) \
        and not destructors_release_recursively(finding, tags, run)


def destructors_release_recursively(finding, tags, run):
    return finding.kind == "mismatch" and "objects destroyed" in finding.detail \
        and bool(tags & RELEASES_IN_DESTRUCTORS) and "Maximum recursion depth reached" in run.stderr


def literal_values(finding, tags, run):
    return "literal" in tags and finding.kind in ("mismatch", "compiles")


def heap_full_message(finding, tags, run):
    return "heap-full" in tags and finding.kind == "message"


def library_refusals(finding, tags, run):
    if finding.kind == "mismatch" and " formatted" in finding.detail:
        return "with the character of an Integer" in finding.detail or "hexadecimal of a negative Integer" in finding.detail
    return bool(tags & {"foreach-change", "override-without-virtual", "void-in-any"}) \
        and finding.kind in ("mismatch", "compiles", "misplaced-compile-error")


def refusal_messages(finding, tags, run):
    return finding.kind == "internal-error" or ("refusal-message" in tags and finding.kind in
                                                ("misplaced-compile-error", "cryptic-compile-error", "compiles"))


def hash_map_growth(finding, tags, run):
    return "many-keys" in tags and finding.kind == "hang" and "running" in finding.detail


KNOWN = [
    ("native-base-unbuilt", native_base_unbuilt),
    ("sizes-past-32-bits", sizes_past_32_bits),
    ("template-instances-unbounded", template_instances_unbounded),
    ("destructors-release-recursively", destructors_release_recursively),
    ("assignment-releases-first", assignment_releases_first),
    ("literal-values", literal_values),
    ("heap-full-message", heap_full_message),
    ("library-refusals", library_refusals),
    ("refusal-messages", refusal_messages),
    ("hash-map-growth", hash_map_growth),
]


# The behaviours (tags, or whole step families) that lead into each family: avoiding them lets a
# run look past the family.
BEHAVIOURS = {
    "native-base-unbuilt": ["native-base"],
    "sizes-past-32-bits": ["struct-size"],
    "template-instances-unbounded": ["template-growth"],
    "destructors-release-recursively": ["destructor-unlinks", "destructor-deletes"],
    "assignment-releases-first": ["destructor-stores"],
    "literal-values": ["literal-out-of-range", "literal-lowest", "literal-rounding"],
    "heap-full-message": ["heap-full"],
    "library-refusals": ["format-character", "format-hex-of-negative-integer", "foreach-change-Sort",
                         "foreach-change-Resize-larger", "wrong-override", "void-in-any"],
    "refusal-messages": ["refused-form", "template-growth"],
    "hash-map-growth": ["many-keys-large"],
}


def expand(names):
    """The behaviours to avoid for the names given: behaviours themselves, known families (their
    behaviours), or "known" for all of them."""
    result = set()
    for name in names:
        if name == "known":
            result |= {behaviour for behaviours in BEHAVIOURS.values() for behaviour in behaviours}
        else:
            result |= set(BEHAVIOURS.get(name, [name]))
    return frozenset(result)


def classify(program, finding, run, others):
    """The family of the finding; a leak goes with the objects left undestroyed that a finding
    beside it reports."""
    if finding.kind == "leak":
        for other in others:
            if other.kind == "mismatch" and "objects destroyed" in other.detail:
                return classify(program, other, run, [])
    tags = _tags(program, finding)
    for name, belongs in KNOWN:
        if belongs(finding, tags, run):
            return name
    return "NEW"
