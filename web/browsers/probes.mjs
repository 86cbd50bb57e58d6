// What the checks look for in the page, shared by more than one checks
// file: each a function that a tab runs in the page, given person.mjs's
// clippedAway: tab.evaluate(lowContrast, clippedAway).

// Runs in the page: each text whose contrast against what is drawn behind
// it is below 7:1, by WCAG's formula; and the terminal's background. Behind
// a text in sight is the first background down the stack of elements at its
// middle (for the terminal's rows, the terminal's own, which is no ancestor
// of theirs); behind one scrolled out of sight (in the manual's own scroll),
// the first up its ancestors. What is clipped away, for screen readers
// alone, is not seen.
export function lowContrast(clippedAway) {
    const rgba = (css) => {
        const [r, g, b, a = 1] = css.match(/[\d.]+/g).map(Number);
        return {r, g, b, a};
    };
    const luminance = ({r, g, b}) => {
        const linear = (v) => (v / 255 <= 0.03928 ? v / 255 / 12.92 : ((v / 255 + 0.055) / 1.055) ** 2.4);
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const firstBackground = (elements) =>
        elements.map((e) => rgba(getComputedStyle(e).backgroundColor)).find((colour) => colour.a > 0) ??
        rgba(getComputedStyle(document.documentElement).backgroundColor);
    const ancestors = (element) => {
        const all = [];
        for (let e = element; e !== null; e = e.parentElement) all.push(e);
        return all;
    };
    const low = [];
    for (const element of document.querySelectorAll('body *')) {
        const text = Array.from(element.childNodes).some((n) => n.nodeType === 3 && n.textContent.trim() !== '');
        const box = element.getBoundingClientRect();
        if (!text || box.width === 0 || clippedAway(element)) continue;
        const x = box.left + box.width / 2;
        const y = box.top + box.height / 2;
        const stack = x >= 0 && y >= 0 && x < innerWidth && y < innerHeight ? document.elementsFromPoint(x, y) : [];
        const background = stack.includes(element)
            ? firstBackground(stack.slice(stack.indexOf(element)))
            : firstBackground(ancestors(element));
        const [lighter, darker] = [luminance(rgba(getComputedStyle(element).color)), luminance(background)].sort(
            (a, b) => b - a,
        );
        const ratio = (lighter + 0.05) / (darker + 0.05);
        if (ratio < 7)
            low.push(
                `${element.tagName}${element.id ? `#${element.id}` : ''} "${element.textContent.trim().slice(0, 30)}": ${ratio.toFixed(2)}:1`,
            );
    }
    const terminal = pageUnderTest.surface.getBoundingClientRect();
    return {
        low,
        terminal: getComputedStyle(
            document
                .elementsFromPoint(terminal.left + 2, terminal.top + 2)
                .find((e) => rgba(getComputedStyle(e).backgroundColor).a > 0),
        ).backgroundColor,
    };
}

// Runs in the page: what keeps it from reflowing into its width, as a
// person sees it: the page scrolling sideways, anything drawn past its
// right edge (but what is clipped away, for screen readers alone), the
// terminal's text under 14 px, its columns other than as many as fit (at
// most 80), or a row of it longer than its columns.
export function reflow(clippedAway) {
    const problems = [];
    const cols = pageUnderTest.columns();
    const cell = pageUnderTest.surface.getBoundingClientRect().width / cols;
    const room = document.querySelector('main').clientWidth;
    if (cols * cell > room + 0.5 || (cols < 80 && (cols + 1) * cell <= room))
        problems.push(`${cols} columns of ${cell} px in ${room} px`);
    // The page's width, without a scrollbar's: innerWidth, on Chromium's
    // phone, grows with what reaches past the screen's edge.
    const width = document.documentElement.clientWidth;
    const scroll = document.documentElement.scrollWidth;
    if (scroll > width) problems.push(`the page is ${scroll} px wide in ${width}`);
    for (const e of document.querySelectorAll('body *')) {
        const right = e.getBoundingClientRect().right;
        if (!clippedAway(e) && right > width)
            problems.push(`${e.tagName}${e.id ? `#${e.id}` : ''}.${e.className} reaches ${right} px in ${width}`);
    }
    const font = parseFloat(getComputedStyle(pageUnderTest.rows).fontSize);
    if (font < 14) problems.push(`the terminal's text is ${font} px`);
    if (Array.from(pageUnderTest.rows.children).some((row) => row.textContent.length > cols))
        problems.push('a row is longer than the terminal');
    return problems;
}
