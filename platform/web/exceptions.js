// The C++ runtime's call for the type of the exception being handled, which the error boxes
// name and which Emscripten's own exception support (JavaScript-based) lacks.
mergeInto(LibraryManager.library, {
    __cxa_current_exception_type__deps: ['$exceptionCaught'],
    __cxa_current_exception_type: function() {
        if (!exceptionCaught.length)
            return 0;
        // Emscripten 3.1.6 keeps a catch record that holds the exception; newer ones the
        // exception itself.
        var caught = exceptionCaught[exceptionCaught.length - 1];
        var info = caught.get_exception_info ? caught.get_exception_info() : caught;
        return info.get_type();
    },
});
