// A local HTTP server for host tests, on 127.0.0.1 at a free port.
//   node fixture_server.mjs ROUTES_JSON
// ROUTES_JSON maps a path (without query) to a response:
//   { "status": 200, "body": "text" | "bodyBase64": "..." | "bodyBytes": N | "bodyFile": PATH,
//     "headers": {...}, "delayMs": N, "bodyDelayMs": N, "hang": true, "redirect": "/other" }
// ("bodyDelayMs": the headers at once, the body that much later.)
// Prints "PORT <n>" once listening, then one line per request:
//   REQ {"method":..,"url":..,"headers":{..}}
// A path without a route answers 404. Ends when its standard input closes.
import http from 'node:http';
import { readFileSync } from 'node:fs';

const routes = JSON.parse(process.argv[2] || '{}');

const server = http.createServer((req, res) => {
  process.stdout.write(`REQ ${JSON.stringify({ method: req.method, url: req.url, headers: req.headers })}\n`);
  // A proxied request names the whole address; a client may write the
  // default port in it (Wine's WinHTTP does), which the routes leave out.
  const target = req.url.startsWith('/') ? req.url : new URL(req.url).href;
  const path = target.split('?')[0];
  const route = routes[path];
  if (!route) {
    res.writeHead(404, { 'content-type': 'text/plain' });
    res.end('not found');
    return;
  }
  if (route.hang) return; // never answers
  const send = () => {
    if (route.redirect) {
      res.writeHead(302, { location: route.redirect });
      res.end();
      return;
    }
    let body;
    if (route.bodyBase64 !== undefined) body = Buffer.from(route.bodyBase64, 'base64');
    else if (route.bodyBytes !== undefined) body = Buffer.alloc(route.bodyBytes, 0x41);
    else if (route.bodyFile !== undefined) body = readFileSync(route.bodyFile); // bodies too long for the command line
    else body = Buffer.from(route.body ?? '', 'utf8');
    res.writeHead(route.status ?? 200, { 'content-length': body.length, ...(route.headers || {}) });
    if (route.bodyDelayMs) {
      res.flushHeaders();
      setTimeout(() => res.end(body), route.bodyDelayMs);
    } else {
      res.end(body);
    }
  };
  if (route.delayMs) setTimeout(send, route.delayMs);
  else send();
});

server.listen(0, '127.0.0.1', () => {
  process.stdout.write(`PORT ${server.address().port}\n`);
});
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
