// What a blind person hears of the page: Orca, GNOME's screen reader, with
// Debian's Firefox ESR and Debian's Chromium, each program's dialogue typed
// with real keys (xdotool), in each of the page's languages; what Orca
// spoke (the SPEECH OUTPUT lines of its debug log) is compared with what
// the page's terminal showed in that run, copied with the page's own
// button once the program has ended (speech.mjs says how): every line, in
// order, once (the prompt, each line of the answer, blank lines aside; what
// the person typed is heard as its keys, then once whole), with the status
// of the run where the page says it, and the page's title in its language.
// Run by heard.sh, which gives it a display and a session bus of its own:
//   web/orca/heard.sh build/web/page [FOLDER]
// prints each run's transcript, and keeps them in FOLDER where one is given.
import {spawn, execFileSync} from 'node:child_process';
import {appendFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';
import {serve} from '../browsers/server.mjs';
import {heard, pageSays, utterances, wrong} from './speech.mjs';

// Each program's dialogue: the lines typed at its reads, in order.
export const dialogues = [
    {name: 'prime_check', typed: ['x', '97']},
    {name: 'circle_calc', typed: ['7']},
    {name: 'triangle_check', typed: ['3', '4', '5']},
    {name: 'calculator', typed: ['3 + 5', 'y', '1 / 0', 'n']},
];

// --- the run: only where this file is the command ---

const display = process.env.DISPLAY;
const run = (command, args, options = {}) => execFileSync(command, args, {encoding: 'utf8', ...options});

function started(command, args, env) {
    const child = spawn(command, args, {env, detached: true, stdio: 'ignore'});
    return {
        child,
        stop() {
            try {
                process.kill(-child.pid, 'SIGTERM');
            } catch {
                // gone already
            }
        },
    };
}

// Speech to nowhere: Orca speaks through speech-dispatcher, whose espeak-ng
// module dies where there is no sound card, and every call then blocks Orca;
// libao's null driver takes the sound instead.
function quietHome() {
    const home = mkdtempSync(join(tmpdir(), 'orca-home-'));
    writeFileSync(join(home, '.libao'), 'default_driver=null\n');
    const speechd = join(home, '.config', 'speech-dispatcher');
    mkdirSync(speechd, {recursive: true});
    const conf = readFileSync('/etc/speech-dispatcher/speechd.conf', 'utf8').replace(
        /^\s*#?\s*AudioOutputMethod\b.*$/gm,
        '',
    );
    writeFileSync(join(speechd, 'speechd.conf'), `${conf}\nAudioOutputMethod "libao"\n`);
    return home;
}

// Each browser as a person with Orca has it, in a fresh profile of its
// own, that asks nothing and offers nothing at the start (no translation
// of the Hungarian page, no first-run page): its command, its arguments
// (the page's address is typed later), and its window's class, for
// xdotool; profile() makes the profile, in a new folder.
const browsers = {
    firefox: {
        name: 'Firefox ESR',
        command: 'firefox-esr',
        windowClass: 'firefox',
        profile() {
            const profile = mkdtempSync(join(tmpdir(), 'orca-firefox-'));
            const prefs = {
                'browser.shell.checkDefaultBrowser': false,
                'browser.startup.homepage_override.mstone': 'ignore',
                'browser.aboutwelcome.enabled': false,
                'datareporting.policy.dataSubmissionEnabled': false,
                'toolkit.telemetry.reportingpolicy.firstRun': false,
                'browser.translations.enable': false,
                'browser.translations.automaticallyPopup': false,
                'browser.tabs.warnOnClose': false,
                'browser.sessionstore.resume_from_crash': false,
                'app.update.disabledForTesting': true,
            };
            writeFileSync(
                join(profile, 'user.js'),
                Object.entries(prefs)
                    .map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`)
                    .join(''),
            );
            return profile;
        },
        arguments: (profile) => [
            '--profile',
            profile,
            '--no-remote',
            '--width',
            '1280',
            '--height',
            '800',
            'about:blank',
        ],
    },
    // Debian's Chromium, through its launcher (/usr/bin/chromium, which
    // adds the flags of /etc/chromium.d: no default-browser check among
    // them). Its renderers give a screen reader the page's accessibility
    // tree where told that one is there (--force-renderer-accessibility: on
    // Linux, Chromium no longer turns it on from a reader's calls alone).
    // No first-run page (--no-first-run). No offer to translate, as with its
    // setting "Use Google Translate" turned off (translate.enabled in the
    // profile's Preferences); else the Hungarian page opens with a bubble
    // that offers it. As root, as CI runs it, Chromium starts only without
    // its sandbox; a person's runs with it.
    chromium: {
        name: 'Chromium',
        command: 'chromium',
        windowClass: 'chromium',
        profile() {
            const profile = mkdtempSync(join(tmpdir(), 'orca-chromium-'));
            mkdirSync(join(profile, 'Default'));
            writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify({translate: {enabled: false}}));
            return profile;
        },
        arguments: (profile) => [
            `--user-data-dir=${profile}`,
            '--force-renderer-accessibility',
            '--no-first-run',
            '--window-size=1280,800',
            ...(process.getuid() === 0 ? ['--no-sandbox'] : []),
            'about:blank',
        ],
    },
};

// The session as the page's terminal showed it, copied by the page's own
// button once the program has ended (leaving the terminal with Esc, Tab to
// the button that runs it again, Tab to Copy), read from the clipboard
// while the browser that owns it runs; null where none came in 10 s.
async function copiedSession() {
    run('xdotool', ['key', '--delay', '300', 'Escape', 'Tab', 'Tab', 'Return']);
    for (let i = 0; i < 50; i++) {
        await sleep(200);
        try {
            const text = run('xclip', ['-o', '-selection', 'clipboard'], {stdio: ['ignore', 'pipe', 'ignore']});
            if (text !== '') return text;
        } catch {
            // nothing copied yet
        }
    }
    return null;
}

// What Orca said from offset on of its debug log.
const saidSince = (debugFile, from) => utterances(readFileSync(debugFile, 'utf8').slice(from));

// Orca's log grows as it speaks: waits until it has said something that
// ready() accepts (of all it said from offset on), and then nothing for
// quiet ms; at most limit ms.
async function untilQuiet(debugFile, from, quiet, limit, ready = () => true) {
    const start = Date.now();
    let count = -1;
    let since = Date.now();
    while (Date.now() - start < limit) {
        await sleep(200);
        const said = saidSince(debugFile, from);
        if (said.length !== count || !ready(said)) {
            count = said.length;
            since = Date.now();
        } else if (Date.now() - since >= quiet) return;
    }
}

async function main() {
    const [folder, keep] = process.argv.slice(2);
    if (folder === undefined || display === undefined || process.env.DBUS_SESSION_BUS_ADDRESS === undefined) {
        console.error('usage: heard.sh PAGE_FOLDER [TRANSCRIPTS_FOLDER] (heard.mjs runs under heard.sh)');
        process.exit(2);
    }
    if (keep !== undefined) mkdirSync(keep, {recursive: true});
    const home = quietHome();
    const env = {
        ...process.env,
        HOME: home,
        GTK_MODULES: 'gail:atk-bridge',
        GNOME_ACCESSIBILITY: '1',
        NO_AT_BRIDGE: '0',
        MOZ_CRASHREPORTER_DISABLE: '1',
    };
    const stops = [];
    const server = await serve(folder);
    const failures = [];
    let runs = 0;
    try {
        stops.push(started('/usr/libexec/at-spi-bus-launcher', ['--launch-immediately'], env).stop);
        await sleep(1000);
        run('gsettings', ['set', 'org.gnome.desktop.interface', 'toolkit-accessibility', 'true'], {env});
        const debugFile = join(home, 'orca-debug.txt');
        // Braille needs brltty, and its start fails without: left out. Orca
        // writes its debug log to a terminal of its own (script's), where
        // each line goes out as it is written, not a file's block at a time.
        // Not --replace, which kills every other Orca of the user's, on any
        // display: another run of this test, or a person's.
        const orca = started(
            'script',
            ['-q', '-f', '-c', `orca -d braille -d braille-monitor -d main-window --debug-file /dev/tty`, debugFile],
            env,
        );
        stops.push(orca.stop);
        // Until Orca has said that it runs. (It will not run beside another
        // Orca of the user's, anywhere on the machine.)
        for (let i = 0; i < 100 && !existsSync(debugFile); i++) await sleep(100);
        await untilQuiet(debugFile, 0, 1000, 120_000, (said) => said.length > 0 || orca.child.exitCode !== null);
        if (saidSince(debugFile, 0).length === 0)
            throw new Error(`Orca said nothing; its log ends:\n${readFileSync(debugFile, 'utf8').slice(-400)}`);

        // ENGINES=chromium, LANGUAGES=hu and PROGRAMS=calculator,prime_check
        // run some.
        const engines = (process.env.ENGINES ?? Object.keys(browsers).join(',')).split(',');
        const languages = (process.env.LANGUAGES ?? 'en,hu').split(',');
        const programs = (process.env.PROGRAMS ?? dialogues.map(({name}) => name).join(',')).split(',');
        for (const engine of engines) {
            const browser = browsers[engine];
            if (browser === undefined) throw new Error(`ENGINES: no browser named ${engine} here`);
            for (const language of languages) {
                for (const dialogue of dialogues.filter(({name}) => programs.includes(name))) {
                    runs += 1;
                    const profile = browser.profile();
                    // As a blind person's: the browser runs already, Orca
                    // has taken its window (and said so), and the page's
                    // address is typed in it. (Orca takes no live region's
                    // row of a window that it has not made its own yet.)
                    const opened = readFileSync(debugFile, 'utf8').length;
                    const browserRun = started(browser.command, browser.arguments(profile), env);
                    let from = opened;
                    let to = null;
                    let terminal = null;
                    try {
                        // (about:blank: Orca says the address bar, which
                        // has the focus, or the window.)
                        await untilQuiet(debugFile, opened, 1500, 90_000, (said) => said.length > 0);
                        const window = run('xdotool', [
                            'search',
                            '--sync',
                            '--onlyvisible',
                            '--class',
                            browser.windowClass,
                        ])
                            .trim()
                            .split('\n')[0];
                        run('xdotool', ['key', 'ctrl+l']);
                        await untilQuiet(debugFile, opened, 1000, 10_000);
                        run('xdotool', [
                            'type',
                            '--delay',
                            '20',
                            `${server.origin}/index.html?lang=${language}#${dialogue.name}`,
                        ]);
                        await untilQuiet(debugFile, opened, 1000, 20_000);
                        from = readFileSync(debugFile, 'utf8').length;
                        run('xdotool', ['key', 'Return']);
                        // Until the page has loaded, as Orca says.
                        await untilQuiet(debugFile, from, 2000, 90_000, (said) =>
                            said.some((text) => text.startsWith('Finished loading')),
                        );
                        // Until the program's first row has been heard (the
                        // page gives it seconds after its load), as a person
                        // who clicks the terminal to type once the prompt has
                        // been said: Orca drops a live region's row not yet
                        // spoken where the mouse is clicked.
                        const running = pageSays(language, 'running', dialogue.name);
                        await untilQuiet(debugFile, from, 1000, 20_000, (said) =>
                            said.some((text) => text.includes(running)),
                        );
                        // The terminal, below the page's header: clicked as
                        // a person would, to type there.
                        run('xdotool', ['mousemove', '--window', window, '640', '300', 'click', '1']);
                        await untilQuiet(debugFile, from, 1500, 10_000);
                        for (const line of dialogue.typed) {
                            run('xdotool', ['type', '--delay', '120', line]);
                            run('xdotool', ['key', 'Return']);
                            await untilQuiet(debugFile, from, 2000, 15_000);
                        }
                        if (process.env.SCREENSHOTS !== undefined)
                            run('import', [
                                '-window',
                                'root',
                                join(keep ?? '.', `${engine}-${language}-${dialogue.name}.png`),
                            ]);
                        to = readFileSync(debugFile, 'utf8').length;
                        terminal = await copiedSession();
                    } finally {
                        browserRun.stop();
                        await sleep(1500);
                        rmSync(profile, {recursive: true, force: true});
                    }
                    // From the Return that opened the address (the keys
                    // that typed it come late, where Orca is busy), to the
                    // end of the dialogue (what the copy made it say aside).
                    const log = readFileSync(debugFile, 'utf8').slice(from, to ?? undefined);
                    const all = utterances(log, true);
                    all.splice(0, all.indexOf('(key) return') + 1);
                    let found;
                    try {
                        if (terminal === null) throw new Error('the page copied no session');
                        found = wrong(utterances(log), heard(terminal, dialogue, language), language);
                    } catch (error) {
                        found = [error.message];
                    }
                    const transcript =
                        `# ${dialogue.name}, the page in ${language}, ${browser.name}: ${found.length === 0 ? 'as the terminal shows' : 'WRONG'}\n` +
                        `## the terminal\n${terminal ?? '(not read)'}\n## Orca said\n${all.join('\n')}\n` +
                        (found.length > 0 ? `## wrong\n${found.join('\n')}\n` : '');
                    console.log(transcript);
                    if (keep !== undefined)
                        appendFileSync(join(keep, `${engine}-${language}-${dialogue.name}.txt`), `${transcript}\n`);
                    if (found.length > 0) failures.push(`${dialogue.name} (${language}, ${browser.name})`);
                }
            }
        }
    } finally {
        for (const stop of stops.reverse()) stop();
        if (keep !== undefined && existsSync(join(home, 'orca-debug.txt')))
            writeFileSync(join(keep, 'orca-debug.txt'), readFileSync(join(home, 'orca-debug.txt')));
        await server.stop();
        rmSync(home, {recursive: true, force: true});
    }
    console.log(
        `${runs - failures.length} passed, ${failures.length} failed${failures.length > 0 ? `: ${failures.join(', ')}` : ''}`,
    );
    process.exitCode = failures.length > 0 ? 1 : 0;
}

if (process.argv[1] === new URL(import.meta.url).pathname) await main();
