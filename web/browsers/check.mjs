// A check: a named test of node:test with a time limit. What a driver
// cannot do, it says by throwing Unsupported: the check is then skipped,
// counted as not run, and listed by name at the end. A check that runs out
// of time marks its engine's driver as hung, and the engine's checks after
// it fail at once, instead of each waiting out its own limit. Every check
// is kept with what became of it, for the totals at the end of the run: one
// that never started (its page did not open, say) failed.
import {it} from 'node:test';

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

// The totals of the run's checks, for each part of their names before the
// first comma (an engine, or the weight), then every check that failed.
export function totals() {
    const counts = new Map();
    const failed = [];
    for (const [name, outcome] of outcomes) {
        const part = name.split(/[,:]/)[0];
        if (!counts.has(part)) counts.set(part, {passed: 0, failed: 0, 'not run': 0});
        const count = counts.get(part);
        if (outcome === 'passed' || outcome === 'not run') count[outcome]++;
        else {
            count.failed++;
            failed.push(outcome === 'failed' ? name : `${name} (never started: a step before it failed)`);
        }
    }
    const said = ([part, count]) =>
        `  ${part}: ${count.passed} passed, ${count.failed} failed, ${count['not run']} not run`;
    return ['checks:', ...Array.from(counts, said), `failed (${failed.length}):`, ...failed.map((name) => `  ${name}`)];
}
