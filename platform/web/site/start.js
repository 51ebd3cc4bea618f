// Starts the program once the page is there and the window font's stand-in is loaded: the height
// of its "0" decides how the window's layout is scaled. The module's exit code goes on the root
// element (data-exit-code), where whoever started the page can read it.
'use strict';

var Module = {
    print: function(text) { console.log(text); },
    printErr: function(text) { console.error(text); },
    onExit: function(code) { document.documentElement.dataset.exitCode = String(code); },
    onAbort: function() { document.documentElement.dataset.exitCode = 'abort'; },
};

document.addEventListener('DOMContentLoaded', function() {
    function load() {
        var script = document.createElement('script');
        script.src = 'cipherdisk.js';
        document.head.appendChild(script);
    }
    document.fonts.load('11px "DejaVu Sans"').then(load, load);
});
