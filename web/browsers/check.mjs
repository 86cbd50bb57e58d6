// A check: a named test of node:test with a time limit, declared in the
// checks file that holds it (declaring, below). What a driver cannot do, it
// says by throwing Unsupported: the check is then skipped, counted as not
// run, and listed by name at the end. A check that runs out
// of time marks its engine's driver as hung, and the engine's checks after
// it fail at once, instead of each waiting out its own limit. Every check
// is kept with what became of it, for the totals at the end of the run: one
// that never started (its page did not open, say) failed.
import {it} from 'node:test';
import {abilities} from './driver.mjs';

export class Unsupported extends Error {}

export const notRun = [];

const outcomes = new Map(); // a check's name: passed, failed, not run, or never started

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// where: the engine and page, for the names; engine: the engine's state,
// whose hung says where its driver stopped answering.
export function check(where, engine, what, body, {timeout = 90_000} = {}) {
    const name = `${where}: ${what}`;
    outcomes.set(name, 'never started');
    it(what, {timeout: timeout + 10_000}, async (t) => {
        outcomes.set(name, 'failed');
        if (engine.hung) throw new Error(`${engine.name}'s driver stopped answering in "${engine.hung}"`);
        let timer;
        const limit = new Promise((_, fail) => {
            timer = setTimeout(() => {
                engine.hung = name;
                fail(new Error(`no answer within ${timeout / 1000} s`));
            }, timeout);
        });
        try {
            await Promise.race([body(), limit]);
            outcomes.set(name, 'passed');
        } catch (error) {
            if (!(error instanceof Unsupported)) throw error;
            outcomes.set(name, 'not run');
            notRun.push(`${name} (${error.message})`);
            t.skip(error.message);
        } finally {
            clearTimeout(timer);
        }
    });
}

// The ways of opening the page that a check runs on where it names none.
export const pageWays = ['served', 'disk', 'single-file', 'phone'];

// What a checks file's declare(check, state) is given as check, for one
// way of opening the page (way.name) in one engine: check(what,
// declaration, body), where the declaration is
//   on: the ways of opening that it runs on (pageWays where not given);
//   engines: the engines that it is about, where not all;
//   needs: the abilities of a driver (driver.mjs) that it needs: where the
//     engine lacks one, the check is counted as not run, with the reason;
//   timeout: its time limit in ms, where not the way's.
// The check runs here only if it is declared for this way and engine.
export function declaring(where, engine, way) {
    return (what, {on = pageWays, engines, needs = [], timeout = way.timeout} = {}, body) => {
        const unknown = needs.find((need) => !abilities.has(need));
        if (unknown !== undefined) throw new Error(`${what}: no ability named ${unknown} (driver.mjs)`);
        if (!on.includes(way.name) || (engines !== undefined && !engines.includes(engine.name))) return;
        check(
            where,
            engine,
            what,
            async () => {
                const lacking = needs.find((need) => engine.cannot[need] !== undefined);
                if (lacking !== undefined) throw new Unsupported(engine.cannot[lacking]);
                await body();
            },
            {timeout},
        );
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
