"""Writes JSON in the layout of the project's levels: one member per line, objects and arrays of
objects opened at the ends of lines and closed on lines of their own, integer arrays inline. The
game reads JSON in any layout; this one keeps the levels easy to read and to compare. Strings are
written as they are: the game keeps a string's text as it stands between its quotes."""


def value_text(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, str):
        return '"%s"' % value
    return repr(value)


class Writer:
    """Writes JSON one member per line, with objects and arrays of objects opened at line ends."""

    def __init__(self):
        self.lines = []
        self.depth = 0

    def line(self, text):
        self.lines.append("\t" * self.depth + text)

    def members(self, pairs):
        for index, (name, value) in enumerate(pairs):
            comma = "," if index + 1 < len(pairs) else ""
            if isinstance(value, dict):
                self.line('"%s": {' % name)
                self.depth += 1
                self.members(list(value.items()))
                self.depth -= 1
                self.line("}" + comma)
            elif isinstance(value, list) and value and isinstance(value[0], dict):
                self.line('"%s": [' % name)
                self.depth += 1
                for number, item in enumerate(value):
                    self.line("{")
                    self.depth += 1
                    self.members(list(item.items()))
                    self.depth -= 1
                    self.line("}" + ("," if number + 1 < len(value) else ""))
                self.depth -= 1
                self.line("]" + comma)
            elif isinstance(value, list):
                self.line('"%s": [%s]%s' % (name, ", ".join(str(item) for item in value), comma))
            else:
                self.line('"%s": %s%s' % (name, value_text(value), comma))

    def save(self, path):
        with open(path, "w") as file:
            file.write("\n".join(self.lines) + "\n")
