#!/usr/bin/python3
"""Reads the program's window as a screen reader does, through AT-SPI, for the window tests.

Started with the program's name; then takes one JSON request a line on standard input and answers each with one
JSON line on standard output:
  {"op": "tree"}                        every accessible of the program's windows: role, name, description, states
                                        (with "fresh": true, asked anew rather than from the events' copy)
  {"op": "do", "role": r, "name": n}    runs the first action (press, click, jump) of the first match
  {"op": "focus", "role": r, "name": n} gives the first match the focus, as a reader's "move to" does
  {"op": "events"}                      the focus events since the last time asked: who got the focus, in order
A name in a request is matched exactly, or as a regular expression when it is given as {"re": "..."}.
"""
import json
import re
import sys

import pyatspi
from gi.repository import GLib

program = sys.argv[1]
focus_events = []

# AT-SPI gives an application 0.8 s to answer a call by default: the page answers a press only once it has
# handled it, which on a loaded machine can take longer than that.
pyatspi.setTimeout(20000, 20000)

# The states a test looks at; the rest (sensitive, visible, ...) would only make the output longer.
KEPT_STATES = {
    'focused', 'focusable', 'showing', 'required', 'checked', 'expanded', 'expandable', 'has-popup',
    'editable', 'selected', 'modal', 'enabled', 'single line', 'multi line',
}


def states_of(acc):
    return sorted(s for s in (pyatspi.stateToString(x) for x in acc.getState().getStates()) if s in KEPT_STATES)


def describe(acc):
    return {'role': acc.getRoleName(), 'name': acc.name or '', 'description': acc.description or ''}


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == program:
            return app
    return None


def walk(acc, depth, out):
    try:
        node = describe(acc)
        node['depth'] = depth
        node['states'] = states_of(acc)
        children = [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    except Exception:  # an accessible that went away while it was read
        return
    out.append(node)
    for child in children:
        if child is not None:
            walk(child, depth + 1, out)


def name_matches(name, wanted):
    if isinstance(wanted, dict):
        return re.search(wanted['re'], name or '') is not None
    return (name or '') == wanted


def find(role, name):
    """The first accessible of the role and name, searched depth first over every window: a shown one first,
    else one scrolled out of view (which a screen reader reaches all the same)."""
    app = application()
    if app is None:
        return None
    hidden = None
    stack = [app]
    while stack:
        acc = stack.pop()
        try:
            if acc.getRoleName() == role and name_matches(acc.name, name):
                if acc.getState().contains(pyatspi.STATE_SHOWING):
                    return acc
                hidden = hidden or acc
            stack.extend(reversed([acc.getChildAtIndex(i) for i in range(acc.childCount)]))
        except Exception:
            continue
    return hidden


def answer(request):
    op = request.get('op')
    if op == 'tree':
        app = application()
        nodes = []
        if app is not None:
            if request.get('fresh'):
                app.clear_cache()
            walk(app, 0, nodes)
        return {'nodes': nodes}
    if op == 'events':
        taken = list(focus_events)
        focus_events.clear()
        return {'events': taken}
    if op in ('do', 'focus'):
        acc = find(request['role'], request['name'])
        if acc is None:
            return {'error': 'nothing shown as %s "%s"' % (request['role'], request['name'])}
        try:
            if op == 'focus':
                return {'done': acc.queryComponent().grabFocus()}
            return {'done': acc.queryAction().doAction(0)}
        except Exception as error:
            # A control that its own action removed (a wizard's forward button, gone with its step) answers
            # that it no longer exists once it has acted. Acting again would act on what replaced it.
            if 'does not exist' in str(error):
                return {'done': True, 'gone': True}
            raise
    return {'error': 'unknown request %r' % (op,)}


def on_focus(event):
    if not event.detail1:
        return
    try:
        if event.source.getApplication().name != program:
            return
        focus_events.append(describe(event.source))
    except Exception:
        pass


def on_request(channel, condition):
    line = sys.stdin.readline()
    if not line:
        pyatspi.Registry.stop()
        return False
    try:
        reply = answer(json.loads(line))
    except Exception as error:  # reported to the test, which shows it
        reply = {'error': '%s: %s' % (type(error).__name__, error)}
    sys.stdout.write(json.dumps(reply) + '\n')
    sys.stdout.flush()
    return True


def ignore(event):
    pass


pyatspi.Registry.registerEventListener(on_focus, 'object:state-changed:focused')
# A screen reader listens to these, and its copy of the tree follows them: the reader's own copy (AT-SPI caches
# names, descriptions, states and children) then follows the same events, and shows what a screen reader would
# hold. A change the program does not announce stays unseen here too, as it would there.
pyatspi.Registry.registerEventListener(
    ignore, 'object:property-change:accessible-name', 'object:property-change:accessible-description',
    'object:children-changed', 'object:state-changed')
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP, on_request)
sys.stdout.write(json.dumps({'ready': True}) + '\n')
sys.stdout.flush()
pyatspi.Registry.start()
