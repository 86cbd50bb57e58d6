// How the page was opened: served over http(s) from its folder, or not (a
// file: address, or the single file, whose scripts are its own); and the
// program that its address names.

// Read as the script that imports this runs: the single file's scripts
// have no address of their own.
export const servedFolder =
    document.currentScript !== null && document.currentScript.src !== '' && /^https?:$/.test(location.protocol);

// The programs, as the page's navigation names them.
export const programLinks = () => Array.from(document.querySelectorAll('nav a[data-program]'));

// The program that the address (#NAME) names, or null.
export function addressedProgram() {
    const name = location.hash.slice(1);
    return programLinks().some((link) => link.dataset.program === name) ? name : null;
}
