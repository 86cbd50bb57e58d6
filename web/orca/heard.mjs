// What a blind person hears of the page: Orca, GNOME's screen reader, with
// Debian's Firefox ESR, each program's dialogue typed with real keys
// (xdotool), in each of the page's languages; what Orca spoke (the SPEECH
// OUTPUT lines of its debug log) is compared with what the terminal shows:
// every line, in order, once (the prompt, each line of the answer, blank
// lines aside; what the person typed is heard as its keys), with the status
// of the run where the page says it, and the page's title in its language.
// Run by heard.sh, which gives it a display and a session bus of its own:
//   web/orca/heard.sh build/web/page [FOLDER]
// prints each run's transcript, and keeps them in FOLDER where one is given.
import {spawn, execFileSync} from 'node:child_process';
import {appendFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';
import {serve} from '../browsers/server.mjs';
import {calculator, circle_calc, prime_check, triangle_check} from '../browsers/programs.mjs';

const require = createRequire(import.meta.url);
const {pageWords, fillWords} = require('../page/words.js');

// Each program's dialogue: what it writes before each read, and the line
// typed there; what it writes after the last, and its exit status.
export const dialogues = [
    {
        name: 'prime_check',
        writes: [prime_check.prompt, `${prime_check.unreadable}${prime_check.prompt}`, prime_check.prime],
        typed: ['x', '97'],
    },
    {
        name: 'circle_calc',
        writes: [
            circle_calc.prompt,
            `${circle_calc.circumference}43.982300${circle_calc.area}153.938049${circle_calc.end}`,
        ],
        typed: ['7'],
    },
    {
        name: 'triangle_check',
        writes: [triangle_check.prompt, '', '', triangle_check.triangle],
        typed: ['3', '4', '5'],
    },
    {
        name: 'calculator',
        writes: [
            calculator.prompt,
            `${calculator.the_result}8.000000${calculator.question}`,
            calculator.prompt,
            `${calculator.zero_divisor}${calculator.question}`,
            '',
        ],
        typed: ['3 + 5', 'y', '1 / 0', 'n'],
    },
];

// What the terminal shows of a dialogue, as rows without their blanks at
// the end, and no empty rows at the end (the typed lines echoed).
export function screen({writes, typed}) {
    const text = writes.map((written, i) => (i < typed.length ? `${written}${typed[i]}\n` : written)).join('');
    return text
        .split('\n')
        .map((row) => row.trimEnd())
        .join('\n')
        .replace(/\n+$/, '');
}

// What a screen reader should say of a dialogue, in order: the status as
// the program starts; each row that the program wrote (blank rows aside),
// a row that the person then completes as far as the program wrote it; at
// each read, the status, then the line sent (once, after its keys); and the
// status once the program has ended.
export function heard({name, writes, typed}, language) {
    const say = (key) => fillWords(pageWords[language][key], {name, status: 0});
    const lines = [say('running')];
    writes.forEach((written, i) => {
        for (const row of written.split('\n')) if (row.trim() !== '') lines.push(row.trim());
        if (i >= typed.length) lines.push(say('ended'));
        else lines.push(say('waiting'), typed[i]);
    });
    return lines;
}

// Orca's utterances in its debug log: each SPEECH OUTPUT line's text (then
// the voice's settings, or a list of them). The echo of a key typed ends in
// a blank, which tells it from a line of the log: left out, or with keys,
// marked "(key)".
export function utterances(log, keys = false) {
    return Array.from(log.matchAll(/ - SPEECH OUTPUT: '([^]*?)' ?\[?\{/g), (match) => match[1])
        .map((said) => said.replace(/\n\s*/g, '\n')) // the log's indent of an utterance's later lines
        .filter((said) => said.trim() !== '' && (keys || !said.endsWith(' ')))
        .map((said) => (said.endsWith(' ') ? `(key) ${said.trim()}` : said.trim()));
}

// What Orca said of the dialogue, in order (its keys left out): each line
// of each utterance (a row of the log is one, its lines apart) that is a
// line of the dialogue's or a status of the page's, whole, the log's name
// before it dropped (Orca names a live region before what
// changed in it, where that is the region itself); the rest (the page's
// other names, the window's) left out.
export function dialogueSaid(said, dialogue, language) {
    const expected = heard(dialogue, language);
    const logName = new RegExp(`^(${pageWords.en.transcript}|${pageWords.hu.transcript}) `);
    return said
        .flatMap((text) => text.replace(logName, '').split('\n'))
        .map((line) => line.trim())
        .filter((line) => expected.includes(line));
}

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

// A profile of Firefox's own, that asks nothing and offers nothing at the
// start (no translation of the Hungarian page).
function freshProfile() {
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

        // LANGUAGES=hu and PROGRAMS=calculator,prime_check run some.
        const languages = (process.env.LANGUAGES ?? 'en,hu').split(',');
        const programs = (process.env.PROGRAMS ?? dialogues.map(({name}) => name).join(',')).split(',');
        for (const language of languages) {
            for (const dialogue of dialogues.filter(({name}) => programs.includes(name))) {
                runs += 1;
                const profile = freshProfile();
                // As a blind person's: Firefox runs already, Orca has taken
                // its window (and said so), and the page's address is typed
                // in it. (Orca takes no live region's row of a window that
                // it has not made its own yet.)
                const opened = readFileSync(debugFile, 'utf8').length;
                const firefox = started(
                    'firefox-esr',
                    ['--profile', profile, '--no-remote', '--width', '1280', '--height', '800', 'about:blank'],
                    env,
                );
                let from = opened;
                try {
                    // (about:blank: Orca says the address bar, which has
                    // the focus, or the window.)
                    await untilQuiet(debugFile, opened, 1500, 90_000, (said) => said.length > 0);
                    const window = run('xdotool', ['search', '--sync', '--onlyvisible', '--class', 'firefox'])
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
                    // The terminal, below the page's header: clicked as a
                    // person would, to type there.
                    run('xdotool', ['mousemove', '--window', window, '640', '300', 'click', '1']);
                    await untilQuiet(debugFile, from, 1500, 10_000);
                    for (const line of dialogue.typed) {
                        run('xdotool', ['type', '--delay', '120', line]);
                        run('xdotool', ['key', 'Return']);
                        await untilQuiet(debugFile, from, 2000, 15_000);
                    }
                    if (process.env.SCREENSHOTS !== undefined)
                        run('import', ['-window', 'root', join(keep ?? '.', `${language}-${dialogue.name}.png`)]);
                } finally {
                    firefox.stop();
                    await sleep(1500);
                    rmSync(profile, {recursive: true, force: true});
                }
                // (From the Return that opened the address: the keys that
                // typed it come late, where Orca is busy.)
                const all = utterances(readFileSync(debugFile, 'utf8').slice(from), true);
                all.splice(0, all.indexOf('(key) return') + 1);
                const said = saidSince(debugFile, from);
                const got = dialogueSaid(said, dialogue, language);
                const expected = heard(dialogue, language);
                const wrong = [];
                if (JSON.stringify(got) !== JSON.stringify(expected))
                    wrong.push(
                        `heard ${JSON.stringify(got, null, 1)}\nwhere the terminal shows\n${JSON.stringify(expected, null, 1)}`,
                    );
                if (language !== 'en' && said.some((text) => text.includes(pageWords.en.title)))
                    wrong.push(
                        `the page's English title heard: "${said.find((text) => text.includes(pageWords.en.title))}"`,
                    );
                const transcript =
                    `# ${dialogue.name}, the page in ${language}: ${wrong.length === 0 ? 'as the terminal shows' : 'WRONG'}\n` +
                    `## the terminal\n${screen(dialogue)}\n## Orca said\n${all.join('\n')}\n` +
                    (wrong.length > 0 ? `## wrong\n${wrong.join('\n')}\n` : '');
                console.log(transcript);
                if (keep !== undefined)
                    appendFileSync(join(keep, `${language}-${dialogue.name}.txt`), `${transcript}\n`);
                if (wrong.length > 0) failures.push(`${dialogue.name} (${language})`);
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
