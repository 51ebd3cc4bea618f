// The reference for the page's benchmarks: a canvas filled with the window's colour, a range
// input and a text box, marked ready (as the program's page is) once the canvas is filled.
'use strict';
document.addEventListener('DOMContentLoaded', function() {
    var context = document.getElementById('client').getContext('2d', {alpha: false});
    context.fillStyle = 'rgb(222, 198, 141)';
    context.fillRect(0, 0, 528, 582);
    document.getElementById('slider').focus();
    document.documentElement.dataset.busy = '0';
    document.documentElement.dataset.ready = '1';
});
