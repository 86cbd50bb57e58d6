// A check: a named test of node:test with a time limit. What a driver
// cannot do, it says by throwing Unsupported: the check is then skipped,
// counted as not run, and listed by name at the end. A check that runs out
// of time marks its engine's driver as hung, and the engine's checks after
// it fail at once, instead of each waiting out its own limit.
import {it} from 'node:test';

export class Unsupported extends Error {}

export const notRun = [];

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// where: the engine and page, for the names; engine: the engine's state,
// whose hung says where its driver stopped answering.
export function check(where, engine, what, body, {timeout = 90_000} = {}) {
    const name = `${where}: ${what}`;
    it(what, {timeout: timeout + 10_000}, async (t) => {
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
        } catch (error) {
            if (!(error instanceof Unsupported)) throw error;
            notRun.push(`${name} (${error.message})`);
            t.skip(error.message);
        } finally {
            clearTimeout(timer);
        }
    });
}
