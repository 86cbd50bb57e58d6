// When the page does what can wait: after the next frame is drawn, or when
// the browser is idle.

// callback, after the next frame is drawn; where no frame is drawn (a page
// behind others), in a while all the same.
export function afterFrame(callback) {
    let called = false;
    const once = () => {
        if (called) return;
        called = true;
        callback();
    };
    requestAnimationFrame(() => setTimeout(once));
    setTimeout(once, 500);
}

// Once the page is idle, in a task of its own. (Where no idle callback is,
// a moment after the last.)
export const idle = () =>
    new Promise((resolve) =>
        self.requestIdleCallback ? requestIdleCallback(resolve, {timeout: 1000}) : setTimeout(resolve, 50),
    );
