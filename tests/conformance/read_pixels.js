// What the conformance suite reads back of a form on the page, its canvas's pixels as 0xRRGGBB,
// and the user's input it makes where the browser would send it.
mergeInto(LibraryManager.library, {
    web_read_pixels__deps: ['$Page'],
    web_read_pixels: function(form, left, top, width, height, out) {
        var canvas = Page.elements[form].firstChild;
        var bytes = canvas.getContext('2d').getImageData(left, top, width, height).data;
        for (var i = 0; i < width * height; ++i)
            HEAPU32[(out >> 2) + i] = (bytes[4 * i] << 16) | (bytes[4 * i + 1] << 8) | bytes[4 * i + 2];
    },

    // A left click at (x, y) of a control, given to the element that the browser's own hit test
    // finds there, as a user's click is: a modal box leaves nothing under it to be found.
    web_test_click__deps: ['$Page'],
    web_test_click: function(id, x, y) {
        var element = Page.elements[id];
        var holder = element.closest('.control') || element;
        // Where the user sees it: the test's page, without the site's style, may lay it out below
        // the view.
        holder.scrollIntoView({block: 'nearest', inline: 'nearest'});
        var box = holder.getBoundingClientRect();
        var zoom = holder.currentCSSZoom || 1;
        var at = {clientX: box.left + (x + 0.5) * zoom, clientY: box.top + (y + 0.5) * zoom};
        var target = document.elementFromPoint(at.clientX, at.clientY);
        if (!target) {
            console.log('web_test_click: nothing at ' + at.clientX + ', ' + at.clientY);
            return;
        }
        var pointer = Object.assign({bubbles: true, cancelable: true, composed: true, button: 0,
                                     pointerId: 1, pointerType: 'mouse', isPrimary: true}, at);
        target.dispatchEvent(new PointerEvent('pointerdown', Object.assign({buttons: 1}, pointer)));
        target.dispatchEvent(new MouseEvent('mousedown', Object.assign({buttons: 1}, pointer)));
        target.dispatchEvent(new PointerEvent('pointerup', pointer));
        target.dispatchEvent(new MouseEvent('mouseup', pointer));
        target.dispatchEvent(new MouseEvent('click', pointer));
    },

    // A key pressed where the focus is; Return on a button presses it, as the browser does.
    $TestKey: function(key) {
        var focused = document.activeElement || document.body;
        var event = new KeyboardEvent('keydown', {key: key, bubbles: true, cancelable: true});
        if (focused.dispatchEvent(event) && key === 'Enter' && focused.tagName === 'BUTTON')
            focused.click();
        focused.dispatchEvent(new KeyboardEvent('keyup', {key: key, bubbles: true}));
    },

    // Once the next box is up: a click at (x, y) of a control behind it, Right, then Return.
    web_test_answer_next_box__deps: ['$Page', '$TestKey', 'web_test_click'],
    web_test_answer_next_box: function(id, x, y) {
        var tries = 0;
        (function wait() {
            if (!Page.box && ++tries < 500) {
                setTimeout(wait, 10);
                return;
            }
            _web_test_click(id, x, y);
            TestKey('ArrowRight');
            TestKey('Enter');
        })();
    },
});
