// ESLint's recommended rules over every script of web/, each file with the
// globals of where it runs. Formatting is Prettier's (.prettierrc.json).
import js from '@eslint/js';
import globals from 'globals';

export default [
    {ignores: ['node_modules/']},
    js.configs.recommended,
    // The page's classic scripts, which share the page's global scope.
    {files: ['page/**/*.js'], languageOptions: {sourceType: 'script', globals: globals.browser}},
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
    {files: ['**/*.mjs'], languageOptions: {sourceType: 'module', globals: globals.node}},
];
