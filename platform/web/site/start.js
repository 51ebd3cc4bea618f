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
// a picture, fetched once the window shows and each decompressed into place as it comes, or
// first when its picture is wanted before.
'use strict';

var Module = (function() {
    var root = document.documentElement;
    var site = JSON.parse(document.getElementById('site').textContent);
    var failed = false;
    var arrived = 0;
    var total = site.module.bytes + site.layout.bytes;
    // How long a connection may bring nothing before it counts as stalled and is tried again.
    var STALL_SECONDS = 10;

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
        module.releaseLoad();
        console.error(sentence);
        if (cause)
            console.error(String(cause && cause.message || cause));
        root.dataset.exitCode = '1';
        say(sentence, false);
    }

    // The sentence in place of the loading bar, and of the window where it is gone.
    function say(sentence, windowGone) {
        whenPage().then(function() {
            if (windowGone)
                document.querySelectorAll('.form').forEach(function(form) { form.hidden = true; });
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

    // What went wrong with one file: the server's answer (`detail`: its status), the network
    // ("network": the connection broke off; "stall": it brought nothing for STALL_SECONDS), or the
    // bytes themselves ("empty", "short": cut short, "damaged": damaged or not the program's).
    function Problem(kind, detail) {
        this.kind = kind;
        this.detail = detail || '';
    }

    var STATES = {
        empty: 'is empty',
        short: 'is cut short',
        damaged: 'is damaged or is not the program\'s',
    };

    // The sentence for a file the start needs.
    function startSentence(file, problem) {
        switch (problem.kind) {
        case 'answer':
            return 'Cipher Disk could not load its file ' + file + ': the server answered ' +
                problem.detail + '; make sure the whole site folder is on the server, then ' +
                'reload the page.';
        case 'network':
            return 'Cipher Disk could not load its file ' + file + ': the network connection ' +
                'failed; check the connection, then reload the page.';
        case 'stall':
            return 'Cipher Disk could not load its file ' + file + ': the server stopped ' +
                'sending it; check the connection, then reload the page.';
        default:
            return 'Cipher Disk could not start, since its file ' + file + ' ' +
                STATES[problem.kind] + '; put the site folder\'s own files on the server ' +
                'again, then reload the page.';
        }
    }

    // The sentence for the rows of a picture the window waits for: it takes the place of the
    // picture. Choosing the step again tries the network once more.
    function rowsSentence(file, problem) {
        var failed = 'This step\'s picture could not be loaded';
        switch (problem.kind) {
        case 'answer':
            return failed + ', since the server answered ' + problem.detail + ' for its file ' +
                file + ': make sure the whole site folder is on the server, then reload the page.';
        case 'network':
            return failed + ', since the network connection failed while its file ' + file +
                ' arrived: check the connection, then choose this step again.';
        case 'stall':
            return failed + ', since the server stopped sending its file ' + file +
                ': check the connection, then choose this step again.';
        default:
            return failed + ', since its file ' + file + ' ' + STATES[problem.kind] +
                ': put the site folder\'s own files on the server again, then reload the page.';
        }
    }

    function failWith(file) {
        return function(error) {
            if (error instanceof Failure)
                fail(error.message);
            else
                fail(startSentence(file, error instanceof Problem ? error :
                                   new Problem('damaged')),
                     error instanceof Problem ? error.detail : error);
            throw error;
        };
    }

    // How one try at a file went, as its body's reader saw it.
    function Attempt() {
        this.broke = false;
        this.stalled = false;
        this.ended = false;
        this.received = 0;
    }

    // One try at a file: a stream of its body as it comes, `counted` told of each part. A
    // connection that brings nothing for STALL_SECONDS while the page waits for it, before the
    // answer or within the body, is given up as stalled. The seconds are counted in ticks, so
    // that a page held up as a whole (a busy machine) counts one tick, not a stall.
    function openBody(file, attempt, counted) {
        var stop = new AbortController();
        var waiting = true;
        var quiet = 0;
        var ticking = setInterval(function() {
            if (waiting && ++quiet >= STALL_SECONDS) {
                attempt.stalled = true;
                clearInterval(ticking);
                stop.abort();
            }
        }, 1000);
        function heard() {
            waiting = false;
            quiet = 0;
        }
        return fetch(file, {signal: stop.signal}).then(function(response) {
            heard();
            if (!response.ok) {
                clearInterval(ticking);
                throw new Problem('answer', response.status + ' ' + response.statusText);
            }
            var reader = response.body.getReader();
            return new ReadableStream({
                pull: function(out) {
                    waiting = true;
                    return reader.read().then(function(part) {
                        heard();
                        if (part.done) {
                            clearInterval(ticking);
                            attempt.ended = true;
                            out.close();
                            return;
                        }
                        attempt.received += part.value.byteLength;
                        if (counted)
                            counted(part.value.byteLength);
                        out.enqueue(part.value);
                    }, function(error) {
                        clearInterval(ticking);
                        attempt.broke = !attempt.stalled;
                        out.error(error);
                    });
                },
                cancel: function(reason) {
                    clearInterval(ticking);
                    return reader.cancel(reason);
                },
            });
        }, function(error) {
            clearInterval(ticking);
            attempt.broke = !attempt.stalled;
            throw error;
        });
    }

    // The file's own bytes from a body that carries them gzip-compressed: unpacked here, unless
    // the browser has unpacked them already (a host that sends the file with
    // "Content-Encoding: gzip"), which a body no longer starting with gzip's mark shows.
    // `packed`: whether it was still compressed.
    function unpacked(body) {
        var reader = body.getReader();
        var head = new Uint8Array(0);
        function first() {
            if (head.length >= 2)
                return Promise.resolve(false);
            return reader.read().then(function(part) {
                if (part.done)
                    return true;
                var joined = new Uint8Array(head.length + part.value.length);
                joined.set(head);
                joined.set(part.value, head.length);
                head = joined;
                return first();
            });
        }
        return first().then(function(ended) {
            var packed = head[0] === 0x1f && head[1] === 0x8b;
            var whole = new ReadableStream({
                start: function(out) {
                    if (head.length)
                        out.enqueue(head);
                    if (ended)
                        out.close();
                },
                pull: function(out) {
                    return reader.read().then(function(part) {
                        if (part.done)
                            out.close();
                        else
                            out.enqueue(part.value);
                    });
                },
                cancel: function(reason) {
                    return reader.cancel(reason);
                },
            });
            return {packed: packed,
                    body: packed ? whole.pipeThrough(new DecompressionStream('gzip')) : whole};
        });
    }

    // A file that travels gzip-compressed, `size` bytes of its own and `packed` bytes on the way,
    // read with use(body, first) where `body` streams its own bytes, counted into the progress.
    // A connection that breaks off or stalls is tried once more from the file's start before
    // the failure counts; what fails otherwise is the file's bytes, worded by what arrived (the
    // compiler and the decompressor word any failure of the stream they read as a network
    // error: only the body's reader tells which).
    function readFile(file, size, packed, use) {
        var mine = 0;
        function attempt(first) {
            var tried = new Attempt();
            // The browser's unpacked bytes count for what they were on the way.
            var scale = 1;
            function count() {
                var now = Math.min(tried.received * scale, packed);
                arrived += now - mine;
                mine = now;
                showProgress();
            }
            var compressed = true;
            return openBody(file, tried, count).then(unpacked).then(function(body) {
                compressed = body.packed;
                if (!compressed) {
                    scale = packed / size;
                    count();
                }
                return use(body.body, first);
            }).catch(function(error) {
                if (error instanceof Problem)
                    throw error;
                arrived -= mine;
                mine = 0;
                showProgress();
                if (tried.broke || tried.stalled) {
                    if (first)
                        return attempt(false);
                    throw new Problem(tried.stalled ? 'stall' : 'network');
                }
                if (tried.ended && tried.received === 0)
                    throw new Problem('empty');
                // Only a compressed body shows by its mark that it is the file's own start.
                if (tried.ended && compressed && tried.received < packed)
                    throw new Problem('short');
                throw new Problem('damaged', error);
            });
        }
        return attempt(true);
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

    // Once the program has ended, the page says so where its window was: a page that ends
    // blank, or with a window that no longer answers, looks broken.
    function ended(sentence) {
        if (failed)
            return;
        failed = true;
        module.releaseLoad();
        say(sentence, true);
    }

    var module = {
        // Until the page holds its load back (below), nothing to release.
        releaseLoad: function() {},
        print: function(text) { console.log(text); },
        printErr: function(text) { console.error(text); },
        onExit: function(code) {
            root.dataset.exitCode = String(code);
            ended(code ? 'Cipher Disk has ended, since it could not start; reload the page to ' +
                         'try again.' :
                         'Cipher Disk has ended; reload the page to start it again.');
        },
        onAbort: function() {
            root.dataset.exitCode = 'abort';
            ended('Cipher Disk has stopped on an internal error; reload the page to start it ' +
                  'again.');
        },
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

    // The page's load waits for the program's first focus. Orca reads a page from its top once
    // its load has ended, and a focus that comes during that reading leaves Orca in browse mode,
    // where the arrow keys move its own caret, not the slider; a control focused before the
    // load's end is where Orca starts, in focus mode. A one-pixel picture loaded again and again
    // keeps the load event back until the page calls module.releaseLoad(), or the start ends
    // in a sentence.
    var holding = true;
    var pixel = URL.createObjectURL(new Blob([new Uint8Array([
        71, 73, 70, 56, 57, 97, 1, 0, 1, 0, 128, 0, 0, 0, 0, 0, 255, 255, 255, 33, 249, 4, 1, 0,
        0, 0, 0, 44, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 68, 1, 0, 59])], {type: 'image/gif'}));
    function hold() {
        var image = new Image();
        image.onload = image.onerror = function() {
            if (holding)
                hold();
            else
                URL.revokeObjectURL(pixel);
        };
        image.src = pixel;
    }
    hold();
    module.releaseLoad = function() {
        holding = false;
    };

    // The module's bytes go to the compiler as they arrive and are decompressed; it takes them as
    // a module whatever type the server gave the file. A second reading hands the compiler the
    // whole module at once instead, which costs a few milliseconds of compiling that the download
    // no longer hides, and does without a stream like the one that failed.
    var compiled = readFile(site.module.file, site.module.size, site.module.bytes,
                            function(body, first) {
        if (!first)
            return new Response(body).arrayBuffer().then(function(bytes) {
                return WebAssembly.compile(bytes);
            });
        return WebAssembly.compileStreaming(new Response(body, {
            headers: {'Content-Type': 'application/wasm'},
        }));
    }).catch(failWith(site.module.file));
    compiled.catch(function() {});

    var layoutBytes = site.layout.pieces.reduce(function(sum, piece) { return sum + piece[1]; }, 0);
    var layout = readFile(site.layout.file, layoutBytes, site.layout.bytes, function(body) {
        return new Response(body).arrayBuffer().then(function(buffer) {
            if (buffer.byteLength !== layoutBytes)
                throw new Error('its length is ' + buffer.byteLength + ' bytes, not ' +
                                layoutBytes);
            return buffer;
        });
    }).then(function(buffer) {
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

    function holes() {
        return site.rows.holes.map(function(hole) {
            return {at: hole[0], length: hole[1], from: hole[2], to: hole[3], arrived: false};
        });
    }

    // The rows file as it arrives: its bytes in place from its start (`received` of them), and
    // who waits for how far. One reading at a time; a reading that fails leaves what it brought,
    // and the next picture wanted starts another, which skips what is there already.
    var rowsFile = {
        bytes: null,
        received: 0,
        reading: null,
        problem: null,
        waiting: [],
    };

    function tellWaiting() {
        rowsFile.waiting = rowsFile.waiting.filter(function(waiter) {
            if (rowsFile.received >= waiter.to) {
                waiter.done();
                return false;
            }
            if (!rowsFile.reading && rowsFile.problem) {
                waiter.failed(rowsFile.problem);
                return false;
            }
            waiter.progress(rowsFile.received, waiter.to);
            return true;
        });
    }

    // One try at the rows file. A try that breaks off or stalls is followed by another while
    // tries bring bytes that were not there.
    function readRows(first) {
        var tried = new Attempt();
        var before = rowsFile.received;
        return openBody(site.rows.file, tried, null).then(function(body) {
            var reader = body.getReader();
            var at = 0;
            function next() {
                return reader.read().then(function(part) {
                    if (part.done) {
                        if (at === 0)
                            throw new Problem('empty');
                        if (at < site.rows.bytes)
                            throw new Problem('short');
                        return;
                    }
                    var bytes = part.value;
                    if (at + bytes.length > site.rows.bytes)
                        throw new Problem('damaged');
                    var known = Math.min(bytes.length, Math.max(0, rowsFile.received - at));
                    if (known < bytes.length) {
                        rowsFile.bytes.set(bytes.subarray(known), at + known);
                        rowsFile.received = at + bytes.length;
                    }
                    at += bytes.length;
                    // Every member, the first too, starts with gzip's mark.
                    if (at >= 2 && (rowsFile.bytes[0] !== 0x1f || rowsFile.bytes[1] !== 0x8b))
                        throw new Problem('damaged');
                    tellWaiting();
                    placeAhead();
                    return next();
                });
            }
            return next().catch(function(error) {
                reader.cancel().catch(function() {});
                throw error;
            });
        }).catch(function(error) {
            if (error instanceof Problem)
                throw error;
            if (tried.broke || tried.stalled) {
                if (first || rowsFile.received > before)
                    return readRows(false);
                throw new Problem(tried.stalled ? 'stall' : 'network');
            }
            throw new Problem('damaged');
        });
    }

    function startRows() {
        if (rowsFile.reading || rowsFile.received === site.rows.bytes)
            return;
        if (!rowsFile.bytes)
            rowsFile.bytes = new Uint8Array(site.rows.bytes);
        rowsFile.problem = null;
        rowsFile.reading = readRows(true).catch(function(problem) {
            rowsFile.problem = problem;
        }).then(function() {
            rowsFile.reading = null;
            tellWaiting();
        });
    }

    // Resolves once the rows file has arrived up to `to`; progress(received, to) hears how far
    // it is meanwhile.
    function rowsUpTo(to, progress) {
        return new Promise(function(done, failed) {
            rowsFile.waiting.push({to: to, progress: progress, done: done, failed: failed});
            startRows();
            tellWaiting();
        });
    }

    // A picture's rows from their member of the rows file, once it has come, decompressed once.
    function unpack(hole) {
        if (!hole.unpacking) {
            var member = rowsFile.bytes.subarray(hole.from, hole.to);
            hole.unpacking = member[0] !== 0x1f || member[1] !== 0x8b ?
                Promise.reject(new Problem('damaged')) :
                new Response(new Blob([member]).stream().pipeThrough(
                    new DecompressionStream('gzip'))).arrayBuffer().then(function(buffer) {
                    if (buffer.byteLength !== hole.length)
                        throw new Problem('damaged');
                    return new Uint8Array(buffer);
                }, function() {
                    throw new Problem('damaged');
                });
        }
        return hole.unpacking;
    }

    // A picture's rows, wanted now; a failure is a Failure with the sentence that takes the
    // picture's place.
    function rows(hole, progress) {
        return rowsUpTo(hole.to, progress).then(function() {
            return unpack(hole);
        }).catch(function(error) {
            throw new Failure(rowsSentence(site.rows.file, error instanceof Problem ? error :
                                           new Problem('damaged')));
        });
    }

    // Each member that has come is put in place ahead, one at a time in stored order, so that a
    // step seen for the first time finds its picture there and does not show it waiting for a
    // frame; where it has not come when wanted, rows() waits for it.
    var ahead = 0;
    var placing = false;
    function placeAhead() {
        var stored = module.storedLayout;
        if (placing || !stored || !stored.place)
            return;
        while (ahead < stored.holes.length && stored.holes[ahead].arrived)
            ++ahead;
        if (ahead >= stored.holes.length || stored.holes[ahead].to > rowsFile.received)
            return;
        var hole = stored.holes[ahead];
        placing = true;
        unpack(hole).then(function(bytes) {
            stored.place(hole, bytes);
        }, function() {
            // Said when the picture is wanted.
        }).then(function() {
            placing = false;
            ++ahead;
            placeAhead();
        });
    }

    // Once the window shows, and the frame that shows it is out, the rows of the other pictures
    // are fetched.
    new MutationObserver(function(changes, watch) {
        if (root.dataset.ready) {
            watch.disconnect();
            requestAnimationFrame(function() {
                setTimeout(startRows, 0);
            });
        }
    }).observe(root, {attributes: true, attributeFilter: ['data-ready']});

    // The runtime calls this as it runs; a runtime script that has run without calling it is
    // not the program's.
    var instantiating = false;
    module.instantiateWasm = function(imports, done) {
        instantiating = true;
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
    // An empty script, one cut short or a page in its place loads without an error of its own.
    runtime.onload = function() {
        if (!instantiating)
            fail(startSentence(site.runtime.file, new Problem('damaged')));
    };
    document.head.appendChild(runtime);
    whenPage().then(showProgress);
    return module;
})();
