// A static server for a folder on 127.0.0.1, as any host serves the page,
// text compressed where the browser takes it so: the folder can be swapped
// to stand for a new release, the server set offline, resetting every
// connection, to stand for no network; a file held back, as a slow
// network holds it, until the function that hold() returns is called; and
// a file refused once, as a host busy for a moment refuses it (503).
import {readFileSync, readdirSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join} from 'node:path';
import {gzipSync} from 'node:zlib';

const usualTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.css': 'text/css',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm',
};
const compressed = new Set(['.html', '.js', '.css', '.svg', '.webmanifest', '.wasm']);

// types: media types in place of the usual ones, by extension, as a host
// that knows no better gives them.
export async function serve(folder, types = {}) {
    const served = {folder, offline: false};
    const held = new Map(); // file name: the promise of its release
    served.hold = (name) => {
        let release;
        held.set(name, new Promise((done) => (release = done)));
        return () => {
            held.delete(name);
            release();
        };
    };
    // The names of the files refused the next time they are asked for.
    served.refusing = new Set();
    served.refuseOnce = (name) => {
        served.refusing.add(name);
    };
    const server = createServer(async (request, response) => {
        if (served.offline) {
            request.socket.destroy();
            return;
        }
        const name = new URL(request.url, 'http://localhost').pathname.slice(1) || 'index.html';
        await held.get(name);
        if (served.refusing.delete(name)) {
            response.writeHead(503).end();
            return;
        }
        if (!/^[\w.-]+$/.test(name) || !readdirSync(served.folder).includes(name)) {
            response.writeHead(404).end();
            return;
        }
        const contents = readFileSync(join(served.folder, name));
        const type = types[extname(name)] ?? usualTypes[extname(name)] ?? 'application/octet-stream';
        const headers = {'Content-Type': type};
        if (compressed.has(extname(name)) && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
            headers['Content-Encoding'] = 'gzip';
            headers['Vary'] = 'Accept-Encoding';
            response.writeHead(200, headers).end(gzipSync(contents));
        } else response.writeHead(200, headers).end(contents);
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    served.origin = `http://127.0.0.1:${server.address().port}`;
    served.stop = () => {
        server.closeAllConnections();
        return new Promise((done) => server.close(done));
    };
    return served;
}
