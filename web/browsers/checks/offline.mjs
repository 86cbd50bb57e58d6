// Served, the page is an app that runs offline after one visit, and a new
// release replaces the old one whole. Release B is the page with page.js
// changed, its service worker made anew by release.mjs, as the assembly
// makes it; served first with A's page.js in it, B must not install at all;
// served whole, it takes over once A's pages are closed. No network is the
// server resetting every connection. The worker registered only once the
// page is ready. And a host that gives WebAssembly no type of its own.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {releaseName, serviceWorker} from '../../release.mjs';
import {setTimeout as sleep} from 'node:timers/promises';
import {Person} from '../person.mjs';
import {prime_check} from '../programs.mjs';
import {desktop} from '../tables.mjs';
import {serve} from '../server.mjs';

const workerSource = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '../../page/sw.js'), 'utf8');

// Releases A (the page), B and the mix of both, in a folder of their own.
function releases(pageFolder) {
    const folders = mkdtempSync(join(tmpdir(), 'releases-'));
    const [a, b, mixed] = ['a', 'b', 'mixed'].map((name) => join(folders, name));
    cpSync(pageFolder, a, {recursive: true});
    const files = new Map();
    for (const name of readdirSync(a).sort()) if (name !== 'sw.js') files.set(name, readFileSync(join(a, name)));
    files.set('page.js', Buffer.concat([files.get('page.js'), Buffer.from("document.body.dataset.release = 'B';\n")]));
    cpSync(a, b, {recursive: true});
    writeFileSync(join(b, 'page.js'), files.get('page.js'));
    writeFileSync(join(b, 'sw.js'), serviceWorker(workerSource, files));
    cpSync(b, mixed, {recursive: true});
    cpSync(join(a, 'page.js'), join(mixed, 'page.js'));
    return {folders, a, b, mixed, nameOfB: releaseName(files)};
}

// A way of opening the page of its own: the releases, served from a host
// of their own, and one tab, which the checks below share in their order.
export const ways = [
    {
        name: 'served, offline',
        timeout: 180_000,
        async open(my) {
            Object.assign(my, releases(my.pageFolder));
            my.host = await serve(my.a);
            my.tab = await my.engine.open(desktop);
        },
        async close(my) {
            await my.tab?.close().catch(() => {});
            await my.host?.stop();
            if (my.folders) rmSync(my.folders, {recursive: true, force: true});
        },
    },
];

export function declare(check, state) {
    otherHostCheck(check, state);
    workerOnceReadyCheck(check, state);
    offlineChecks(check, state);
}

// state: the way's, above.
function offlineChecks(check, my) {
    const on = ['served, offline'];

    // One tab, which leaves the page for a blank one where a person would
    // close it. (New tabs, one after another, as service workers come and
    // go, now and then lose Chromium's driver its session.)
    const visit = async () => {
        const person = new Person(my.tab);
        await person.open(`${my.host.origin}/`);
        return person;
    };
    // The caches, once a service worker is ready: never, where its release
    // failed to install, which the check then says within its own time.
    const cached = async () => {
        const ready = await Promise.race([
            navigator.serviceWorker.ready,
            new Promise((done) => setTimeout(done, 20000)),
        ]);
        return ready === undefined ? 'no service worker ready within 20 s' : (await caches.keys()).join();
    };
    const release = () => document.body.dataset.release || 'A';
    // With no network, a visit finds the release expected, which runs.
    const runsOffline = async (expected) => {
        my.host.offline = true;
        const person = await visit();
        assert.equal(await person.tab.evaluate(release), expected);
        await person.choose('prime_check', prime_check.prompt);
        await person.type('7\r');
        await person.waitForEnd('prime_check');
        await person.tab.goto('about:blank');
    };
    // The state of the registration once an update has been looked for and
    // installed, or failed to.
    const updated = async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update().catch(() => {});
        for (let i = 0; i < 400 && registration.installing !== null; i++)
            await new Promise((done) => setTimeout(done, 25));
        return registration.waiting === null ? 'none waiting' : 'one waiting';
    };
    // Each check after the first needs A installed.
    const installed = () => assert.ok(my.nameOfA, 'release A never installed');

    check('the page runs with no network after one visit', {on}, async () => {
        const first = await visit();
        assert.ok(await first.tab.evaluate(() => 'serviceWorker' in navigator), 'no service workers in this browser');
        const name = await first.tab.evaluate(cached);
        assert.match(name, /^console-programs-[0-9a-f]{16}$/);
        await first.tab.goto('about:blank');
        await runsOffline('A');
        my.nameOfA = name;
    });

    check('the page is an app to install: its manifest and icons, offline too', {on}, async () => {
        installed();
        const person = await visit();
        const icons = await person.tab.evaluate(async () => {
            const link = document.querySelector('link[rel="manifest"]');
            const manifest = await (await fetch(link.href)).json();
            return Promise.all(
                manifest.icons
                    .filter((icon) => icon.type === 'image/png')
                    .map(
                        (icon) =>
                            new Promise((done) => {
                                const image = new Image();
                                image.onload = () => done(`${icon.sizes} ${image.naturalWidth}x${image.naturalHeight}`);
                                image.onerror = () => done(`${icon.sizes} missing`);
                                image.src = new URL(icon.src, link.href);
                            }),
                    ),
            );
        });
        assert.deepEqual(icons, ['192x192 192x192', '512x512 512x512']);
        await person.tab.goto('about:blank');
    });

    check(
        'the browser finds nothing that keeps the page from being installed',
        {on, needs: ['installability']},
        async () => {
            installed();
            const person = await visit();
            try {
                assert.deepEqual(await person.tab.installabilityErrors(), []);
            } finally {
                await person.tab.goto('about:blank');
            }
        },
    );

    check('a new release with a file of the old one in it does not install, and the old one runs', {on}, async () => {
        installed();
        my.host.offline = false;
        my.host.folder = my.mixed;
        const person = await visit();
        assert.equal(await person.tab.evaluate(updated), 'none waiting');
        assert.equal(await person.tab.evaluate(cached), my.nameOfA);
        await person.tab.goto('about:blank');
        await runsOffline('A');
    });

    check("a new release takes over whole once the old one's pages are closed, and runs offline", {on}, async () => {
        installed();
        my.host.offline = false;
        my.host.folder = my.b;
        // A visit finds B, which installs, and takes over when that page is
        // closed (or at once, where the browser saw none open).
        let person = null;
        for (let attempt = 0; attempt < 40 && person === null; attempt++) {
            const visitor = await visit();
            if ((await visitor.tab.evaluate(release)) === 'B') {
                person = visitor;
            } else {
                await visitor.tab.evaluate(updated);
                await visitor.tab.goto('about:blank');
                await sleep(250);
            }
        }
        assert.ok(person !== null, 'release B never took over');
        assert.equal(await person.tab.evaluate(cached), my.nameOfB);
        await person.tab.goto('about:blank');
        await runsOffline('B');
    });
}

// The worker's install fetches the release again and caches it: once the
// page is ready, not beside its start. The last program held back by the
// host, the page cannot be ready; the others loaded, it has long run
// app.js, where the worker would be registered at the start.
function workerOnceReadyCheck(check, state) {
    check('the service worker is registered once the page is ready, not before', {on: ['served']}, async () => {
        const host = await serve(state.pageFolder);
        const release = host.hold('calculator.wasm');
        const registered = () =>
            navigator.serviceWorker.getRegistration().then((registration) => registration !== undefined);
        try {
            await state.person.inFreshTab(state.engine, desktop, async (tab) => {
                const person = new Person(tab);
                await tab.goto(`${host.origin}/`);
                assert.ok(await tab.evaluate(() => 'serviceWorker' in navigator), 'no service workers in this browser');
                await person.waitFor(() => self.consolePrograms?.has('triangle_check'), 'the programs before the last');
                assert.equal(
                    await tab.evaluate(() => document.body.dataset.ready === undefined),
                    true,
                    'the page, ready',
                );
                assert.equal(await tab.evaluate(registered), false, 'a worker registered before the page was ready');
                release();
                await person.waitFor(() => document.body.dataset.ready === 'true', 'the page, ready');
                await person.waitFor(registered, 'the worker, registered');
            });
        } finally {
            release();
            await host.stop();
        }
    });
}

// A host that does not know WebAssembly's type, and gives it as mere bytes:
// the page compiles the programs once they have downloaded, and they run.
function otherHostCheck(check, state) {
    check(
        'from a host that does not call WebAssembly application/wasm, the programs run',
        {on: ['served']},
        async () => {
            const host = await serve(state.pageFolder, {'.wasm': 'application/octet-stream'});
            try {
                await state.person.inFreshTab(state.engine, desktop, async (tab) => {
                    const person = new Person(tab);
                    await person.open(`${host.origin}/`);
                    await person.choose('prime_check', prime_check.prompt);
                    await person.type('7\r');
                    await person.waitForEnd('prime_check');
                });
            } finally {
                await host.stop();
            }
        },
    );
}
