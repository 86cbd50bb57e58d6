// The viewport: the row being typed in sight, above the keys' bar. A soft
// keyboard that opens takes half a phone's screen, and the bar, which
// stays at its bottom, covers the terminal's last rows. Where the keyboard
// shrinks only the visual viewport and leaves the layout's as it was (iOS),
// the bar follows the visual viewport's bottom, above the keyboard.

// bar: the keys' bar; typedRow(): the row being typed, {top, height} on the
// screen, or null where the terminal has not the focus. Gives the function
// that brings that row into sight.
export function keepInSight(bar, typedRow) {
    const visual = window.visualViewport;
    function cursorInSight() {
        const row = typedRow();
        if (row === null) return;
        const top = visual ? visual.offsetTop : 0;
        const bottom = Math.min(
            visual ? visual.offsetTop + visual.height : innerHeight,
            bar.getBoundingClientRect().top,
        );
        if (row.top + row.height > bottom) window.scrollBy(0, row.top + row.height - bottom);
        else if (row.top < top) window.scrollBy(0, row.top - top);
    }
    // The bar follows every move of the visual viewport; the page scrolls to
    // the typed row only when the viewport shrinks (the keyboard opens), never
    // against the person's own scrolling (Firefox tells a scroll of the page as
    // one of the visual viewport too).
    function followVisualViewport() {
        const covered = document.documentElement.clientHeight - (visual.offsetTop + visual.height);
        bar.style.bottom = covered > 0 ? `${covered}px` : '';
    }
    if (visual) {
        visual.addEventListener('resize', () => {
            followVisualViewport();
            cursorInSight();
        });
        visual.addEventListener('scroll', followVisualViewport);
    } else {
        window.addEventListener('resize', cursorInSight);
    }
    return cursorInSight;
}
