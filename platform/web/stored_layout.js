// The stored layout as the page carries it (site/start.js): its bytes handed to the module once,
// exactly as stored, and the rows of the pictures that the first paint does not need written into
// their place when a picture is first drawn. The page keeps those rows compressed until then: a
// drawing that finds them missing asks for them, and the loop waits for them before it shows the
// paint (WebBackend::PaintMarked).
mergeInto(LibraryManager.library, {
    $StoredLayout: {
        address: 0,
        wanted: [],
        failure: '',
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

    // Waits until the wanted rows are in place: 1, or 0 when they cannot arrive (the reason is
    // kept, and they are fetched afresh when next wanted).
    web_await_stored_bytes__deps: ['$StoredLayout', '$Asyncify'].concat(['$HEAPU8'].filter(
        function(name) { return name in LibraryManager.library; })),
    web_await_stored_bytes: function() {
        var stored = Module['storedLayout'];
        var wanted = StoredLayout.wanted;
        StoredLayout.wanted = [];
        return Asyncify.handleSleep(function(wakeUp) {
            Promise.all(wanted.map(stored.rows)).then(function(rows) {
                rows.forEach(function(bytes, i) {
                    HEAPU8.set(bytes, StoredLayout.address + wanted[i].at);
                    wanted[i].arrived = true;
                });
                wakeUp(1);
            }, function(error) {
                StoredLayout.failure = String(error && error.message || error);
                wakeUp(0);
            });
        });
    },

    web_stored_layout_failure__deps: ['$StoredLayout', '$Page'],
    web_stored_layout_failure: function() {
        return Page.String(StoredLayout.failure);
    },
});
