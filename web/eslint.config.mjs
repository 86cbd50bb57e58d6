// ESLint's recommended rules over every script of web/, each file with the
// globals of where it runs; the scripts that Node runs held to the oldest
// Node that package.json's engines names (Debian 12's is 18), so that an
// API newer than that fails here with its name. Formatting is Prettier's
// (.prettierrc.json).
import js from '@eslint/js';
import node from 'eslint-plugin-n';
import globals from 'globals';

export default [
    {ignores: ['node_modules/']},
    js.configs.recommended,
    // The page's modules, which esbuild makes into the page's scripts
    // (assemble.mjs), and its service worker.
    {files: ['page/**/*.js'], languageOptions: {sourceType: 'module', globals: globals.browser}},
    {files: ['page/sw.js'], languageOptions: {globals: globals.serviceworker}},
    // Linked into each program by emscripten, whose names it uses.
    {
        files: ['console_library.js'],
        languageOptions: {
            sourceType: 'script',
            globals: {
                mergeInto: 'readonly',
                LibraryManager: 'readonly',
                Module: 'readonly',
                Asyncify: 'readonly',
                HEAPU8: 'readonly',
                HEAPU32: 'readonly',
            },
        },
    },
    {
        files: ['**/*.mjs'],
        languageOptions: {sourceType: 'module', globals: globals.node},
        plugins: {n: node},
        // A method such as toSorted is reported on any object, not only on
        // one known to be an array: these scripts name no such method of
        // their own.
        settings: {'es-x': {aggressive: true}},
        rules: {
            'n/no-unsupported-features/es-builtins': 'error',
            // Their resize() is a window's or a page's, never an ArrayBuffer's.
            'n/no-unsupported-features/es-syntax': ['error', {ignores: ['resizable-and-growable-arraybuffers']}],
            // node:test and fs.cpSync, there though still called experimental
            // in 18; and node:test's describe, there since 18.6, which the
            // plugin's data dates later.
            'n/no-unsupported-features/node-builtins': ['error', {allowExperimental: true, ignores: ['test.describe']}],
        },
    },
    // The page's test and benchmarks, whose functions that a tab runs in the
    // page (driver.mjs's evaluate) name the browser's globals, and the
    // page's seam for its test.
    {
        files: ['browsers/**/*.mjs', 'bench/*.mjs'],
        languageOptions: {globals: {...globals.browser, pageUnderTest: 'readonly'}},
        // Their navigator and storage are the page's, not Node's.
        rules: {
            'n/no-unsupported-features/node-builtins': [
                'error',
                {
                    allowExperimental: true,
                    ignores: ['test.describe', 'navigator', 'localStorage', 'sessionStorage', 'PerformanceObserver'],
                },
            ],
        },
    },
];
