// The window as a screen reader meets it: a session bus of its own with the accessibility bus on it, the program
// started with its accessibility bridge on, and a reader (atspi-reader.py, over Debian's pyatspi) that walks
// the window's accessible tree, acts on its controls and records the focus events.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { readLines, removeFolder, startProgram, waitFor } from './session.mjs';

const readerScript = fileURLToPath(new URL('./atspi-reader.py', import.meta.url));
const python = '/usr/bin/python3';

export const haveAtspiTools =
  existsSync(python) &&
  existsSync('/usr/lib/python3/dist-packages/pyatspi') &&
  existsSync('/usr/libexec/at-spi-bus-launcher') &&
  existsSync('/usr/bin/dbus-daemon');

/**
 * Starts a private session bus with a runtime folder of its own, in which the accessibility bus that it starts
 * on demand puts its socket: without it, that socket would lie in a folder every session of the user shares.
 * Resolves with the environment that reaches both, and a stop().
 */
export async function startSessionBus(env) {
  const runtime = await mkdtemp(join(tmpdir(), 'pelverin-a11y-'));
  const withRuntime = { ...env, XDG_RUNTIME_DIR: runtime };
  // A process group of its own: the services the bus starts on demand (the accessibility bus and its registry)
  // belong to it and end with it.
  const proc = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], {
    env: withRuntime,
    stdio: ['ignore', 'pipe', 'ignore'],
    detached: true,
  });
  const address = await new Promise((resolve, reject) => {
    readLines(proc.stdout, (line) => line.trim() && resolve(line.trim()));
    proc.on('exit', (code) => reject(new Error(`dbus-daemon ended (${code})`)));
  });
  const exited = new Promise((resolve) => proc.on('exit', resolve));
  return {
    env: { ...withRuntime, DBUS_SESSION_BUS_ADDRESS: address },
    async stop() {
      try {
        process.kill(-proc.pid, 'SIGTERM');
      } catch {
        // the group has ended already
      }
      await exited;
      await removeFolder(runtime);
    },
  };
}

/** Starts the reader on the bus; its ask(request) resolves with the reply to one request. */
async function startReader(env) {
  const proc = spawn(python, [readerScript, 'pelverin'], { env, stdio: ['pipe', 'pipe', 'pipe'] });
  let stderr = '';
  proc.stderr.on('data', (d) => (stderr += d));
  const pending = [];
  let ready;
  const started = new Promise((resolve) => (ready = resolve));
  readLines(proc.stdout, (line) => {
    const reply = JSON.parse(line);
    if (reply.ready) ready();
    else pending.shift()?.(reply);
  });
  proc.on('exit', (code) => {
    for (const p of pending.splice(0)) p({ error: `the reader ended (${code}): ${stderr}` });
  });
  await started;
  return {
    ask(request) {
      return new Promise((resolve) => {
        pending.push(resolve);
        proc.stdin.write(JSON.stringify(request) + '\n');
      });
    },
    stop: () => proc.stdin.end(),
  };
}

/**
 * Starts the program as a screen reader user runs it: the accessibility bus on a session bus of its own, the
 * program's bridge to it on. Resolves with the program (see startProgram) and the reader:
 * tree(), act(role, name), focus(role, name), focusEvents().
 */
export async function startReadProgram(x, options) {
  const bus = await startSessionBus(x.env);
  const env = { ...bus.env };
  delete env.NO_AT_BRIDGE;
  let program;
  let reader;
  try {
    program = await startProgram({ ...x, env }, options);
    reader = await startReader(env);
  } catch (err) {
    await program?.stop().catch(() => {});
    await bus.stop();
    throw err;
  }
  const ask = async (request) => {
    const reply = await reader.ask(request);
    if (reply.error) throw new Error(reply.error);
    return reply;
  };
  return {
    program,
    /** Every accessible of the program's windows, depth first: { depth, role, name, description, states }. */
    tree: async () => (await ask({ op: 'tree' })).nodes,
    /** Runs the first action of the first shown accessible of the role and name (a string or a RegExp). */
    act: (role, name) => ask({ op: 'do', role, name: nameQuery(name) }),
    /** Gives the focus to the first shown accessible of the role and name. */
    focus: (role, name) => ask({ op: 'focus', role, name: nameQuery(name) }),
    /** The focus events since the last call, oldest first: { role, name, description }. */
    focusEvents: async () => (await ask({ op: 'events' })).events,
    /** Waits until the tree has an accessible that the test accepts; resolves with the tree. */
    async waitTree(accept, what) {
      let last = [];
      return waitFor(
        async () => {
          last = await ask({ op: 'tree' }).then((r) => r.nodes);
          return last.some(accept) && last;
        },
        { what, interval: 200, detail: () => readable(last.filter((n) => n.states.includes('showing'))) },
      );
    },
    async stop() {
      reader?.stop();
      try {
        await program.stop();
      } finally {
        await bus.stop();
      }
    },
  };
}

const nameQuery = (name) => (name instanceof RegExp ? { re: name.source } : name);

/** The tree as lines a person can read: indented by depth, role, quoted name, description and states. */
export function readable(nodes) {
  return nodes
    .map(
      (n) =>
        `${'  '.repeat(n.depth)}[${n.role}] "${n.name}"` +
        (n.description ? ` — ${n.description}` : '') +
        (n.states.length ? ` {${n.states.filter((s) => s !== 'showing' && s !== 'enabled').join(' ')}}` : ''),
    )
    .join('\n');
}
