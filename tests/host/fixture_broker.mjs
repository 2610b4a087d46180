// Starts tests/host/fixture_server.mjs on behalf of test programs that
// cannot start node themselves (the Windows tests, which run under Wine),
// on 127.0.0.1 at a free port.
//   node fixture_broker.mjs
// Prints "PORT <n>" once listening. Requests:
//   POST /start          body: ROUTES_JSON  -> {"id":N,"port":P}   (a new fixture server)
//   GET  /requests?id=N                     -> [ {method,url,headers}, ... ] it saw so far
//   POST /stop?id=N                         -> "stopped" once that server has ended
// Ends when its standard input closes, with every server it started.
import http from 'node:http';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { createInterface } from 'node:readline';

const serverScript = fileURLToPath(new URL('./fixture_server.mjs', import.meta.url));
const servers = new Map();
let next = 1;

function start(routes) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [serverScript, routes], { stdio: ['pipe', 'pipe', 'inherit'] });
    const entry = { child, requests: [], exited: new Promise((r) => child.on('exit', r)) };
    const lines = createInterface({ input: child.stdout });
    lines.on('line', (line) => {
      if (line.startsWith('PORT ')) {
        const id = next++;
        servers.set(id, entry);
        resolve({ id, port: Number(line.slice(5)) });
      } else if (line.startsWith('REQ ')) {
        entry.requests.push(JSON.parse(line.slice(4)));
      }
    });
    child.on('exit', (code) => reject(new Error(`fixture server ended (${code})`)));
  });
}

const broker = http.createServer(async (req, res) => {
  const url = new URL(req.url, 'http://broker');
  const chunks = [];
  for await (const c of req) chunks.push(c);
  const reply = (status, body) => {
    const text = typeof body === 'string' ? body : JSON.stringify(body);
    res.writeHead(status, { 'content-type': 'application/json', 'content-length': Buffer.byteLength(text) });
    res.end(text);
  };
  try {
    const entry = servers.get(Number(url.searchParams.get('id')));
    if (req.method === 'POST' && url.pathname === '/start') {
      reply(200, await start(Buffer.concat(chunks).toString('utf8')));
    } else if (url.pathname === '/requests' && entry) {
      reply(200, entry.requests);
    } else if (req.method === 'POST' && url.pathname === '/stop' && entry) {
      entry.child.stdin.end();
      entry.child.kill('SIGTERM');
      await entry.exited;
      servers.delete(Number(url.searchParams.get('id')));
      reply(200, '"stopped"');
    } else {
      reply(404, '"unknown request"');
    }
  } catch (e) {
    reply(500, JSON.stringify(String(e)));
  }
});

broker.listen(0, '127.0.0.1', () => process.stdout.write(`PORT ${broker.address().port}\n`));
process.stdin.on('end', () => {
  for (const { child } of servers.values()) child.kill('SIGTERM');
  process.exit(0);
});
process.stdin.resume();
