// How the page loads, checked in every way of opening it (run.mjs): each
// program's dialogue from its first key to its end, a program named in the
// address, what the page fetches, and its Content-Security-Policy. What the
// terminal does once a program runs is terminal.mjs's.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {prime_check, triangle_check} from '../programs.mjs';
import {calculatorPrompt, dialogues} from '../tables.mjs';

export function declare(check, state) {
    const person = () => state.person;
    const shot = (name) =>
        person().tab.screenshot(join(state.screenshots, `${state.engine.name}-${state.way.name}-${name}.png`));

    for (const dialogue of dialogues) {
        check(`${dialogue.name}: its dialogue, typed key by key`, {}, async () => {
            const p = person();
            await p.choose(dialogue.name, dialogue.steps[0][0]);
            // Its manual page, which follows once the prompt is drawn.
            await p.waitFor(
                (name) => document.getElementById('manual').textContent.includes(name),
                `the manual page of ${dialogue.name}`,
                {args: [dialogue.name.toUpperCase()]},
            );
            for (const [prompt, keys] of dialogue.steps) {
                await p.waitForScreen('ends with', prompt);
                await p.type(keys);
            }
            await p.waitForEnd(dialogue.name);
            await p.waitForScreen('is', dialogue.screen);
            await shot(dialogue.name);
        });
    }

    check('switching programs in the middle of a read leaves nothing stuck', {}, async () => {
        const p = person();
        await p.choose('calculator', calculatorPrompt);
        await p.type('3 + ');
        await p.choose('prime_check', prime_check.prompt);
        // The same program again, while it waits.
        await p.type('4');
        await p.choose('prime_check', prime_check.prompt);
        await p.waitForScreen('is', prime_check.prompt.trimEnd());
        await p.type('7\r');
        await p.waitForEnd('prime_check');
        await p.waitForScreen('is', `${prime_check.prompt}7\n${prime_check.prime}`);
        // Through its address too, as a link opens it.
        await p.tab.goto('about:blank');
        await p.open(`${p.url}#triangle_check`);
        await p.waitForScreen('is', triangle_check.prompt);
        await p.type('1 1 100\r');
        await p.waitForEnd('triangle_check');
        await p.waitForScreen('is', `${triangle_check.prompt}1 1 100\n${triangle_check.no_triangle}`);
    });

    // A program run: nothing fetched after the load or from elsewhere, by
    // the page's own count. (An error that the engine reports fails this
    // check as any other, by the runner's count.)
    check('nothing fetched after loading or from elsewhere, and no error', {}, async () => {
        const p = person();
        await p.choose('prime_check', prime_check.prompt);
        await p.type('7\r');
        await p.waitForEnd('prime_check');
        assert.deepEqual(await p.strayFetches(), []);
    });

    check("the Content-Security-Policy allows no inline script but the page's own, and no eval", {}, async () => {
        const p = person();
        const policy = await p.tab.evaluate(
            () => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
        );
        const scripts = policy.split(';').find((directive) => directive.trim().startsWith('script-src'));
        assert.doesNotMatch(scripts, /'unsafe-inline'|'unsafe-eval'/);
        // The script refused, which the engine may report.
        const ran = await p.provoking(() =>
            p.tab.evaluate(
                () =>
                    new Promise((done) => {
                        window.injected = 'no';
                        const script = document.createElement('script');
                        script.textContent = 'window.injected = "yes"';
                        document.body.append(script);
                        setTimeout(() => done(window.injected), 100);
                    }),
            ),
        );
        assert.equal(ran, 'no', 'an inline script ran');
    });
}
