// What the conformance suite reads back of a form on the page: its canvas's pixels as 0xRRGGBB.
mergeInto(LibraryManager.library, {
    web_read_pixels__deps: ['$Page'],
    web_read_pixels: function(form, left, top, width, height, out) {
        var canvas = Page.elements[form].firstChild;
        var bytes = canvas.getContext('2d').getImageData(left, top, width, height).data;
        for (var i = 0; i < width * height; ++i)
            HEAPU32[(out >> 2) + i] = (bytes[4 * i] << 16) | (bytes[4 * i + 1] << 8) | bytes[4 * i + 2];
    },
});
