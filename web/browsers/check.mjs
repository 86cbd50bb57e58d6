// A check: a named test of node:test with a time limit, declared in the
// checks file that holds it (declaring, below). A check that needs what its
// engine or its way of opening the page cannot do is skipped, counted as
// not run, and listed by name at the end, with the reason: where it
// declares that it needs an ability that they lack (driver.mjs's cannot). A check fails where its engine's tabs report an error, or a
// fetch from elsewhere, while it runs (but what it provokes on purpose,
// person.mjs's provoking). A check that runs out of time marks its
// engine's driver as hung, and the engine's checks after it fail at once,
// instead of each waiting out its own limit. Every check is kept with what
// became of it, for the totals at the end of the run: one that never
// started (its page did not open, say) failed.
import {it} from 'node:test';
import {abilities} from './driver.mjs';

export const notRun = [];

const outcomes = new Map(); // a check's name: passed, failed, not run, or never started

// What the engine's tabs reported that no check has answered for yet, from
// the first; and, after it, those reported since start.
function reported(engine, start) {
    const problems = engine.problems ?? [];
    const earlier = problems.slice(engine.answered ?? 0, start);
    const since = problems.slice(start);
    engine.answered = problems.length;
    return [
        ...earlier.map((problem) => `before it began (its page opening, or after the check before it): ${problem}`),
        ...since,
    ];
}

// Fails where the engine's tabs reported what no check answered for: in
// the hook that closes a way of opening the page, after its last check.
export function answerFor(engine) {
    const left = reported(engine, engine.problems.length);
    if (left.length > 0) throw new Error(`the page reported:\n${left.join('\n')}`);
}

// Why a check that needs these abilities (driver.mjs's) cannot run in the
// engine, or in the way of opening the page: what the first that either
// lacks says in its cannot; undefined where it can run.
export function whyNot(needs, engine, way = {}) {
    for (const need of needs) {
        const reason = engine.cannot[need] ?? way.cannot?.[need];
        if (reason !== undefined) return reason;
    }
    return undefined;
}

// Puts a planned check ({what, timeout, needs, reset, body}, declaring's) in
// node:test, under the name where: what. where: the engine and way, for the
// names; engine: the engine's state, whose hung says where its driver
// stopped answering; way and state: the way of opening the page and its
// state, whose beforeEach and afterEach, where it has them, run around the
// body, within its time limit.
export function enlist(where, engine, {what, timeout = 90_000, needs = [], reset = false, body}, way = {}, state = {}) {
    const name = `${where}: ${what}`;
    outcomes.set(name, 'never started');
    it(what, {timeout: timeout + 10_000}, async (t) => {
        outcomes.set(name, 'failed');
        if (engine.hung) throw new Error(`${engine.name}'s driver stopped answering in "${engine.hung}"`);
        const reason = whyNot(needs, engine, way);
        if (reason !== undefined) {
            outcomes.set(name, 'not run');
            notRun.push(`${name} (${reason})`);
            t.skip(reason);
            return;
        }
        let timer;
        const limit = new Promise((_, fail) => {
            timer = setTimeout(() => {
                engine.hung = name;
                fail(new Error(`no answer within ${timeout / 1000} s`));
            }, timeout);
        });
        const start = engine.problems?.length ?? 0;
        // The way's afterEach runs whatever its beforeEach did: a tab that it
        // opened, or took from the check before, is closed or kept by it.
        const run = async () => {
            try {
                await way.beforeEach?.(state, {reset});
                await body();
            } finally {
                await way.afterEach?.(state, {reset});
            }
        };
        let failure = null;
        try {
            await Promise.race([run(), limit]);
        } catch (error) {
            failure = error;
        } finally {
            clearTimeout(timer);
        }
        // What the page reported outranks what the check found.
        const problems = reported(engine, start);
        // The page of a check that failed is left to no other (reset).
        state.lastPassed = failure === null && problems.length === 0;
        if (problems.length > 0) {
            const also = failure === null ? '' : `\nand the check found: ${failure.message}`;
            throw new Error(`the page reported, during "${what}":\n${problems.join('\n')}${also}`);
        }
        if (failure !== null) throw failure;
        outcomes.set(name, 'passed');
    });
}

// The ways of opening the page that a check runs on where it names none.
export const everyWay = ['served', 'disk', 'single-file', 'phone'];

const declarationKeys = ['on', 'engines', 'needs', 'timeout', 'reset'];

// A name given that does not exist, or a checks file that declares no
// check: the run stops before it begins, saying which and where.
export class Misnamed extends Error {}

// A declaration's names, each one that exists, else an error naming it and
// the file. known: the names of the ways of opening and of the engines.
function checkNames(file, what, declaration, body, known) {
    const wrong = (why) => new Misnamed(`checks/${file}: "${what}": ${why}`);
    if (typeof what !== 'string' || what === '') throw wrong('a check is named by a string');
    if (typeof body !== 'function') throw wrong('its body is not a function');
    for (const key of Object.keys(declaration))
        if (!declarationKeys.includes(key)) throw wrong(`no declaration named ${key} (${declarationKeys.join(', ')})`);
    const names = (key, kind, all) => {
        const given = declaration[key];
        if (given === undefined) return;
        if (!Array.isArray(given)) throw wrong(`${key} is not a list of ${kind}s`);
        for (const name of given)
            if (!all.includes(name))
                throw wrong(
                    `no ${kind} named ${JSON.stringify(name)} (${all.map((known) => JSON.stringify(known)).join(', ')})`,
                );
    };
    names('on', 'way of opening', known.ways);
    names('engines', 'engine', known.engines);
    names('needs', 'ability', [...abilities]);
    const {timeout, reset} = declaration;
    if (reset !== undefined && typeof reset !== 'boolean') throw wrong('reset is true or false');
    if (timeout !== undefined && !(Number.isFinite(timeout) && timeout > 0)) throw wrong('timeout is not a time in ms');
}

// What a checks file's declare(check, state) is given as check, for one
// way of opening the page (way.name) in one engine: check(what,
// declaration, body), where the declaration is
//   on: the ways of opening that it runs on (everyWay where not given);
//   engines: the engines that it is about, where not all;
//   needs: the abilities (driver.mjs) that it needs: where the engine or
//     the way lacks one, the check is counted as not run, with the reason
//     (whyNot); the one way to say that a check cannot run here;
//   timeout: its time limit in ms, where not the way's;
//   reset: true where the check, once passed, leaves nothing of the page
//     but what a reset puts back (programs run, the window's size, tabs
//     of its own, a stand-in that its passing used up), and needs nothing
//     that only a fresh page has: it may begin on the page that the check
//     before it ended on, where that one passed and said so too, reset
//     through the page's seam (pageUnderTest.reset()) in place of a fresh
//     tab and load (run.mjs's ways).
// Every name is checked (checkNames), whether or not the check runs here;
// one that runs here, for this way and engine, is put in planned, as
// {what, timeout, needs, reset, body}. file: the checks file's {name, declared}, whose
// declared counts its checks.
export function declaring(file, engine, way, known, planned) {
    return (what, declaration = {}, body) => {
        checkNames(file.name, what, declaration, body, known);
        file.declared++;
        const {on = everyWay, engines, needs = [], timeout = way.timeout, reset = false} = declaration;
        if (!on.includes(way.name) || (engines !== undefined && !engines.includes(engine.name))) return;
        if (planned.some((other) => other.what === what))
            throw new Misnamed(
                `checks/${file.name}: "${what}": a second check of that name in ${engine.name}, ${way.name}`,
            );
        planned.push({what, timeout, needs, reset, body});
    };
}

// The totals of the run's checks, for each part of their names before the
// first comma (an engine, or the weight) and in all, then every check that
// failed. A check that never started failed, where a step before it did (a
// page that did not open); where node's --test-name-pattern or
// --test-skip-pattern picks the checks, it was not picked, and is left out.
export function totals() {
    const picked = process.execArgv.some((option) => /^--test-(name|skip)-pattern/.test(option));
    const counts = new Map([['in all', {passed: 0, failed: 0, 'not run': 0}]]);
    const failed = [];
    for (const [name, outcome] of outcomes) {
        if (outcome === 'never started' && picked) continue;
        const part = name.split(/[,:]/)[0];
        if (!counts.has(part)) counts.set(part, {passed: 0, failed: 0, 'not run': 0});
        const counted = outcome === 'never started' ? 'failed' : outcome;
        counts.get(part)[counted]++;
        counts.get('in all')[counted]++;
        if (outcome === 'failed') failed.push(name);
        if (outcome === 'never started') failed.push(`${name} (never started: a step before it failed)`);
    }
    const inAll = counts.get('in all');
    counts.delete('in all');
    counts.set('in all', inAll);
    const said = ([part, count]) =>
        `  ${part}: ${count.passed} passed, ${count.failed} failed, ${count['not run']} not run`;
    return ['checks:', ...Array.from(counts, said), `failed (${failed.length}):`, ...failed.map((name) => `  ${name}`)];
}
