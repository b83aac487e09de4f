"""Events between counted objects: handlers of members and of static functions, connected in any
order to several senders and names; handlers that count, throw, send again, and delete receivers,
senders and the event itself while the send goes on; event data of derived classes, some of
which a handler does not take. Where no handler deletes anything, the generator computes how many
handlers each send runs and how often they ran; every object is destroyed once in any case.
Delegates of the same objects are kept in arrays and called."""

from .counted import CountedClass

ACTIONS = ["count", "count", "count", "throw", "send-again", "delete-receiver", "delete-sender", "delete-event"]


def generate(step):
    rng = step.rng
    p = step.prefix
    ping, pong, other = step.name("Ping"), step.name("Pong"), step.name("Other")
    step.types += [f"class {ping} : EventData", "{", "  var Hops : Integer = 0;", "  constructor() : base() { }", "}", "",
                   f"class {pong} : {ping}", "{", "  constructor() : base() { }", "}", "",
                   f"class {other} : EventData", "{", "  constructor() : base() { }", "}", ""]
    listener = CountedClass(step, step.name("Listener"), native="EventHandler")
    listener.fields += ["var Heard : Integer = 0;", f"var Peer : {listener.name} = null;",
                        f"var Sender : {listener.name} = null;"]
    handlers = {}  # name -> (the event class it takes, its action)
    for index in range(rng.randint(1, 4)):
        action = rng.choice([a for a in ACTIONS if step.allows(a) or a == "count"])
        takes = rng.choice([ping, ping, pong])
        name = f"On{index}"
        handlers[name] = (takes, action)
        body = ["this.Heard += 1;", "event.Hops += 1;"]
        if action == "throw":
            body.append(f'throw new Exception("handler {name} throws");')
        elif action == "send-again":
            body.append(f'if (event.Hops < 4 && this.Sender != null) {{ Events.Send(this.Sender, "Again", event); }}')
        elif action == "delete-receiver":
            body.append("delete this.Peer;")
        elif action == "delete-sender":
            body.append("delete this.Sender;")
        elif action == "delete-event":
            body.append("delete event;")
        step.tags.add(f"handler-{action}")
        listener.members += [f"function {name}(event : {takes})", "{"] + ["  " + line for line in body] + ["}", ""]
    step.types += listener.declaration()

    count = rng.randint(2, 5)
    names = ["Ping", "Again"]
    lines = [f"var listeners = new Array[{listener.name}]();",
             f"for (var i = 0; i < {count}; ++i) {{ listeners.Add({listener.new()}); }}",
             f"var sender = {listener.new()};"]
    for index in range(count):
        lines += [f"listeners.Get({index}).Peer = listeners.Get({(index + 1) % count});",
                  f"listeners.Get({index}).Sender = sender;"]
    connections = []  # (event name, listener index, handler)
    for _ in range(rng.randint(1, 8)):
        event_name = rng.choice(names)
        index = rng.randrange(count)
        handler = rng.choice(sorted(handlers))
        connections.append((event_name, index, handler))
        lines.append(f'Events.Connect(sender, "{event_name}", listeners.Get({index}).{handler});')
    deletes = any(action.startswith("delete") for _, action in handlers.values())
    resends = any(action == "send-again" for _, action in handlers.values())
    for send in range(rng.randint(1, 4)):
        data_class = rng.choice([ping, pong, other])
        local = f"data{send}"
        # A handler may have deleted the sender, and sending from null raises.
        lines += [f"var {local} = new {data_class}();", f"var ran{send} = 0;",
                  f'if (sender != null) {{ ran{send} = Events.Send(sender, "Ping", {local}); }}']
        if deletes or resends:
            continue
        ran = 0
        for event_name, index, handler in connections:
            takes, action = handlers[handler]
            if event_name != "Ping" or not fits(data_class, takes, ping, pong):
                continue
            if action != "throw":
                ran += 1
        lines.append(step.check("Integer", f"ran{send}", ran, "handlers that ran"))
    # The cycle of peers and the sender's handles are broken before the step ends.
    lines += [f"for (var i = 0; i < listeners.Count; ++i) {{ if (listeners.Get(i) != null) {{ listeners.Get(i).Peer = null; listeners.Get(i).Sender = null; }} }}"]
    step.body += lines
    step.tags.add("events")
    step.completes = None if deletes else True


def fits(data_class, takes, ping, pong):
    """Whether a handler taking `takes` is given an event of `data_class`."""
    return data_class == takes or (takes == ping and data_class == pong)
