// The page's start: fetches the module and the stored layout at once, shows how far they have
// come, compiles the module while its bytes arrive, and holds the program's start until the page
// is there, the layout has arrived and the window font's stand-in is loaded (the height of its
// "0" decides how the window's layout is scaled). Whatever keeps the program from arriving or
// starting ends in one sentence in the page and on the console, and exit code 1 on the root
// element (data-exit-code), where the module's own exit code goes too.
//
// The site's files and the layout's shape are in the page (script#site, written by
// make_site.py): the module comes gzip-compressed; the layout as its stored bytes less the rows of
// the pictures after the first, gzip-compressed, and those rows as one file of gzip members, one
// a picture, fetched once the window shows and each decompressed into place when its picture is
// first drawn.
'use strict';

var Module = (function() {
    var root = document.documentElement;
    var site = JSON.parse(document.getElementById('site').textContent);
    var failed = false;
    var arrived = 0;
    var total = site.module.bytes + site.layout.bytes;

    function megabytes(bytes) {
        return (bytes / 1e6).toFixed(1);
    }

    function whenPage() {
        return new Promise(function(done) {
            if (document.readyState === 'loading')
                document.addEventListener('DOMContentLoaded', done);
            else
                done();
        });
    }

    // Bytes may arrive while the page's own text is still being read, with the bar there and
    // its words not yet: the progress then shows once the page is there.
    function showProgress() {
        var bar = document.getElementById('progress');
        var words = document.getElementById('progress-bytes');
        if (!bar || !words)
            return;
        bar.max = total;
        bar.value = Math.min(arrived, total);
        words.textContent = megabytes(arrived) + ' of ' + megabytes(total) + ' MB';
    }

    // `cause`: the browser's own words for it, for the console.
    function fail(sentence, cause) {
        if (failed)
            return;
        failed = true;
        console.error(sentence);
        if (cause)
            console.error(String(cause && cause.message || cause));
        root.dataset.exitCode = '1';
        whenPage().then(function() {
            var loading = document.getElementById('loading');
            if (loading)
                loading.hidden = true;
            var words = document.getElementById('failure');
            words.textContent = sentence;
            words.hidden = false;
        });
    }

    // A failure that says in its words what failed and what to do.
    function Failure(sentence) {
        this.message = sentence;
    }

    function failWith(file) {
        return function(error) {
            if (error instanceof Failure)
                fail(error.message);
            else
                fail('Cipher Disk could not start, since its file ' + file + ' is damaged or ' +
                     'is not the program\'s; put the site folder\'s own files on the server ' +
                     'again, then reload the page.', error);
            throw error;
        };
    }

    function networkFailure(file) {
        return new Failure('Cipher Disk could not load its file ' + file + ': the network ' +
                           'connection failed; check the connection, then reload the page.');
    }

    // The response's body, its bytes handed to `counted` as they arrive; `broke.off` says
    // whether the connection broke off while they did.
    function fetchBody(file, counted, broke) {
        return fetch(file).then(function(response) {
            if (!response.ok)
                throw new Failure('Cipher Disk could not load its file ' + file + ': the server ' +
                                  'answered ' + response.status + ' ' + response.statusText +
                                  '; make sure the whole site folder is on the server, then ' +
                                  'reload the page.');
            if (!counted)
                return response;
            var reader = response.body.getReader();
            var body = new ReadableStream({
                pull: function(out) {
                    return reader.read().then(function(part) {
                        if (part.done) {
                            out.close();
                            return;
                        }
                        counted(part.value.byteLength);
                        out.enqueue(part.value);
                    }, function(error) {
                        broke.off = true;
                        out.error(error);
                    });
                },
                cancel: function(reason) {
                    return reader.cancel(reason);
                },
            });
            return new Response(body, {headers: response.headers});
        }, function() {
            throw networkFailure(file);
        });
    }

    // A file read with use(response, first), counted into the progress. Where the reading fails
    // once the server has answered, the file is read once more from its start before the failure
    // counts, since a connection that broke off once may hold the second time. A failure that
    // stays is the network's where the connection broke off while the body arrived, and
    // otherwise the file's own. (The compiler words any failure of the stream it reads, the
    // decompressor's too, as a network error: only the body's reader tells which.)
    function readFile(file, use) {
        var mine = 0;
        function count(bytes) {
            mine += bytes;
            arrived += bytes;
            showProgress();
        }
        function attempt(again) {
            var broke = {off: false};
            return fetchBody(file, count, broke).then(function(response) {
                return use(response, again);
            }).catch(function(error) {
                if (error instanceof Failure)
                    throw error;
                arrived -= mine;
                mine = 0;
                showProgress();
                if (again)
                    return attempt(false);
                throw broke.off ? networkFailure(file) : error;
            });
        }
        return attempt(true);
    }

    function gunzip(body) {
        return new Response(body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
    }

    function unsupported() {
        if (location.protocol === 'file:')
            return 'Cipher Disk cannot start from a page opened as a file, since the browser ' +
                'lets such a page load none of its parts: serve this folder instead, for ' +
                'example with "python3 -m http.server" run in it, and open ' +
                'http://localhost:8000/ in the browser.';
        var lacks = [];
        if (typeof WebAssembly !== 'object' || !WebAssembly.compileStreaming)
            lacks.push('WebAssembly');
        if (typeof DecompressionStream !== 'function' || typeof TransformStream !== 'function')
            lacks.push('compression streams');
        if (lacks.length)
            return 'This browser cannot run Cipher Disk, since it has no ' + lacks.join(' and ') +
                ': open the page in a current version of Chromium, Firefox or Safari.';
        return '';
    }

    var module = {
        print: function(text) { console.log(text); },
        printErr: function(text) { console.error(text); },
        onExit: function(code) { root.dataset.exitCode = String(code); },
        onAbort: function() { root.dataset.exitCode = 'abort'; },
        // The module's file by the name it has on the server, which the title is made from.
        locateFile: function(path, prefix) {
            return /\.wasm$/.test(path) ? site.module.file : prefix + path;
        },
    };
    var reason = unsupported();
    if (reason) {
        fail(reason);
        return module;
    }

    // The module's bytes go to the compiler as they arrive and are decompressed; it takes them as
    // a module whatever type the server gave the file. A second reading hands the compiler the
    // whole module at once instead, which costs a few milliseconds of compiling that the download
    // no longer hides, and does without a stream like the one that failed.
    var compiled = readFile(site.module.file, function(response, first) {
        var body = response.body.pipeThrough(new DecompressionStream('gzip'));
        if (!first)
            return new Response(body).arrayBuffer().then(function(bytes) {
                return WebAssembly.compile(bytes);
            });
        return WebAssembly.compileStreaming(new Response(body, {
            headers: {'Content-Type': 'application/wasm'},
        }));
    }).catch(failWith(site.module.file));
    compiled.catch(function() {});

    var layout = readFile(site.layout.file, function(response) {
        return gunzip(response.body);
    }).then(function(buffer) {
        var expected = site.layout.pieces.reduce(function(sum, piece) { return sum + piece[1]; }, 0);
        if (buffer.byteLength !== expected)
            throw new Error('its length is ' + buffer.byteLength + ' bytes, not ' + expected);
        var bytes = new Uint8Array(buffer);
        var from = 0;
        var pieces = site.layout.pieces.map(function(piece) {
            var view = bytes.subarray(from, from + piece[1]);
            from += piece[1];
            return {at: piece[0], bytes: view};
        });
        module.storedLayout = {size: site.layout.size, pieces: pieces, holes: holes(), rows: rows};
    }).catch(failWith(site.layout.file));
    layout.catch(function() {});

    var rowsFile = null;
    function rowsBlob() {
        if (!rowsFile)
            rowsFile = fetchBody(site.rows.file, null).then(function(response) {
                return response.blob();
            });
        return rowsFile;
    }

    function holes() {
        return site.rows.holes.map(function(hole) {
            return {at: hole[0], length: hole[1], from: hole[2], to: hole[3], arrived: false};
        });
    }

    // A picture's rows, decompressed from their member of the rows file.
    function rows(hole) {
        return rowsBlob().then(function(blob) {
            return gunzip(blob.slice(hole.from, hole.to).stream());
        }, function(error) {
            // Fetched afresh when next wanted: the network may be back.
            rowsFile = null;
            throw new Error('The inner-disk pictures could not be loaded: ' + error.message);
        }).then(function(buffer) {
            if (buffer.byteLength !== hole.length)
                throw new Error('The inner-disk pictures arrived damaged');
            return new Uint8Array(buffer);
        });
    }

    // Once the window shows, and the frame that shows it is out, the rows of the other pictures
    // are fetched.
    new MutationObserver(function(changes, watch) {
        if (root.dataset.ready) {
            watch.disconnect();
            requestAnimationFrame(function() {
                setTimeout(function() { rowsBlob().catch(function() {}); }, 0);
            });
        }
    }).observe(root, {attributes: true, attributeFilter: ['data-ready']});

    module.instantiateWasm = function(imports, done) {
        compiled.then(function(compiledModule) {
            return WebAssembly.instantiate(compiledModule, imports).then(function(instance) {
                done(instance, compiledModule);
            });
        }).catch(failWith(site.module.file)).catch(function() {});
        return {};
    };

    module.preRun = [function() {
        addRunDependency('page');
        var font = document.fonts.load('11px "DejaVu Sans"').catch(function() {});
        Promise.all([font, whenPage(), layout]).then(function() {
            removeRunDependency('page');
        }, function() {});
    }];

    var runtime = document.createElement('script');
    runtime.src = site.runtime.file;
    runtime.onerror = function() {
        fail('Cipher Disk could not load its file ' + site.runtime.file + ': the server did not ' +
             'send it or the network failed; make sure the whole site folder is on the server, ' +
             'then reload the page.');
    };
    document.head.appendChild(runtime);
    whenPage().then(showProgress);
    return module;
})();
