// The console of a program in the page, linked in by emscripten in place of
// its own: standard output and error go to the page's terminal, and a read
// of standard input waits, without blocking the page, until the terminal
// has a line for it (ASYNCIFY unwinds the program meanwhile and rewinds it
// when the line comes). The page hands each program its console as
// Module.console, with write(fd, bytes) and read(capacity, deliver).
mergeInto(LibraryManager.library, {
    fd_write__sig: 'iiiii',
    fd_write: function (fd, iov, iovcnt, pnum) {
        var written = 0;
        for (var i = 0; i < iovcnt; i++) {
            var start = HEAPU32[(iov + i * 8) >> 2];
            var length = HEAPU32[(iov + i * 8 + 4) >> 2];
            Module['console'].write(fd, HEAPU8.slice(start, start + length));
            written += length;
        }
        HEAPU32[pnum >> 2] = written;
        return 0;
    },

    fd_read__sig: 'iiiii',
    fd_read: function (fd, iov, iovcnt, pnum) {
        if (fd !== 0) return 8; // EBADF: only standard input is read
        var capacity = 0;
        for (var i = 0; i < iovcnt; i++) capacity += HEAPU32[(iov + i * 8 + 4) >> 2];
        return Asyncify.handleSleep(function (wakeUp) {
            // At most capacity bytes, and none at the end of input.
            Module['console'].read(capacity, function (bytes) {
                var taken = 0;
                for (var i = 0; i < iovcnt && taken < bytes.length; i++) {
                    var start = HEAPU32[(iov + i * 8) >> 2];
                    var length = HEAPU32[(iov + i * 8 + 4) >> 2];
                    var part = bytes.subarray(taken, taken + length);
                    HEAPU8.set(part, start);
                    taken += part.length;
                }
                HEAPU32[pnum >> 2] = taken;
                wakeUp(0);
            });
        });
    },
});
