// The C++ runtime's call for the type of the exception being handled, which the error boxes
// name and which Emscripten's own exception support (JavaScript-based, in this version) lacks.
mergeInto(LibraryManager.library, {
    __cxa_current_exception_type__deps: ['$exceptionCaught'],
    __cxa_current_exception_type: function() {
        if (!exceptionCaught.length)
            return 0;
        return exceptionCaught[exceptionCaught.length - 1].get_exception_info().get_type();
    },
});
