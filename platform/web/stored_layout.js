// The stored layout as the page carries it (site/start.js): its bytes handed to the module once,
// exactly as stored, and the rows of the pictures that the first paint does not need written into
// their place as they come, in stored order (site/start.js), or as soon as they are there for a
// drawing that found them missing: it asks for them, the part of the window that waits for them is
// covered and marked busy (page.js, web_show_waiting) while the loop goes on taking input, and the
// loop hears through its queue when they are there (WebBackend::PaintMarked).
mergeInto(LibraryManager.library, {
    $StoredLayout: {
        address: 0,
        wanted: [],
    },

    // Newer Emscripten links its memory views only for a library that names them; older ones
    // always have them and know no such names.
    web_stored_layout__deps: ['$StoredLayout', 'malloc'].concat(['$HEAPU8', '$HEAPU32'].filter(
        function(name) { return name in LibraryManager.library; })),
    web_stored_layout: function(sizeOut) {
        var stored = Module['storedLayout'];
        if (!stored)
            return 0;
        if (!StoredLayout.address) {
            var address = _malloc(stored.size);
            if (!address)
                return 0;
            // Only the pieces that are there: the rows still to come stay untouched memory.
            stored.pieces.forEach(function(piece) {
                HEAPU8.set(piece.bytes, address + piece.at);
            });
            // The module holds them now; the page's copy goes.
            stored.pieces = null;
            StoredLayout.address = address;
            // Rows that come ahead of their picture's first drawing go into place at once.
            stored.place = function(hole, bytes) {
                if (!hole.arrived) {
                    HEAPU8.set(bytes, StoredLayout.address + hole.at);
                    hole.arrived = true;
                }
            };
        }
        HEAPU32[sizeOut >> 2] = stored.size;
        return StoredLayout.address;
    },

    // Whether the layout's bytes from `offset`, `length` of them, are in place; when they are
    // not, the rows they lie in are wanted, for web_await_stored_bytes.
    web_stored_bytes_arrived__deps: ['$StoredLayout'],
    web_stored_bytes_arrived: function(offset, length) {
        var stored = Module['storedLayout'];
        var missing = stored.holes.filter(function(hole) {
            return !hole.arrived && hole.at < offset + length && offset < hole.at + hole.length;
        });
        missing.forEach(function(hole) {
            if (StoredLayout.wanted.indexOf(hole) < 0)
                StoredLayout.wanted.push(hole);
        });
        return missing.length ? 0 : 1;
    },

    web_stored_bytes_wanted__deps: ['$StoredLayout'],
    web_stored_bytes_wanted: function() {
        return StoredLayout.wanted.length ? 1 : 0;
    },

    // Starts bringing the wanted rows into place and returns at once. Once they are there, or
    // cannot come, the queue gets a StoredBytes event for the form (a: 1 when they are in place),
    // unless the form has been painted meanwhile or waits for other rows by then; where they
    // cannot come, the sentence that says why takes the waiting part's place.
    web_request_stored_bytes__deps: ['$StoredLayout', '$Page'].concat(['$HEAPU8'].filter(
        function(name) { return name in LibraryManager.library; })),
    web_request_stored_bytes: function(form) {
        var stored = Module['storedLayout'];
        var wanted = StoredLayout.wanted;
        StoredLayout.wanted = [];
        var waiting = Page.WaitingFor(form);
        var needed = Math.max.apply(null, wanted.map(function(hole) { return hole.to; }));
        function progress(received) {
            if (Page.WaitingFor(form) === waiting)
                Page.WaitingProgress(form, received, needed);
        }
        Promise.all(wanted.map(function(hole) {
            return stored.rows(hole, progress).then(function(bytes) {
                stored.place(hole, bytes);
            });
        })).then(function() {
            if (Page.WaitingFor(form) === waiting)
                Page.Notify(8, form, 1);
        }, function(error) {
            var sentence = String(error && error.message || error);
            console.error(sentence);
            if (Page.WaitingFor(form) === waiting) {
                Page.WaitingFailed(form, sentence);
                Page.Notify(8, form, 0);
            }
        });
    },
});
