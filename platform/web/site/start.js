// Holds the program's start until the page is there and the window font's stand-in is loaded:
// the height of its "0" decides how the window's layout is scaled. The module itself is fetched
// and compiled meanwhile. The module's exit code goes on the root element (data-exit-code), where
// whoever started the page can read it.
'use strict';

var Module = {
    print: function(text) { console.log(text); },
    printErr: function(text) { console.error(text); },
    onExit: function(code) { document.documentElement.dataset.exitCode = String(code); },
    onAbort: function() { document.documentElement.dataset.exitCode = 'abort'; },
    preRun: [function() {
        addRunDependency('page');
        var font = document.fonts.load('11px "DejaVu Sans"').catch(function() {});
        var page = new Promise(function(done) {
            if (document.readyState === 'loading')
                document.addEventListener('DOMContentLoaded', done);
            else
                done();
        });
        Promise.all([font, page]).then(function() { removeRunDependency('page'); });
    }],
};
